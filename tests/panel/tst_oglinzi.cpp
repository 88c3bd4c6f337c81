// The mirror feed: one pill on every display but the panel's, what they show,
// how they follow displays that come and go, and moving the panel to the
// display whose pill was clicked. Screens come from the offscreen
// platform's configuration (two or three, by name) or from a described set.
#include <QtTest>

#include <QScreen>
#include <QWindow>
#include <fcntl.h>
#include <sys/stat.h>

#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/timp_test.h"
#include "flux_test.h"
#include "panel/oglinda.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"
#include "sonda_panou.h"

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

// Screen provider whose answers are plain fields. ecrane() returns lista afresh on each call, so a
// test plugs or unplugs a display by editing the list, and the panel sees the change at its next
// actualizeazaOglinzi() or ecraneSchimbate().
struct FurnizorTest : FurnizorEcrane
{
    QList<DescriereEcran> lista;
    QPointF pozitie;
    QList<DescriereEcran> ecrane() const override { return lista; }
    QPointF mouse() const override { return pozitie; }
};

// Builds a display with no bar and no notch: the visible area equals the frame, which gives a
// menuH of 60 and a pill 220 wide. The y axis points up, so the top edge is y plus height, such as
// 768 for QRectF(1920, 0, 1366, 768). The id is the test's own and does not come from the
// registry.
DescriereEcran ecranTest(const char *nume, quint32 id, const QRectF &cadru, bool principal = false)
{
    DescriereEcran d;
    d.nume = QString::fromLatin1(nume);
    d.id = id;
    d.cadru = cadru;
    d.cadruVizibil = cadru;
    d.principal = principal;
    return d;
}

// Replaces the whole state file. A positive vechime (seconds) then moves its times into the past,
// since the age of the file decides whether a run still counts as alive. A failed check in here
// returns only from this helper; the test that called it goes on.
void scrieStare(const QByteArray &text, double vechime = 0)
{
    QFile f(STARE());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(text), text.size());
    f.close();
    if (vechime > 0) {
        // The cast to time_t drops the fraction, so the file ends up as old as asked or up to a
        // second older: 61 gives an age between 61 and 62 s.
        const double t = acumEpoca() - vechime;
        timespec ts[2];
        ts[0].tv_sec = ts[1].tv_sec = time_t(t);
        ts[0].tv_nsec = ts[1].tv_nsec = 0;
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(STARE()).constData(), ts, 0), 0);
    }
}

// The numbers of the displays that have a pill, sorted because QHash keeps no order and the tests
// compare with fixed lists.
QList<quint32> chei(const Panou &p)
{
    QList<quint32> k = SondaPanou(p).oglinzi.keys();
    std::sort(k.begin(), k.end());
    return k;
}

// Looks a Qt screen up by name in the provider in use. 0 means not found, which is unambiguous
// because the registry gives no display the number 0.
quint32 idQt(const char *nume)
{
    for (const DescriereEcran &e : FurnizorEcrane::curent().ecrane())
        if (e.nume == QLatin1String(nume))
            return e.id;
    return 0;
}

} // namespace

class TstOglinzi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cateUnaPeFiecareAltEcran();
    void faraAltEcran();
    void pastilaOprita();
    void ceArata();
    void ecranScos();
    void ecraneSchimbateRefac();
    void deschidePeAltEcranDeschis();
    void deschidePeAltEcranInchis();
    void clicPePastila();

private:
    // One instance serves all the tests and keeps its values between them, so each test that
    // installs it fills lista first. As a member it outlives every Panou that reads from it.
    FurnizorTest m_furnizor;
};

void TstOglinzi::init()
{
    QFile::remove(STARE());
    QFile::remove(CONF());
    asiguraDate();
    FurnizorEcrane::foloseste(nullptr);
}

