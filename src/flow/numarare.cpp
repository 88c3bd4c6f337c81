#include "flow/numarare.h"

#include "platform/descriptor.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kNsPeSecunda = 1000000000;

// |a - b| < 1 s, in whole nanoseconds (a double loses them at today's epoch).
bool subOSecunda(const timespec &a, const timespec &b)
{
    const qint64 ds = qint64(a.tv_sec) - qint64(b.tv_sec);
    if (ds > 1 || ds < -1)
        return false;
    const qint64 d = ds * kNsPeSecunda + (qint64(a.tv_nsec) - qint64(b.tv_nsec));
    return d > -kNsPeSecunda && d < kNsPeSecunda;
}

struct Plimbare
{
    int tinta = -1; // the destination folder, -1 when none or unreadable
    Numarare n;

    void fisier(const char *nume, const struct stat &st)
    {
        ++n.fisiere;
        struct stat t;
        if (tinta >= 0 && ::fstatat(tinta, nume, &t, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(t.st_mode)
            && t.st_size == st.st_size && subOSecunda(t.st_mtim, st.st_mtim)) {
            ++n.deja;
            return;
        }
        n.bytes += qint64(st.st_size);
    }

    // Takes the folder's descriptor.
    void dosar(int fd)
    {
        DIR *d = ::fdopendir(fd);
        if (!d) {
            ::close(fd);
            return;
        }
        while (const dirent *e = ::readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            struct stat st;
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISREG(st.st_mode)) {
                fisier(e->d_name, st);
            } else if (S_ISDIR(st.st_mode)) {
                const int sub = ::openat(
                    ::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0)
                    dosar(sub);
            }
        }
        ::closedir(d);
    }
};

} // namespace

Numarare numaraCardul(const QString &card, const QString &tinta)
{
    Plimbare p;
    Descriptor t;
    if (!tinta.isEmpty()) {
        t = Descriptor(
            ::open(QFile::encodeName(tinta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        p.tinta = t.fd();
    }
    const int fd = ::open(QFile::encodeName(card).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        p.dosar(fd);
    return p.n;
}
