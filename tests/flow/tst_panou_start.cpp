// START, the countdown, pause and stop, and the idle ring, on the real panel
// with a recording launcher in place of the engine.
#include "panel/panou.h"

#include "controls/buton.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/timp_test.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/date/stare.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// A status as the panel's pass gets it, beside the real file's time.
StareImport stareData(const QHash<QString, QString> &campuri)
{
    return { campuri, modificatLa(STARE()) };
}

// Drives a real Panou by calling its methods and reading its fields, while cuLansator puts a
// recorder in place of the engine launch and init puts a manual clock in place of the wall clock.
// A launch shows up as an entry in Lansari::argumente, and a test plays the engine's end by
// calling the stored gata callback. Countdown ticks are fired by hand. The settings and the
// command are real files in the data folder, so init removes them before each test.
const QString CARD = QStringLiteral("/media/t/EOS_R5");

// argumente gets an entry for each launch attempt, failed ones included, while gata gets one for
// each launch that worked. After a failure the two lists no longer share indexes.
struct Lansari
{
    QList<QStringList> argumente;
    QList<std::function<void()>> gata;
    bool esueaza = false;
};

void cuLansator(Panou &p, Lansari &l)
{
    p.flux().lansator = [&l](const QStringList &a, std::function<void()> g) {
        l.argumente << a;
        if (l.esueaza)
            return MotorPornit{};
        l.gata << std::move(g);
        return MotorPornit{ 4242 };
    };
}

Card card()
{
    Card c;
    c.nume = QStringLiteral("EOS_R5");
    c.cale = CARD;
    c.dev = QStringLiteral("sdb1");
    return c;
}

// A file that cannot be opened reads as "(lipsa)", which keeps a missing command apart from an
// empty one.
QByteArray comanda()
{
    QFile f(COMANDA());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(lipsa)");
}

} // namespace

class TstPanouStart : public QObject
{
    Q_OBJECT
    CeasPereteManual m_perete;

private Q_SLOTS:
    // Each test begins with no command file and with folder "Foto" on the startup disk as
    // destination. The clock is not set back: m_perete keeps what earlier tests advanced, so
    // checks compare with acum() and not with fixed times.
    void init()
    {
        CeasPerete::foloseste(&m_perete);
        asiguraDate();
        QFile::remove(CONF());
        QFile::remove(COMANDA());
        Conf::scrie(QStringLiteral("/"), QStringLiteral("Foto"));
    }
    void cleanup() { CeasPerete::foloseste(nullptr); }

    // START's second pass (the destination check said yes): what it launches,
    // and when it refuses.
    void start_data()
    {
        QTest::addColumn<bool>("cuCard");
        QTest::addColumn<QString>("ales");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inLucru");
        QTest::addColumn<double>("pornitAcum"); // seconds; < 0: never
        QTest::addColumn<bool>("motorulNostru");
        QTest::addColumn<QStringList>("lansat"); // {"-"}: no launch
        QTest::addColumn<QString>("confirmare");

        // {"-"} and an empty list differ: the first means no launch, the second a launch without
        // arguments, as when a card is present but none is chosen.
        const QStringList nu{ QStringLiteral("-") };
        const QStringList cuCard{ QStringLiteral("--card"), CARD };
        QTest::newRow("card and folder")
            << true << CARD << "Foto" << false << -1.0 << false << cuCard << "";
        QTest::newRow("no card chosen") << true << ""
                                        << "Foto" << false << -1.0 << false << QStringList() << "";
        // A chosen path is not enough: carduri is empty here, so START refuses although cardAles
        // is set.
        QTest::newRow("no card") << false << CARD << "Foto" << false << -1.0 << false << nu
                                 << "Alege întâi un folder destinație.";
        QTest::newRow("no folder") << true << CARD << "" << false << -1.0 << false << nu
                                   << "Alege întâi un folder destinație.";
        QTest::newRow("while working")
            << true << CARD << "Foto" << true << -1.0 << false << nu << "";
        // The start window lasts 20 s: at 19 s another START is ignored, at exactly 20 s it
        // launches again.
        QTest::newRow("while starting")
            << true << CARD << "Foto" << false << 19.0 << false << nu << "";
        QTest::newRow("start window over")
            << true << CARD << "Foto" << false << 20.0 << false << cuCard << "";
        QTest::newRow("our engine runs")
            << true << CARD << "Foto" << false << -1.0 << true << nu << "";
    }

