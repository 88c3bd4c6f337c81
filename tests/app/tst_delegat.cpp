// The application's spine with the real monitors, panel and disk queue: the
// tray image, its dot following the destination drive, the disk-event
// debounce and a real camera card mounting while the program runs.
#include "app/delegat.h"
#include "controls/ceas.h"
#include "controls/paleta.h"
#include "controls/timp_test.h"
#include "flow/tinte_card.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/motor/motor.h"
#include "services/volume/carduri.h"
#include "services/volume/nume_disc.h"
#include "tools/fixtura_discuri.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool aproape(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
        && std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

QImage imagineaTavii(const Delegat &d)
{
    return d.tava->icon().pixmap(QSize(1024, 1024)).toImage();
}

bool demonteaza(const DiscTest &d)
{
    return FixturaDiscuri::program(QStringLiteral("umount"), { d.cale });
}

bool monteaza(const QString &fel, const DiscTest &d)
{
    if (fel == QLatin1String("ext4"))
        return FixturaDiscuri::program(QStringLiteral("mount"), { d.loop, d.cale });
    return FixturaDiscuri::program(QStringLiteral("mount.exfat-fuse"),
        { QStringLiteral("-o"), QStringLiteral("fsname=") + d.loop, d.loop, d.cale });
}

// A volume with a camera folder and one photo, left unmounted so the test
// can mount it while the program runs.
DiscTest volumCuDcim(FixturaDiscuri &f, const QString &fel, const QString &eticheta)
{
    const DiscTest d = f.nou(fel, eticheta, QStringLiteral("256M"));
    if (d.loop.isEmpty())
        return {};
    QDir().mkpath(d.cale + QStringLiteral("/DCIM/100TEST"));
    QFile poza(d.cale + QStringLiteral("/DCIM/100TEST/IMG_0001.JPG"));
    if (!poza.open(QIODevice::WriteOnly) || poza.write(QByteArray(4096, 'j')) != 4096)
        return {};
    poza.close();
    if (!demonteaza(d))
        return {};
    return d;
}

// What a card arrival ended in, through the flow's steps: the destination
// answers present, START is recorded; the countdown is the flow's own.
struct Inregistrare
{
    QStringList tinte; // the selected card each time the destination was asked
    int starturi = 0;

    void peDelegat(Delegat &d)
    {
        d.flux.asiguraTinta = [this](Panou &p, std::function<void(bool)> apoi) {
            tinte << p.flux().cardAles;
            apoi(true);
        };
        d.flux.apasaStart = [this](Panou &) { ++starturi; };
    }
};

// A program launched with the destination's answers recorded on their way to
// the flow's own steps (the start mode's delay begins at an answer, which
// comes from the disk queue) and the engine's launches recorded, not run,
// each with its end to call.
struct LansareUrmarita
{
    QList<bool> raspunsuri;
    QList<QStringList> lansari;
    QList<std::function<void()>> sfarsituri;

    void lanseaza(Delegat &d)
    {
        d.flux.asiguraTinta = [this](Panou &p, std::function<void(bool)> apoi) {
            p.flux().asiguraTinta([this, apoi](bool ok) {
                raspunsuri << ok;
                apoi(ok);
            });
        };
        d.lanseaza();
        d.panou->flux().lansator = [this](const QStringList &arg, std::function<void()> gata) {
            lansari << arg;
            sfarsituri << std::move(gata);
            return MotorPornit{ 999999 };
        };
    }
};

} // namespace

