// The count of a card's files against its destination, on a real exFAT card
// (through FUSE) and a real ext4 drive: the one-second edge in whole
// nanoseconds, where a file lies, hidden names, the engine's own "total"; and
// the panel's count with its inotify watch: several quick changes give one
// recount.
#include "flow/numarare.h"
#include "panel/panou.h"
#include "panel/texte_stare.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"
#include "tools/fixtura_discuri.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr qint64 T0 = 1700000000; // whole seconds: exFAT keeps 10 ms steps

// "path:bytes[:ns after T0]"
bool scrie(const QString &radacina, const QString &descriere)
{
    const QStringList p = descriere.split(u':');
    const QString cale = radacina + u'/' + p[0];
    if (!QDir().mkpath(QFileInfo(cale).path()))
        return false;
    QFile f(cale);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (f.write(QByteArray(p[1].toInt(), 'x')) != p[1].toInt())
        return false;
    f.close();
    const qint64 ns = p.size() > 2 ? p[2].toLongLong() : 0;
    const qint64 t = T0 * 1000000000 + ns;
    const timespec ts[2] = { { time_t(t / 1000000000), long(t % 1000000000) },
        { time_t(t / 1000000000), long(t % 1000000000) } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(cale).constData(), ts, 0) == 0;
}

} // namespace

