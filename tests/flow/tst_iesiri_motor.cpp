// The panel's picture at each way the real engine's run can end, on the real
// panel (offscreen) with a real exFAT card through FUSE and real drives:
// finished, failed, stopped, killed, stalled past the 60 s rule and the card
// pulled. (The drive's loss in the middle of a copy is the engine's own test,
// tests/services/motor/motor-hard-scos.test.sh; its finish texts are the
// status rules'.) The application's 0.5 s status poll runs as in
// the program; the test acts on what the status file says, as it happens.
#include "panel/panou.h"
#include "tools/main_cu_motor.h"

#include "controls/eticheta.h"
#include "controls/inel.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"
#include "services/motor/motor.h"
#include "tools/fixtura_discuri.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whatever a row left stopped or running goes on or ends, also when it fails.
struct Garda
{
    qint64 daemonOprit = 0;
    pid_t motor = -1;
    ~Garda()
    {
        if (daemonOprit > 0)
            ::kill(pid_t(daemonOprit), SIGCONT);
        // The engine runs in a session of its own: its group is its pid.
        if (motor > 0) {
            ::kill(-motor, SIGKILL);
            ::kill(-motor, SIGCONT);
        }
    }
};

QString stare(const char *cheie)
{
    return citesteStare(STARE()).value(QLatin1String(cheie));
}

} // namespace

