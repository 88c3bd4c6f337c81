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
#include "services/motor/prezenta.h"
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

// "path:bytes[:ns after T0]"; a leading "!" also names the file in the
// folder's ledger of copies not yet verified.
bool scrie(const QString &radacina, QString descriere)
{
    if (descriere.startsWith(u'!')) {
        descriere.remove(0, 1);
        QFile registru(radacina + u'/' + QString::fromUtf8(prezenta::kRegistru));
        if (!registru.open(QIODevice::WriteOnly | QIODevice::Append)
            || registru.write(QFile::encodeName(descriere.section(u':', 0, 0)) + '\0') < 0)
            return false;
    }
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
        // One copy on the drive is the copy of one card file only: the
        // engine puts the second one under a__2.JPG.
        QTest::newRow("acelasi nume in doua foldere, o copie")
            << L({ "DCIM/100/a.JPG:100", "DCIM/101/a.JPG:100", "DCIM/101/b.JPG:7" })
            << L({ "a.JPG:100" }) << false << 3 << 1 << qint64(107);
        QTest::newRow("acelasi nume in doua foldere, doua copii")
            << L({ "DCIM/100/a.JPG:100", "DCIM/101/a.JPG:100" })
            << L({ "a.JPG:100", "a__2.JPG:100" }) << false << 2 << 2 << qint64(0);
        QTest::newRow("nume ciocnite, marimi diferite")
            << L({ "100CANON/IMG_0001.JPG:10", "101CANON/IMG_0001.JPG:20" })
            << L({ "IMG_0001.JPG:10", "IMG_0001__2.JPG:20" }) << false << 2 << 2 << qint64(0);
        QTest::newRow("doar majusculele difera")
            << L({ "DCIM/100/a.JPG:100", "DCIM/101/A.jpg:100" }) << L({ "a.JPG:100" }) << false << 2
            << 1 << qint64(100);
        // A copy never verified is work left, though nothing is copied for it.
        QTest::newRow("copie neverificata")
            << L({ "a.JPG:100", "b.JPG:50" }) << L({ "!a.JPG:100", "b.JPG:50" }) << false << 2 << 1
            << qint64(0);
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

    // The panel's count is the engine's outcome: on cards whose names clash,
    // what the count calls there the engine finds there, what it calls to
    // copy the engine copies, and afterwards everything counts as there.
    void caMotorulCuNumeCiocnite_data()
    {
        QTest::addColumn<QStringList>("peCard");
        QTest::addColumn<QStringList>("inTinta");
        const auto L = [](std::initializer_list<const char *> l) {
            QStringList r;
            for (const char *s : l)
                r << QString::fromUtf8(s);
            return r;
        };
        QTest::newRow("doua copii")
            << L({ "DCIM/100CANON/IMG_0001.JPG:10", "DCIM/101CANON/IMG_0001.JPG:20" })
            << L({ "IMG_0001.JPG:10", "IMG_0001__2.JPG:20" });
        QTest::newRow("gemeni, o copie") << L({ "DCIM/100CANON/IMG_0001.CR2:30",
            "DCIM/101CANON/IMG_0001.CR2:30", "DCIM/102CANON/IMG_0001.CR2:30" })
                                         << L({ "IMG_0001.CR2:30" });
        QTest::newRow("sony, nimic pe hard")
            << L({ "PRIVATE/M4ROOT/CLIP/C0001.MP4:40", "DCIM/100MSDCF/C0001.MP4:41",
                   "DCIM/100MSDCF/DSC00001.JPG:5", "DCIM/101MSDCF/DSC00001.JPG:5" })
            << L({});
        QTest::newRow("majuscule")
            << L({ "DCIM/100/img.jpg:12", "DCIM/101/IMG.JPG:12" }) << L({ "IMG.JPG:12" });
    }

    void caMotorulCuNumeCiocnite()
    {
        QFETCH(QStringList, peCard);
        QFETCH(QStringList, inTinta);
        const QString rand = QStringLiteral("m%1").arg(++randuri);
        const QString c = card.cale + u'/' + rand;
        const QString t = drive.cale + u'/' + rand;
        QVERIFY(QDir().mkpath(c) && QDir().mkpath(t));
        for (const QString &s : peCard)
            QVERIFY(scrie(c, s));
        for (const QString &s : inTinta)
            QVERIFY(scrie(t, s));

        const Numarare n = numaraCardul(c, t);
        QCOMPARE(n.fisiere, peCard.size());
        QVERIFY(Conf::scrie(drive.cale, rand));
        QVERIFY(Conf::set(QStringLiteral("AUTO_EJECT"), QStringLiteral("0")));
        QVERIFY(Conf::set(QStringLiteral("VERIFICARE"), QStringLiteral("nu")));
        const QString final = importa(c);
        QCOMPARE(final,
            QStringLiteral("gata: %1 fisiere copiate, %2 erau deja pe hard")
                .arg(n.fisiere - n.deja)
                .arg(n.deja));
        const Numarare dupa = numaraCardul(c, t);
        QCOMPARE(dupa.deja, n.fisiere);
        QCOMPARE(dupa.bytes, qint64(0));
        QCOMPARE(importa(c),
            QStringLiteral("gata: 0 fisiere copiate, %1 erau deja pe hard").arg(n.fisiere));
    }

    // An import stopped while it verifies leaves work on the card: the panel
    // counts none of its copies as there (nor as bytes to copy) until a run
    // has verified them.
    void neverificateDupaOprire()
    {
        const QString c = card.cale + QStringLiteral("/oprit");
        const QString folder = QStringLiteral("Oprit");
        const QString t = drive.cale + u'/' + folder;
        for (const char *f :
            { "DCIM/100/A.JPG:1000", "DCIM/100/B.JPG:2000", "DCIM/101/A.JPG:1000" })
            QVERIFY(scrie(c, QString::fromUtf8(f)));
        // The program the engine calls back, stopping the verification
        // before its first pair.
        const QString bin = fix.dir() + QStringLiteral("/dravona-oprit");
        QFile w(bin);
        QVERIFY(w.open(QIODevice::WriteOnly));
        w.write(QStringLiteral("#!/bin/bash\n"
                               "[ \"$1\" = --verifica ] && printf stop >\"%1/import.comanda\"\n"
                               "exec \"%2\" \"$@\"\n")
                    .arg(DATE(), qEnvironmentVariable("DRAVONA_EXE"))
                    .toUtf8());
        w.close();
        QVERIFY(w.setPermissions(w.permissions() | QFileDevice::ExeOwner));
        QVERIFY(Conf::scrie(drive.cale, folder));
        QVERIFY(Conf::set(QStringLiteral("AUTO_EJECT"), QStringLiteral("0")));
        QVERIFY(Conf::set(QStringLiteral("VERIFICARE"), QStringLiteral("da")));

        QVERIFY(importa(c, bin).startsWith(QLatin1String("oprit")));
        const Numarare n = numaraCardul(c, t);
        QCOMPARE(n.fisiere, 3);
        QCOMPARE(n.deja, 0);
        QCOMPARE(n.bytes, qint64(0));
        QCOMPARE(importa(c),
            QStringLiteral("gata: 0 fisiere copiate si verificate, 3 erau deja pe hard"));
        QCOMPARE(numaraCardul(c, t).deja, 3);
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
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().fisierePeCard.value(c), 4, DRAVONA_QTRY_MS);
        QCOMPARE(
            p.flux().dejaInTinta.value(c).tinta, tintaCompusa(drive.cale, QStringLiteral("Panou")));
        QCOMPARE(p.flux().dejaInTinta.value(c).deCopiat, 4);
        QCOMPARE(p.flux().dejaInTinta.value(c).bytes, qint64(100));

        p.flux().urmaresteTinta();
        QCOMPARE(p.flux().pazaCale, t);
        QTRY_VERIFY_WITH_TIMEOUT(p.flux().pazaTinta, DRAVONA_QTRY_MS);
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
            p.flux().tintaVeche.contains(c) || p.flux().numarariPornite > inainte, DRAVONA_QTRY_MS);
        QVERIFY2(ceas.elapsed() >= 550, qPrintable(QString::number(ceas.elapsed())));
        QVERIFY(p.flux().fisierePeCard.value(c) == 4);
        p.flux().numaraFisiere(c);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().dejaInTinta.value(c).deja, 3, DRAVONA_QTRY_MS);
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
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().fisierePeCard.value(c), 2, DRAVONA_QTRY_MS);
        QCOMPARE(p.flux().dejaInTinta.value(c).deja, 0);

        const bool montat
            = FixturaDiscuri::program(QStringLiteral("mount"), { drive.loop, drive.cale });
        QVERIFY(montat);
        p.flux().numaraFisiere(c);
        QCOMPARE(p.flux().dejaInTinta.value(c).deja, 0);
        p.flux().numaraDinNou();
        p.flux().numaraFisiere(c);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().dejaInTinta.value(c).deja, 2, DRAVONA_QTRY_MS);
        QCOMPARE(p.flux().dejaInTinta.value(c).deCopiat, 0);
        // The old numbers stayed shown while it counted.
        QCOMPARE(p.flux().fisierePeCard.value(c), 2);
    }

private:
    // Runs the engine on the card at c to its end; its "final". bin: the
    // program it calls back, the real one unless given.
    static QString importa(const QString &c, const QString &bin = QString())
    {
        QProcess motor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVONA_DATE"), DATE());
        env.insert(QStringLiteral("DRAVONA_BIN"),
            bin.isEmpty() ? qEnvironmentVariable("DRAVONA_EXE") : bin);
        motor.setProcessEnvironment(env);
        motor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        motor.start(QStringLiteral("/bin/bash"),
            { qEnvironmentVariable("DRAVONA_SHARE") + QStringLiteral("/card-import.sh"),
                QStringLiteral("--card"), c });
        if (!motor.waitForFinished(120000))
            return QStringLiteral("(the engine did not end)");
        return citesteStare(DATE() + QStringLiteral("/import.stare"))
            .value(QStringLiteral("final"));
    }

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