    void start()
    {
        QFETCH(bool, cuCard);
        QFETCH(QString, ales);
        QFETCH(QString, folder);
        QFETCH(QStringList, lansat);
        QFETCH(double, pornitAcum);
        Conf::scrie(QStringLiteral("/"), folder);
        Conf::set(QStringLiteral("GHID_FINAL"), QStringLiteral("aratat"));
        Panou p;
        Lansari l;
        cuLansator(p, l);
        if (cuCard)
            p.flux().carduri = { card() };
        p.flux().cardAles = ales;
        QFETCH(bool, inLucru);
        p.flux().inLucru = inLucru;
        QFETCH(bool, motorulNostru);
        p.flux().motorulNostru = motorulNostru;
        if (pornitAcum >= 0)
            p.flux().pornitLa = QDateTime::fromMSecsSinceEpoch(
                qint64((m_perete.acum() - pornitAcum) * 1000), Qt::UTC);
        p.flux().finisat = true;
        p.win->seteazaNivel(Nivel::Status + 1);

        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;

        QFETCH(QString, confirmare);
        QCOMPARE(p.confirmare->text(), confirmare);
        if (!confirmare.isEmpty())
            QCOMPARE(p.confirmare->culoare().value_or(QColor()), AMBER());
        const bool lansa = lansat != QStringList{ QStringLiteral("-") };
        QCOMPARE(l.argumente.size(), lansa ? 1 : 0);
        if (!lansa) {
            QCOMPARE(Conf::get(QStringLiteral("GHID_FINAL"), QString()), QStringLiteral("aratat"));
            return;
        }
        QCOMPARE(l.argumente.first(), lansat);
        QVERIFY(p.flux().motorulNostru);
        QVERIFY(p.flux().inPornire());
        QVERIFY(!p.flux().finisat);
        QCOMPARE(p.win->nivel(), Nivel::Normal);
        QCOMPARE(p.nivelInalt.value_or(-1), Nivel::Status + 1);
        QCOMPARE(Conf::get(QStringLiteral("GHID_CARD"), QString()), QStringLiteral("gata"));
        QCOMPARE(Conf::get(QStringLiteral("GHID_FINAL"), QString()), QStringLiteral("gata"));
        QCOMPARE(p.flux().inceputVizual, m_perete.acum());
    }

    // One engine at a time: a second START waits for our engine's end; a
    // failed launch blocks nothing. "GHID_FINAL" other than "aratat" stays.
    void unSinguMotor()
    {
        Panou p;
        Lansari l;
        cuLansator(p, l);
        p.flux().carduri = { card() };
        p.flux().cardAles = CARD;
        auto start = [&p] {
            p.flux().tintaGata = true;
            p.flux().apasaStart();
            p.flux().tintaGata = false;
        };
        start();
        start();
        QCOMPARE(l.argumente.size(), 1);
        QCOMPARE(Conf::get(QStringLiteral("GHID_FINAL"), QStringLiteral("x")), QStringLiteral("x"));

        m_perete.avanseaza(2);
        l.gata.first()();
        QVERIFY(!p.flux().motorulNostru);
        QCOMPARE(p.flux().motorIesitLa.value_or(0), m_perete.acum());
        QVERIFY(!p.flux().inPornire());
        start();
        QCOMPARE(l.argumente.size(), 2);
        QVERIFY(!p.flux().motorIesitLa);

        l.gata.last()();
        l.esueaza = true;
        start();
        QCOMPARE(l.argumente.size(), 3);
        QVERIFY(!p.flux().motorulNostru);
        QVERIFY(!p.flux().inPornire());
        l.esueaza = false;
        start();
        QCOMPARE(l.argumente.size(), 4);
    }

