#pragma once

#include <cstddef>

// Anonymous memory aligned well past a page, mapped and unmapped directly:
// O_DIRECT needs the alignment, and plain reads and writes copy between the
// page cache and an aligned buffer about a third faster than into one the
// heap hands out 16 bytes into a page. Each buffer is really returned to the
// system when it goes (the heap would keep it and raise the peak of a long
// list).
class BufferAliniat
{
public:
    static constexpr std::size_t aliniere = 16384;

    explicit BufferAliniat(std::size_t marime);
    ~BufferAliniat();
    BufferAliniat(const BufferAliniat &) = delete;
    BufferAliniat &operator=(const BufferAliniat &) = delete;

    unsigned char *date() const { return m_date; }
    bool valid() const { return m_date != nullptr; }

private:
    void *m_harta = nullptr;
    std::size_t m_lungimeHarta = 0;
    unsigned char *m_date = nullptr;
};
