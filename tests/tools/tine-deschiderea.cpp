// tine-deschiderea [--citire] MOUNT NAME MARK [WORD]
//
// Holds the first open of a file called NAME on the mount MOUNT (by a process
// whose command line holds the argument WORD, when given) until the test lets
// it go: the open waits in the kernel (a fanotify permission event), MARK is
// created, and the open goes on once MARK is removed. Every other open passes
// at once. With --citire it is the first read of that file instead (open by
// then, its copy begun), so a test can pull the card in the middle of it. A
// test can so stop a copy at a file of its choosing, however fast the
// machine, and look at what the program shows meanwhile, or pull the card.
// Only a process's main thread is held, where the copy runs: the reads of a
// thread that reads ahead of it pass.
// Stop it by PID; it also ends with the process that started it, and an open
// or read still held is let go when it ends. Test code only.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <limits.h>
#include <sys/fanotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string caleFd(int fd)
{
    char leg[64];
    std::snprintf(leg, sizeof leg, "/proc/self/fd/%d", fd);
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(leg, buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// The thread tid is its process's main thread.
bool firPrincipal(pid_t tid)
{
    const std::string cale = "/proc/" + std::to_string(tid) + "/status";
    FILE *f = std::fopen(cale.c_str(), "re");
    if (!f)
        return false;
    char linie[256];
    long tgid = -1;
    while (std::fgets(linie, sizeof linie, f))
        if (std::sscanf(linie, "Tgid: %ld", &tgid) == 1)
            break;
    std::fclose(f);
    return tgid == long(tid);
}

bool areCuvantul(pid_t pid, const std::string &cuvant)
{
    if (cuvant.empty())
        return true;
    const std::string cale = "/proc/" + std::to_string(pid) + "/cmdline";
    const int fd = ::open(cale.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string linie;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        linie.append(buf, size_t(n));
    ::close(fd);
    for (size_t de = 0; de < linie.size();) {
        const size_t sf = linie.find('\0', de);
        const std::string arg = linie.substr(de, sf == std::string::npos ? sf : sf - de);
        if (arg == cuvant)
            return true;
        if (sf == std::string::npos)
            break;
        de = sf + 1;
    }
    return false;
}

void raspunde(int grup, int fd)
{
    fanotify_response r{};
    r.fd = fd;
    r.response = FAN_ALLOW;
    if (::write(grup, &r, sizeof r) != sizeof r)
        std::perror("fanotify response");
}

} // namespace

int main(int argc, char **argv)
{
    // It goes with the test that started it, also when that test fails.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const bool citire = argc > 1 && std::strcmp(argv[1], "--citire") == 0;
    if (citire) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    if (argc < 4) {
        std::fprintf(stderr, "folosire: %s [--citire] MONTARE NUME SEMN [CUVANT]\n", argv[0]);
        return 2;
    }
    const std::string nume = std::string("/") + argv[2];
    const std::string semn = argv[3];
    const std::string cuvant = argc > 4 ? argv[4] : "";

    // Each event names the thread, not only its process.
    const int grup
        = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_REPORT_TID, O_RDONLY | O_LARGEFILE);
    if (grup < 0) {
        std::perror("fanotify_init");
        return 1;
    }
    if (::fanotify_mark(grup, FAN_MARK_ADD | FAN_MARK_MOUNT,
            citire ? FAN_ACCESS_PERM : FAN_OPEN_PERM, AT_FDCWD, argv[1])
        != 0) {
        std::perror("fanotify_mark");
        return 1;
    }
    // Ready: the test may start the copy once this line is out.
    std::printf("gata\n");
    std::fflush(stdout);

    bool tinut = false;
    alignas(fanotify_event_metadata) char buf[8192];
    for (;;) {
        const ssize_t n = ::read(grup, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            std::perror("fanotify read");
            return 1;
        }
        auto *m = reinterpret_cast<fanotify_event_metadata *>(buf);
        for (ssize_t rest = n; FAN_EVENT_OK(m, rest); m = FAN_EVENT_NEXT(m, rest)) {
            if (m->fd < 0)
                continue;
            const std::string cale = caleFd(m->fd);
            const bool acesta = !tinut && cale.size() >= nume.size()
                && cale.compare(cale.size() - nume.size(), nume.size(), nume) == 0
                && firPrincipal(m->pid) && areCuvantul(m->pid, cuvant);
            if (acesta) {
                tinut = true;
                const int s = ::open(semn.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                if (s >= 0)
                    ::close(s);
                struct stat st;
                const timespec pas{ 0, 10'000'000 };
                while (::stat(semn.c_str(), &st) == 0)
                    ::nanosleep(&pas, nullptr);
            }
            raspunde(grup, m->fd);
            ::close(m->fd);
        }
    }
}