// Runs after a failed test too, so the described displays never stay installed for the next one.
void TstOglinzi::cleanup()
{
    FurnizorEcrane::foloseste(nullptr);
    QFile::remove(STARE());
    QFile::remove(CONF());
    // Plain processEvents() does not reliably deliver deleteLater() requests made outside an event
    // loop, so they are flushed here and no old window lives on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstOglinzi::cateUnaPeFiecareAltEcran()
{
    const QList<QScreen *> ecrane = QGuiApplication::screens();
    QVERIFY(ecrane.size() >= 2);
    Panou p;
    scanari.leaga(p.flux());
    // Lets whatever the constructor queued run first, so the tick below starts from a settled
    // panel.
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    QCOMPARE(p.oglinzi.size(), ecrane.size() - 1);
    QVERIFY(!p.oglinzi.contains(p.ecranID));
    for (QScreen *s : ecrane) {
        const quint32 n = idQt(qPrintable(s->name()));
        QVERIFY(n != 0);
        if (n == p.ecranID)
            continue;
        Oglinda *o = p.oglinzi.value(n);
        QVERIFY(o);
        QVERIFY(o->win->isVisible());
        // The window starts 60 px above the screen, as the panel's own window does.
        QCOMPARE(o->win->geometry().top(), s->geometry().top() - 60);
        // QRect::center() rounds down on both sides alike: on a screen 1920 wide at x 0, a window
        // 220 wide spans 850 to 1069, and both centres are 959.
        QCOMPARE(o->win->geometry().center().x(), s->geometry().center().x());
        QVERIFY(o->mod() && std::holds_alternative<Oglinda::Repaus>(*o->mod()));
    }
    // A tick with nothing new changes nothing.
    const QHash<quint32, Oglinda *> inainte = p.oglinzi;
    p.actualizeazaOglinzi();
    // The hash holds pointers, so equality also proves that no pill was destroyed and built again.
    QCOMPARE(p.oglinzi, inainte);
}

void TstOglinzi::faraAltEcran()
{
    m_furnizor.lista = { ecranTest("A", 1, QRectF(0, 0, 1920, 1200), true),
        ecranTest("B", 2, QRectF(1920, 0, 1366, 768)) };
    FurnizorEcrane::foloseste(&m_furnizor);
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    QCOMPARE(chei(p), QList<quint32>{ 2 });
    // A guarded pointer, because the window may be deleted by the tick that removes its pill.
    QPointer<Fereastra> w = p.oglinzi.value(2)->win;
    m_furnizor.lista.removeLast();
    p.actualizeazaOglinzi();
    QVERIFY(p.oglinzi.isEmpty());
    // Right after the tick the window may still be waiting for its deferred deletion, but it must
    // already be out of sight. The flush below then proves that it is really freed.
    QVERIFY(!w || !w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

// PASTILA=nu hides the pills only while idle: an import brings them back to show its progress, and
// they go again when it ends.
void TstOglinzi::pastilaOprita()
{
    QVERIFY(Conf::set(QStringLiteral("PASTILA"), QStringLiteral("nu")));
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    QVERIFY(p.oglinzi.isEmpty());
    p.flux().inLucru = true;
    scrieStare("state=running\ndone=1\ntotal=4\n");
    p.actualizeazaOglinzi();
    QCOMPARE(p.oglinzi.size(), QGuiApplication::screens().size() - 1);
    // The file gives no byte counts, so the percentage comes from the files: 1 of 4 is 25.
    for (Oglinda *o : std::as_const(p.oglinzi))
        QVERIFY(o->mod() && *o->mod() == Oglinda::Mod(Oglinda::Progres{ 25, 1, 4 }));
    p.flux().inLucru = false;
    p.actualizeazaOglinzi();
    QVERIFY(p.oglinzi.isEmpty());
}

void TstOglinzi::ceArata()
{
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    // Runs one tick and reads the first pill found, as all of them show the same. No pill, or a
    // pill with no mode, reads as Repaus.
    auto mod = [&p] {
        p.actualizeazaOglinzi();
        Oglinda *o = p.oglinzi.isEmpty() ? nullptr : *p.oglinzi.begin();
        return o && o->mod() ? *o->mod() : Oglinda::Mod(Oglinda::Repaus{});
    };
    // With bytes_total at 0 the file count decides: 2 of 8 is 25.
    scrieStare("state=running\ndone=2\ntotal=8\nbytes_done=0\nbytes_total=0\n");
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Progres{ 25, 2, 8 }));
    // Known byte totals win over the file count: 300 of 1200 is 25, while 3 of 8 files would give
    // 38. Verifying shows as progress just like copying.
    scrieStare("state=verifying\ndone=3\ntotal=8\nbytes_done=300\nbytes_total=1200\n");
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Progres{ 25, 3, 8 }));
    // An engine that died mid-copy: the file nobody rewrites any more.
    scrieStare("state=running\ndone=3\ntotal=8\n", 61);
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Repaus{}));
    // The same file while our engine still runs: a hanging card, not a dead run.
    p.flux().motorulNostru = true;
    // 3 of 8 is 37.5, rounded up to 38.
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Progres{ 38, 3, 8 }));
    p.flux().motorulNostru = false;
    // Our engine exited 6 s ago and left "running" behind.
    scrieStare("state=running\ndone=3\ntotal=8\n", 8);
    // The file is at least 8 s old and the exit 6 s, so nothing was written after the engine
    // ended.
    p.flux().motorIesitLa = acumEpoca() - 6;
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Repaus{}));
    p.flux().motorIesitLa.reset();

    scrieStare("state=finished\ndone=8\ntotal=8\n");
    p.flux().finisat = true;
    // The finished card's medium still in its reader.
    p.flux().devCardFinal = QStringLiteral("sdz");
    p.flux().mediuPrezent = [](const QString &disc) { return disc == QLatin1String("sdz"); };
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Gata{ true }));
    p.flux().finisatEsuat = true;
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Gata{ false }));
    // The result stays up only while there is a card to speak of: the finished one in its reader
    // or, further down, any card in the flow's list. With neither, the pill goes back to rest
    // although finisat is still set.
    p.flux().devCardFinal.clear();
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Repaus{}));
    scanari.carduri(p.flux(), { Card{} });
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Gata{ false }));
    // The state file still says finished and a card is still listed, so it is the flow's flag that
    // takes the result down.
    p.flux().finisat = false;
    QVERIFY(mod() == Oglinda::Mod(Oglinda::Repaus{}));
}

