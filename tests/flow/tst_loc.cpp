// Whether the destination is there and whether a card fits, on real ext4
// drives: the refusal text, the backup warning, a mount folder left behind,
// a destination folder on another file system than its drive's root.
#include "controls/buton.h"
#include "controls/eticheta.h"
#include "controls/formate.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "panel/panou.h"
#include "panel/texte_stare.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/motor/motor.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/nume_disc.h"
#include "tools/fixtura_discuri.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/statvfs.h>

namespace {

qint64 liberLa(const QString &cale)
{
    struct statvfs s;
    return ::statvfs(QFile::encodeName(cale).constData(), &s) == 0
        ? qint64(s.f_bavail) * qint64(s.f_frsize)
        : -1;
}

QString prea(qint64 deCopiat, qint64 liber, const QString &disc, bool backup = false)
{
    return (backup ? QStringLiteral("Backupul nu încape pe ") : QStringLiteral("Nu încape pe "))
        + numeDisc(disc) + QStringLiteral(": de copiat ") + gbD(double(deCopiat))
        + QStringLiteral(", liber ") + gbD(double(std::max<qint64>(0, liber - Backup::rezerva)))
        + u'.';
}

Card cardDeTest()
{
    Card c;
    c.nume = QStringLiteral("FOTO");
    c.cale = QStringLiteral("/media/test/FOTO");
    c.uuid = QStringLiteral("1234-ABCD");
    return c;
}

QString lipsa(const QString &disc)
{
    return QStringLiteral("Hardul ") + numeDisc(disc)
        + QStringLiteral(" nu e conectat. Conectează-l ca să pornești.");
}

// Every job queued on the disk queue so far has answered on the main thread.
void coadaGoala(QObject *context)
{
    bool gata = false;
    peCoadaDiscuri<int>(
        context, [] { return 0; }, [&gata](int) { gata = true; });
    QTRY_VERIFY_WITH_TIMEOUT(gata, DRAVONA_QTRY_MS);
}

// The answer of asiguraTinta, once it came.
std::optional<bool> asigura(Panou &p)
{
    std::optional<bool> r;
    int apeluri = 0;
    p.flux().asiguraTinta([&](bool ok) {
        r = ok;
        ++apeluri;
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(apeluri > 0, DRAVONA_QTRY_MS); }();
    QTest::qWait(50);
    return apeluri == 1 ? r : std::nullopt;
}

} // namespace

class TstLoc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(DATE()));
        mic = fix.nou(QStringLiteral("ext4"), QStringLiteral("MIC"), QStringLiteral("300M"));
        mare = fix.nou(QStringLiteral("ext4"), QStringLiteral("MARE"), QStringLiteral("2G"));
        ramas = fix.nou(QStringLiteral("ext4"), QStringLiteral("RAMAS"), QStringLiteral("64M"));
        QVERIFY(!mic.loop.isEmpty() && !mare.loop.isEmpty() && !ramas.loop.isEmpty());
        // Unmounted: its mount folder stays behind, empty.
        QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { ramas.cale }));
        QVERIFY(QFileInfo(ramas.cale).isDir());
        QVERIFY(QDir().mkpath(mic.cale + QStringLiteral("/Poze")));
    }
    void cleanupTestCase() { fix.curata(); }

    void locul_data()
    {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("masurat"); // where the test measures the free space
        QTest::addColumn<qint64>("peste"); // bytes beyond what fits (see below)
        QTest::addColumn<bool>("alteTinte"); // counted for another destination
        QTest::addColumn<QString>("backup"); // BACKUP_DRIVE with BACKUP on, "" for off
        QTest::addColumn<bool>("backupMontat");
        QTest::addColumn<int>("asteptat"); // 0 nothing, 1 blocked, 2 backup warning, 3 drive gone

        const QString M = mic.cale, G = mare.cale;
        const auto S = [](const char *t) { return QString::fromUtf8(t); };
        // peste: bytes = free - reserve + peste on the judged drive; a value
        // below -1e15 means that exact count instead (0: nothing to copy).
        QTest::newRow("prea mic") << M << S("Poze") << M << qint64(1) << false << S("") << false
                                  << 1;
        QTest::newRow("incape la limita")
            << M << S("Poze") << M << qint64(0) << false << S("") << false << 0;
        QTest::newRow("nimic de copiat")
            << M << S("Poze") << M << qint64(-2e15) << false << S("") << false << 0;
        QTest::newRow("numarat pentru alta tinta")
            << M << S("Poze") << M << qint64(1) << true << S("") << false << 0;
        // Not yet created: judged at the deepest folder that exists.
        QTest::newRow("folder necreat")
            << M << S("Nunta/2024/Ana") << M << qint64(1) << false << S("") << false << 1;
        // "/" holds the folder, but the files land on the small drive mounted
        // under it: that one is judged.
        QTest::newRow("alt sistem de fisiere sub radacina")
            << S("/") << M.mid(1) + S("/Poze/2024") << M << qint64(1) << false << S("") << false
            << 1;
        // Gone, whatever the count: START says why instead of doing nothing.
        QTest::newRow("folder de montare ramas")
            << ramas.cale << S("Poze") << S("") << qint64(1e15) << false << S("") << false << 3;
        QTest::newRow("backup prea mic")
            << G << S("Poze") << M << qint64(1) << false << M << true << 2;
        QTest::newRow("backup incape")
            << G << S("Poze") << M << qint64(0) << false << M << true << 0;
        QTest::newRow("backup nemontat")
            << G << S("Poze") << M << qint64(1) << false << M << false << 0;
        QTest::newRow("backup pe destinatie")
            << M << S("Poze") << M << qint64(0) << false << M << true << 0;
    }

    void locul()
    {
        QFETCH(QString, drive);
        QFETCH(QString, folder);
        QFETCH(QString, masurat);
        QFETCH(qint64, peste);
        QFETCH(bool, alteTinte);
        QFETCH(QString, backup);
        QFETCH(bool, backupMontat);
        QFETCH(int, asteptat);

        Panou p;
        const Card c = cardDeTest();
        p.flux().carduri = { c };
        p.flux().cardAles = c.cale;
        QVERIFY(Conf::scrie(drive, folder));
        QVERIFY(Conf::set(QStringLiteral("BACKUP"),
            backup.isEmpty() ? QStringLiteral("nu") : QStringLiteral("da")));
        QVERIFY(Conf::set(QStringLiteral("BACKUP_DRIVE"), backup));
        if (backupMontat) {
            Volum v;
            v.nume = QStringLiteral("MIC");
            v.cale = backup;
            v.montat = true;
            p.flux().volume = { v };
        }

        const qint64 liber = masurat.isEmpty() ? 0 : liberLa(masurat);
        QVERIFY(liber > Backup::rezerva || masurat.isEmpty());
        const qint64 bytes = peste < -qint64(1e15) ? 0 : liber - Backup::rezerva + peste;
        const QString tinta
            = tintaCompusa(drive, folder) + (alteTinte ? QStringLiteral("/alta") : QString());
        p.flux().dejaInTinta.insert(c.cale, { 3, 4, bytes, tinta });

        const FluxImport::Loc loc = p.flux().verificaLoc();
        QCOMPARE(loc.blocat, asteptat == 1 || asteptat == 3);
        const QString text = asteptat == 1 ? prea(bytes, liber, drive)
            : asteptat == 2                ? prea(bytes, liber, backup, true)
            : asteptat == 3                ? lipsa(drive)
                                           : QString();
        QCOMPARE(loc.text, text);
        QVERIFY(QDir(ramas.cale).isEmpty());
    }

    // A card too big for the drive: START cannot run, and the idle ring says
    // so in grey on the dim ring after the layout pass and after every status
    // pass that follows it; one that fits is ready, white on green.
    void inelStart_data()
    {
        QTest::addColumn<qint64>("peste"); // bytes beyond what fits
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("arc");
        QColor stins(Qt::white);
        stins.setAlphaF(0.38f);
        QTest::newRow("nu incape") << qint64(1) << GRI() << stins;
        QTest::newRow("incape") << qint64(0) << QColor(Qt::white) << VERDE();
    }

    void inelStart()
    {
        QFETCH(qint64, peste);
        QFETCH(QColor, text);
        QFETCH(QColor, arc);
        QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
        QVERIFY(Conf::set(QStringLiteral("BACKUP"), QStringLiteral("nu")));
        QVERIFY(Conf::scrie(mic.cale, QStringLiteral("Poze")));
        Panou p;
        const Card c = cardDeTest();
        p.flux().carduri = { c };
        p.flux().cardAles = c.cale;
        p.flux().fisierePeCard.insert(c.cale, 7);
        const qint64 bytes = liberLa(mic.cale) - Backup::rezerva + peste;
        p.flux().dejaInTinta.insert(
            c.cale, { 3, 4, bytes, tintaCompusa(mic.cale, QStringLiteral("Poze")) });
        QCOMPARE(p.flux().verificaLoc().blocat, peste > 0);

        p.asezaAcum();
        QCOMPARE(p.inel->text(), QStringLiteral("START"));
        QCOMPARE(p.inel->culoareText(), text);
        QCOMPARE(p.inel->culoare(), arc);
        QCOMPARE(p.btnInelStart->isHidden(), peste > 0);
        for (int i = 0; i < 3; ++i) {
            p.aplicaStare({});
            QCOMPARE(p.inel->text(), QStringLiteral("START"));
            QCOMPARE(p.inel->culoareText(), text);
            QCOMPARE(p.inel->culoare(), arc);
        }
    }

    // The destination drive unplugged while a card waits, on the open panel:
    // the destination line says why START cannot run, in orange, and START
    // is the dim grey one with no button, by the panel's own re-check; START
    // pressed then launches nothing. A card that remembers a share is not
    // blocked (START remounts it). Plugged back, START is ready and launches.
    void hardulPlecat()
    {
        QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
        QVERIFY(Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata")));
        QVERIFY(Conf::set(QStringLiteral("BACKUP"), QStringLiteral("nu")));
        QFile::remove(caleDate(u"/tinte-card.json"));
        const DiscTest hard
            = fix.nou(QStringLiteral("ext4"), QStringLiteral("PLECAT"), QStringLiteral("512M"));
        const DiscTest cardReal
            = fix.nou(QStringLiteral("exfat"), QStringLiteral("FOTO"), QStringLiteral("64M"));
        QVERIFY(!hard.loop.isEmpty() && !cardReal.loop.isEmpty());
        QVERIFY(QDir().mkpath(cardReal.cale + QStringLiteral("/DCIM/100TEST")));
        QFile poza(cardReal.cale + QStringLiteral("/DCIM/100TEST/IMG_0001.JPG"));
        QVERIFY(poza.open(QIODevice::WriteOnly) && poza.write(QByteArray(4096, 'j')) == 4096);
        poza.close();
        QVERIFY(Conf::scrie(hard.cale, QStringLiteral("Poze")));

        Panou p;
        Card c = cardDeTest();
        c.cale = cardReal.cale;
        p.flux().carduri = { c };
        p.flux().cardAles = c.cale;
        p.flux().scaneazaCarduri = [c] { return QList<Card>{ c }; };
        QList<QStringList> lansari;
        p.flux().lansator = [&lansari](const QStringList &a, std::function<void()>) {
            lansari << a;
            return MotorPornit{ 4242 };
        };
        p.deschide();
        QTRY_VERIFY_WITH_TIMEOUT(p.deschis && !p.inDeschidere && p.stareSus == 1, DRAVONA_QTRY_MS);
        const QString folderLinie = QStringLiteral("Folder destinație: ") + numeDisc(hard.cale)
            + QStringLiteral(" \u203a Poze");
        QTRY_COMPARE_WITH_TIMEOUT(p.stareMic2->text(), folderLinie, DRAVONA_QTRY_MS);
        QCOMPARE(p.inel->culoare(), VERDE());
        QVERIFY(!p.btnInelStart->isHidden());

        QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { hard.cale }));
        QVERIFY(QFileInfo(hard.cale).isDir());
        QTRY_COMPARE_WITH_TIMEOUT(p.stareMic2->text(), lipsa(hard.cale), DRAVONA_QTRY_MS);
        QCOMPARE(p.stareMic2->culoare(), std::optional<QColor>(ORANGE()));
        QColor stins(Qt::white);
        stins.setAlphaF(0.38f);
        QCOMPARE(p.inel->text(), QStringLiteral("START"));
        QCOMPARE(p.inel->culoareText(), GRI());
        QCOMPARE(p.inel->culoare(), stins);
        QVERIFY(p.btnInelStart->isHidden());
        // The status passes keep it so.
        for (int i = 0; i < 3; ++i) {
            p.aplicaStare({});
            QCOMPARE(p.inel->culoare(), stins);
        }
        p.flux().apasaStart();
        coadaGoala(&p);
        QVERIFY(lansari.isEmpty());
        QCOMPARE(p.stareMic2->text(), lipsa(hard.cale));
        QVERIFY(QDir(hard.cale).isEmpty());

        // A remembered share: START will try to bring it back.
        QFile f(caleDate(u"/tinte-card.json"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QJsonObject tinta{ { QStringLiteral("drive"), hard.cale },
            { QStringLiteral("folder"), QStringLiteral("Poze") },
            { QStringLiteral("sursa"), QStringLiteral("smb://nas/poze") } };
        f.write(QJsonDocument(QJsonObject{ { c.uuid, tinta } }).toJson());
        f.close();
        QCOMPARE(p.flux().verificaLoc().blocat, false);
        QCOMPARE(p.flux().verificaLoc().text, QString());
        QVERIFY(QFile::remove(caleDate(u"/tinte-card.json")));

        QVERIFY(FixturaDiscuri::program(QStringLiteral("mount"), { hard.loop, hard.cale }));
        QTRY_COMPARE_WITH_TIMEOUT(p.stareMic2->text(), folderLinie, DRAVONA_QTRY_MS);
        QCOMPARE(p.inel->culoare(), VERDE());
        QVERIFY(!p.btnInelStart->isHidden());
        p.flux().apasaStart();
        QTRY_COMPARE_WITH_TIMEOUT(lansari.size(), 1, DRAVONA_QTRY_MS);
        QCOMPARE(lansari.first(), (QStringList{ QStringLiteral("--card"), c.cale }));
        p.flux().motorulNostru = false;
        p.flux().pornitLa.reset();
    }

    // The reachability answer: a missing drive setting at once, a mounted
    // drive yes, a mount folder left behind no, with nothing created in it.
    void prezenta()
    {
        Panou p;
        const Card c = cardDeTest();
        p.flux().carduri = { c };
        p.flux().cardAles = c.cale;

        QVERIFY(Conf::scrie(QString(), QStringLiteral("Poze")));
        std::optional<bool> imediat;
        p.flux().asiguraTinta([&](bool ok) { imediat = ok; });
        QCOMPARE(imediat, std::optional<bool>(false));

        QVERIFY(Conf::scrie(mic.cale, QStringLiteral("Poze")));
        QCOMPARE(asigura(p), std::optional<bool>(true));
        QVERIFY(Conf::scrie(QStringLiteral("/"), QStringLiteral("Poze")));
        QCOMPARE(asigura(p), std::optional<bool>(true));

        QVERIFY(Conf::scrie(ramas.cale, QStringLiteral("Poze")));
        QCOMPARE(asigura(p), std::optional<bool>(false));
        QVERIFY(QDir(ramas.cale).isEmpty());
        QVERIFY(p.confirmare->text().isEmpty());
        QVERIFY(!p.flux().montareInCurs);

        // Remembered without a host: both attempts fail at once, and the
        // texts name the server "server".
        QFile f(caleDate(u"/tinte-card.json"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral(R"({"%1": {"drive": "%2", "folder": "Poze", "sursa": "smb:"}})")
                    .arg(c.uuid, ramas.cale)
                    .toUtf8());
        f.close();
        p.deschide();
        QCOMPARE(asigura(p), std::optional<bool>(false));
        QCOMPARE(p.confirmare->text(),
            QStringLiteral("Nu m-am putut conecta la server. Conectează-te din managerul de "
                           "fișiere și apasă START."));
        QVERIFY(p.deschis);
        QVERIFY(!p.flux().conectareInCurs);
        QVERIFY(!p.flux().montareInCurs);
        QVERIFY(QDir(ramas.cale).isEmpty());
    }

private:
    FixturaDiscuri fix;
    DiscTest mic, mare, ramas;
};

QTEST_MAIN(TstLoc)
#include "tst_loc.moc"
