#pragma once

#include "platform/buffer_aliniat.h"

#include <cstddef>
#include <sys/types.h>

// Reads a file past the page cache, so that a verification sees what is on the
// medium and not a copy the kernel still holds from the write.
//
// A copy that was synced has only clean pages: they are dropped, and when none
// is left in the cache the file is read through it with a deep read-ahead (far
// faster than O_DIRECT on most disks), each range dropped once read, so every
// byte comes from the medium. A file with a page that stays (dirty, mapped or
// locked by another process, or pinned) is read with O_DIRECT; where the file
// system refuses that, with plain reads and the cached pages dropped before,
// while and after reading.
class CitireFaraCache
{
public:
    // Buffers and read sizes must be multiples of this for O_DIRECT.
    static constexpr std::size_t aliniere = BufferAliniat::aliniere;

    explicit CitireFaraCache(const char *cale);
    ~CitireFaraCache();
    CitireFaraCache(const CitireFaraCache &) = delete;
    CitireFaraCache &operator=(const CitireFaraCache &) = delete;

    bool deschis() const { return m_fd >= 0; }
    // True while reads still bypass the cache through O_DIRECT.
    bool direct() const { return m_mod == Mod::Direct; }
    // True while reads go through a cache found empty of this file.
    bool prinCacheGol() const { return m_mod == Mod::CacheGol; }

    // Reads up to n bytes (n a multiple of aliniere, buffer aligned to it).
    // Returns the count, 0 at the end of the file, -1 on a read error. A count
    // below n does not mean the end of the file.
    ssize_t citeste(void *buffer, std::size_t n);

private:
    enum class Mod { CacheGol, Direct, Simplu };

    // Drops the file's cached pages from `de` to its end and tells whether
    // none is left in [de, pana); false too when that cannot be found out.
    bool faraPaginiInCache(off_t de, off_t pana) const;
    // For a file with pages the cache keeps: O_DIRECT, or plain reads where
    // the file system refuses it.
    void treciLaDirect();
    bool treciLaCitireSimpla();

    int m_fd = -1;
    Mod m_mod = Mod::Simplu;
    off_t m_pozitie = 0;
    // CacheGol: [0, m_verificat) was found without cached pages.
    off_t m_verificat = 0;
};