    // The countdown shows 5 to 1, then presses START; choosing another card
    // stops it; with the folder cleared meanwhile it only re-lays the panel.
    // START itself stops a running countdown.
    void numaratoare()
    {
        Panou p;
        Lansari l;
        cuLansator(p, l);
        p.flux().carduri = { card() };
        auto bate = [&p] { QMetaObject::invokeMethod(p.flux().cronPornire.data(), "timeout"); };

        // Without a card START only asks for one: enough to see it pressed.
        p.flux().carduri.clear();
        p.flux().pornesteNumaratoarea(CARD);
        QCOMPARE(p.flux().cardAles, CARD);
        QCOMPARE(p.flux().secundePornire, 5);
        QVERIFY(p.flux().cronPornire && p.flux().cronPornire->isActive());
        QCOMPARE(p.flux().cronPornire->interval(), 1000);
        for (int s = 4; s >= 1; --s) {
            bate();
            QCOMPARE(p.flux().secundePornire, s);
        }
        QVERIFY(p.confirmare->text().isEmpty());
        bate();
        QCOMPARE(p.flux().secundePornire, 0);
        QVERIFY(!p.flux().cronPornire);
        QCOMPARE(p.confirmare->text(), QStringLiteral("Alege întâi un folder destinație."));
        QCOMPARE(p.flux().inceputVizual, m_perete.acum());
        p.flux().carduri = { card() };

        p.flux().inceputVizual = 0;
        p.flux().pornesteNumaratoarea(CARD);
        bate();
        p.flux().opresteNumaratoarea();
        QCOMPARE(p.flux().secundePornire, 0);
        QVERIFY(!p.flux().cronPornire);

        p.flux().pornesteNumaratoarea(CARD);
        Conf::scrie(QStringLiteral("/"), QString());
        for (int i = 0; i < 5; ++i)
            bate();
        QCOMPARE(p.flux().secundePornire, 0);
        QCOMPARE(p.flux().inceputVizual, 0.0);

        Conf::scrie(QStringLiteral("/"), QStringLiteral("Foto"));
        p.flux().pornesteNumaratoarea(CARD);
        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;
        QCOMPARE(p.flux().secundePornire, 0);
        QVERIFY(!p.flux().cronPornire);
        QCOMPARE(l.argumente.size(), 1);
    }

    // The flow alone, with no panel: what START, the engine's end, pause and
    // the countdown tell by their signals.
    void semnaleFaraPanou()
    {
        FluxImport f;
        Lansari l;
        f.lansator = [&l](const QStringList &a, std::function<void()> g) {
            l.argumente << a;
            l.gata << std::move(g);
            return MotorPornit{ 4242 };
        };
        QSignalSpy refuzuri(&f, &FluxImport::startRefuzat);
        QSignalSpy pornite(&f, &FluxImport::importPornit);
        QSignalSpy schimbari(&f, &FluxImport::schimbat);
        QSignalSpy pauze(&f, &FluxImport::pauzaSchimbata);

        f.apasaStart();
        QCOMPARE(refuzuri.size(), 1);
        QCOMPARE(refuzuri.first().first().value<FluxImport::MotivRefuz>(),
            FluxImport::MotivRefuz::FaraTinta);
        QCOMPARE(pornite.size(), 0);
        QCOMPARE(schimbari.size(), 0);

        f.carduri = { card() };
        f.cardAles = CARD;
        f.tintaGata = true;
        f.apasaStart();
        f.tintaGata = false;
        QCOMPARE(refuzuri.size(), 1);
        QCOMPARE(pornite.size(), 1);
        QCOMPARE(schimbari.size(), 1);
        QCOMPARE(l.argumente.size(), 1);
        QVERIFY(!f.motorIesitLa);
        // The engine's exit: the cards and the drives are read again.
        f.scaneazaCarduri = [] { return QList<Card>{ card() }; };
        l.gata.first()();
        QVERIFY(f.motorIesitLa);
        QVERIFY(f.scanCarduri && f.scanVolume);
        QVERIFY(!f.motorulNostru);

        f.apasaPauza();
        QCOMPARE(pauze.size(), 1);
        QCOMPARE(pauze.first().first().toBool(), true);
        f.apasaPauza();
        QCOMPARE(pauze.last().first().toBool(), false);

        f.pornesteNumaratoarea(CARD);
        QCOMPARE(schimbari.size(), 2);
        QVERIFY(f.cronPornire && f.cronPornire->isActive());
        f.opresteNumaratoarea();
        QVERIFY(!f.cronPornire);
    }