class TstNumarare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(DATE()));
        card = fix.nou(QStringLiteral("exfat"), QStringLiteral("FOTO"), QStringLiteral("256M"));
        drive = fix.nou(QStringLiteral("ext4"), QStringLiteral("DEST"), QStringLiteral("256M"));
        QVERIFY(!card.loop.isEmpty() && !drive.loop.isEmpty());
    }
    void cleanupTestCase() { fix.curata(); }

    void numara_data()
    {
        QTest::addColumn<QStringList>("peCard");
        QTest::addColumn<QStringList>("inTinta");
        QTest::addColumn<bool>("faraTinta"); // DEST_FOLDER empty
        QTest::addColumn<int>("fisiere");
        QTest::addColumn<int>("deja");
        QTest::addColumn<qint64>("bytes");
        const auto L = [](std::initializer_list<const char *> l) {
            QStringList r;
            for (const char *s : l)
                r << QString::fromUtf8(s);
            return r;
        };

        QTest::newRow("acelasi timp")
            << L({ "a.JPG:100" }) << L({ "a.JPG:100" }) << false << 1 << 1 << qint64(0);
        QTest::newRow("0,5 s") << L({ "a.JPG:100" }) << L({ "a.JPG:100:500000000" }) << false << 1
                               << 1 << qint64(0);
        QTest::newRow("1 ns sub o secunda")
            << L({ "a.JPG:100" }) << L({ "a.JPG:100:999999999" }) << false << 1 << 1 << qint64(0);
        QTest::newRow("exact o secunda") << L({ "a.JPG:100" }) << L({ "a.JPG:100:1000000000" })
                                         << false << 1 << 0 << qint64(100);
        QTest::newRow("mai vechi sub o secunda")
            << L({ "a.JPG:100" }) << L({ "a.JPG:100:-999999999" }) << false << 1 << 1 << qint64(0);
        QTest::newRow("mai vechi exact o secunda")
            << L({ "a.JPG:100" }) << L({ "a.JPG:100:-1000000000" }) << false << 1 << 0
            << qint64(100);
        QTest::newRow("alta marime")
            << L({ "a.JPG:100" }) << L({ "a.JPG:101" }) << false << 1 << 0 << qint64(100);
        QTest::newRow("din subfolder pe card")
            << L({ "DCIM/100CANON/a.JPG:100" }) << L({ "a.JPG:100" }) << false << 1 << 1
            << qint64(0);
        QTest::newRow("copie intr-un subfolder al tintei")
            << L({ "a.JPG:100" }) << L({ "sub/a.JPG:100" }) << false << 1 << 0 << qint64(100);
        QTest::newRow("acelasi nume in doua foldere")
            << L({ "DCIM/100/a.JPG:100", "DCIM/101/a.JPG:100", "DCIM/101/b.JPG:7" })
            << L({ "a.JPG:100" }) << false << 3 << 2 << qint64(7);
        QTest::newRow("ascunse") << L(
            { ".a.JPG:100", ".Trashes/501/b.JPG:50", "DCIM/.thumbs/c.JPG:20", "d.JPG:3" })
                                 << L({}) << false << 1 << 0 << qint64(3);
        QTest::newRow("fara folder destinatie")
            << L({ "a.JPG:100", "b.MP4:50" }) << L({ "a.JPG:100" }) << true << 2 << 0
            << qint64(150);
    }

    void numara()
    {
        QFETCH(QStringList, peCard);
        QFETCH(QStringList, inTinta);
        QFETCH(bool, faraTinta);
        QFETCH(int, fisiere);
        QFETCH(int, deja);
        QFETCH(qint64, bytes);

        const QString rand = QStringLiteral("r%1").arg(++randuri);
        const QString c = card.cale + u'/' + rand;
        const QString t = drive.cale + u'/' + rand;
        QVERIFY(QDir().mkpath(c) && QDir().mkpath(t));
        for (const QString &s : peCard)
            QVERIFY(scrie(c, s));
        for (const QString &s : inTinta)
            QVERIFY(scrie(t, s));

        const Numarare n = numaraCardul(c, faraTinta ? QString() : t);
        QCOMPARE(n.fisiere, fisiere);
        QCOMPARE(n.deja, deja);
        QCOMPARE(n.bytes, bytes);
    }

    // A link on the destination is not the file, as the engine sees it; a
    // destination that does not exist holds nothing.
    void legaturaSiTintaLipsa()
    {
        const QString c = card.cale + QStringLiteral("/legatura");
        const QString t = drive.cale + QStringLiteral("/legatura");
        QVERIFY(scrie(c, QStringLiteral("a.JPG:100")));
        QVERIFY(scrie(t, QStringLiteral("original/a.JPG:100")));
        QVERIFY(QFile::link(t + QStringLiteral("/original/a.JPG"), t + QStringLiteral("/a.JPG")));
        QCOMPARE(numaraCardul(c, t).deja, 0);
        const Numarare n = numaraCardul(c, t + QStringLiteral("/nu-exista"));
        QCOMPARE(n.fisiere, 1);
        QCOMPARE(n.bytes, qint64(100));
        QCOMPARE(numaraCardul(card.cale + QStringLiteral("/nu-exista"), t).fisiere, 0);
    }

    // "N fișiere pe card" is the engine's "total" for the same card.
    void caMotorul()
    {
        const Numarare n = numaraCardul(card.cale, QString());
        QVERIFY(n.fisiere > 10);
        QVERIFY(Conf::scrie(drive.cale, QStringLiteral("Import")));
        QVERIFY(Conf::set(QStringLiteral("AUTO_EJECT"), QStringLiteral("0")));
        QVERIFY(Conf::set(QStringLiteral("VERIFICARE"), QStringLiteral("nu")));
        QProcess motor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVONA_DATE"), DATE());
        env.insert(QStringLiteral("DRAVONA_BIN"), qEnvironmentVariable("DRAVONA_EXE"));
        motor.setProcessEnvironment(env);
        motor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        motor.start(QStringLiteral("/bin/bash"),
            { qEnvironmentVariable("DRAVONA_SHARE") + QStringLiteral("/card-import.sh"),
                QStringLiteral("--card"), card.cale });
        QVERIFY(motor.waitForFinished(120000));
        const QHash<QString, QString> s = citesteStare(DATE() + QStringLiteral("/import.stare"));
        QCOMPARE(s.value(QStringLiteral("state")), QStringLiteral("finished"));
        QCOMPARE(s.value(QStringLiteral("total")).toInt(), n.fisiere);
        // And after the import every file counts as there.
        const Numarare dupa = numaraCardul(card.cale, drive.cale + QStringLiteral("/Import"));
        QCOMPARE(dupa.deja, n.fisiere);
    }

    // The panel's count and its watch: the first count carries the -1 mark;
    // three quick writes into the destination give one recount, no sooner
    // than 0.6 s after the last, and the old numbers stay shown meanwhile.
    void pazaSiRenumararea()
    {
        const QString c = card.cale + QStringLiteral("/panou");
        const QString t = drive.cale + QStringLiteral("/Panou");
        for (const char *s : { "a.JPG:10", "b.JPG:20", "c.JPG:30", "d.JPG:40" })
            QVERIFY(scrie(c, QString::fromUtf8(s)));
        QVERIFY(QDir().mkpath(t));
        QVERIFY(Conf::scrie(drive.cale, QStringLiteral("Panou")));

        Panou p;
        cuCardul(p, c);
        p.flux().numaraFisiere(c);
        QCOMPARE(p.flux().fisierePeCard.value(c), -1);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().fisierePeCard.value(c), 4, 20000);
        QCOMPARE(
            p.flux().dejaInTinta.value(c).tinta, tintaCompusa(drive.cale, QStringLiteral("Panou")));
        QCOMPARE(p.flux().dejaInTinta.value(c).deCopiat, 4);
        QCOMPARE(p.flux().dejaInTinta.value(c).bytes, qint64(100));

        p.flux().urmaresteTinta();
        QCOMPARE(p.flux().pazaCale, t);
        QTRY_VERIFY_WITH_TIMEOUT(p.flux().pazaTinta, 20000);
        const int inainte = p.flux().numarariPornite;
        const int treceriInainte = p.treceri;

        QElapsedTimer ceas;
        for (const char *s : { "a.JPG:10", "b.JPG:20", "c.JPG:30" }) {
            QVERIFY(scrie(t, QString::fromUtf8(s)));
            ceas.start();
            QTest::qWait(150);
        }
        // The old numbers stay while the recount runs: never the -1 mark.
        QTRY_VERIFY_WITH_TIMEOUT(
            p.flux().tintaVeche.contains(c) || p.flux().numarariPornite > inainte, 20000);
        QVERIFY2(ceas.elapsed() >= 550, qPrintable(QString::number(ceas.elapsed())));
        QVERIFY(p.flux().fisierePeCard.value(c) == 4);
        p.flux().numaraFisiere(c);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().dejaInTinta.value(c).deja, 3, 20000);
        QCOMPARE(p.flux().dejaInTinta.value(c).bytes, qint64(40));
        QTest::qWait(1500);
        QCOMPARE(p.flux().numarariPornite, inainte + 1);
        // One layout pass from the debounce, one from the recount's result.
        QCOMPARE(p.treceri - treceriInainte, 2);
        QVERIFY(!p.flux().cronTinta);

        // The startup disk is watched with one leading slash; no folder, no watch.
        QVERIFY(Conf::scrie(QStringLiteral("/"), QStringLiteral("tmp")));
        p.flux().urmaresteTinta();
        QCOMPARE(p.flux().pazaCale, QStringLiteral("/tmp"));
        QVERIFY(Conf::scrie(drive.cale, QString()));
        p.flux().urmaresteTinta();
        QVERIFY(p.flux().pazaCale.isEmpty());
        QVERIFY(!p.flux().pazaTinta);
    }

    // A count made while the destination drive was away found nothing; once
    // it is mounted again the card is counted again, against what is there.
    void numarataCandHardulLipsea()
    {
        const QString c = card.cale + QStringLiteral("/lipsa");
        const QString t = drive.cale + QStringLiteral("/Lipsa");
        QVERIFY(QDir().mkpath(t));
        for (const char *s : { "a.JPG:10", "b.JPG:20" }) {
            QVERIFY(scrie(c, QString::fromUtf8(s)));
            QVERIFY(scrie(t, QString::fromUtf8(s)));
        }
        QVERIFY(Conf::scrie(drive.cale, QStringLiteral("Lipsa")));
        QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { drive.cale }));

        Panou p;
        cuCardul(p, c);
        p.flux().numaraFisiere(c);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().fisierePeCard.value(c), 2, 20000);
        QCOMPARE(p.flux().dejaInTinta.value(c).deja, 0);

        const bool montat
            = FixturaDiscuri::program(QStringLiteral("mount"), { drive.loop, drive.cale });
        QVERIFY(montat);
        p.flux().numaraFisiere(c);
        QCOMPARE(p.flux().dejaInTinta.value(c).deja, 0);
        p.flux().numaraDinNou();
        p.flux().numaraFisiere(c);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().dejaInTinta.value(c).deja, 2, 20000);
        QCOMPARE(p.flux().dejaInTinta.value(c).deCopiat, 0);
        // The old numbers stayed shown while it counted.
        QCOMPARE(p.flux().fisierePeCard.value(c), 2);
    }

private:
    // The panel with one card, selected, at c.
    static void cuCardul(Panou &p, const QString &c)
    {
        Card k;
        k.cale = c;
        k.nume = QStringLiteral("FOTO");
        p.flux().carduri = { k };
        p.flux().cardAles = c;
    }

    FixturaDiscuri fix;
    DiscTest card, drive;
    int randuri = 0;
};

QTEST_MAIN(TstNumarare)
#include "tst_numarare.moc"
