// One import from START to its finish on the real panel (offscreen), with the
// real engine, a real exFAT card through FUSE and ext4 drives: progress,
// "Copiat și verificat", "Poți scoate cardul" 3.0 s later, and the backup
// mirror starting 1.0 s after the finish. And the same from what a user
// sees first: a mounted card found by the panel's own scan, counted, START
// clicked, the destination checked, the files copied.
#include "panel/panou.h"
#include "tools/main_cu_motor.h"

#include "controls/buton.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/inel.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"
#include "services/motor/motor_copiere.h"
#include "services/motor/verificare.h"
#include "services/volume/carduri.h"
#include "tools/fixtura_discuri.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

namespace {

// A card daemon held by the test goes on when the test ends, failed or not:
// its mount could not be taken down otherwise.
struct CardTinut
{
    pid_t daemon = 0;
    bool oprit = false;
    void tine() { oprit = daemon > 0 && ::kill(daemon, SIGSTOP) == 0; }
    void elibereaza()
    {
        if (oprit)
            ::kill(daemon, SIGCONT);
        oprit = false;
    }
    ~CardTinut() { elibereaza(); }
};

} // namespace

class TstImportCapLaCap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importulIntreg()
    {
        FixturaDiscuri d;
        const DiscTest card
            = d.nou(QStringLiteral("exfat"), QStringLiteral("EOS_R5"), QStringLiteral("256M"));
        const DiscTest hard
            = d.nou(QStringLiteral("ext4"), QStringLiteral("DEST"), QStringLiteral("512M"));
        const DiscTest rezerva
            = d.nou(QStringLiteral("ext4"), QStringLiteral("REZERVA"), QStringLiteral("512M"));
        QVERIFY(!card.loop.isEmpty() && !hard.loop.isEmpty() && !rezerva.loop.isEmpty());
        const int N = 24;
        QCOMPARE(FixturaDiscuri::scriePoze(card.cale + QStringLiteral("/DCIM/100EOS"),
                     QStringLiteral("IMG_%1.CR3"), N, 1 << 20, 0)
                     .size(),
            N);

        QVERIFY(setariDeImport(hard.cale, QStringLiteral("Import")));
        Conf::set(QStringLiteral("BACKUP"), QStringLiteral("da"));
        Conf::set(QStringLiteral("BACKUP_DRIVE"), rezerva.cale);

        Panou p;
        p.flux().carduri = { cardEos(card) };
        p.flux().cardAles = card.cale;
        p.deschide();

        // The backup's first publication, on the monotonic clock.
        std::optional<double> backupLa;
        Backup::shared().laSchimbare = [&backupLa] {
            if (!backupLa)
                backupLa = Ceas::curent().acum();
        };

        // The application's 0.5 s status poll, and what each pass showed.
        // The run is held on its card from its first "running" until a pass
        // has seen it work: on a loaded machine a run of 24 MB may otherwise
        // start late and end between two passes.
        bool lucruVazut = false;
        CardTinut tinut;
        tinut.daemon = pid_t(FixturaDiscuri::daemon(card.cale));
        QVERIFY(tinut.daemon > 0);
        bool tinutOdata = false;
        QStringList procente;
        QTimer sondaj;
        // The finish is seen by whichever looks first, the poll right after
        // the pass or the observer, and on a loaded machine only after the
        // pass's own work (a configuration write made durable, the layout).
        // The delays that must be at least so long are measured from the
        // last moment the panel was still seen unfinished: never later than
        // the finish itself, so a slow machine cannot shorten them.
        std::optional<double> finisatLa, anuntatLa;
        double nefinisatLa = 0;
        bool copiatVazut = false, backupInainte = false;
        sondaj.setInterval(500);
        connect(&sondaj, &QTimer::timeout, this, [&] {
            if (!p.flux().finisat && !finisatLa)
                nefinisatLa = Ceas::curent().acum();
            p.aplicaStare(p.flux().stareCitita());
            if (p.flux().finisat && !finisatLa) {
                finisatLa = Ceas::curent().acum();
                backupInainte = backupLa.has_value();
            }
            if (p.flux().inLucru) {
                lucruVazut = true;
                procente << p.inel->text();
                tinut.elibereaza();
            }
        });
        sondaj.start();
        // An observer that only reads, every 20 ms: the titles shown after
        // the finish, and when they changed.
        QTimer privitor;
        privitor.setInterval(20);
        connect(&privitor, &QTimer::timeout, this, [&] {
            if (!tinutOdata && !lucruVazut
                && p.flux().stareCitita().valoare(QStringLiteral("state")) == u"running") {
                tinut.tine();
                tinutOdata = true;
            }
            if (!p.flux().finisat && !finisatLa)
                nefinisatLa = Ceas::curent().acum();
            if (p.flux().finisat && !finisatLa) {
                finisatLa = Ceas::curent().acum();
                backupInainte = backupLa.has_value();
            }
            if (finisatLa && !anuntatLa) {
                if (p.stareMare->text() == u"Copiat și verificat")
                    copiatVazut = true;
                if (p.stareMare->text() == u"Poți scoate cardul")
                    anuntatLa = Ceas::curent().acum();
            }
        });
        privitor.start();

        // START's second pass, the destination check having said yes.
        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;
        QVERIFY(p.flux().motorulNostru);
        QVERIFY(p.flux().inPornire());

        QTRY_VERIFY_WITH_TIMEOUT(finisatLa.has_value(), 120000);
        // A run that failed says why before anything else is compared.
        QVERIFY2(!p.flux().finisatEsuat, qPrintable(p.flux().finisatFinal));
        QVERIFY(lucruVazut);
        QVERIFY(!procente.isEmpty() && procente.last().endsWith(u'%'));
        QCOMPARE(p.inel->text(), QStringLiteral("GATA"));
        QCOMPARE(p.flux().finisatInfo.card, QStringLiteral("EOS_R5"));
        QCOMPARE(p.flux().finisatInfo.fisiere, QStringLiteral("%1 fișiere").arg(N));
        QCOMPARE(QDir(hard.cale + QStringLiteral("/Import")).entryList(QDir::Files).size(), N);

        QTRY_VERIFY_WITH_TIMEOUT(anuntatLa.has_value(), DRAVONA_QTRY_MS);
        QVERIFY(copiatVazut);
        QVERIFY(p.gataAnuntat);
        QVERIFY2(
            *anuntatLa - nefinisatLa >= 2.5, qPrintable(QString::number(*anuntatLa - nefinisatLa)));

        QTRY_VERIFY_WITH_TIMEOUT(backupLa.has_value(), DRAVONA_QTRY_MS);
        QVERIFY(!backupInainte);
        QVERIFY2(
            *backupLa - nefinisatLa >= 0.75, qPrintable(QString::number(*backupLa - nefinisatLa)));
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(rezerva.cale + QStringLiteral("/Import")).entryList(QDir::Files).size(), N, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!p.flux().motorulNostru, DRAVONA_QTRY_MS);
        QVERIFY(p.flux().motorIesitLa);
        QTRY_VERIFY_WITH_TIMEOUT(!Backup::shared().stare().lucreaza, 60000);
        Backup::shared().laSchimbare = nullptr;
        sondaj.stop();
        privitor.stop();
    }

    // From a card mounted for real to the finish, with nothing filled in by
    // hand: the panel's own card scan finds it when the panel opens, the
    // count tells what is left to copy, START is clicked on the ring, the
    // destination's reachability check answers before the engine starts, and
    // the engine copies every file, the ring reading "GATA".
    void dinCardulMontat()
    {
        FixturaDiscuri d;
        const DiscTest card
            = d.nou(QStringLiteral("exfat"), QStringLiteral("CARD_R"), QStringLiteral("128M"));
        const DiscTest hard
            = d.nou(QStringLiteral("ext4"), QStringLiteral("DEST"), QStringLiteral("256M"));
        QVERIFY(!card.loop.isEmpty() && !hard.loop.isEmpty());
        const int N = 8;
        const QList<QByteArray> poze
            = FixturaDiscuri::scriePoze(card.cale + QStringLiteral("/DCIM/100CAM"),
                QStringLiteral("DSC_%1.JPG"), N, 256 << 10, 'a');
        QCOMPARE(poze.size(), N);

        QVERIFY(setariDeImport(hard.cale, QStringLiteral("Import")));

        Panou p;
        // The real detection, narrowed to this test's card: other tests may
        // have cards of their own mounted beside it.
        const QString cale = card.cale;
        p.flux().scaneazaCarduri = [cale] {
            QList<Card> r;
            for (const Card &c : carduriMontate())
                if (c.cale == cale)
                    r << c;
            return r;
        };
        // The application's 0.5 s status poll.
        QTimer sondaj;
        sondaj.setInterval(500);
        connect(&sondaj, &QTimer::timeout, this, [&p] { p.aplicaStare(p.flux().stareCitita()); });
        sondaj.start();

        p.deschide();
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().carduri.size(), 1, 60000);
        QCOMPARE(p.flux().cardAles, card.cale);
        QCOMPARE(p.flux().carduri.first().nume, QStringLiteral("CARD_R"));
        QCOMPARE(p.flux().carduri.first().dev, card.nume());
        // Counted against the destination: all of it still to copy.
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().fisierePeCard.value(card.cale, -1), N, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(p.flux().dejaInTinta.value(card.cale).deCopiat, N, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!p.btnInelStart->isHidden(), DRAVONA_QTRY_MS);
        QCOMPARE(p.inel->text(), QStringLiteral("START"));
        QVERIFY(!p.flux().verificaLoc().blocat);

        p.btnInelStart->click();
        // The reachability check answers from the disk queue; the engine
        // starts only then.
        QVERIFY(!p.flux().motorulNostru);
        QTRY_VERIFY_WITH_TIMEOUT(p.flux().motorulNostru || p.flux().finisat, DRAVONA_QTRY_MS);
        QTRY_VERIFY_WITH_TIMEOUT(p.flux().finisat, 120000);
        QVERIFY2(!p.flux().finisatEsuat, qPrintable(p.flux().finisatFinal));
        QTRY_COMPARE_WITH_TIMEOUT(p.inel->text(), QStringLiteral("GATA"), DRAVONA_QTRY_MS);
        QCOMPARE(p.flux().finisatInfo.card, QStringLiteral("CARD_R"));
        QCOMPARE(p.flux().finisatInfo.fisiere, QStringLiteral("%1 fișiere").arg(N));
        const QString dosar = hard.cale + QStringLiteral("/Import");
        const QStringList copiate = QDir(dosar).entryList(QDir::Files, QDir::Name);
        QCOMPARE(copiate.size(), N);
        for (int i = 0; i < N; ++i) {
            QFile f(dosar + QLatin1Char('/') + copiate[i]);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), poze[i]);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!p.flux().motorulNostru, DRAVONA_QTRY_MS);
        sondaj.stop();
    }
};

DRAVONA_TEST_CU_MOTOR(TstImportCapLaCap)

#include "tst_import_cap_la_cap.moc"
