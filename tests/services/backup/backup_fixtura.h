#pragma once

// Shared pieces of the backup tests: real loop-image drives, a recorder of
// published progress, and readers of the log.

#include "services/backup/backup.h"
#include "services/backup/coada.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "tools/fixtura_discuri.h"
#include "tools/octeti.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(Backup::Stare)

inline char *toString(const Backup::Stare &s)
{
    return QTest::toString(
        QStringLiteral("(lucreaza %1, asteaptaDisc %2, ramase %3, octeti %4, total %5, "
                       "facute %6, esuate %7, plin %8)")
            .arg(s.lucreaza)
            .arg(s.asteaptaDisc)
            .arg(s.fisiereRamase)
            .arg(s.octetiRamasi)
            .arg(s.fisiereTotal)
            .arg(s.fisiereFacute)
            .arg(s.esuate)
            .arg(s.discPlin));
}

namespace fixtura {

inline QString ruleaza(const QString &program, const QStringList &argumente, int *cod = nullptr)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(argumente);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    p.waitForFinished(120000);
    if (cod)
        *cod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The images of one test executable (tests/tools/fixtura_discuri.h, whose
// guard cleans them up after a crash too), plus exFAT daemons the test can kill.
class Discuri
{
public:
    ~Discuri() { curata(); }

    void curata()
    {
        for (qint64 pid : std::as_const(m_daemoni))
            ::kill(pid_t(pid), SIGKILL);
        m_daemoni.clear();
        m_f.curata();
    }

    // Makes and mounts an image; returns its mount path ("" on failure).
    QString nou(const QString &fel, const QString &eticheta, const QString &marime)
    {
        const DiscTest d = m_f.nou(fel, eticheta, marime);
        if (d.loop.isEmpty())
            return QString();
        m_loop.insert(d.cale, d.loop);
        return d.cale;
    }
    QString loop(const QString &montare) const { return m_loop.value(montare); }
    QString imagine(const QString &montare) const
    {
        return ruleaza(QStringLiteral("losetup"),
            { QStringLiteral("-n"), QStringLiteral("-O"), QStringLiteral("BACK-FILE"),
                loop(montare) });
    }

    // exFAT served by a daemon kept in the foreground, so the test knows its PID
    // and can pull the drive by killing it.
    qint64 pornesteExfat(const QString &montare)
    {
        // The old file system must be gone for good first. While anything holds
        // it (a reference into a lazily unmounted mount, a copy of the mount
        // table in a namespace another test made), mounting the same device
        // again attaches that old superblock: the table says fuseblk and every
        // stat fails, or the old daemon keeps serving instead of ours.
        const QString l = loop(montare);
        if (!scoateMontarea(montare) || !deviceLiber(l))
            return 0;
        qint64 pid = 0;
        // -d keeps it in the foreground (its debug chatter goes nowhere).
        QProcess p;
        p.setProgram(QStringLiteral("mount.exfat-fuse"));
        p.setArguments({ QStringLiteral("-d"), QStringLiteral("-o"), QStringLiteral("fsname=") + l,
            l, montare });
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.startDetached(&pid);
        m_daemoni.append(pid);
        // Ready when the new daemon answers for the root, not merely when the
        // table lists the mount.
        const QByteArray c = QFile::encodeName(montare);
        QDeadlineTimer t(60000);
        while (!t.hasExpired()) {
            struct stat st;
            if (montari(montare) == 1 && ::stat(c.constData(), &st) == 0)
                return pid;
            QTest::qWait(50);
        }
        qWarning("exFAT daemon %lld does not serve %s", pid, c.constData());
        return 0;
    }
    // A folder's view through a FUSE daemon of the test's own, mounted below
    // the fixture's folder (so its cleanup unmounts it) and kept in the
    // foreground, so the test knows its PID. Returns the mount path.
    QString pornesteFuse(const QString &program, const QString &dosar, const QString &nume,
        const QStringList &optiuni = {})
    {
        const QString montare = m_f.dir() + u'/' + nume;
        if (!QDir().mkpath(montare))
            return QString();
        qint64 pid = 0;
        QProcess p;
        p.setProgram(program);
        p.setArguments(optiuni
            + QStringList{ dosar, montare, QStringLiteral("-f"), QStringLiteral("-o"),
                QStringLiteral("fsname=") + nume });
        p.setStandardOutputFile(QProcess::nullDevice());
        p.startDetached(&pid);
        if (pid <= 0)
            return QString();
        m_daemoni.append(pid);
        const QByteArray c = QFile::encodeName(montare);
        QDeadlineTimer t(60000);
        while (!t.hasExpired()) {
            struct stat st;
            if (montari(montare) == 1 && ::stat(c.constData(), &st) == 0)
                return montare;
            QTest::qWait(50);
        }
        qWarning("FUSE daemon %lld does not serve %s", pid, c.constData());
        return QString();
    }
    // Pulls the drive: the daemon dies and the kernel aborts its connection, so
    // the mount fails every call from here on.
    bool omoara(qint64 pid)
    {
        ::kill(pid_t(pid), SIGKILL);
        m_daemoni.removeAll(pid);
        // Its descriptors (and with them the connection) close before it turns
        // zombie; a daemon busy with a write under load may take a while.
        QDeadlineTimer t(60000);
        while (!t.hasExpired()) {
            QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!f.open(QIODevice::ReadOnly) || f.readAll().contains(") Z "))
                return true;
            QTest::qWait(20);
        }
        qWarning("exFAT daemon %lld outlives SIGKILL", pid);
        return false;
    }

private:
    // How many mounts the table holds on this mount point.
    static int montari(const QString &montare)
    {
        const QString r = ruleaza(QStringLiteral("findmnt"),
            { QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("TARGET"), montare });
        return r.isEmpty() ? 0 : int(r.count(u'\n')) + 1;
    }
    // A mounted file system claims its block device exclusively, in every
    // namespace, until its superblock goes.
    static bool deviceLiber(const QString &dev)
    {
        const QByteArray d = QFile::encodeName(dev);
        QDeadlineTimer t(60000);
        while (!t.hasExpired()) {
            const int fd = ::open(d.constData(), O_RDONLY | O_EXCL | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return true;
            }
            QTest::qWait(50);
        }
        qWarning("%s stays claimed after its unmount", d.constData());
        return false;
    }
    // A plain unmount, retried while the mount is still busy; a lazy one only
    // as the last resort (the check after remounting then reports the fault).
    static bool scoateMontarea(const QString &montare)
    {
        QDeadlineTimer t(60000);
        while (montari(montare) > 0) {
            if (t.hasExpired()) {
                qWarning("%s stays busy; unmounted lazily", qPrintable(montare));
                ruleaza(QStringLiteral("umount"), { QStringLiteral("-l"), montare });
                return montari(montare) == 0;
            }
            if (::umount2(QFile::encodeName(montare).constData(), 0) != 0)
                QTest::qWait(50);
        }
        return true;
    }

    FixturaDiscuri m_f;
    QHash<QString, QString> m_loop;
    QList<qint64> m_daemoni;
};

// Every record the engine publishes, in order.
class Inregistrare
{
public:
    Inregistrare()
    {
        Backup::shared().laSchimbare = [this] { stari.append(Backup::shared().stare()); };
    }
    ~Inregistrare() { Backup::shared().laSchimbare = nullptr; }

