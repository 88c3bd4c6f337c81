#pragma once

// Real card and drive images for the Qt tests, made by tests/tools/discuri.sh
// run as a command. Everything is unmounted and detached when the fixture
// goes, also when a test fails, and by the script's guard when the test
// process dies without running its destructors.

#include "platform/tabel_montari.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

struct DiscTest
{
    QString loop; // /dev/loopN
    QString cale; // mount point (for a partitioned image: where it would go)
    QString nume() const { return loop.mid(5); }
    // Detached: the loop device is gone, or the kernel has it marked to go
    // when its last holder closes it (what "losetup -d" does to a device
    // still open, such as by a FUSE daemon whose last flush waits behind
    // other tests' writes on a loaded machine).
    bool detasat() const
    {
        const QString sys = QStringLiteral("/sys/block/%1/loop/").arg(nume());
        QFile f(sys + QStringLiteral("autoclear"));
        return !QFileInfo::exists(sys + QStringLiteral("backing_file"))
            || (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1");
    }
};

class FixturaDiscuri
{
public:
    FixturaDiscuri()
    {
        m_dir = m_tmp.path();
        qputenv("DRAVONA_TEST_LOOP_DIR", (m_dir + QStringLiteral("/img")).toLocal8Bit());
        ruleaza({ QStringLiteral("garda"), QString::number(::getpid()), m_dir });
    }
    ~FixturaDiscuri() { curata(); }

    // Unmounts and detaches every image now.
    void curata()
    {
        ruleaza({ QStringLiteral("curata"), m_dir });
        // The script keeps the folder only while something is still mounted
        // below it; removing it here would walk into that card.
        if (QFileInfo::exists(m_dir))
            m_tmp.setAutoRemove(false);
    }

    QString dir() const { return m_dir; }

    // KIND: exfat | fat16 | fat32 | ext4; "" loop on failure.
    DiscTest nou(const QString &fel, const QString &eticheta, const QString &marime,
        bool partitionat = false)
    {
        QStringList a{ QStringLiteral("nou"), m_dir, fel, eticheta, marime };
        if (partitionat)
            a << QStringLiteral("partitioned");
        const QString iesire = ruleaza(a).trimmed();
        // "LOOP MOUNT": the mount point may hold spaces, the device does not.
        const int sp = iesire.indexOf(QLatin1Char(' '));
        if (!iesire.startsWith(QLatin1String("/dev/")) || sp < 0)
            return {};
        return { iesire.left(sp), iesire.mid(sp + 1) };
    }

    // Moves the process into a mount namespace of its own, whose mounts
    // reach no other: first thing in main, before any thread starts (a thread
    // made earlier would stay outside). What the test then mounts, another
    // test's program never sees, so never holds busy. False with errno.
    static bool spatiuMontariPropriu()
    {
        return ::unshare(CLONE_NEWNS) == 0
            && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }

    // Once the namespace is entered (and Qt runs): the copies of every other
    // test's disk mounts it received go, or they would hold those cards busy
    // until this process ends.
    static void lasaStraine() { ruleaza({ QStringLiteral("lasa-straine") }); }

    // Unmounts and detaches one image now, as a card pulled from its reader.
    void scoate(const QString &cale) { ruleaza({ QStringLiteral("scoate"), m_dir, cale }); }

    // The pid of the exFAT FUSE daemon serving that mount point; 0 when none.
    static qint64 daemon(const QString &cale)
    {
        return ruleaza({ QStringLiteral("daemon"), cale }).trimmed().toLongLong();
    }

    static QString script()
    {
        return qEnvironmentVariable("DRAVONA_TOOLS") + QStringLiteral("/discuri.sh");
    }

    static QString ruleaza(const QStringList &argumente)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("/bin/bash"), QStringList{ script() } + argumente);
        p.waitForFinished(120000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    // A program run with an argument list; true on exit 0.
    // n photos in dosar (made first), named by sablon with the index as
    // four digits: marime bytes of char(prima + i) after the index itself, so
    // every file differs; written and synced to the card. The contents in
    // order; fewer than n when a write failed.
    static QList<QByteArray> scriePoze(
        const QString &dosar, const QString &sablon, int n, int marime, char prima)
    {
        QList<QByteArray> poze;
        if (!QDir().mkpath(dosar))
            return poze;
        for (int i = 0; i < n; ++i) {
            QFile f(dosar + u'/' + sablon.arg(i, 4, 10, QChar(u'0')));
            QByteArray b(marime, char(prima + i));
            b.prepend(QByteArray::number(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !f.flush())
                return poze;
            poze << b;
        }
        if (!poze.isEmpty() && !program(QStringLiteral("sync"), {}))
            poze.removeLast();
        return poze;
    }

    static bool program(const QString &exe, const QStringList &argumente)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(exe, argumente);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit
            && p.exitCode() == 0;
    }

private:
    QTemporaryDir m_tmp{ QStringLiteral("/tmp/dravona-discuri.XXXXXX") };
    QString m_dir;
};
