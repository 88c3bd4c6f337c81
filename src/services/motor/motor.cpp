/*
 * Launches the import script under bash and reports its end through a callback on the main thread.
 * pornesteMotorul builds the argument and environment lists, spawns the shell, then hands the
 * waiting to PazaMotor, which watches a pidfd from the event loop, or to a detached thread. Both
 * reap the child with waitpid and pass gata to posteaza.
 */
#include "services/motor/motor.h"

#include "platform/pachet.h"
#include "services/date/date.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

void posteaza(std::function<void()> gata)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !gata)
        return;
    // Queued, so gata runs later from the event loop, never inside verifica or on the waiting
    // thread.
    QMetaObject::invokeMethod(app, std::move(gata), Qt::QueuedConnection);
}

// Reaps the engine and reports its end. Parented to the application, so it
// lives as long as the engine may, whatever the caller keeps.
class PazaMotor : public QObject
{
public:
    PazaMotor(pid_t pid, int pidfd, std::function<void()> gata)
        : QObject(QCoreApplication::instance())
        , m_pid(pid)
        , m_pidfd(pidfd)
        , m_gata(std::move(gata))
    {
        // A pidfd turns readable when its process ends. The notifier needs the event loop of the
        // thread that creates it, hence the rule to launch on the main thread.
        m_notificare = new QSocketNotifier(pidfd, QSocketNotifier::Read, this);
        QObject::connect(m_notificare, &QSocketNotifier::activated, this, [this] { verifica(); });
    }
    ~PazaMotor() override { ::close(m_pidfd); }

private:
    void verifica()
    {
        int st = 0;
        const pid_t r = ::waitpid(m_pid, &st, WNOHANG);
        // Still running or interrupted: the notifier stays on and fires again. Any other result
        // counts as the end, even an error such as ECHILD, so the callback is not lost.
        if (r == 0 || (r < 0 && errno == EINTR))
            return;
        // The pidfd stays readable after the exit and deleteLater acts only back in the event
        // loop; left enabled, the notifier could call verifica again for a pid already reaped.
        m_notificare->setEnabled(false);
        posteaza(std::move(m_gata));
        deleteLater();
    }

    pid_t m_pid;
    // Owned by this object from construction and closed in its destructor.
    int m_pidfd;
    std::function<void()> m_gata;
    QSocketNotifier *m_notificare = nullptr;
};

std::vector<std::string> mediu()
{
    const std::string date = "DRAVONA_DATE=" + QFile::encodeName(DATE()).toStdString();
    const QString exe = Pachet::executabil();
    std::vector<std::string> r;
    for (char **e = environ; e && *e; ++e) {
        // Inherited copies are dropped so that each name appears once; with duplicates, the one
        // that counts would be up to the reader. An inherited DRAVONA_BIN is kept when the
        // executable's path is unknown.
        const std::string_view v(*e);
        if (v.starts_with("DRAVONA_DATE=") || (!exe.isEmpty() && v.starts_with("DRAVONA_BIN=")))
            continue;
        r.emplace_back(v);
    }
    r.push_back(date);
    if (!exe.isEmpty())
        r.push_back("DRAVONA_BIN=" + QFile::encodeName(exe).toStdString());
    return r;
}

std::vector<char *> pointeri(std::vector<std::string> &v)
{
    // These point into the strings of v, which must stay alive and unchanged until the spawn
    // returns. The closing null is how exec finds the end of the list.
    std::vector<char *> p;
    p.reserve(v.size() + 1);
    for (std::string &s : v)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

MotorPornit pornesteMotorul(const QStringList &argumente, std::function<void()> gata)
{
    std::vector<std::string> arg{ "/bin/bash", QFile::encodeName(SCRIPT()).toStdString() };
    for (const QString &a : argumente)
        arg.push_back(QFile::encodeName(a).toStdString());
    std::vector<std::string> env = mediu();
    std::vector<char *> argv = pointeri(arg);
    std::vector<char *> envp = pointeri(env);

    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    // The program's signal dispositions and mask are not the engine's.
    sigset_t toate;
    // Ignored signals and the blocked mask survive an exec, so both are reset explicitly. SIGKILL
    // and SIGSTOP are left out because their disposition cannot be changed.
    sigset_t niciunul;
    ::sigfillset(&toate);
    ::sigdelset(&toate, SIGKILL);
    ::sigdelset(&toate, SIGSTOP);
    ::sigemptyset(&niciunul);
    ::posix_spawnattr_setsigdefault(&attr, &toate);
    ::posix_spawnattr_setsigmask(&attr, &niciunul);
    ::posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
    // Only stdin, stdout and stderr: the engine outlives the program, and a
    // descriptor it inherited (some libraries open theirs without
    // close-on-exec) would stay open with it.
    posix_spawn_file_actions_t fisiere;
    ::posix_spawn_file_actions_init(&fisiere);
    // If the action cannot be added, the launch goes ahead without it and the engine inherits what
    // is open.
    const bool inchise = ::posix_spawn_file_actions_addclosefrom_np(&fisiere, 3) == 0;
    pid_t pid = -1;
    // posix_spawn returns its error instead of setting errno. A missing script is no error here:
    // bash starts, fails and exits, and gata runs as after any other end.
    const int err = ::posix_spawn(
        &pid, "/bin/bash", inchise ? &fisiere : nullptr, &attr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&fisiere);
    ::posix_spawnattr_destroy(&attr);
    if (err != 0)
        return {};

    // Opening it after the spawn is early enough even for an engine that has already ended: until
    // it is reaped, its pid cannot be reused.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        new PazaMotor(pid, pidfd, std::move(gata));
    } else {
        // A kernel without pidfd: a thread waits instead.
        std::thread([pid, gata = std::move(gata)]() mutable {
            int st = 0;
            while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) { }
            posteaza(std::move(gata));
        }).detach();
    }
    return MotorPornit{ pid };
}