class TstIesiriMotor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void iesiri_data()
    {
        QTest::addColumn<QString>("iesire");
        QTest::addColumn<QString>("inel"); // "" = not checked
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("detaliu"); // in the small line
        QTest::newRow("finished") << "finished"
                                  << "GATA"
                                  << "Poți scoate cardul"
                                  << "";
        QTest::newRow("failed") << "failed"
                                << "!"
                                << "Import incomplet, nu scoate cardul"
                                << "100 au eșuat";
        QTest::newRow("stopped") << "stopped"
                                 << ""
                                 << "Import oprit, cardul e demontat"
                                 << "fișiere copiate";
        QTest::newRow("killed") << "killed"
                                << "!"
                                << "Import incomplet, nu scoate cardul"
                                << "importul s-a întrerupt";
        QTest::newRow("stalled") << "stalled"
                                 << ""
                                 << "se citește cardul…"
                                 << "";
        QTest::newRow("card pulled") << "card pulled"
                                     << "!"
                                     << "Import incomplet, nu scoate cardul"
                                     << "";
    }

    void iesiri()
    {
        QFETCH(QString, iesire);
        QFETCH(QString, inel);
        QFETCH(QString, titlu);
        QFETCH(QString, detaliu);

        FixturaDiscuri d;
        const DiscTest card
            = d.nou(QStringLiteral("exfat"), QStringLiteral("EOS_R5"), QStringLiteral("256M"));
        const DiscTest hard
            = d.nou(QStringLiteral("ext4"), QStringLiteral("DEST"), QStringLiteral("512M"));
        QVERIFY(!card.loop.isEmpty() && !hard.loop.isEmpty());
        const int N = 100;
        QCOMPARE(FixturaDiscuri::scriePoze(card.cale + QStringLiteral("/DCIM/100EOS"),
                     QStringLiteral("IMG_%1.CR3"), N, 256 << 10, 0)
                     .size(),
            N);
        // Out of the page cache: the engine's reads must reach the card's
        // daemon, or a card held still would go on answering from memory.
        for (const QFileInfo &fi :
            QDir(card.cale + QStringLiteral("/DCIM/100EOS")).entryInfoList(QDir::Files)) {
            const int fd = ::open(QFile::encodeName(fi.filePath()).constData(), O_RDONLY);
            QVERIFY(fd >= 0);
            QCOMPARE(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
            ::close(fd);
        }
        const qint64 daemonCard = FixturaDiscuri::daemon(card.cale);
        QVERIFY(daemonCard > 0);

        // Failed: no copy can be made in a folder even root may not write to.
        if (iesire == u"failed") {
            QVERIFY(QDir().mkpath(hard.cale + QStringLiteral("/Import")));
            QVERIFY(FixturaDiscuri::program(QStringLiteral("chattr"),
                { QStringLiteral("+i"), hard.cale + QStringLiteral("/Import") }));
        }

        QVERIFY(setariDeImport(hard.cale, QStringLiteral("Import")));

        Garda garda;
        Panou p;
        p.flux().carduri = { cardEos(card) };
        p.flux().cardAles = card.cale;
        p.deschide();
        QTRY_VERIFY(!p.flux().scanCarduri && !p.flux().scanVolume);

        int lansari = 0;
        p.flux().lansator = [&garda, &lansari](const QStringList &a, std::function<void()> g) {
            ++lansari;
            const MotorPornit m = pornesteMotorul(a, std::move(g));
            garda.motor = m.pid;
            return m;
        };

        // The application's status poll.
        QTimer sondaj;
        sondaj.setInterval(500);
        connect(&sondaj, &QTimer::timeout, this, [&p] { p.aplicaStare(p.flux().stareCitita()); });
        sondaj.start();

        // What the row does to the run, the moment the status file shows it.
        bool facut = false;
        QTimer privitor;
        privitor.setInterval(5);
        connect(&privitor, &QTimer::timeout, this, [&] {
            if (facut || garda.motor <= 0)
                return;
            const QString st = stare("state");
            if (iesire == u"stalled" && st == u"running") {
                // Held in the card's listing, where the engine writes nothing.
                ::kill(pid_t(daemonCard), SIGSTOP);
                garda.daemonOprit = daemonCard;
                facut = true;
            } else if (iesire == u"stopped" && st == u"running") {
                ::kill(pid_t(daemonCard), SIGSTOP);
                p.flux().apasaStop();
                ::kill(pid_t(daemonCard), SIGCONT);
                facut = true;
            } else if (st == u"running" && (iesire == u"killed" || iesire == u"card pulled")) {
                // Held on its card until the panel has seen it work.
                if (!garda.daemonOprit) {
                    ::kill(pid_t(daemonCard), SIGSTOP);
                    garda.daemonOprit = daemonCard;
                }
                if (!p.flux().inLucru)
                    return;
                if (iesire == u"killed") {
                    ::kill(garda.motor, SIGKILL);
                } else if (iesire == u"card pulled") {
                    ::kill(pid_t(daemonCard), SIGKILL);
                    garda.daemonOprit = 0;
                }
                if (garda.daemonOprit)
                    ::kill(pid_t(daemonCard), SIGCONT);
                garda.daemonOprit = 0;
                facut = true;
            }
        });
        privitor.start();

        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;
        QVERIFY(p.flux().motorulNostru);

        if (iesire == u"stalled") {
            QTRY_VERIFY_WITH_TIMEOUT(facut, 60000);
            QTRY_VERIFY_WITH_TIMEOUT(p.flux().inLucru, 60000);
            // Nothing rewrote the file for longer than the 60 s rule allows:
            // the same as waiting that long, the engine still held.
            const double vechi = acumEpoca() - 75;
            timespec ts[2];
            ts[0].tv_sec = ts[1].tv_sec = time_t(vechi);
            ts[0].tv_nsec = ts[1].tv_nsec = 0;
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(STARE()).constData(), ts, 0), 0);
            p.aplicaStare(p.flux().stareCitita());
            QVERIFY(p.flux().inLucru);
            // Still working, held in the listing or in a file; no time left
            // from a speed that fell to nothing.
            const QString t = p.stareMare->text();
            QVERIFY2(t == titlu || (t.endsWith(QStringLiteral(" cadre")) && !t.contains(u'·')),
                qPrintable(t));
            QVERIFY(p.flux().cardInImport(card.cale));
            p.flux().tintaGata = true;
            p.flux().apasaStart();
            p.flux().tintaGata = false;
            QCOMPARE(lansari, 1);
            // The card answers again; the run is stopped and ends.
            ::kill(pid_t(daemonCard), SIGCONT);
            garda.daemonOprit = 0;
            p.flux().apasaStop();
            QTRY_VERIFY_WITH_TIMEOUT(!p.flux().motorulNostru, 120000);
            garda.motor = -1;
            return;
        }

        QTRY_VERIFY_WITH_TIMEOUT(p.flux().finisat, 180000);
        QTRY_VERIFY_WITH_TIMEOUT(!p.flux().motorulNostru, 120000);
        garda.motor = -1;
        // The refreshes that follow the engine's exit have been applied.
        QTRY_VERIFY(!p.flux().scanCarduri && !p.flux().scanVolume);
        p.aplicaStare(p.flux().stareCitita());
        QVERIFY2(p.flux().finisat, qPrintable(stare("final")));
        if (!inel.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(p.inel->text(), inel, 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(p.stareMare->text() == titlu,
            qPrintable(p.stareMare->text() + QStringLiteral(" / ") + stare("final")), 20000);
        QVERIFY2(p.stareMic->text().contains(detaliu), qPrintable(p.stareMic->text()));
        if (iesire != u"finished" && iesire != u"stopped")
            QVERIFY(p.flux().finalTinut());

        if (iesire == u"card pulled") {
            // Out of its reader: the list lets it go, the finish ends with the
            // medium and the panel closes.
            d.scoate(card.cale);
            p.flux().actualizeazaCarduri(false);
            QTRY_VERIFY(p.flux().carduri.isEmpty());
            QVERIFY(!p.flux().amanStrangere);
            QTRY_COMPARE(p.stareMare->text(), QStringLiteral("Aștept un card"));
            QTRY_VERIFY(!p.deschis);
        }
    }
};

DRAVONA_TEST_CU_MOTOR(TstIesiriMotor)

#include "tst_iesiri_motor.moc"
