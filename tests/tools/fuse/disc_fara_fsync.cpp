// A drive whose writes land but whose flushes fail: a FUSE file system that
// passes every call through to a folder and answers fsync and fdatasync with
// EIO, as a failing disk or a broken network share does. With --dosare the
// files flush and only the flush of a folder (its entries, the renames into
// it) fails. With --lent BYTES every flush passes, and each write that
// reaches beyond BYTES into a file first waits a tenth of a second: a slow
// drive, on which a large copy outlasts any test (700 MB in writes of 128 KiB
// take more than nine minutes), so that a test can pull it while the copy
// certainly runs. Test code only.
//
//   disc_fara_fsync [--dosare | --lent BYTES] FOLDER MOUNTPOINT [-f] [fuse options]
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::string radacina;
off_t lentDupa = 0; // --lent: writes beyond this offset are slow

// FUSE passes paths that start with a slash at the mount's root, so plain joining is enough:
// "/tmp/d" and "/a/b" give "/tmp/d/a/b".
std::string cale(const char *p)
{
    return radacina + p;
}

// Turns the -1 and errno of a system call into the negative error code FUSE expects. It must be
// called directly on the result, before another call can change errno; a temporary path string in
// the same expression is destroyed only after errno has been read.
int rezultat(int r)
{
    return r < 0 ? -errno : 0;
}

void *initializeaza(fuse_conn_info *, fuse_config *cfg)
{
    // No cached answers: what the test plants in the folder shows at once.
    cfg->entry_timeout = 0;
    // Attributes are asked for again each time, so a size or mode changed directly in the folder
    // is not hidden by an older answer.
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    // Passes on the inode numbers of the folder behind, as filled in by atribute and citesteDosar,
    // instead of numbers made up by libfuse.
    cfg->use_ino = 1;
    return nullptr;
}

// An open file is asked through its descriptor, which still works after the name has been removed
// or renamed. Without one the path is used, with lstat, so a symbolic link is described itself and
// not its target.
int atribute(const char *p, struct stat *st, fuse_file_info *fi)
{
    if (fi)
        return rezultat(::fstat(int(fi->fh), st));
    return rezultat(::lstat(cale(p).c_str(), st));
}

// Lists the folder in a single pass. The offset given to umple is 0 for each entry, which tells
// libfuse to collect the whole listing itself, so the incoming offset can be ignored.
int citesteDosar(
    const char *p, void *buf, fuse_fill_dir_t umple, off_t, fuse_file_info *, fuse_readdir_flags)
{
    DIR *d = ::opendir(cale(p).c_str());
    if (!d)
        return -errno;
    while (dirent *e = ::readdir(d)) {
        struct stat st = {};
        st.st_ino = e->d_ino;
        // DTTOIF shifts the directory entry's type into the file-type bits of a mode; the
        // permission bits stay 0 here.
        st.st_mode = mode_t(DTTOIF(e->d_type));
        // A nonzero answer means the entry could not be taken, so the listing stops there.
        if (umple(buf, e->d_name, &st, 0, fuse_fill_dir_flags(0)))
            break;
    }
    ::closedir(d);
    return 0;
}

int faDosar(const char *p, mode_t m)
{
    return rezultat(::mkdir(cale(p).c_str(), m));
}

int sterge(const char *p)
{
    return rezultat(::unlink(cale(p).c_str()));
}

int stergeDosar(const char *p)
{
    return rezultat(::rmdir(cale(p).c_str()));
}

int legatura(const char *tinta, const char *p)
{
    return rezultat(::symlink(tinta, cale(p).c_str()));
}

int citesteLegatura(const char *p, char *buf, size_t n)
{
    // readlink does not end its result with a zero byte, so one byte is kept for it: with n = 5 at
    // most 4 characters are read and buf[4] can still hold the terminator. A longer target is cut,
    // not reported as an error.
    const ssize_t r = ::readlink(cale(p).c_str(), buf, n - 1);
    if (r < 0)
        return -errno;
    buf[r] = 0;
    return 0;
}

int redenumeste(const char *din, const char *in, unsigned int fel)
{
    // The flags go through to the kernel, so a rename that must not replace an existing name keeps
    // that promise in the folder behind.
    return rezultat(::renameat2(AT_FDCWD, cale(din).c_str(), AT_FDCWD, cale(in).c_str(), fel));
}

int drepturi(const char *p, mode_t m, fuse_file_info *fi)
{
    if (fi)
        return rezultat(::fchmod(int(fi->fh), m));
    return rezultat(::chmod(cale(p).c_str(), m));
}