void TstOglinzi::ecranScos()
{
    m_furnizor.lista = { ecranTest("A", 1, QRectF(0, 0, 1920, 1200), true),
        ecranTest("B", 2, QRectF(1920, 0, 1366, 768)),
        ecranTest("C", 3, QRectF(-1280, 100, 1280, 1024)) };
    FurnizorEcrane::foloseste(&m_furnizor);
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    QCOMPARE(chei(p), (QList<quint32>{ 2, 3 }));
    Oglinda *ramasa = p.oglinzi.value(3);
    QPointer<Fereastra> dusa = p.oglinzi.value(2)->win;
    m_furnizor.lista.removeAt(1);
    p.actualizeazaOglinzi();
    QCOMPARE(chei(p), QList<quint32>{ 3 });
    // The same object, not an equal one: removing display 2 must leave the pill of display 3
    // untouched.
    QCOMPARE(p.oglinzi.value(3), ramasa);
    QVERIFY(!dusa || !dusa->isVisible());
}

void TstOglinzi::ecraneSchimbateRefac()
{
    m_furnizor.lista = { ecranTest("A", 1, QRectF(0, 0, 1920, 1200), true),
        ecranTest("B", 2, QRectF(1920, 0, 1366, 768)) };
    FurnizorEcrane::foloseste(&m_furnizor);
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    // Copied as values, because the pill is replaced below and a pointer to it would not survive.
    // 1920 + 1366 / 2 is 2603.
    const QPointF centru = QPointF(p.oglinzi.value(2)->g().centru, p.oglinzi.value(2)->g().sus);
    QCOMPARE(centru, QPointF(1920 + 683, 768));
    // The second display grew: its pill is rebuilt on the new geometry.
    m_furnizor.lista[1].cadru = m_furnizor.lista[1].cadruVizibil = QRectF(1920, 0, 2560, 1440);
    p.ecraneSchimbate();
    QCOMPARE(chei(p), QList<quint32>{ 2 });
    QCOMPARE(p.oglinzi.value(2)->g().centru, 1920 + 1280.0);
    QCOMPARE(p.oglinzi.value(2)->g().sus, 1440.0);
    QCOMPARE(p.ecranID, quint32(1));
}