class TstDelegat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        pregatesteDate();
        // The first-run settings are done: the launch shows the pill and the
        // panel stays closed until something opens it.
        QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
    }

    // The dot: a white ring round a green disc near the top right, on the
    // image given; the rest is that image (the y-flip of the design's frame
    // puts the ring near the top, not the bottom).
    void imagineaCuPunct()
    {
        QImage baza(1024, 1024, QImage::Format_ARGB32_Premultiplied);
        baza.fill(QColor(20, 40, 200));
        const QImage p = Delegat::cuPunctPe(baza);
        QCOMPARE(p.size(), QSize(1024, 1024));
        QVERIFY(aproape(p.pixelColor(752, 258), VERDE()));
        QVERIFY(aproape(p.pixelColor(752, 156), Qt::white));
        QVERIFY(aproape(p.pixelColor(752, 136), QColor(20, 40, 200)));
        QVERIFY(aproape(p.pixelColor(752, 766), QColor(20, 40, 200)));
        QVERIFY(aproape(p.pixelColor(100, 900), QColor(20, 40, 200)));

        // The program's own image, from its resources.
        Delegat d;
        d.deseneazaIconuri();
        QCOMPARE(d.baza.size(), QSize(1024, 1024));
        QVERIFY(aproape(d.cuPunct.pixelColor(752, 258), VERDE()));
        QCOMPARE(d.cuPunct.pixelColor(752, 766), d.baza.pixelColor(752, 766));
    }

    // The dot follows the destination drive's mounted root; the folder its
    // mount leaves behind is no drive. One icon change per change.
    void punctulUrmeazaHardul()
    {
        FixturaDiscuri f;
        const DiscTest hard
            = f.nou(QStringLiteral("ext4"), QStringLiteral("Hard"), QStringLiteral("256M"));
        QVERIFY(!hard.loop.isEmpty());
        QVERIFY(Conf::scrie(hard.cale, QStringLiteral("Poze")));

        Delegat d;
        d.lanseaza();
        QTRY_COMPARE_WITH_TIMEOUT(d.montat, std::optional<bool>(true), 60000);
        QCOMPARE(d.iconuriPuse, 1);
        QVERIFY(aproape(imagineaTavii(d).pixelColor(752, 258), VERDE()));

        QVERIFY(demonteaza(hard));
        QVERIFY(QFileInfo(hard.cale).isDir());
        QTRY_COMPARE_WITH_TIMEOUT(d.montat, std::optional<bool>(false), 60000);
        QCOMPARE(d.iconuriPuse, 2);
        QCOMPARE(imagineaTavii(d).pixelColor(752, 258), d.baza.pixelColor(752, 258));
        // A tick of the 3 s check later, the leftover folder still is no drive.
        QTest::qWait(3500);
        QCOMPARE(d.montat, std::optional<bool>(false));
        QCOMPARE(d.iconuriPuse, 2);

        QVERIFY(monteaza(QStringLiteral("ext4"), hard));
        QTRY_COMPARE_WITH_TIMEOUT(d.montat, std::optional<bool>(true), 60000);
        QCOMPARE(d.iconuriPuse, 3);
        QVERIFY(aproape(imagineaTavii(d).pixelColor(752, 258), VERDE()));
    }

    // With only the pill out and nothing happening, no frame beat runs (the
    // ring behind the transparent content rests too).
    void inRepausNimicNuBate()
    {
        TimpTest t;
        Delegat d;
        d.lanseaza();
        t.avanseaza(1.0, 10);
        QVERIFY(d.panou->pastila);
        t.avanseaza(3.5, 35);
        QVERIFY(!d.panou->deschis);
        QVERIFY(!Tact::ruleaza());
    }

    // Five disk events 0.3 s apart give one refresh, 1.0 s after the last;
    // a real loop device of the test attached gives one more after its burst.
    void salvaDeDiscuriDaOReimprospatare()
    {
        TimpTest t;
        Delegat d;
        d.lanseaza();
        for (int i = 0; i < 5; ++i) {
            Q_EMIT d.discFizicSchimbat();
            t.avanseaza(0.3, 3);
        }
        t.avanseaza(0.6, 6); // 0.9 s after the last
        QCOMPARE(d.refaceriDisc, 0);
        t.avanseaza(0.2, 2);
        QCOMPARE(d.refaceriDisc, 1);
        t.avanseaza(3, 10);
        QCOMPARE(d.refaceriDisc, 1);

        FixturaDiscuri f;
        QSignalSpy evenimente(&d, &Delegat::discFizicSchimbat);
        const DiscTest disc
            = f.nou(QStringLiteral("ext4"), QStringLiteral("Alt"), QStringLiteral("64M"));
        QVERIFY(!disc.loop.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(evenimente.count() > 0, 60000);
        QTest::qWait(500); // the rest of the burst
        QCOMPARE(d.refaceriDisc, 1);
        t.avanseaza(1.1, 11);
        QCOMPARE(d.refaceriDisc, 2);
    }

    // A real exFAT card mounted while the program runs opens the panel,
    // becomes the selected card and, by the start mode, starts 1.5 s after
    // the destination answered, counts down (the flow's real countdown, for
    // that card), or waits.
    void cardulSositPornesteDupaMod_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::addColumn<bool>("importInLucru");
        QTest::addColumn<int>("starturi");
        QTest::addColumn<bool>("numaratoare");
        QTest::newRow("automat") << "automat" << false << 1 << false;
        QTest::newRow("automat, import deja in lucru") << "automat" << true << 0 << false;
        QTest::newRow("5s") << "5s" << false << 0 << true;
        QTest::newRow("5s, import deja in lucru") << "5s" << true << 0 << false;
        QTest::newRow("intreaba") << "intreaba" << false << 0 << false;
        QTest::newRow("necunoscut") << "xyz" << false << 0 << false;
    }
    void cardulSositPornesteDupaMod()
    {
        QFETCH(QString, mod);
        QFETCH(bool, importInLucru);
        QFETCH(int, starturi);
        QFETCH(bool, numaratoare);
        FixturaDiscuri f;
        const DiscTest card = volumCuDcim(f, QStringLiteral("exfat"), QStringLiteral("CARD"));
        QVERIFY(!card.loop.isEmpty());
        QVERIFY(Conf::set(QStringLiteral("START_MODE"), mod));

        TimpTest t;
        Delegat d;
        Inregistrare r;
        r.peDelegat(d);
        d.lanseaza();
        t.avanseaza(1.0, 10); // the pill is out; the panel stays closed
        QVERIFY(!d.panou->deschis);

        QVERIFY(monteaza(QStringLiteral("exfat"), card));
        QTRY_COMPARE_WITH_TIMEOUT(r.tinte, QStringList{ card.cale }, DRAVONA_QTRY_MS);
        QVERIFY(d.panou->deschis);
        QCOMPARE(d.panou->flux().cardAles, card.cale);
        d.panou->flux().inLucru = importInLucru;

        t.avanseaza(1.4, 14);
        QCOMPARE(r.starturi, 0);
        QVERIFY(!d.panou->flux().cronPornire);
        t.avanseaza(0.2, 2);
        QCOMPARE(r.starturi, starturi);
        QCOMPARE(bool(d.panou->flux().cronPornire), numaratoare);
        if (numaratoare) {
            QCOMPARE(d.panou->flux().secundePornire, 5);
            QCOMPARE(d.panou->flux().cardAles, card.cale);
        }
        t.avanseaza(3, 10);
        QCOMPARE(r.starturi, starturi);
        d.panou->flux().opresteNumaratoarea();
    }

    // The same road with the flow's own steps: the destination drive is a
    // real ext4 volume, and "automat" launches the engine for the card 1.5 s
    // after the destination answered (the launch recorded, not run).
    void automatCuFluxulReal()
    {
        FixturaDiscuri f;
        const DiscTest hard
            = f.nou(QStringLiteral("ext4"), QStringLiteral("Hard"), QStringLiteral("256M"));
        const DiscTest card = volumCuDcim(f, QStringLiteral("exfat"), QStringLiteral("CARD"));
        QVERIFY(!hard.loop.isEmpty() && !card.loop.isEmpty());
        QVERIFY(Conf::scrie(hard.cale, QStringLiteral("Poze")));
        QVERIFY(Conf::set(QStringLiteral("START_MODE"), QStringLiteral("automat")));

        TimpTest t;
        Delegat d;
        LansareUrmarita u;
        u.lanseaza(d);
        t.avanseaza(1.0, 10);

        QVERIFY(monteaza(QStringLiteral("exfat"), card));
        QTRY_COMPARE_WITH_TIMEOUT(u.raspunsuri, QList<bool>{ true }, DRAVONA_QTRY_MS);
        QTRY_VERIFY_WITH_TIMEOUT(!d.panou->flux().carduri.isEmpty(), DRAVONA_QTRY_MS);
        t.avanseaza(1.4, 14);
        QTest::qWait(300);
        QVERIFY(u.lansari.isEmpty());
        t.avanseaza(0.2, 2);
        const QStringList asteptat{ QStringLiteral("--card"), card.cale };
        QTRY_COMPARE_WITH_TIMEOUT(u.lansari, QList<QStringList>{ asteptat }, 60000);
        d.panou->flux().motorulNostru = false;
    }

    // A second real card mounted while the first one's import runs (the
    // launch recorded, the engine still running) becomes the selected card,
    // yet the destination stays the running import's: the configuration,
    // the drive shown as chosen and the folder field, whatever the start
    // mode does with the second card. Chosen after the finish, the second
    // card brings its own remembered destination.
    void alDoileaCardInTimpulImportului_data()
    {
        QTest::addColumn<QString>("mod");
        QTest::newRow("automat") << "automat";
        QTest::newRow("5s") << "5s";
        QTest::newRow("intreaba") << "intreaba";
    }
    void alDoileaCardInTimpulImportului()
    {
        QFETCH(QString, mod);
        FixturaDiscuri f;
        const DiscTest hard
            = f.nou(QStringLiteral("ext4"), QStringLiteral("Hard"), QStringLiteral("256M"));
        const DiscTest hardB
            = f.nou(QStringLiteral("ext4"), QStringLiteral("HardB"), QStringLiteral("256M"));
        const DiscTest a = volumCuDcim(f, QStringLiteral("exfat"), QStringLiteral("CARD_A"));
        const DiscTest b = volumCuDcim(f, QStringLiteral("exfat"), QStringLiteral("CARD_B"));
        QVERIFY(!hard.loop.isEmpty() && !hardB.loop.isEmpty() && !a.loop.isEmpty()
            && !b.loop.isEmpty());
        // Each card's key, as the card list reads it.
        QHash<QString, QString> chei;
        for (const DiscTest &c : { a, b }) {
            QVERIFY(monteaza(QStringLiteral("exfat"), c));
            for (const Card &k : carduriMontate())
                if (k.cale == c.cale)
                    chei.insert(c.cale, k.uuid);
            QVERIFY(demonteaza(c));
        }
        QVERIFY(!chei.value(a.cale).isEmpty() && !chei.value(b.cale).isEmpty());
        QVERIFY(chei.value(a.cale) != chei.value(b.cale));
        QVERIFY(TinteCard::schimba(
            chei.value(a.cale), TinteCard::Tinta{ hard.cale, QStringLiteral("Pentru A"), {} }));
        QVERIFY(TinteCard::schimba(
            chei.value(b.cale), TinteCard::Tinta{ hardB.cale, QStringLiteral("Pentru B"), {} }));
        QVERIFY(Conf::scrie(hard.cale, QStringLiteral("Pentru A")));
        QVERIFY(Conf::set(QStringLiteral("START_MODE"), QStringLiteral("automat")));

        TimpTest t;
        Delegat d;
        LansareUrmarita u;
        u.lanseaza(d);
        t.avanseaza(1.0, 10);

        QVERIFY(monteaza(QStringLiteral("exfat"), a));
        QTRY_COMPARE_WITH_TIMEOUT(d.panou->flux().cardAles, a.cale, DRAVONA_QTRY_MS);
        QTRY_COMPARE_WITH_TIMEOUT(u.raspunsuri, QList<bool>{ true }, DRAVONA_QTRY_MS);
        t.avanseaza(1.6, 16);
        QTRY_COMPARE_WITH_TIMEOUT(u.lansari.size(), 1, 60000);
        QCOMPARE(u.lansari.first(), (QStringList{ QStringLiteral("--card"), a.cale }));
        QVERIFY(d.panou->flux().importRuleaza());

        const QString campA = numeDisc(hard.cale) + QStringLiteral("  \u203a  Pentru A");
        QCOMPARE(d.panou->campFolder->text(), campA);
        QVERIFY(Conf::set(QStringLiteral("START_MODE"), mod));
        QVERIFY(monteaza(QStringLiteral("exfat"), b));
        QTRY_COMPARE_WITH_TIMEOUT(d.panou->flux().cardAles, b.cale, DRAVONA_QTRY_MS);
        QTRY_COMPARE_WITH_TIMEOUT(d.panou->flux().carduri.size(), 2, DRAVONA_QTRY_MS);
        QTRY_COMPARE_WITH_TIMEOUT(u.raspunsuri, (QList<bool>{ true, true }), DRAVONA_QTRY_MS);
        // Past the start mode's 1.5 s and a countdown's first tick.
        t.avanseaza(2.0, 20);
        for (const QString &unde : { QStringLiteral("sosire"), QStringLiteral("ales") }) {
            if (unde == u"ales")
                d.panou->flux().alegeCard(b.cale);
            QCOMPARE(Conf::citeste().drive, hard.cale);
            QCOMPARE(Conf::citeste().folder, QStringLiteral("Pentru A"));
            QCOMPARE(d.panou->flux().ales, hard.cale);
            d.panou->asezaAcum();
            QCOMPARE(d.panou->campFolder->text(), campA);
            QCOMPARE(u.lansari.size(), 1);
        }
        d.panou->flux().opresteNumaratoarea();

        // The import ends; the second card, chosen, brings its own.
        u.sfarsituri.first()();
        QVERIFY(!d.panou->flux().importRuleaza());
        d.panou->flux().alegeCard(b.cale);
        QCOMPARE(Conf::citeste().drive, hardB.cale);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Pentru B"));
        QCOMPARE(d.panou->flux().ales, hardB.cale);
        QCOMPARE(d.panou->campFolder->text(),
            numeDisc(hardB.cale) + QStringLiteral("  \u203a  Pentru B"));
    }

    // A network share mounted within 300 s of the user asking for it opens
    // the panel and clears the pending connection; one later is only looked
    // at as a possible card and the connection stays pending. The share is a
    // FUSE file system of the WebDAV kind.
    void shareCerutDeschidePanoul_data()
    {
        QTest::addColumn<double>("dupa");
        QTest::addColumn<bool>("deschide");
        QTest::newRow("299 s") << 299.0 << true;
        QTest::newRow("301 s") << 301.0 << false;
    }
    void shareCerutDeschidePanoul()
    {
        QFETCH(double, dupa);
        QFETCH(bool, deschide);
        QTemporaryDir dosar;
        const QString sursa = dosar.filePath(QStringLiteral("sursa"));
        const QString montare = dosar.filePath(QStringLiteral("share"));
        QVERIFY(QDir().mkpath(sursa) && QDir().mkpath(montare));

        TimpTest t;
        Delegat d;
        d.lanseaza();
        t.avanseaza(1.0, 10);
        QVERIFY(!d.panou->deschis);
        d.panou->flux().conectareInCurs = Ceas::curent().acum() - dupa;

        QVERIFY(FixturaDiscuri::program(qEnvironmentVariable("DRAVONA_DISC_FARA_FSYNC"),
            { sursa, montare, QStringLiteral("-o"), QStringLiteral("subtype=davfs") }));
        struct Demontare
        {
            QString cale;
            ~Demontare()
            {
                FixturaDiscuri::program(
                    QStringLiteral("fusermount3"), { QStringLiteral("-u"), cale });
            }
        } garda{ montare };
        if (deschide) {
            // The mount is noticed in the order of every mount change on the
            // machine; another suite beside this one makes many of them.
            QTRY_VERIFY_WITH_TIMEOUT(d.panou->deschis, 5 * DRAVONA_QTRY_MS);
            QVERIFY(!d.panou->flux().conectareInCurs);
        } else {
            QTest::qWait(1500);
            QVERIFY(!d.panou->deschis);
            QVERIFY(d.panou->flux().conectareInCurs);
        }
    }

    // A volume with a camera folder on ext4 is no card: it neither opens the
    // panel nor gets selected; a card mounted after it does (the disk queue
    // answers in order, so the ext4 one was looked at first).
    void ext4CuDcimNuEsteCard()
    {
        FixturaDiscuri f;
        const DiscTest ext4 = volumCuDcim(f, QStringLiteral("ext4"), QStringLiteral("Poze"));
        const DiscTest card = volumCuDcim(f, QStringLiteral("exfat"), QStringLiteral("CARD"));
        QVERIFY(!ext4.loop.isEmpty() && !card.loop.isEmpty());
        QVERIFY(Conf::set(QStringLiteral("START_MODE"), QStringLiteral("intreaba")));

        TimpTest t;
        Delegat d;
        Inregistrare r;
        r.peDelegat(d);
        d.lanseaza();
        t.avanseaza(1.0, 10);

        QVERIFY(monteaza(QStringLiteral("ext4"), ext4));
        QTest::qWait(1500);
        QVERIFY(!d.panou->deschis);
        QVERIFY(monteaza(QStringLiteral("exfat"), card));
        QTRY_COMPARE_WITH_TIMEOUT(r.tinte, QStringList{ card.cale }, DRAVONA_QTRY_MS);
        QCOMPARE(d.panou->flux().cardAles, card.cale);
    }
};

QTEST_MAIN(TstDelegat)
#include "tst_delegat.moc"
