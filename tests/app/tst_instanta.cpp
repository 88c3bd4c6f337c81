// One instance per user, with the real program as the later launch: run once
// with no session bus (lock and local socket) and once inside a private
// session bus (the bus name), by two entries of the same executable.
#include "app/delegat.h"
#include "app/instanta.h"
#include "panel/panou.h"
#include "services/date/date.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString exe()
{
    return qEnvironmentVariable("DRAVONA_EXE");
}

bool peBus()
{
    return QDBusConnection::sessionBus().isConnected();
}

// The real program started asynchronously, so this process's loop keeps
// serving the channel while it runs.
struct Lansare
{
    QProcess p;
    explicit Lansare(const QStringList &a = {})
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(exe(), a);
    }
    ~Lansare()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    bool gata() const { return p.state() == QProcess::NotRunning; }
};

} // namespace

class TstInstanta : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFile::exists(exe()));
        qInfo("canal: %s", peBus() ? "bus de sesiune" : "blocare + socket local");
    }

    // A second launch toggles the panel and exits 0; a third toggles it back.
    void aDouaLansareComutaPanoul()
    {
        Delegat d;
        Instanta i;
        int cereri = 0;
        QVERIFY(i.ia([&] {
            ++cereri;
            d.redeschide();
        }));
        d.lanseaza();
        QVERIFY(d.panou);
        QTRY_VERIFY_WITH_TIMEOUT(d.panou->deschis, 60000); // the first opening
        d.panou->inchide();
        QVERIFY(!d.panou->deschis);

        {
            Lansare a;
            QTRY_VERIFY_WITH_TIMEOUT(a.gata(), DRAVONA_QTRY_MS);
            QCOMPARE(a.p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(a.p.exitCode(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(cereri, 1, 60000);
        QVERIFY(d.panou->deschis);
        {
            Lansare a;
            QTRY_VERIFY_WITH_TIMEOUT(a.gata(), DRAVONA_QTRY_MS);
            QCOMPARE(a.p.exitCode(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(cereri, 2, 60000);
        QVERIFY(!d.panou->deschis);

        // Two launches at once: each asks once, neither stays.
        {
            Lansare a, b;
            QTRY_VERIFY_WITH_TIMEOUT(a.gata() && b.gata(), DRAVONA_QTRY_MS);
            QCOMPARE(a.p.exitCode(), 0);
            QCOMPARE(b.p.exitCode(), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(cereri, 4, 60000);
    }

    // The command-line modes are no instance: verification runs beside the
    // first one and asks it nothing.
    void verificareaRuleazaAlaturi()
    {
        Instanta i;
        int cereri = 0;
        QVERIFY(i.ia([&] { ++cereri; }));
        QTemporaryDir t;
        const QString a = t.filePath(QStringLiteral("a")), b = t.filePath(QStringLiteral("b"));
        for (const QString &f : { a, b }) {
            QFile o(f);
            QVERIFY(o.open(QIODevice::WriteOnly));
            o.write("acelasi continut\n");
        }
        QFile lista(t.filePath(QStringLiteral("lista")));
        QVERIFY(lista.open(QIODevice::WriteOnly));
        lista.write((a + QLatin1Char('\t') + b + QLatin1Char('\n')).toUtf8());
        lista.close();

        Lansare v({ QStringLiteral("--verifica"), lista.fileName() });
        QTRY_VERIFY_WITH_TIMEOUT(v.gata(), DRAVONA_QTRY_MS);
        QCOMPARE(v.p.exitCode(), 0);
        QVERIFY2(!v.p.readAllStandardOutput().trimmed().isEmpty(), "no result line");
        QTest::qWait(300);
        QCOMPARE(cereri, 0);
    }

    // An instance killed outright leaves no owner behind: the next launch is
    // the first.
    void dupaKill9UrmatoareaEPrima()
    {
        Lansare prima;
        QVERIFY(prima.p.waitForStarted(10000));
        // Up once it answers on its channel.
        if (peBus()) {
            QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                         QString::fromLatin1(Instanta::numeBus)),
                DRAVONA_QTRY_MS);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Instanta::caleSocket()), DRAVONA_QTRY_MS);
        }
        ::kill(pid_t(prima.p.processId()), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(prima.gata(), 60000);

        Instanta i;
        int cereri = 0;
        // The bus may take a moment to drop a dead client's name.
        QTRY_VERIFY_WITH_TIMEOUT(i.ia([&] { ++cereri; }), 60000);
        Lansare a;
        QTRY_VERIFY_WITH_TIMEOUT(a.gata(), DRAVONA_QTRY_MS);
        QCOMPARE(a.p.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(cereri, 1, 60000);
    }

    // A process out of descriptors cannot take a launch's connection; once
    // it has some again, that launch and the later ones are heard: the
    // channel does not close for good.
    void canalulSupravietuiesteLipseiDeDescriptori()
    {
        Instanta i;
        int primite = 0;
        QVERIFY(i.ia([&] { ++primite; }));
        QLocalSocket s;
        s.connectToServer(Instanta::caleSocket());
        QVERIFY(s.waitForConnected(5000));
        s.write("reopen\n");
        QVERIFY(s.waitForBytesWritten(5000));

        std::vector<int> ocupate;
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            ocupate.push_back(fd);
        }
        QCOMPARE(errno, EMFILE);
        // The channel meets the waiting connection with no descriptor to give it.
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
        for (const int fd : ocupate)
            ::close(fd);
        QTRY_COMPARE_WITH_TIMEOUT(primite, 1, DRAVONA_QTRY_MS);
        QVERIFY(QFile::exists(Instanta::caleSocket()));

        Lansare a;
        QTRY_VERIFY_WITH_TIMEOUT(a.gata(), DRAVONA_QTRY_MS);
        QCOMPARE(a.p.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(primite, 2, DRAVONA_QTRY_MS);
    }

    // The socket takes the one request and nothing else.
    void socketulIaDoarCererea_data()
    {
        QTest::addColumn<QByteArray>("trimis");
        QTest::addColumn<int>("cereri");
        QTest::newRow("reopen") << QByteArray("reopen\n") << 1;
        QTest::newRow("alt cuvant") << QByteArray("quit\n") << 0;
        QTest::newRow("cu adaos") << QByteArray("reopen\nquit\n") << 0;
        QTest::newRow("fara sfarsit de rand") << QByteArray("reopen") << 0;
        QTest::newRow("lung") << QByteArray(4096, 'x') << 0;
    }
    void socketulIaDoarCererea()
    {
        QFETCH(QByteArray, trimis);
        QFETCH(int, cereri);
        Instanta i;
        int primite = 0;
        QVERIFY(i.ia([&] { ++primite; }));
        QLocalSocket s;
        s.connectToServer(Instanta::caleSocket());
        QVERIFY(s.waitForConnected(5000));
        s.write(trimis);
        s.flush();
        QTRY_VERIFY_WITH_TIMEOUT(s.state() == QLocalSocket::UnconnectedState || primite > 0, 60000);
        // A request that counts is waited for; then nothing more may come.
        if (cereri > 0)
            QTRY_COMPARE_WITH_TIMEOUT(primite, cereri, 60000);
        QTest::qWait(200);
        s.abort();
        QTest::qWait(200);
        QCOMPARE(primite, cereri);
    }
};

QTEST_MAIN(TstInstanta)
#include "tst_instanta.moc"
