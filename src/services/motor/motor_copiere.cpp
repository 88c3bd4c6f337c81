#include "services/motor/motor_copiere.h"

#include "services/motor/motor_cereri.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {

void laSemnal(int)
{
    motorlucru::oprit = 1;
}

// Replies are fixed 64-byte records of space-separated words ending in a line
// feed: bash reads one with a single read(2) (read -N) instead of a byte at a
// time, and a record is never split (it is below PIPE_BUF).
constexpr size_t kRaspuns = 64;

void raspunde(std::initializer_list<std::string_view> campuri)
{
    std::string r;
    for (const std::string_view c : campuri) {
        if (!r.empty())
            r.push_back(' ');
        r.append(c);
    }
    r.resize(kRaspuns - 1, ' ');
    r.push_back('\n');
    for (;;) {
        const ssize_t n = ::write(1, r.data(), r.size());
        if (n < 0 && errno == EINTR && !motorlucru::oprit)
            continue;
        if (n != ssize_t(r.size()))
            motorlucru::oprit = 1; // nobody listens any more
        return;
    }
}

std::string nr(long long v)
{
    return std::to_string(v);
}

std::string timp(const timespec &t)
{
    char b[48];
    std::snprintf(b, sizeof b, "%lld.%09ld", static_cast<long long>(t.tv_sec), t.tv_nsec);
    return b;
}

double secunde(const timespec &t)
{
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double monoton()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return secunde(t);
}

// base__2.ext, base__3.ext...; the extension is what follows the last dot.
std::string candidat(const std::string &baza, int n)
{
    if (n == 1)
        return baza;
    const size_t punct = baza.rfind('.');
    if (punct == std::string::npos || punct == 0)
        return baza + "__" + nr(n);
    return baza.substr(0, punct) + "__" + nr(n) + baza.substr(punct);
}

enum class Loc { Liber, Potrivit, Ocupat, Eroare };

