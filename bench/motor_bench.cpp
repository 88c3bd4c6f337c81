// Helper of bench/motor.sh: runs a command and times it from its launch to
// the first byte written into a folder (an inotify watch, set before the
// launch) and to its end.
//
//   motor_bench DIR COMMAND...    prints "start-up SECONDS total SECONDS" and
//                                 exits with the command's code; no figure
//                                 (and 3) when nothing was written into DIR
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

double acum()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: motor_bench DIR COMMAND...\n");
        return 2;
    }
    const int in = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (in < 0 || ::inotify_add_watch(in, argv[1], IN_MODIFY) < 0) {
        std::perror(argv[1]);
        return 2;
    }
    const double t0 = acum();
    pid_t pid = -1;
    if (const int e = ::posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ); e != 0) {
        errno = e;
        std::perror(argv[2]);
        return 2;
    }
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        std::perror("pidfd_open");
        return 2;
    }
    double prim = -1;
    for (;;) {
        // The watch is dropped from the set once it has fired.
        pollfd p[2] = { { pidfd, POLLIN, 0 }, { in, POLLIN, 0 } };
        if (::poll(p, prim < 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return 2;
        }
        if (prim < 0 && (p[1].revents & POLLIN))
            prim = acum();
        if (p[0].revents & POLLIN)
            break;
    }
    const double t1 = acum();
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) { }
    if (prim < 0) {
        std::printf("start-up - total %.3f\n", t1 - t0);
        return 3;
    }
    std::printf("start-up %.3f total %.3f\n", prim - t0, t1 - t0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 1;
}