int proprietar(const char *p, uid_t u, gid_t g, fuse_file_info *fi)
{
    if (fi)
        return rezultat(::fchown(int(fi->fh), u, g));
    return rezultat(::lchown(cale(p).c_str(), u, g));
}

int trunchiaza(const char *p, off_t n, fuse_file_info *fi)
{
    if (fi)
        return rezultat(::ftruncate(int(fi->fh), n));
    return rezultat(::truncate(cale(p).c_str(), n));
}

int timpi(const char *p, const struct timespec t[2], fuse_file_info *fi)
{
    if (fi)
        return rezultat(::futimens(int(fi->fh), t));
    return rezultat(::utimensat(AT_FDCWD, cale(p).c_str(), t, AT_SYMLINK_NOFOLLOW));
}

// The descriptor opened here is stored in fi->fh, from where the read, write, attribute and flush
// handlers take it until elibereaza closes it.
int creeaza(const char *p, mode_t m, fuse_file_info *fi)
{
    const int fd = ::open(cale(p).c_str(), fi->flags, m);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int deschide(const char *p, fuse_file_info *fi)
{
    const int fd = ::open(cale(p).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int citeste(const char *, char *buf, size_t n, off_t de, fuse_file_info *fi)
{
    // pread takes its own offset and leaves the descriptor's position alone, so requests served in
    // parallel on one open file do not disturb each other. A short count at the end of the file is
    // passed back as it is.
    const ssize_t r = ::pread(int(fi->fh), buf, n, de);
    return r < 0 ? -errno : int(r);
}

int scrie(const char *, const char *buf, size_t n, off_t de, fuse_file_info *fi)
{
    if (lentDupa > 0 && de + off_t(n) > lentDupa) {
        const timespec zecime{ 0, 100'000'000 };
        ::nanosleep(&zecime, nullptr);
    }
    const ssize_t r = ::pwrite(int(fi->fh), buf, n, de);
    return r < 0 ? -errno : int(r);
}

int spatiu(const char *p, struct statvfs *sv)
{
    return rezultat(::statvfs(cale(p).c_str(), sv));
}

// FUSE calls this once for each successful open, after the last user of that handle is gone, so
// the descriptor is closed here and not at each close in the client.
int elibereaza(const char *, fuse_file_info *fi)
{
    ::close(int(fi->fh));
    return 0;
}

// The fault: the data was accepted, but it never reaches the disk.
int esueaza(const char *, int, fuse_file_info *)
{
    return -EIO;
}

// The real flush, used for files in --dosare mode. A nonzero doarDate asks for the data alone,
// which is fdatasync.
int sincronizeaza(const char *, int doarDate, fuse_file_info *fi)
{
    return rezultat(doarDate ? ::fdatasync(int(fi->fh)) : ::fsync(int(fi->fh)));
}

} // namespace

int main(int argc, char **argv)
{
    const bool doarDosare = argc > 1 && std::strcmp(argv[1], "--dosare") == 0;
    if (doarDosare) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    const bool lent = !doarDosare && argc > 2 && std::strcmp(argv[1], "--lent") == 0;
    if (lent) {
        lentDupa = off_t(std::atoll(argv[2]));
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || (lent && lentDupa <= 0)) {
        std::fprintf(stderr,
            "folosire: %s [--dosare | --lent OCTETI] DOSAR MONTARE [-f] [optiuni fuse]\n", argv[0]);
        return 2;
    }
    char *real = ::realpath(argv[1], nullptr);
    if (!real) {
        std::perror(argv[1]);
        return 1;
    }
    radacina = real;
    std::free(real);

    fuse_operations op = {};
    op.init = initializeaza;
    op.getattr = atribute;
    op.readdir = citesteDosar;
    op.mkdir = faDosar;
    op.unlink = sterge;
    op.rmdir = stergeDosar;
    op.symlink = legatura;
    op.readlink = citesteLegatura;
    op.rename = redenumeste;
    op.chmod = drepturi;
    op.chown = proprietar;
    op.truncate = trunchiaza;
    op.utimens = timpi;
    op.create = creeaza;
    op.open = deschide;
    op.read = citeste;
    op.write = scrie;
    op.statfs = spatiu;
    op.release = elibereaza;
    op.fsync = doarDosare || lent ? sincronizeaza : esueaza;
    if (doarDosare)
        op.fsyncdir = esueaza;

    std::vector<char *> a;
    a.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        a.push_back(argv[i]);
    return fuse_main(int(a.size()), a.data(), &op, nullptr);
}