    // Schedules a run and waits for its last record (lucreaza false).
    bool ruleaza(int ms = 60000)
    {
        const qsizetype de = stari.size();
        Backup::shared().porneste();
        return asteaptaSfarsit(de, ms);
    }
    bool asteaptaSfarsit(qsizetype de, int ms = 60000)
    {
        QDeadlineTimer t(ms);
        while (!t.hasExpired()) {
            for (qsizetype i = de; i < stari.size(); ++i) {
                if (!stari[i].lucreaza) {
                    // Let the worker leave the run before the next step.
                    QTest::qWait(50);
                    return true;
                }
            }
            QTest::qWait(10);
        }
        return false;
    }
    Backup::Stare ultima() const { return stari.isEmpty() ? Backup::Stare{} : stari.last(); }

    QList<Backup::Stare> stari;
};

inline Backup::Stare stare(bool lucreaza, bool asteapta, qint64 ramase, qint64 octeti, qint64 total,
    qint64 facute, qint64 esuate, bool plin)
{
    return Backup::Stare{ lucreaza, asteapta, ramase, octeti, total, facute, esuate, plin };
}

// The backup's messages written to the log since the last call.
class Jurnal
{
public:
    Jurnal()
    {
        asiguraDate();
        QFile f(LOGFILE());
        f.open(QIODevice::WriteOnly | QIODevice::Append);
        m_citit = f.size();
    }
    QStringList noi()
    {
        QFile f(LOGFILE());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_citit);
        const QByteArray b = f.readAll();
        m_citit += b.size();
        QStringList r;
        for (const QString &l : QString::fromUtf8(b).split(u'\n', Qt::SkipEmptyParts)) {
            // "yyyy-MM-dd HH:mm:ss  BACKUP: message"
            if (l.size() > 21 && l.mid(19, 2) == QLatin1String("  "))
                r.append(l.mid(21));
            else
                r.append(QStringLiteral("?") + l);
        }
        return r;
    }

    // The new lines once there are at least n of them, or what came within a
    // minute: a run writes its last lines after its final state.
    QStringList noi(qsizetype n)
    {
        QStringList r = noi();
        QDeadlineTimer t(60000);
        while (r.size() < n && !t.hasExpired()) {
            QTest::qWait(10);
            r += noi();
        }
        return r;
    }

private:
    qint64 m_citit = 0;
};

inline bool scrie(const QString &cale, const QByteArray &continut, int mod = 0644, qint64 mtime = 0)
{
    QDir().mkpath(QFileInfo(cale).path());
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(continut) != continut.size())
        return false;
    f.close();
    ::chmod(QFile::encodeName(cale).constData(), mode_t(mod));
    if (mtime) {
        const struct timespec t[2] = { { mtime, 0 }, { mtime, 0 } };
        ::utimensat(AT_FDCWD, QFile::encodeName(cale).constData(), t, 0);
    }
    return true;
}

using test::octeti;

inline QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<lipsa>");
}

// Files below a folder whose name marks them as partial copies.
inline QStringList partiale(const QString &dosar)
{
    QStringList r;
    const QString out = ruleaza(QStringLiteral("find"),
        { dosar, QStringLiteral("-name"), QStringLiteral("*.dravona-partial") });
    for (const QString &l : out.split(u'\n', Qt::SkipEmptyParts))
        r.append(l);
    return r;
}

inline void configureaza(const QString &drive, const QString &verificare = QStringLiteral("nu"),
    const QString &backup = QStringLiteral("da"))
{
    Conf::set(QStringLiteral("BACKUP"), backup);
    Conf::set(QStringLiteral("BACKUP_DRIVE"), drive);
    Conf::set(QStringLiteral("VERIFICARE"), verificare);
}

} // namespace fixtura