    // Pause and stop write the bare word atomically; the title follows the press.
    void pauzaSiStop()
    {
        Panou p;
        QVERIFY(p.bPauzaRef);
        p.flux().apasaPauza();
        QCOMPARE(comanda(), QByteArray("pauza"));
        QCOMPARE(p.bPauzaRef->titlu().text, QStringLiteral("Continuă"));
        QVERIFY(p.flux().pauzat);
        p.flux().apasaPauza();
        QCOMPARE(comanda(), QByteArray("continua"));
        QCOMPARE(p.bPauzaRef->titlu().text, QStringLiteral("Pauză"));
        QVERIFY(!p.flux().pauzat);
        p.flux().apasaStop();
        QCOMPARE(comanda(), QByteArray("stop"));
        QCOMPARE(QDir(DATE()).entryList({ QStringLiteral("import.comanda*") }, QDir::Files),
            QStringList{ QStringLiteral("import.comanda") });

        // A new run ends a pause with the "Pauză" title.
        p.flux().apasaPauza();
        p.aplicaStare(stareData({ { QStringLiteral("state"), QStringLiteral("paused") },
            { QStringLiteral("started"), QStringLiteral("1799999999") } }));
        QVERIFY(!p.flux().pauzat);
        QCOMPARE(p.bPauzaRef->titlu().text, QStringLiteral("Pauză"));

        // A command that cannot be written (a folder sits at its name) changes
        // nothing on the button: the engine would never see it.
        QVERIFY(QFile::remove(COMANDA()));
        QVERIFY(QDir().mkpath(COMANDA() + QStringLiteral("/ocupat")));
        p.flux().apasaPauza();
        QVERIFY(!p.flux().pauzat);
        QCOMPARE(p.bPauzaRef->titlu().text, QStringLiteral("Pauză"));
        QVERIFY(QDir(COMANDA()).removeRecursively());
    }

