#include "platform/descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int Descriptor::inchide()
{
    if (m_fd < 0)
        return 0;
    const int r = ::close(std::exchange(m_fd, -1));
    // EINTR too counts as a failure: the descriptor is gone, but whether a
    // deferred write error was lost with it cannot be known.
    return r == 0 ? 0 : errno;
}

int redenumesteFaraInlocuire(int dirDin, const char *din, int dirIn, const char *in)
{
    if (::renameat2(dirDin, din, dirIn, in, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // FUSE daemons without rename2 refuse the flag even when the target is
    // free. A check and a plain rename would replace a file that appears in
    // between, so the name is claimed first with an exclusive create, and the
    // rename then replaces only that empty claim of ours.
    struct stat al;
    {
        Descriptor f(
            ::openat(dirIn, in, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!f)
            return errno;
        if (::fstat(f.fd(), &al) != 0)
            return errno;
        if (const int e = f.inchide())
            return e;
    }
    auto alNostru = [&] {
        struct stat acum;
        return ::fstatat(dirIn, in, &acum, AT_SYMLINK_NOFOLLOW) == 0 && acum.st_dev == al.st_dev
            && acum.st_ino == al.st_ino && acum.st_size == 0;
    };
    if (!alNostru())
        return EEXIST;
    if (::renameat(dirDin, din, dirIn, in) == 0)
        return 0;
    const int e = errno;
    if (alNostru())
        ::unlinkat(dirIn, in, 0);
    return e;
}