void TstOglinzi::deschidePeAltEcranDeschis()
{
    // Drives the animations by hand. Declared before the panel, so it is destroyed after it.
    TimpTest timp;
    m_furnizor.lista = { ecranTest("A", 1, QRectF(0, 0, 1920, 1200), true),
        ecranTest("B", 2, QRectF(1920, 0, 1920, 1200)) };
    m_furnizor.pozitie = QPointF(500, 600);
    FurnizorEcrane::foloseste(&m_furnizor);
    // With this set, opening shows the panel itself and not the settings.
    QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.deschide();
    QVERIFY(p.deschis);
    QCOMPARE(p.ecranID, quint32(1));
    p.actualizeazaOglinzi();
    QCOMPARE(chei(p), QList<quint32>{ 2 });

    m_furnizor.pozitie = QPointF(1920 + 960, 1190);
    // A height change half way when the panel moves: it ends at its target,
    // with its completion, before the old display closes.
    bool inaltimeGata = false;
    const double tinta = Cadru::model(p.capsula).height() + 100;
    p.animeazaInaltime(tinta, 0.4, true, [&] { inaltimeGata = true; });
    // Half of the 0.4 s, so the timer still runs and the capsule is between its old height and
    // tinta.
    timp.avanseaza(0.2, 20);
    QVERIFY(p.cronInaltime);
    const QRectF capsula = Cadru::model(p.capsula);
    p.deschidePe(2);
    QVERIFY(!p.cronInaltime);
    QVERIFY(inaltimeGata);
    QCOMPARE(capsula.height() < tinta, true);
    QVERIFY(!p.deschis);
    QCOMPARE(p.ecranID, quint32(2));
    // The display the panel left shows it closing into its own pill.
    Oglinda *veche = p.oglinzi.value(1);
    QVERIFY(veche);
    QVERIFY(veche->inAnimatie());
    // The closing starts from the finished height, not from the half-way one read into capsula
    // before the move.
    QCOMPARE(veche->win->cadru().size(), QSizeF(capsula.width(), tinta));
    QVERIFY(!p.oglinzi.contains(2));
    // Queued: the pills for the new arrangement, then the opening.
    QCoreApplication::processEvents();
    QVERIFY(p.deschis);
    QCOMPARE(p.ecranID, quint32(2));
    QCOMPARE(chei(p), QList<quint32>{ 1 });
    // The pills are rearranged while the closing runs, so the old display's pill must be the same
    // object or its motion would be cut short.
    QVERIFY(p.oglinzi.value(1) == veche && veche->inAnimatie());
    timp.avanseaza(1.1, 110);
    QVERIFY(!veche->inAnimatie());
    QVERIFY(veche->mod() && std::holds_alternative<Oglinda::Repaus>(*veche->mod()));
    // With menuH 60 the pill is 100 high and reaches 60 above the display's top edge at 1200:
    // QRectF(850, 1160, 220, 100).
    QCOMPARE(veche->win->cadru(),
        QRectF(960 - 110, 1200 + 60 - (veche->g().menuH + 40), 220, veche->g().menuH + 40));
}

void TstOglinzi::deschidePeAltEcranInchis()
{
    m_furnizor.lista = { ecranTest("A", 1, QRectF(0, 0, 1920, 1200), true),
        ecranTest("B", 2, QRectF(1920, 0, 1920, 1200)) };
    m_furnizor.pozitie = QPointF(1920 + 960, 1190);
    FurnizorEcrane::foloseste(&m_furnizor);
    QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    // On a closed panel the move takes effect at once, number and pill included; only the opening
    // is queued.
    p.deschidePe(2);
    QCOMPARE(p.ecranID, quint32(2));
    QVERIFY(!p.oglinzi.contains(2));
    QCoreApplication::processEvents();
    QVERIFY(p.deschis);
    // No closing on the old display: its pill just shows the word mark.
    QCOMPARE(chei(p), QList<quint32>{ 1 });
    QVERIFY(!p.oglinzi.value(1)->inAnimatie());
    QVERIFY(p.oglinzi.value(1)->mod());
    // A number no display has: nothing happens.
    p.deschidePe(77);
    QCOMPARE(p.ecranID, quint32(2));
}

void TstOglinzi::clicPePastila()
{
    m_furnizor.lista = { ecranTest("A", 1, QRectF(0, 0, 1920, 1200), true),
        ecranTest("B", 2, QRectF(1920, 0, 1920, 1200)) };
    m_furnizor.pozitie = QPointF(1920 + 960, 1190);
    FurnizorEcrane::foloseste(&m_furnizor);
    QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
    Panou p;
    scanari.leaga(p.flux());
    QCoreApplication::processEvents();
    p.actualizeazaOglinzi();
    Oglinda *o = p.oglinzi.value(2);
    // The click goes to the native window, which has to be on screen first.
    QVERIFY(o && QTest::qWaitForWindowExposed(o->win));
    // The middle of the 220 px wide pill. Its first 60 px lie above the screen, so y 80 is 20 px
    // below the screen's top edge.
    QTest::mouseClick(o->win->windowHandle(), Qt::LeftButton, {}, QPoint(110, 80));
    QCoreApplication::processEvents();
    QCOMPARE(p.ecranID, quint32(2));
    QVERIFY(p.deschis);
    QCOMPARE(chei(p), QList<quint32>{ 1 });
}

QTEST_MAIN(TstOglinzi)
#include "tst_oglinzi.moc"
