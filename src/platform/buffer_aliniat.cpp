/*
 * Maps one alignment step more than asked, so that marime bytes still fit after the start is moved
 * up to an aligned address.
 */
#include "platform/buffer_aliniat.h"

#include <cstdint>
#include <sys/mman.h>

BufferAliniat::BufferAliniat(std::size_t marime)
{
    const std::size_t a = aliniere;
    m_lungimeHarta = marime + a;
    void *p = ::mmap(
        nullptr, m_lungimeHarta, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        m_lungimeHarta = 0;
        return;
    }
    m_harta = p;
    const auto adresa = reinterpret_cast<std::uintptr_t>(p);
    // Rounds up: address 20480 becomes 32768, skipping 12288 bytes.
    m_date = reinterpret_cast<unsigned char *>((adresa + a - 1) & ~(std::uintptr_t(a) - 1));
}

BufferAliniat::~BufferAliniat()
{
    if (m_harta)
        ::munmap(m_harta, m_lungimeHarta);
}
