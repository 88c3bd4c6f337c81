#include "platform/citire_fara_cache.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

off_t marimePagina()
{
    static const off_t p = off_t(::sysconf(_SC_PAGESIZE));
    return p;
}

} // namespace

CitireFaraCache::CitireFaraCache(const char *cale)
{
    m_fd = ::open(cale, O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        treciLaDirect();
        return;
    }
    // At least one page, so that a file whose size says nothing (/proc) is
    // told apart by its mapping.
    if (faraPaginiInCache(0, std::max<off_t>(st.st_size, 1))) {
        m_mod = Mod::CacheGol;
        m_verificat = st.st_size;
        // The kernel's own read-ahead, doubled for a sequential reader, keeps
        // the disk busier than ranges asked for ahead of the reader: those
        // are read one after the other and stall the reads behind them.
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return;
    }
    treciLaDirect();
}

CitireFaraCache::~CitireFaraCache()
{
    if (m_fd < 0)
        return;
    if (m_mod != Mod::Direct)
        ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(m_fd);
}

bool CitireFaraCache::faraPaginiInCache(off_t de, off_t pana) const
{
    const off_t pagina = marimePagina();
    const off_t inceput = de / pagina * pagina;
    // Clean pages go; dirty ones are only queued for write-back, and mapped,
    // locked or pinned ones stay: mincore then finds them.
    ::posix_fadvise(m_fd, inceput, 0, POSIX_FADV_DONTNEED);
    std::array<unsigned char, 16384> rezidente;
    const off_t fereastra = off_t(rezidente.size()) * pagina;
    for (off_t p = inceput; p < pana; p += fereastra) {
        const std::size_t lungime = std::size_t(std::min(fereastra, pana - p));
        // Mapping faults nothing in; mincore only looks. For a file the
        // caller neither owns nor may write, the kernel reports every page
        // present, which sends it to O_DIRECT.
        void *harta = ::mmap(nullptr, lungime, PROT_READ, MAP_SHARED, m_fd, p);
        if (harta == MAP_FAILED)
            return false;
        const int r = ::mincore(harta, lungime, rezidente.data());
        ::munmap(harta, lungime);
        if (r != 0)
            return false;
        const std::size_t pagini = (lungime + std::size_t(pagina) - 1) / std::size_t(pagina);
        for (std::size_t i = 0; i < pagini; ++i) {
            if (rezidente[i] & 1)
                return false;
        }
    }
    return true;
}

void CitireFaraCache::treciLaDirect()
{
    const int fl = ::fcntl(m_fd, F_GETFL);
    // tmpfs before 6.6, /proc and some FUSE file systems refuse O_DIRECT.
    if (fl >= 0 && ::fcntl(m_fd, F_SETFL, fl | O_DIRECT) == 0) {
        m_mod = Mod::Direct;
        return;
    }
    m_mod = Mod::Simplu;
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
}

bool CitireFaraCache::treciLaCitireSimpla()
{
    const int fl = ::fcntl(m_fd, F_GETFL);
    if (fl < 0 || ::fcntl(m_fd, F_SETFL, fl & ~O_DIRECT) < 0)
        return false;
    m_mod = Mod::Simplu;
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_DONTNEED);
    return true;
}

ssize_t CitireFaraCache::citeste(void *buffer, std::size_t n)
{
    if (m_fd < 0)
        return -1;
    if (m_mod == Mod::CacheGol && m_pozitie >= m_verificat) {
        // The end as the size tells it: a read there would bring the last
        // page in again, too late to be dropped. A file grown since it was
        // checked has the rest checked before it is read.
        struct stat st;
        if (::fstat(m_fd, &st) != 0)
            return -1;
        if (st.st_size <= m_pozitie)
            return 0;
        if (faraPaginiInCache(m_pozitie, st.st_size))
            m_verificat = st.st_size;
        else
            treciLaDirect();
    }
    if (m_mod == Mod::CacheGol)
        n = std::size_t(std::min(off_t(n), m_verificat - m_pozitie));
    for (;;) {
        const ssize_t r = ::pread(m_fd, buffer, n, m_pozitie);
        if (r >= 0) {
            if (m_mod != Mod::Direct) {
                // What was read goes at once: the cache holds no more of the
                // file than the read-ahead, and nothing of it is read twice.
                // A read at the end brings the last page in again.
                const off_t inceput = m_pozitie / marimePagina() * marimePagina();
                ::posix_fadvise(
                    m_fd, inceput, r > 0 ? m_pozitie + r - inceput : 0, POSIX_FADV_DONTNEED);
            }
            m_pozitie += r;
            return r;
        }
        if (errno == EINTR)
            continue;
        // Some file systems accept the flag and refuse the read; a short read
        // in the middle also leaves the next offset unaligned.
        if (errno == EINVAL && m_mod == Mod::Direct && treciLaCitireSimpla())
            continue;
        return -1;
    }
}