// The rule by which the panel counts a card file as already there.
Loc cerceteaza(int dir, const std::string &nume, off_t marime, const timespec &mtime, int *err)
{
    struct stat st;
    if (::fstatat(dir, nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return Loc::Liber;
        *err = errno;
        return Loc::Eroare;
    }
    if (S_ISREG(st.st_mode) && st.st_size == marime
        && std::fabs(secunde(st.st_mtim) - secunde(mtime)) < 1.0)
        return Loc::Potrivit;
    return Loc::Ocupat;
}

// Some FUSE file systems answer EINVAL to RENAME_NOREPLACE even when the
// target is free; then the name must still be free just before the rename.
int redenumesteFaraInlocuire(int dir, const std::string &din, const std::string &in)
{
    if (::renameat2(dir, din.c_str(), dir, in.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    struct stat st;
    if (::fstatat(dir, in.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(dir, din.c_str(), dir, in.c_str()) == 0 ? 0 : errno;
}

// Local block file systems whose syncfs writes and flushes everything.
bool syncfsAjunge(__fsword_t tip)
{
    switch (tip) {
    case 0xEF53: // ext2/3/4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
        return true;
    default:
        return false;
    }
}

struct Copie
{
    std::string idx;
    std::string baza; // the card file's name
    std::string partial;
    int fd = -1;
    off_t marime = 0;
    timespec mtime{};
};

class Lucrator
{
public:
    ~Lucrator() { renunta(); }

    void tinta(const std::string &dir, const std::string &comanda)
    {
        renunta();
        if (m_dir >= 0)
            ::close(m_dir);
        m_caleDir = dir;
        m_comanda = comanda;
        m_amanat = false;
        m_dir = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_dir < 0) {
            raspunde({ "ERR", nr(errno) });
            return;
        }
        ::fstat(m_dir, &m_stDir);
        struct statfs sf
        {
        };
        m_syncfsAjunge = ::fstatfs(m_dir, &sf) == 0 && syncfsAjunge(sf.f_type);
        raspunde({ "OK" });
    }

    // The script sends requests ahead of the replies; the command file is
    // read here, before every file, so a pause or a stop still lands on the
    // file boundary where it was asked for.
    void copiaza(const std::string &idx, const std::string &sursa)
    {
        if (!m_amanat) {
            const std::string cuvant = comanda();
            m_amanat = cuvant == "pauza" || cuvant == "stop";
        }
        if (m_amanat) {
            raspunde({ "AMANAT" });
            return;
        }
        if (m_dir < 0) {
            raspunde({ "ERR", nr(EBADF), "destinatie" });
            return;
        }
        const int src = ::open(sursa.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (src < 0) {
            raspunde({ "ERR", nr(errno), "sursa" });
            return;
        }
        struct stat st;
        const int errStat = ::fstat(src, &st) == 0 ? 0 : errno;
        if (errStat != 0 || !S_ISREG(st.st_mode)) {
            const int e = errStat != 0 ? errStat : EINVAL;
            ::close(src);
            raspunde({ "ERR", nr(e), "sursa" });
            return;
        }
        Copie c;
        c.idx = idx;
        const size_t bara = sursa.rfind('/');
        c.baza = bara == std::string::npos ? sursa : sursa.substr(bara + 1);
        c.marime = st.st_size;
        c.mtime = st.st_mtim;

        for (int n = 1;; ++n) {
            int err = 0;
            const std::string nume = candidat(c.baza, n);
            const Loc l = cerceteaza(m_dir, nume, c.marime, c.mtime, &err);
            if (l == Loc::Potrivit) {
                ::close(src);
                raspunde({ "PREZENT", nr(n) });
                return;
            }
            if (l == Loc::Eroare) {
                ::close(src);
                raspunde({ "ERR", nr(err), "destinatie" });
                return;
            }
            if (l == Loc::Liber)
                break;
        }

        c.partial = ".dravona-" + nr(::getpid()) + "-" + nr(++m_secv) + ".dravona-partial";
        c.fd = ::openat(m_dir, c.partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (c.fd < 0 && errno == EEXIST) {
            // Left by a worker that was killed; only one engine runs at a time.
            ::unlinkat(m_dir, c.partial.c_str(), 0);
            c.fd
                = ::openat(m_dir, c.partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
        if (c.fd < 0) {
            const int e = errno;
            ::close(src);
            raspunde({ "ERR", nr(e), "destinatie" });
            return;
        }
        int err = 0;
        const char *loc = "sursa";
        const off_t copiat = transfera(src, st.st_dev, c.fd, &err, &loc);
        ::close(src);
        if (err == 0 && copiat != c.marime) {
            err = EIO; // the source changed size under us
            loc = "sursa";
        }
        timespec t[2] = { st.st_atim, st.st_mtim };
        if (err == 0 && ::futimens(c.fd, t) != 0) {
            err = errno;
            loc = "destinatie";
        }
        if (err != 0 || motorlucru::oprit) {
            ::close(c.fd);
            ::unlinkat(m_dir, c.partial.c_str(), 0);
            if (!motorlucru::oprit)
                raspunde({ "ERR", nr(err), loc });
            return;
        }
        m_lot.push_back(c);
        raspunde({ "COPIAT", nr(copiat), timp(c.mtime) });
    }

    // On a local file system one syncfs makes the whole batch durable at the
    // cost of one journal commit and one cache flush, where an fsync per file
    // would pay a flush each; it reports every write-back error on the drive
    // since the folder was opened, ours included, and then no file of the
    // batch is trusted. FUSE and network file systems keep data in their
    // daemon or server until each file is fsync'ed. Names are given only
    // after the data is on the drive.
    void incheie()
    {
        int errFs = ::syncfs(m_dir) == 0 ? 0 : errno;
        if (errFs == 0)
            errFs = aceeasiTinta();
        std::vector<std::pair<Copie, int>> puse;
        for (Copie &c : m_lot) {
            int err = errFs;
            if (err == 0 && !m_syncfsAjunge && ::fsync(c.fd) != 0)
                err = errno;
            struct stat st;
            if (err == 0 && (::fstat(c.fd, &st) != 0 || st.st_size != c.marime))
                err = EIO;
            if (::close(c.fd) != 0 && err == 0)
                err = errno;
            c.fd = -1;
            if (err != 0) {
                ::unlinkat(m_dir, c.partial.c_str(), 0);
                raspunde({ "ERR", c.idx, nr(err), "destinatie" });
                continue;
            }
            // Rename first and look only on a clash: the name is free for
            // nearly every file.
            int pus = 0;
            for (int n = 1, incercari = 0; err == 0 && pus == 0 && incercari < 100000;
                 ++incercari) {
                const std::string nume = candidat(c.baza, n);
                const int r = redenumesteFaraInlocuire(m_dir, c.partial, nume);
                if (r == 0) {
                    pus = n;
                    break;
                }
                if (r != EEXIST) {
                    err = r;
                    break;
                }
                const Loc l = cerceteaza(m_dir, nume, c.marime, c.mtime, &err);
                if (l == Loc::Potrivit) {
                    ::unlinkat(m_dir, c.partial.c_str(), 0);
                    raspunde({ "PREZENT", c.idx, nr(n) });
                    break;
                }
                if (l == Loc::Ocupat)
                    ++n; // Liber: gone meanwhile, try the same name again
            }
            if (pus != 0) {
                puse.emplace_back(c, pus);
            } else if (err != 0) {
                ::unlinkat(m_dir, c.partial.c_str(), 0);
                raspunde({ "ERR", c.idx, nr(err), "destinatie" });
            }
        }
        m_lot.clear();
        if (!puse.empty()) {
            // The new names are durable only once the folder is.
            const int errDir = ::fsync(m_dir) == 0 ? 0 : errno;
            for (const auto &[c, n] : puse) {
                if (errDir == 0) {
                    raspunde({ "GATA", c.idx, nr(n) });
                } else {
                    ::unlinkat(m_dir, candidat(c.baza, n).c_str(), 0);
                    raspunde({ "ERR", c.idx, nr(errDir), "destinatie" });
                }
            }
        }
        raspunde({ "SFARSIT" });
    }

    void reia() { m_amanat = false; }

    // Removes every partial file not yet named (the one being written is
    // removed by copiaza itself when a signal cuts it short).
    void renunta()
    {
        for (Copie &c : m_lot) {
            if (c.fd >= 0)
                ::close(c.fd);
            ::unlinkat(m_dir, c.partial.c_str(), 0);
        }
        m_lot.clear();
    }

private:
    off_t transfera(int src, dev_t devSursa, int dst, int *err, const char **loc)
    {
        ::posix_fadvise(src, 0, 0, POSIX_FADV_SEQUENTIAL);
        off_t total = 0;
        off_t scriereDeLa = 0;
        double raportat = monoton();
        // Between two file systems the kernel copy fails the same way for
        // every file: ask it once per card.
        bool faraKernel = devSursa == m_devFaraKernel;
        std::vector<char> &buf = m_buf;
        for (;;) {
            if (motorlucru::oprit)
                return total;
            ssize_t n = -1;
            if (!faraKernel) {
                n = ::copy_file_range(src, nullptr, dst, nullptr, 8 << 20, 0);
                if (n < 0 && total == 0
                    && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                        || errno == EBADF)) {
                    faraKernel = true; // different file systems: plain reads
                    m_devFaraKernel = devSursa;
                    continue;
                }
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    // copy_file_range does not say which side failed.
                    *err = errno;
                    *loc = errno == ENOSPC || errno == EDQUOT || errno == EROFS || errno == ENOTCONN
                            || errno == ENODEV
                        ? "destinatie"
                        : "sursa";
                    return total;
                }
            } else {
                if (buf.empty())
                    buf.resize(1 << 20);
                n = ::read(src, buf.data(), buf.size());
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    *err = errno;
                    *loc = "sursa";
                    return total;
                }
                for (ssize_t scris = 0; scris < n;) {
                    const ssize_t w = ::write(dst, buf.data() + scris, size_t(n - scris));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0) {
                        *err = w < 0 ? errno : EIO;
                        *loc = "destinatie";
                        return total;
                    }
                    scris += w;
                }
            }
            if (n == 0) {
                return total;
            }
            total += n;
            // Write-back starts now, beside the reading, instead of all at
            // the batch's sync; only a hint: fsync decides.
            if (total - scriereDeLa >= (8 << 20)) {
                ::sync_file_range(dst, scriereDeLa, total - scriereDeLa, SYNC_FILE_RANGE_WRITE);
                scriereDeLa = total;
            }
            const double t = monoton();
            if (t - raportat >= 1.0) {
                raportat = t;
                raspunde({ "P", nr(total) });
            }
        }
    }

    // A drive unmounted lazily keeps our descriptor alive while its path now
    // leads elsewhere: nothing written through it counts. 0 when the folder
    // is still the one we opened.
    int aceeasiTinta() const
    {
        struct stat acum;
        if (::stat(m_caleDir.c_str(), &acum) != 0)
            return errno;
        return acum.st_dev == m_stDir.st_dev && acum.st_ino == m_stDir.st_ino ? 0 : ENODEV;
    }

    // The command file's word, trimmed; "" when it cannot be read.
    std::string comanda() const
    {
        if (m_comanda.empty())
            return {};
        const int fd = ::open(m_comanda.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        char b[64];
        const ssize_t n = ::read(fd, b, sizeof b);
        ::close(fd);
        if (n <= 0)
            return {};
        std::string_view v(b, size_t(n));
        const auto alb = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!v.empty() && alb(v.front()))
            v.remove_prefix(1);
        while (!v.empty() && alb(v.back()))
            v.remove_suffix(1);
        return std::string(v);
    }

    int m_dir = -1;
    dev_t m_devFaraKernel = dev_t(-1);
    std::string m_comanda;
    bool m_amanat = false;
    bool m_syncfsAjunge = false;
    std::string m_caleDir;
    struct stat m_stDir
    {
    };
    std::vector<Copie> m_lot;
    std::vector<char> m_buf; // kept: zeroing a fresh one per photo costs more than the copy
    long long m_secv = 0;
};

void rezultat(int err)
{
    if (err == 0)
        raspunde({ "OK" });
    else
        raspunde({ "ERR", nr(err) });
}

} // namespace

std::optional<int> MotorCopiere::ruleaza(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--copiere-motor") != 0)
        return std::nullopt;

    struct sigaction sa
    {
    };
    sa.sa_handler = laSemnal; // no SA_RESTART: a blocked read must return
    ::sigemptyset(&sa.sa_mask);
    for (const int s : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(s, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    // The helper threads never take the signals: the main thread must be
    // the one woken from a blocked read or write.
    sigset_t semnale;
    sigset_t vechi;
    ::sigemptyset(&semnale);
    for (const int s : { SIGTERM, SIGINT, SIGHUP })
        ::sigaddset(&semnale, s);
    ::pthread_sigmask(SIG_BLOCK, &semnale, &vechi);
    motorlucru::Scriitor scriitor;
    motorlucru::Cereri cereri(&scriitor);
    ::pthread_sigmask(SIG_SETMASK, &vechi, nullptr);
    Lucrator lucru;
    motorlucru::Cerere c;
    while (!motorlucru::oprit && cereri.urmatoarea(&c)) {
        if (c.op == "T") {
            lucru.tinta(c.a, c.b);
        } else if (c.op == "R") {
            lucru.reia();
        } else if (c.op == "C") {
            lucru.copiaza(c.a, c.b);
        } else if (c.op == "F") {
            lucru.incheie();
        } else if (c.op == "D") {
            rezultat(::unlink(c.a.c_str()) == 0 ? 0 : errno);
        } else if (c.op == "L") {
            rezultat(::symlink(c.a.c_str(), c.b.c_str()) == 0 ? 0 : errno);
        }
    }
    lucru.renunta();
    return motorlucru::oprit ? 1 : 0;
}
