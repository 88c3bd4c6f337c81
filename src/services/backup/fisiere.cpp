// Backup engine: the layout on the backup drive and the file operations a run
// relies on. Paths are native byte strings, so a name the card wrote in any
// encoding is copied under exactly that name.
#include "services/backup/backup.h"

#include "platform/tabel_montari.h"
#include "services/motor/verificare_amprenta.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

constexpr qint64 bucata = 8388608;
const QByteArray sufixPartial = QByteArrayLiteral(".dravona-partial");

struct Dosar
{
    DIR *d = nullptr;
    explicit Dosar(int fd)
        : d(fd >= 0 ? ::fdopendir(fd) : nullptr)
    {
        if (!d && fd >= 0)
            ::close(fd);
    }
    ~Dosar()
    {
        if (d)
            ::closedir(d);
    }
    Dosar(const Dosar &) = delete;
    Dosar &operator=(const Dosar &) = delete;
};

int deschideDosar(int parinte, const char *nume)
{
    // O_NOFOLLOW: a symlinked folder is never entered, so a walk cannot leave
    // the tree it was given or loop.
    return ::openat(parinte, nume, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool punctSauPuncte(const char *n)
{
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

template <typename F>
void parcurge(int fd, const QByteArray &prefix, bool ascunse, const F &laFisier)
{
    Dosar dosar(fd);
    if (!dosar.d)
        return;
    const int dfd = ::dirfd(dosar.d);
    while (dirent *e = ::readdir(dosar.d)) {
        const char *n = e->d_name;
        if (punctSauPuncte(n) || (!ascunse && n[0] == '.'))
            continue;
        struct stat st;
        if (::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QByteArray rel = prefix + n;
        if (S_ISDIR(st.st_mode))
            parcurge(deschideDosar(dfd, n), rel + '/', ascunse, laFisier);
        else
            laFisier(dfd, n, rel, st);
    }
}

struct Tampon
{
    char *p = nullptr;
    Tampon() { p = static_cast<char *>(std::aligned_alloc(4096, bucata)); }
    ~Tampon() { std::free(p); }
    Tampon(const Tampon &) = delete;
    Tampon &operator=(const Tampon &) = delete;
};

// Reads until n bytes or the end of the file; -1 on an error.
qint64 citesteTot(int fd, char *p, qint64 n)
{
    qint64 total = 0;
    while (total < n) {
        const ssize_t r = ::read(fd, p + total, size_t(n - total));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        total += r;
    }
    return total;
}

QByteArray parinte(const QByteArray &cale)
{
    const qsizetype i = cale.lastIndexOf('/');
    if (i <= 0)
        return QByteArrayLiteral("/");
    return cale.left(i);
}

QByteArray curatata(const QByteArray &cale)
{
    return QFile::encodeName(TabelMontari::curata(QFile::decodeName(cale)));
}

} // namespace

QList<Backup::Fisier> Backup::fisiere(const QByteArray &radacina)
{
    QList<Fisier> lista;
    // The root itself may be reached through symlinks (the user's own path);
    // only what lies below it is walked without following any.
    const int fd = ::open(radacina.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return lista;
    parcurge(fd, QByteArray(), false,
        [&](int, const char *, const QByteArray &rel, const struct stat &st) {
            if (S_ISREG(st.st_mode))
                lista.append({ rel, qint64(st.st_size) });
        });

    // Canonically equivalent names compare equal and keep their listing order.
    QList<std::pair<std::u32string, qsizetype>> chei;
    chei.reserve(lista.size());
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QList<uint> u
            = QFile::decodeName(lista[i].rel).normalized(QString::NormalizationForm_C).toUcs4();
        chei.append({ std::u32string(u.begin(), u.end()), i });
    }
    std::stable_sort(
        chei.begin(), chei.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Fisier> sortate;
    sortate.reserve(lista.size());
    for (const auto &c : chei)
        sortate.append(lista[c.second]);
    return sortate;
}

std::optional<QByteArray> Backup::destinatie(const QByteArray &dosar, const QByteArray &rel,
    qint64 m, const QByteArray &sursa, bool verifica)
{
    const QByteArray t = dosar + '/' + rel;
    const QByteArray dir = parinte(t);
    const QByteArray ultim = t.mid(t.lastIndexOf('/') + 1);
    // "x.tar.gz" numbers before ".gz"; a name without a dot (or only a leading
    // or trailing one) numbers at its end.
    QByteArray baza = ultim;
    QByteArray ext;
    const qsizetype punct = ultim.lastIndexOf('.');
    if (punct > 0 && punct < ultim.size() - 1) {
        baza = ultim.left(punct);
        ext = ultim.mid(punct);
    }
    for (qint64 n = 1;; ++n) {
        const QByteArray c = n == 1 ? t : dir + '/' + baza + "__" + QByteArray::number(n) + ext;
        const std::optional<qint64> are = marime(c);
        if (!are)
            return c;
        // Two imports whose folders end alike share one backup folder: a
        // file of the same size there may well be another photo.
        if (*are == m && acelasiFisier(sursa, c, verifica))
            return std::nullopt;
    }
}

bool Backup::acelasiFisier(const QByteArray &sursa, const QByteArray &copie, bool verifica)
{
    struct stat a;
    struct stat b;
    if (::stat(sursa.constData(), &a) != 0 || ::lstat(copie.constData(), &b) != 0
        || !S_ISREG(b.st_mode) || a.st_size != b.st_size)
        return false;
    if (verifica) {
        // The verifier's digests, both files at once, each on its own threads.
        static thread_local Amprentator ta;
        static thread_local Amprentator tb;
        ta.incepe(std::string(sursa.constData(), size_t(sursa.size())));
        tb.incepe(std::string(copie.constData(), size_t(copie.size())));
        const std::optional<std::string> ha = ta.rezultat();
        const std::optional<std::string> hb = tb.rezultat();
        return ha && hb && *ha == *hb;
    }
    // Every copy takes its source's modification time. A time that differs
    // (a file system that keeps coarser times, or none) is settled by the
    // bytes, so an identical file is never copied twice.
    if (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec)
        return true;
    return identice(sursa, copie);
}

namespace {

// The mount that holds a path (symlinks followed), from one statx: checked
// before every file, where reading the mount table each time would cost more
// than copying a small file. None when the kernel does not say; nothing at
// the path gives a mount that is no root and has id 0.
struct Montare
{
    quint64 id = 0;
    bool radacina = false;
};

std::optional<Montare> montareaLui(const QByteArray &cale)
{
    struct statx sx;
    if (::statx(AT_FDCWD, cale.constData(), AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_MNT_ID, &sx)
        != 0)
        return errno == ENOSYS ? std::nullopt : std::optional<Montare>(Montare{});
    if (!(sx.stx_mask & STATX_MNT_ID) || !(sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
        return std::nullopt;
    return Montare{ sx.stx_mnt_id, (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0 };
}

} // namespace

bool Backup::montat(const QByteArray &cale)
{
    if (cale.isEmpty())
        return false;
    if (const std::optional<Montare> m = montareaLui(cale))
        return m->radacina;
    struct stat st;
    if (::stat(cale.constData(), &st) != 0)
        return false;
    return TabelMontari::eRadacina(QFile::decodeName(cale));
}

bool Backup::peDisc(const QByteArray &cale, const QByteArray &radacina)
{
    QByteArray c = curatata(cale);
    if (c.isEmpty())
        return false;
    struct stat st;
    while (::stat(c.constData(), &st) != 0 && c != "/")
        c = parinte(c);
    // Resolved (statx and realpath follow symlinks), so a symlinked folder
    // that points off the drive is off it.
    const std::optional<Montare> vol = montareaLui(radacina);
    const std::optional<Montare> aici = vol ? montareaLui(c) : std::nullopt;
    if (vol && aici)
        return vol->radacina && aici->id == vol->id;
    char *real = ::realpath(c.constData(), nullptr);
    if (!real)
        return false;
    const QString r = QFile::decodeName(real);
    std::free(real);
    const QString v = TabelMontari::radacinaPentru(r);
    return !v.isEmpty() && v == TabelMontari::curata(QFile::decodeName(radacina));
}

std::optional<qint64> Backup::marime(const QByteArray &cale)
{
    struct stat st;
    if (::lstat(cale.constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.st_size);
}

void Backup::curataPartiale(const QByteArray &dosar)
{
    const int fd = ::open(dosar.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    parcurge(fd, QByteArray(), true,
        [](int dfd, const char *nume, const QByteArray &rel, const struct stat &) {
            if (rel.endsWith(sufixPartial))
                ::unlinkat(dfd, nume, 0);
        });
}

bool Backup::identice(const QByteArray &a, const QByteArray &b)
{
    Descriptor fa(::open(a.constData(), O_RDONLY | O_CLOEXEC));
    if (!fa)
        return false;
    // The copy is read from the drive, not from the pages we just wrote:
    // O_DIRECT where the file system takes it, else cached pages dropped.
    bool direct = true;
    Descriptor fb(::open(b.constData(), O_RDONLY | O_CLOEXEC | O_DIRECT));
    if (!fb && errno == EINVAL) {
        direct = false;
        fb = Descriptor(::open(b.constData(), O_RDONLY | O_CLOEXEC));
    }
    if (!fb)
        return false;
    if (!direct)
        ::posix_fadvise(fb.fd(), 0, 0, POSIX_FADV_DONTNEED);
    Tampon ta;
    Tampon tb;
    if (!ta.p || !tb.p)
        return false;
    ::posix_fadvise(fa.fd(), 0, 0, POSIX_FADV_SEQUENTIAL);
    bool primul = true;
    for (;;) {
        const qint64 na = citesteTot(fa.fd(), ta.p, bucata);
        qint64 nb = citesteTot(fb.fd(), tb.p, bucata);
        if (nb < 0 && primul && direct && errno == EINVAL) {
            // Some file systems accept O_DIRECT at open and refuse the read.
            direct = false;
            fb = Descriptor(::open(b.constData(), O_RDONLY | O_CLOEXEC));
            if (!fb)
                return false;
            ::posix_fadvise(fb.fd(), 0, 0, POSIX_FADV_DONTNEED);
            nb = citesteTot(fb.fd(), tb.p, bucata);
        }
        primul = false;
        if (na < 0 || nb < 0 || na != nb || std::memcmp(ta.p, tb.p, size_t(na)) != 0)
            return false;
        if (na == 0)
            break;
    }
    if (!direct)
        ::posix_fadvise(fb.fd(), 0, 0, POSIX_FADV_DONTNEED);
    return true;
}

QByteArray Backup::numePartial(const QByteArray &tinta)
{
    const qsizetype i = tinta.lastIndexOf('/');
    return tinta.left(i + 1) + '.' + tinta.mid(i + 1) + sufixPartial;
}

bool Backup::creeazaDosare(const QByteArray &cale)
{
    const QByteArray c = curatata(cale);
    if (c.isEmpty())
        return false;
    struct stat st;
    if (::stat(c.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    for (qsizetype i = 1; i <= c.size(); ++i) {
        if (i == c.size() || c[i] == '/') {
            const QByteArray p = c.left(i);
            // As the import makes its folders: nobody else may write in them.
            if (::mkdir(p.constData(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return ::stat(c.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int Backup::faDurabil(const Descriptor &disc, const QSet<QByteArray> &dosare)
{
    // The files were flushed before their rename; the renames themselves live
    // in the folders. Only when those are on the disk may an entry leave the
    // queue, or pulling the drive right after "gata" could lose its files.
    for (const QByteArray &d : dosare) {
        Descriptor f(::open(d.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!f)
            return errno;
        if (::fsync(f.fd()) != 0 && errno != EINVAL && errno != ENOSYS && errno != EROFS)
            return errno;
    }
    if (!disc)
        return EIO;
    return ::syncfs(disc.fd()) == 0 ? 0 : errno;
}

#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

std::optional<Backup::Identitate> Backup::identitate(const QByteArray &radacina)
{
    struct statx sx;
    if (::statx(AT_FDCWD, radacina.constData(), AT_STATX_SYNC_AS_STAT,
            STATX_INO | STATX_BTIME | STATX_MNT_ID_UNIQUE, &sx)
        != 0)
        return std::nullopt;
    struct statfs sf;
    if (::statfs(radacina.constData(), &sf) != 0)
        return std::nullopt;
    Identitate r;
    r.dev = (quint64(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    r.ino = sx.stx_ino;
    std::memcpy(&r.fsid, &sf.f_fsid, std::min(sizeof r.fsid, sizeof sf.f_fsid));
    // Two images made alike differ at least in the moment their root was made.
    if (sx.stx_mask & STATX_BTIME) {
        r.nascut = sx.stx_btime.tv_sec;
        r.nascutNs = sx.stx_btime.tv_nsec;
    }
    // A mount id that is never given out again, where the kernel has one.
    if (sx.stx_mask & STATX_MNT_ID_UNIQUE)
        r.montare = sx.stx_mnt_id;
    return r;
}
