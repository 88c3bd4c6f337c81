/*
 * Runs an external program and collects its exit code, output and error text. ruleaza finds the
 * binary with gaseste, spawns it with two pipes and polls both until they close or the time limit
 * passes, then reaps the child. pornit stays false when anything fails before the child exists,
 * which sets that apart from a bad exit code.
 */
#include "platform/program.h"

#include "platform/descriptor.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

// Looks through erori before iesire and takes the first line that is not blank, trimmed.
QString IesireProgram::mesaj() const
{
    for (const QByteArray &sursa : { erori, iesire }) {
        for (const QByteArray &linie : sursa.split('\n')) {
            const QString t = QString::fromLocal8Bit(linie).trimmed();
            if (!t.isEmpty())
                return t;
        }
    }
    return {};
}

QString IesireProgram::gaseste(const QString &exe)
{
    if (exe.contains(QLatin1Char('/')))
        return QFileInfo(exe).isExecutable() ? exe : QString();
    QStringList dosare = qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A user's PATH may lack the sbin folders that hold the disk tools, so these are searched
    // after it.
    dosare << QStringLiteral("/usr/local/sbin") << QStringLiteral("/usr/sbin")
           << QStringLiteral("/sbin") << QStringLiteral("/usr/bin") << QStringLiteral("/bin");
    for (const QString &d : std::as_const(dosare)) {
        if (!d.startsWith(QLatin1Char('/')))
            continue; // a relative PATH entry would depend on the working folder
        const QString c = d + QLatin1Char('/') + exe;
        const QFileInfo fi(c);
        if (fi.isFile() && fi.isExecutable())
            return c;
    }
    return {};
}

namespace {

qint64 msAcum()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

IesireProgram IesireProgram::ruleaza(const QString &exe, const QStringList &argumente, int limitaMs)
{
    IesireProgram r;
    const QString cale = gaseste(exe);
    if (cale.isEmpty())
        return r;

    int po[2];
    int pe[2];
    if (::pipe2(po, O_CLOEXEC) != 0)
        return r;
    Descriptor outR(po[0]), outW(po[1]);
    if (::pipe2(pe, O_CLOEXEC) != 0)
        return r;
    Descriptor errR(pe[0]), errW(pe[1]);

    std::vector<QByteArray> a;
    a.push_back(QFile::encodeName(cale));
    for (const QString &x : argumente)
        a.push_back(QFile::encodeName(x));
    // argv and envp only borrow the buffers of a and mediu, so both must live until posix_spawn
    // returns.
    std::vector<char *> argv;
    for (QByteArray &x : a)
        argv.push_back(x.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> mediu;
    // The inherited values go, so that the LC_ALL=C added below is the only one and pareOcupat can
    // match untranslated text.
    for (char **e = environ; e && *e; ++e) {
        if (qstrncmp(*e, "LC_ALL=", 7) != 0 && qstrncmp(*e, "LANGUAGE=", 9) != 0)
            mediu.emplace_back(*e);
    }
    mediu.emplace_back("LC_ALL=C");
    std::vector<char *> envp;
    for (QByteArray &x : mediu)
        envp.push_back(x.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, outW.fd(), 1);
    posix_spawn_file_actions_adddup2(&fa, errW.fd(), 2);
    pid_t pid = -1;
    const int e = ::posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (e != 0)
        return r;
    r.pornit = true;
    // The parent's write ends must be closed, or the reads below would never see end of file.
    outW.inchide();
    errW.inchide();

    const qint64 sfarsit = msAcum() + limitaMs;
    pollfd p[2] = { { outR.fd(), POLLIN, 0 }, { errR.fd(), POLLIN, 0 } };
    int deschise = 2;
    char buf[4096];
    while (deschise > 0) {
        // The limit covers the whole run: with limitaMs 5000 and 1200 ms gone, poll waits at most
        // 3800 more.
        const qint64 ramas = sfarsit - msAcum();
        if (ramas <= 0) {
            r.laTimp = false;
            ::kill(pid, SIGKILL);
            break;
        }
        const int n = ::poll(p, 2, int(ramas));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t c = ::read(p[i].fd, buf, sizeof buf);
            if (c > 0) {
                (i == 0 ? r.iesire : r.erori).append(buf, c);
            } else if (c == 0 || errno != EINTR) {
                // poll ignores negative descriptors, so a finished pipe drops out while the other
                // is still read.
                p[i].fd = -1;
                --deschise;
            }
        }
    }
    int stare = 0;
    while (::waitpid(pid, &stare, 0) < 0 && errno == EINTR) { }
    // A child ended by a signal, such as the SIGKILL above, has no exit status and gets -1.
    r.cod = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    return r;
}
