// The engine launch: arguments, environment, inherited streams, a session of
// its own, and the end reported on the main thread whatever the caller keeps.
//
// SCRIPT is found beside the executable, so the test first runs itself from a
// copy in a prefix of its own, with no engine there: SCRIPT then falls back to
// $HOME/.claude/scripts/card-import.sh, which each case writes as it needs.
#include "platform/pachet.h"
#include "services/date/date.h"
#include "services/motor/motor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void scrieScript(const QByteArray &corp)
{
    QDir().mkpath(QFileInfo(SCRIPT()).absolutePath());
    QFile f(SCRIPT());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("#!/bin/bash\n" + corp);
}

QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMotor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!Pachet::executabil().isEmpty(), "no /proc/self/exe");
        QVERIFY2(SCRIPT().startsWith(HOME() + QStringLiteral("/.claude/")), qPrintable(SCRIPT()));
        QDir().mkpath(DATE());
    }

    void cleanupTestCase()
    {
        // The copy of this program and its prefix.
        QDir prefix = QFileInfo(Pachet::executabil()).dir();
        prefix.cdUp();
        if (qEnvironmentVariableIsSet("DRAVONA_TST_PREFIX"))
            QDir(prefix).removeRecursively();
    }

    void argumenteSiMediu()
    {
        const QString iesire = DATE() + QStringLiteral("/iesire");
        scrieScript(
            "out=\"$DRAVONA_DATE/iesire\"\n"
            "{ printf '%s\\n' \"$0\" \"$#\" \"$@\"; printf '%s\\n' \"$DRAVONA_DATE\" "
            "\"$DRAVONA_BIN\" \"$MOTOR_TEST\" \"$(readlink /proc/$$/fd/2)\"; } >\"$out\"\n");
        qputenv("MOTOR_TEST", "trece mai departe");
        qputenv("DRAVONA_BIN", "/nu/acesta");
        qputenv("DRAVONA_DATE", "/nici/acesta");
        bool gata = false;
        const QStringList arg{ QStringLiteral("--card"), QStringLiteral("/media/u/Card 1 $x \"ă\""),
            QStringLiteral("-a") };
        const MotorPornit m = pornesteMotorul(arg, [&] { gata = true; });
        QVERIFY(m.pornit());
        QTRY_VERIFY_WITH_TIMEOUT(gata, DRAVONA_QTRY_MS);
        char fd1[4096] = {};
        QVERIFY(::readlink("/proc/self/fd/2", fd1, sizeof fd1 - 1) > 0);
        const QList<QByteArray> linii = citeste(iesire).split('\n');
        QCOMPARE(linii.size(), 10); // nine lines and the final empty piece
        QCOMPARE(linii[0], QFile::encodeName(SCRIPT()));
        QCOMPARE(linii[1], QByteArray("3"));
        QCOMPARE(linii[2], QByteArray("--card"));
        QCOMPARE(QString::fromUtf8(linii[3]), arg[1]);
        QCOMPARE(linii[4], QByteArray("-a"));
        QCOMPARE(linii[5], QFile::encodeName(DATE()));
        QCOMPARE(linii[6], QFile::encodeName(Pachet::executabil()));
        QCOMPARE(linii[7], QByteArray("trece mai departe"));
        QCOMPARE(linii[8], QByteArray(fd1)); // standard streams inherited
        qunsetenv("MOTOR_TEST");
        qunsetenv("DRAVONA_BIN");
        qunsetenv("DRAVONA_DATE");
    }

    // A descriptor the program holds without close-on-exec (libmount opens
    // its mount table so) does not follow the engine, which may outlive us.
    void doarFluxurileStandard()
    {
        const QString martor = DATE() + QStringLiteral("/martor");
        const int fd = ::open(QFile::encodeName(martor).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd > 2);
        scrieScript("for f in /proc/$$/fd/*; do readlink \"$f\"; done >\"$DRAVONA_DATE/fd\"\n");
        bool gata = false;
        QVERIFY(pornesteMotorul({}, [&] { gata = true; }).pornit());
        QTRY_VERIFY_WITH_TIMEOUT(gata, DRAVONA_QTRY_MS);
        ::close(fd);
        const QByteArray legaturi = citeste(DATE() + QStringLiteral("/fd"));
        QVERIFY(!legaturi.isEmpty());
        QVERIFY2(!legaturi.contains(QFile::encodeName(martor)), legaturi.constData());
    }

    // Dropped at once, the engine still runs to its end and reports on the
    // main thread; it has its own session, so a signal to our process group
    // does not reach it.
    void gataPeFirulPrincipal()
    {
        const QString semn = DATE() + QStringLiteral("/semn");
        scrieScript("sleep 0.5\necho gata >\"$DRAVONA_DATE/semn\"\n");
        QThread *fir = nullptr;
        int apeluri = 0;
        pid_t pid = -1;
        {
            const MotorPornit m = pornesteMotorul({}, [&] {
                fir = QThread::currentThread();
                ++apeluri;
            });
            QVERIFY(m.pornit());
            pid = m.pid;
        }
        QVERIFY(::getsid(pid) == pid);
        QVERIFY(::getsid(pid) != ::getsid(0));
        QVERIFY(::getpgid(pid) != ::getpgrp());
        QTRY_COMPARE_WITH_TIMEOUT(apeluri, 1, DRAVONA_QTRY_MS);
        QCOMPARE(fir, QCoreApplication::instance()->thread());
        QCOMPARE(citeste(semn), QByteArray("gata\n"));
        QTest::qWait(200);
        QCOMPARE(apeluri, 1);
    }

    // Several at once: each callback once, each after its own engine.
    void maiMulteMotoare()
    {
        scrieScript("sleep \"$1\"\n");
        QList<int> ordine;
        for (const int i : { 3, 1, 2 })
            QVERIFY(pornesteMotorul({ QString::number(i * 0.2) }, [&ordine, i] {
                ordine.append(i);
            }).pornit());
        QTRY_COMPARE_WITH_TIMEOUT(ordine.size(), 3, DRAVONA_QTRY_MS);
        QCOMPARE(ordine, (QList<int>{ 1, 2, 3 }));
    }

    void scriptLipsa()
    {
        QFile::remove(SCRIPT());
        bool gata = false;
        const MotorPornit m = pornesteMotorul({}, [&] { gata = true; });
        QVERIFY(m.pornit());
        QTRY_VERIFY_WITH_TIMEOUT(gata, DRAVONA_QTRY_MS);
    }

    void faraCallback()
    {
        scrieScript("exit 0\n");
        QVERIFY(pornesteMotorul({}, nullptr).pornit());
        QTest::qWait(300); // the end of an engine nobody listens for is still reaped
    }
};

int main(int argc, char **argv)
{
    // Run from a copy in a prefix without the shipped engine (see the top).
    if (!qEnvironmentVariableIsSet("DRAVONA_TST_PREFIX")) {
        char sablon[] = "/tmp/dravona-tst-motor.XXXXXX";
        if (!::mkdtemp(sablon))
            return 2;
        const QString prefix = QString::fromLocal8Bit(sablon);
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        const QString copie = prefix + QStringLiteral("/bin/tst_motor");
        if (!QFile::copy(Pachet::executabil(), copie))
            return 2;
        ::chmod(QFile::encodeName(copie).constData(), 0755);
        ::setenv("DRAVONA_TST_PREFIX", sablon, 1);
        ::execv(QFile::encodeName(copie).constData(), argv);
        return 2;
    }
    QCoreApplication app(argc, argv);
    TestMotor t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_motor.moc"