    // The idle ring: START white on green when ready, grey on white 0.38
    // when not, empty while starting, GATA when nothing is left to copy.
    void inelStart_data()
    {
        QTest::addColumn<bool>("gata");
        QTest::addColumn<bool>("laZi");
        QTest::addColumn<double>("pornitAcum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("culoareText");
        QTest::addColumn<QColor>("culoare");
        const QColor rosu(Qt::red); // the arc left as it was
        QTest::newRow("ready") << true << false << -1.0 << "START" << QColor(Qt::white) << VERDE();
        QTest::newRow("not ready") << false << false << -1.0 << "START" << GRI() << alb(0.38);
        // Readiness is decided before the copied state: with gata false the ring says START even
        // when everything is copied.
        QTest::newRow("not ready, copied")
            << false << true << -1.0 << "START" << GRI() << alb(0.38);
        QTest::newRow("copied") << true << true << -1.0 << "GATA" << VERDE() << rosu;
        QTest::newRow("10 s after START")
            << true << false << 10.0 << "" << QColor(Qt::white) << VERDE();
        // The start window wins over the copied state too: GATA comes back once the 20 s have
        // passed.
        QTest::newRow("10 s after START, copied")
            << true << true << 10.0 << "" << QColor(Qt::white) << VERDE();
        QTest::newRow("20 s after START")
            << true << false << 20.0 << "START" << QColor(Qt::white) << VERDE();
        QTest::newRow("20 s after START, copied")
            << true << true << 20.0 << "GATA" << VERDE() << rosu;
    }

    void inelStart()
    {
        QFETCH(bool, gata);
        QFETCH(bool, laZi);
        QFETCH(double, pornitAcum);
        Panou p;
        p.cardLaZi = laZi;
        if (pornitAcum >= 0)
            p.flux().pornitLa = QDateTime::fromMSecsSinceEpoch(
                qint64((m_perete.acum() - pornitAcum) * 1000), Qt::UTC);
        p.inel->seteazaPuncte(false);
        p.inel->seteazaFractie(0.5);
        p.inel->seteazaCuloare(Qt::red);
        p.asezaInelStart(gata);
        QVERIFY(p.inel->puncte());
        QCOMPARE(p.inel->fractie(), 0.0);
        QTEST(p.inel->text(), "text");
        QTEST(p.inel->culoareText(), "culoareText");
        QTEST(p.inel->culoare(), "culoare");
    }

    // The panel's side of a status pass: the window while working, the ramp's
    // re-read timer, and the close 1.2 s after the finished card left.
    void stareInPanou()
    {
        TimpTest timp;
        Panou p;
        p.win->seteazaNivel(Nivel::Status + 1);
        p.flux().pornitLa = QDateTime::currentDateTimeUtc();
        const QString started = QString::number(m_perete.acum(), 'f', 3);
        p.aplicaStare(stareData({ { QStringLiteral("state"), QStringLiteral("running") },
            { QStringLiteral("started"), started }, { QStringLiteral("title"), "EOS_R5" },
            { QStringLiteral("done"), "0" }, { QStringLiteral("total"), "1" } }));
        QVERIFY(p.flux().inLucru && p.transferVizibil && p.flux().motorLucreaza);
        QCOMPARE(p.win->nivel(), Nivel::Normal);
        QCOMPARE(p.nivelInalt.value_or(-1), Nivel::Status + 1);
        QVERIFY(!p.flux().pornitLa);
        QVERIFY(p.cronRestrangere && p.cronRestrangere->interval() == 1500);
        QCOMPARE(p.numeHard->text(), QStringLiteral("EOS_R5"));

        m_perete.avanseaza(1);
        const QHash<QString, QString> fin{ { QStringLiteral("state"), QStringLiteral("finished") },
            { QStringLiteral("started"), started }, { QStringLiteral("final"), "gata" },
            { QStringLiteral("dev"), "nu-exista-disc" }, { QStringLiteral("done"), "1" },
            { QStringLiteral("total"), "1" } };
        p.aplicaStare(stareData(fin));
        QVERIFY(p.cronRitm && p.cronRitm->isActive());
        QCOMPARE(p.cronRitm->interval(), 50);
        QVERIFY(p.flux().inLucru && !p.flux().motorLucreaza);
        QCOMPARE(p.inel->text(), QStringLiteral("28%"));

        // Counts of files already in the destination, made before the finish.
        p.flux().dejaInTinta.insert(
            QStringLiteral("/media/card"), FluxImport::NumarInTinta{ 3, 9, 100, "x" });
        p.flux().pazaCale = QStringLiteral("/nicaieri/urmarit");
        m_perete.avanseaza(4);
        p.aplicaStare(stareData(fin));
        QVERIFY(!p.cronRitm);
        QVERIFY(p.flux().finisat && !p.flux().inLucru);
        // They are out of date now, still shown until recounted; the watch is re-armed.
        QVERIFY(p.flux().tintaVeche.contains(QStringLiteral("/media/card")));
        QCOMPARE(p.flux().dejaInTinta.value(QStringLiteral("/media/card")).deja, 3);
        QVERIFY(p.flux().pazaCale != QStringLiteral("/nicaieri/urmarit"));
        QCOMPARE(p.inel->text(), QStringLiteral("GATA"));
        QCOMPARE(p.win->nivel(), Nivel::Status + 1);
        QVERIFY(!p.nivelInalt);
        QCOMPARE(Conf::get(QStringLiteral("GHID_FINAL"), QString()), QStringLiteral("aratat"));

        // The run's device resolves to nothing: no card in the machine.
        p.flux().devCardFinal = QStringLiteral("nu-exista-disc");
        p.deschis = true;
        int inchideri = 0;
        p.flux().verificaScoatereaFizica();
        QVERIFY(!p.flux().finisat);
        QVERIFY(p.flux().devCardFinal.isEmpty());
        timp.avanseaza(1.1);
        QVERIFY(p.deschis);
        timp.avanseaza(0.2);
        inchideri += !p.deschis;
        QCOMPARE(inchideri, 1);
    }

    // A status as a pass gets it, written at wall-clock time la.
    static StareImport lucreaza(const QString &started, double la, const char *bd = "0")
    {
        return { { { QStringLiteral("state"), QStringLiteral("running") },
                     { QStringLiteral("started"), started },
                     { QStringLiteral("title"), QStringLiteral("EOS_R5") },
                     { QStringLiteral("done"), QStringLiteral("592") },
                     { QStringLiteral("total"), QStringLiteral("1234") },
                     { QStringLiteral("bytes_done"), QString::fromLatin1(bd) },
                     { QStringLiteral("bytes_total"), QStringLiteral("6000000000") } },
            la };
    }

    // Our engine hangs on its card: its file stops being rewritten, the run
    // does not end. Past the 60 s rule the panel still shows the run working,
    // without a time left from a speed that has fallen to nothing; START
    // launches nothing and the card may not be ejected.
    void motorBlocat()
    {
        Panou p;
        Lansari l;
        cuLansator(p, l);
        p.flux().carduri = { card() };
        p.flux().cardAles = CARD;
        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;
        QCOMPARE(l.argumente.size(), 1);
        const double s = m_perete.acum();
        const QString started = QString::number(s, 'f', 3);
        p.aplicaStare(lucreaza(started, s, "1000000"));
        m_perete.avanseaza(2);
        p.aplicaStare(lucreaza(started, m_perete.acum(), "3000000"));
        QVERIFY(p.flux().inLucru);
        for (const double dupa : { 30.0, 63.0, 600.0 }) {
            m_perete.avanseaza(dupa - (m_perete.acum() - s));
            p.aplicaStare(lucreaza(started, s + 2, "3000000"));
            QVERIFY2(p.flux().inLucru, qPrintable(QString::number(dupa)));
            QCOMPARE(p.stareMare->text(), QStringLiteral("592 / 1234 cadre"));
            QCOMPARE(p.inel->text(), QStringLiteral("0%"));
            QVERIFY(p.flux().cardInImport(CARD));
        }
        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;
        QCOMPARE(l.argumente.size(), 1);
    }

    // Our engine killed in the middle of a copy: no final is ever written.
    // 5 s after its exit the run is a failed finish that names what is known,
    // and it stays through the card list's refreshes and past the message's
    // 120 s, until the user starts again, chooses a card or closes the panel.
    void motorOmorat_data()
    {
        QTest::addColumn<QString>("act");
        QTest::newRow("START") << "start";
        QTest::newRow("card ales") << "card";
        QTest::newRow("panou inchis") << "inchide";
    }
    void motorOmorat()
    {
        QFETCH(QString, act);
        Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
        TimpTest timp;
        Panou p;
        Lansari l;
        cuLansator(p, l);
        p.flux().scaneazaCarduri = [] { return QList<Card>{ card() }; };
        p.flux().carduri = { card() };
        p.flux().cardAles = CARD;
        p.deschide();
        timp.avanseaza(2);
        p.flux().tintaGata = true;
        p.flux().apasaStart();
        p.flux().tintaGata = false;
        const double s = m_perete.acum();
        const QString started = QString::number(s, 'f', 3);
        p.aplicaStare(lucreaza(started, s));
        QVERIFY(p.flux().inLucru);

        m_perete.avanseaza(1);
        l.gata.first()();
        QTRY_VERIFY(!p.flux().scanCarduri && !p.flux().scanVolume);
        m_perete.avanseaza(3);
        p.aplicaStare(lucreaza(started, s));
        QVERIFY(p.flux().inLucru && !p.flux().finisat);
        m_perete.avanseaza(3);
        p.aplicaStare(lucreaza(started, s));
        QVERIFY(p.flux().finisat && p.flux().finisatEsuat && !p.flux().inLucru);
        auto arataEsecul = [&p, &timp] {
            timp.avanseaza(1);
            p.asezaAcum();
            QCOMPARE(p.inel->text(), QStringLiteral("!"));
            QCOMPARE(p.stareMare->text(), QStringLiteral("Import incomplet, nu scoate cardul"));
            QCOMPARE(p.stareMic->text(),
                QStringLiteral("EOS_R5  ·  importul s-a întrerupt, 592 din 1234 fișiere copiate"));
        };
        arataEsecul();

        // The card stays listed: a refresh, forced or not, keeps the failure.
        p.flux().actualizeazaCarduri(true);
        QTRY_VERIFY(!p.flux().scanCarduri);
        p.flux().aplicaCarduri({ card() }, true);
        m_perete.avanseaza(200);
        p.aplicaStare(lucreaza(started, s));
        QVERIFY(p.flux().finisat);
        arataEsecul();

        if (act == u"start") {
            p.flux().tintaGata = true;
            p.flux().apasaStart();
            p.flux().tintaGata = false;
            QCOMPARE(l.argumente.size(), 2);
        } else if (act == u"card") {
            p.flux().alegeCard(CARD);
        } else {
            p.inchide();
        }
        QVERIFY(!p.flux().finisat);
        QVERIFY(!p.flux().finalTinut());
        // The same run is not taken again.
        p.aplicaStare(lucreaza(started, s));
        QVERIFY(!p.flux().finisat);
    }

    // A failed finish whose card stays mounted is held: the card list's
    // refreshes (the one after the engine's exit among them) and the
    // message's 120 s do not end it. A stop is no failure: the list ends it.
    void finalTinut_data()
    {
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("tinut");
        QTest::addColumn<QString>("textInel");
        QTest::newRow("esuat") << "3 din 9 fisiere copiate, 6 AU ESUAT" << true << "!";
        QTest::newRow("hard scos") << "hard scos: 3 fisiere copiate din 9" << true << "!";
        QTest::newRow("oprit") << "oprit: 3 din 9 fisiere copiate" << false << "";
    }
    void finalTinut()
    {
        QFETCH(QString, final);
        QFETCH(bool, tinut);
        QFETCH(QString, textInel);
        Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
        Panou p;
        p.flux().carduri = { card() };
        p.flux().cardAles = CARD;
        const double s = m_perete.acum();
        const QString started = QString::number(s, 'f', 3);
        p.aplicaStare(lucreaza(started, s));
        m_perete.avanseaza(5);
        const StareImport fin{ { { QStringLiteral("state"), QStringLiteral("finished") },
                                   { QStringLiteral("started"), started },
                                   { QStringLiteral("title"), QStringLiteral("EOS_R5") },
                                   { QStringLiteral("final"), final },
                                   { QStringLiteral("done"), QStringLiteral("3") },
                                   { QStringLiteral("total"), QStringLiteral("9") } },
            m_perete.acum() };
        p.aplicaStare(fin);
        QVERIFY(p.flux().finisat);
        p.flux().aplicaCarduri({ card() }, true);
        p.flux().aplicaCarduri({ card() }, false);
        m_perete.avanseaza(130);
        p.aplicaStare(fin);
        QCOMPARE(p.flux().finisat, tinut);
        if (tinut)
            QCOMPARE(p.inel->text(), textInel);
    }

    // A failed or stopped finish whose card leaves with the panel open: the
    // list lets the card go at once (only a success has an announcement to
    // wait for), the drive list is not held back and the panel may park.
    void plecareDupaEsec_data()
    {
        QTest::addColumn<QString>("final");
        QTest::newRow("esuat") << "ESUAT: cardul a fost scos, 3 din 9 fisiere copiate, 6 AU ESUAT";
        QTest::newRow("hard scos") << "hard scos: 3 fisiere copiate din 9";
        QTest::newRow("oprit") << "oprit: 3 din 9 fisiere copiate";
    }
    void plecareDupaEsec()
    {
        QFETCH(QString, final);
        Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
        TimpTest timp;
        Panou p;
        p.flux().scaneazaCarduri = [] { return QList<Card>(); };
        p.flux().carduri = { card() };
        p.flux().cardAles = CARD;
        p.deschide();
        timp.avanseaza(2);
        const double s = m_perete.acum();
        const QString started = QString::number(s, 'f', 3);
        p.aplicaStare(lucreaza(started, s));
        m_perete.avanseaza(5);
        const StareImport fin{ { { QStringLiteral("state"), QStringLiteral("finished") },
                                   { QStringLiteral("started"), started },
                                   { QStringLiteral("title"), QStringLiteral("EOS_R5") },
                                   { QStringLiteral("final"), final },
                                   { QStringLiteral("done"), QStringLiteral("3") },
                                   { QStringLiteral("total"), QStringLiteral("9") } },
            m_perete.acum() };
        p.aplicaStare(fin);
        QVERIFY(p.flux().finisat && !p.flux().inLucru);
        timp.avanseaza(1);
        p.flux().actualizeazaCarduri(false);
        QTRY_VERIFY(p.flux().carduri.isEmpty());
        QVERIFY(!p.flux().amanStrangere);
        QVERIFY(p.parcareaPermisa());
        timp.avanseaza(2);
        p.reincarcaLista();
        QVERIFY(!p.listaAmanata);
        // The medium is gone too: the finish ends and the panel closes.
        p.flux().devCardFinal = QStringLiteral("nu-exista-disc");
        p.aplicaStare(fin);
        QVERIFY(!p.flux().finisat);
        // The next pass, once the panel's height has settled.
        timp.avanseaza(1.1);
        p.aplicaStare(fin);
        QCOMPARE(p.stareMare->text(), QStringLiteral("Aștept un card"));
        QVERIFY(p.deschis);
        timp.avanseaza(0.2);
        QVERIFY(!p.deschis);
    }
};

QTEST_MAIN(TstPanouStart)
#include "tst_panou_start.moc"
