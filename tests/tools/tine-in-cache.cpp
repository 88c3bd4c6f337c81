// Holds part of a file in the page cache the way another program that maps
// and locks it does, so the kernel cannot drop those pages, until its standard
// input closes or it is killed. Test code only.
//
//   tine-in-cache FILE OFFSET LENGTH     prints "tinut" once the pages are held
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE OFFSET LENGTH\n", argv[0]);
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 1;
    }
    const off_t inceput = std::strtoll(argv[2], nullptr, 10);
    const std::size_t lungime = std::strtoull(argv[3], nullptr, 10);
    void *harta = ::mmap(nullptr, lungime, PROT_READ, MAP_SHARED, fd, inceput);
    // mlock faults the pages in and keeps them there.
    if (harta == MAP_FAILED || ::mlock(harta, lungime) != 0) {
        std::perror("mmap/mlock");
        return 1;
    }
    std::printf("tinut\n");
    std::fflush(stdout);
    for (;;) {
        char c;
        const ssize_t r = ::read(STDIN_FILENO, &c, 1);
        if (r == 0 || (r < 0 && errno != EINTR))
            return 0;
    }
}
