#pragma once

#include <cstddef>
#include <sys/types.h>

// Reads a file past the page cache, so that a verification sees what is on the
// medium and not a copy the kernel still holds from the write. O_DIRECT where
// the file system takes it; elsewhere plain reads with the cached pages
// dropped before, while and after reading.
class CitireFaraCache
{
public:
    // Buffers and read sizes must be multiples of this for O_DIRECT.
    static constexpr std::size_t aliniere = 16384;

    explicit CitireFaraCache(const char *cale);
    ~CitireFaraCache();
    CitireFaraCache(const CitireFaraCache &) = delete;
    CitireFaraCache &operator=(const CitireFaraCache &) = delete;

    bool deschis() const { return m_fd >= 0; }
    // True while reads still bypass the cache through O_DIRECT.
    bool direct() const { return m_direct; }

    // Reads up to n bytes (n a multiple of aliniere, buffer aligned to it).
    // Returns the count, 0 at the end of the file, -1 on a read error.
    ssize_t citeste(void *buffer, std::size_t n);

private:
    bool treciLaCitireSimpla();

    int m_fd = -1;
    bool m_direct = false;
    off_t m_pozitie = 0;
};

// Anonymous memory aligned to CitireFaraCache::aliniere, mapped and unmapped
// directly so that each file's buffer is really returned to the system after
// it (the heap would keep it and raise the peak of a long list).
class BufferAliniat
{
public:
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
