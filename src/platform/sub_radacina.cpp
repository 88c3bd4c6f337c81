#include "platform/sub_radacina.h"

#include "platform/descriptor.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Once the kernel said it has no openat2, the walk is used without asking.
std::atomic<bool> g_faraOpenat2{ false };

int prinOpenat2(int radacina, const std::string &rel, int flags)
{
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    for (;;) {
        const long r = ::syscall(SYS_openat2, radacina, rel.c_str(), &how, sizeof how);
        if (r >= 0 || errno != EINTR)
            return int(r);
    }
}

// One name at a time: every folder on the way and the last name opened with
// O_NOFOLLOW, so no link is followed anywhere, and ".." refused outright.
int prinPasi(int radacina, const std::string &rel, int flags)
{
    Descriptor curent;
    int dir = radacina;
    size_t inceput = 0;
    for (;;) {
        size_t bara = rel.find('/', inceput);
        const bool ultimul = bara == std::string::npos;
        const std::string nume = rel.substr(inceput, ultimul ? std::string::npos : bara - inceput);
        if (nume == "..") {
            errno = EXDEV;
            return -1;
        }
        if (ultimul) {
            if (nume.empty() || nume == ".") {
                errno = EISDIR;
                return -1;
            }
            return ::openat(dir, nume.c_str(), flags);
        }
        if (!nume.empty() && nume != ".") {
            const int urm = ::openat(
                dir, nume.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (urm < 0) {
                // A link in a folder's place reads ENOTDIR with O_DIRECTORY;
                // said as openat2 says it.
                struct stat st;
                if (errno == ENOTDIR && ::fstatat(dir, nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISLNK(st.st_mode))
                    errno = ELOOP;
                return -1;
            }
            curent = Descriptor(urm);
            dir = urm;
        }
        inceput = bara + 1;
    }
}

} // namespace

int deschideSub(int radacina, const std::string &rel, int flags)
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    // ".." is refused even where it would stay inside, as the walk does: a
    // card's listing never holds one.
    if (rel.empty() || rel.front() == '/' || rel == ".." || rel.rfind("../", 0) == 0
        || rel.find("/../") != std::string::npos
        || (rel.size() >= 3 && rel.compare(rel.size() - 3, 3, "/..") == 0)) {
        errno = EXDEV;
        return -1;
    }
    if (!g_faraOpenat2) {
        const int fd = prinOpenat2(radacina, rel, flags);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
            return fd;
        // ENOSYS: an older kernel; EPERM: a seccomp filter that refuses it.
        g_faraOpenat2 = true;
    }
    return prinPasi(radacina, rel, flags);
}

int deschideSubPasCuPas(int radacina, const std::string &rel, int flags)
{
    flags |= O_NOFOLLOW | O_CLOEXEC;
    if (rel.empty() || rel.front() == '/') {
        errno = EXDEV;
        return -1;
    }
    return prinPasi(radacina, rel, flags);
}
