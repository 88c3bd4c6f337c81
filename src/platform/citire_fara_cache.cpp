/*
 * Reads a file front to back with pread at an offset the object keeps itself, past the page cache
 * where O_DIRECT works. When the flag is refused, at open or at a later read, the same object goes
 * on with plain reads and advises the kernel to drop the cached pages. BufferAliniat supplies
 * memory that meets the address alignment direct reads need.
 */
#include "platform/citire_fara_cache.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

CitireFaraCache::CitireFaraCache(const char *cale)
{
    m_fd = ::open(cale, O_RDONLY | O_CLOEXEC | O_DIRECT);
    if (m_fd >= 0) {
        m_direct = true;
        return;
    }
    // tmpfs before 6.6, /proc and some FUSE file systems refuse O_DIRECT.
    if (errno != EINVAL)
        return;
    m_fd = ::open(cale, O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
}

CitireFaraCache::~CitireFaraCache()
{
    if (m_fd < 0)
        return;
    if (!m_direct)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(m_fd);
}

bool CitireFaraCache::treciLaCitireSimpla()
{
    // Clearing the flag on the open descriptor keeps the same file, and m_pozitie has not moved,
    // so citeste simply repeats the refused read.
    const int fl = ::fcntl(m_fd, F_GETFL);
    if (fl < 0 || ::fcntl(m_fd, F_SETFL, fl & ~O_DIRECT) < 0)
        return false;
    m_direct = false;
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    return true;
}

ssize_t CitireFaraCache::citeste(void *buffer, std::size_t n)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t r = ::pread(m_fd, buffer, n, m_pozitie);
        if (r >= 0) {
            if (!m_direct && r > 0)
                ::posix_fadvise(m_fd, m_pozitie, r, POSIX_FADV_DONTNEED);
            m_pozitie += r;
            return r;
        }
        if (errno == EINTR)
            continue;
        // Some file systems accept the flag at open and refuse the read; a
        // short read in the middle also leaves the next offset unaligned.
        if (errno == EINVAL && m_direct && treciLaCitireSimpla())
            continue;
        return -1;
    }
}

BufferAliniat::BufferAliniat(std::size_t marime)
{
    const std::size_t a = CitireFaraCache::aliniere;
    m_lungimeHarta = marime + a;
    void *p = ::mmap(
        nullptr, m_lungimeHarta, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        m_lungimeHarta = 0;
        return;
    }
    m_harta = p;
    const auto adresa = reinterpret_cast<std::uintptr_t>(p);
    // Rounds up to the next multiple of aliniere: address 28672 plus 16383 is 45055, masked down
    // to 32768. The extra aliniere bytes in the mapping leave room for marime bytes after that
    // point.
    m_date = reinterpret_cast<unsigned char *>((adresa + a - 1) & ~(std::uintptr_t(a) - 1));
}

BufferAliniat::~BufferAliniat()
{
    if (m_harta)
        ::munmap(m_harta, m_lungimeHarta);
}
