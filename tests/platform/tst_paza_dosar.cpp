// The inotify folder watch: which changes it reports (and that a write in
// progress is not one of them), the folder going, and the time limit that
// keeps a path lookup from holding its caller.
#include "platform/limita_timp.h"
#include "platform/paza_dosar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class TstPazaDosar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void schimbari_data()
    {
        QTest::addColumn<QString>("fapta");
        QTest::addColumn<bool>("raportat");
        for (const char *f : { "creeaza", "sterge", "redenumeste", "muta-afara", "muta-inauntru",
                 "atribute", "timpi", "subfolder" })
            QTest::newRow(f) << QString::fromUtf8(f) << true;
        QTest::newRow("in subfolder") << QStringLiteral("in-subfolder") << false;
        QTest::newRow("citire") << QStringLiteral("citire") << false;
    }

    void schimbari()
    {
        QFETCH(QString, fapta);
        QFETCH(bool, raportat);
        QTemporaryDir tmp;
        const QString d = tmp.path() + QStringLiteral("/tinta");
        const QString afara = tmp.path() + QStringLiteral("/afara");
        QVERIFY(QDir().mkpath(d + QStringLiteral("/sub")));
        QFile(afara).open(QIODevice::WriteOnly);
        QFile vechi(d + QStringLiteral("/vechi.JPG"));
        QVERIFY(vechi.open(QIODevice::WriteOnly));
        vechi.write("abc");
        vechi.close();

        std::shared_ptr<Descriptor> fd = PazaDosar::deschide(d);
        QVERIFY(fd && fd->valid());
        int semnale = 0;
        PazaDosar paza(std::move(*fd), [&] { ++semnale; });

        const QString v = d + QStringLiteral("/vechi.JPG");
        if (fapta == u"creeaza")
            QFile(d + QStringLiteral("/nou.JPG")).open(QIODevice::WriteOnly);
        else if (fapta == u"sterge")
            QVERIFY(QFile::remove(v));
        else if (fapta == u"redenumeste")
            QVERIFY(QFile::rename(v, d + QStringLiteral("/alt.JPG")));
        else if (fapta == u"muta-afara")
            QVERIFY(QFile::rename(v, tmp.path() + QStringLiteral("/dus.JPG")));
        else if (fapta == u"muta-inauntru")
            QVERIFY(QFile::rename(afara, d + QStringLiteral("/venit.JPG")));
        else if (fapta == u"atribute")
            QVERIFY(::chmod(QFile::encodeName(v).constData(), 0600) == 0);
        else if (fapta == u"timpi")
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(v).constData(), nullptr, 0) == 0);
        else if (fapta == u"subfolder")
            QVERIFY(QDir().mkdir(d + QStringLiteral("/nou")));
        else if (fapta == u"in-subfolder")
            QFile(d + QStringLiteral("/sub/x.JPG")).open(QIODevice::WriteOnly);
        else if (fapta == u"citire") {
            QFile f(v);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("abc"));
        }
        if (raportat) {
            QTRY_VERIFY_WITH_TIMEOUT(semnale > 0, 60000);
        } else {
            QTest::qWait(300);
            QCOMPARE(semnale, 0);
        }
    }

    // A file being written reports when it is closed, not at every write: a
    // long copy into the folder must let the debounce settle.
    void scriereInCurs()
    {
        QTemporaryDir tmp;
        const QByteArray f = QFile::encodeName(tmp.path() + QStringLiteral("/mare.MOV"));
        const int w = ::open(f.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(w >= 0);
        std::shared_ptr<Descriptor> fd = PazaDosar::deschide(tmp.path());
        QVERIFY(fd && fd->valid());
        int semnale = 0;
        PazaDosar paza(std::move(*fd), [&] { ++semnale; });
        for (int i = 0; i < 20; ++i)
            QCOMPARE(::write(w, "0123456789", 10), ssize_t(10));
        QTest::qWait(300);
        QCOMPARE(semnale, 0);
        QCOMPARE(::close(w), 0);
        QTRY_COMPARE_WITH_TIMEOUT(semnale, 1, 60000);
    }

    // The folder going is reported; the watch then stays quiet, and a path
    // that is not a folder is not watched at all.
    void dosarulDispare()
    {
        QTemporaryDir tmp;
        const QString d = tmp.path() + QStringLiteral("/tinta");
        QVERIFY(QDir().mkdir(d));
        std::shared_ptr<Descriptor> fd = PazaDosar::deschide(d);
        QVERIFY(fd && fd->valid());
        int semnale = 0;
        PazaDosar paza(std::move(*fd), [&] { ++semnale; });
        QVERIFY(QDir().rmdir(d));
        QTRY_VERIFY_WITH_TIMEOUT(semnale > 0, 60000);
        const int dupa = semnale;
        QVERIFY(QDir().mkdir(d));
        QFile(d + QStringLiteral("/x")).open(QIODevice::WriteOnly);
        QTest::qWait(300);
        QCOMPARE(semnale, dupa);

        QVERIFY(!PazaDosar::deschide(tmp.path() + QStringLiteral("/nu-exista"))->valid());
        QVERIFY(!PazaDosar::deschide(d + QStringLiteral("/x"))->valid());
        QVERIFY(!PazaDosar::deschide(QString())->valid());
    }

    // Late answers read as nothing, and a key still stuck is not asked again
    // (no thread piles up behind a dead server).
    void limita()
    {
        std::atomic<int> porniri{ 0 };
        const auto lent = [&] {
            ++porniri;
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return 7;
        };
        QCOMPARE(inLimita<int>("test:lent", 50, lent), std::nullopt);
        QCOMPARE(inLimita<int>("test:lent", 5000, lent), std::nullopt);
        QCOMPARE(porniri.load(), 1);
        QCOMPARE(inLimita<int>("test:repede", 20000, [] { return 3; }), std::optional<int>(3));
        // Once the stuck call returned, the key is asked again.
        QTRY_COMPARE_WITH_TIMEOUT(
            inLimita<int>("test:lent", 20000, lent), std::optional<int>(7), DRAVONA_QTRY_MS);
    }
};

QTEST_GUILESS_MAIN(TstPazaDosar)
#include "tst_paza_dosar.moc"
