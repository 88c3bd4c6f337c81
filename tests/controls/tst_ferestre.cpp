/*
 * Checks the panel windows at the Qt level: flags, position, activation, stacking level, input
 * shape and the layout of their content. A window's frame is given with y measured up from the
 * bottom of the screen, while Qt's geometry() counts down from the top, so the expected values are
 * converted. The shape cases read mask() after setting a path or after changing the frame of a
 * followed capsule. Cases that depend on the window system wait for exposure or activation before
 * they go on.
 */
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class TestFerestre : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void steaguri();
    void deasupraMargeniiDeSus();
    void devineCheie();
    void galeriaDevineCheie();
    void nivelFaraAscundere();
    void formaEsteMasca();
    void formaUrmaresteCapsula();
    void continutCresteCuFereastra();
    void radacinaSiListaIntoarse();
};

void TestFerestre::steaguri()
{
    Fereastra f(QRectF(0, 0, 100, 40));
    const Qt::WindowFlags s = f.windowFlags();
    QVERIFY(s & Qt::FramelessWindowHint);
    // A window that bypasses the manager is not moved back onto the screen by it, which a frame
    // reaching past the top edge depends on.
    QVERIFY(s & Qt::X11BypassWindowManagerHint);
    QVERIFY(f.testAttribute(Qt::WA_TranslucentBackground));
    f.seteazaNivel(Nivel::Status + 1);
    QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestFerestre::deasupraMargeniiDeSus()
{
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    // The panel's window reaches 40 above the screen's top edge.
    Fereastra f(QRectF(100, ecran.height() - 20, 300, 60));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The top is the screen height H less the frame's y and height: H - (H - 20) - 60 = -40. The
    // move below gives H - (H - 10) - 60 = -50.
    QCOMPARE(f.geometry(), QRect(100, -40, 300, 60));
    f.seteazaCadru(QRectF(120, ecran.height() - 10, 300, 60));
    // Retried, because the window system may confirm a move of a shown window later.
    QTRY_COMPARE(f.geometry(), QRect(120, -50, 300, 60));
    QCOMPARE(f.cadru(), QRectF(120, ecran.height() - 10, 300, 60));
}

void TestFerestre::devineCheie()
{
    QWidget alta;
    alta.setGeometry(400, 300, 100, 100);
    alta.show();
    alta.activateWindow();
    // Another window must be active first, or the panel could already hold the focus and the test
    // would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&alta));
    Fereastra f(QRectF(0, 500, 200, 60));
    QSignalSpy cheie(&f, &Fereastra::aDevenitCheie);
    // The panel was never shown, so this call must show it as well as activate it.
    f.faCheie();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(QGuiApplication::focusWindow(), f.windowHandle());
    QCOMPARE(cheie.count(), 1);
}

void TestFerestre::galeriaDevineCheie()
{
    PanouGalerie g(QRectF(50, 50, 300, 200));
    QVERIFY(g.windowFlags() & Qt::FramelessWindowHint);
    g.faCheie();
    QVERIFY(QTest::qWaitForWindowActive(&g));
}

void TestFerestre::nivelFaraAscundere()
{
    Fereastra f(QRectF(0, 0, 200, 60));
    f.seteazaNivel(Nivel::Status + 1);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Kept for comparison: Qt's setWindowFlags() hides a shown widget, and the level has to change
    // on this same native window without a flicker.
    QWindow *nativ = f.windowHandle();
    QSignalSpy ascunderi(nativ, &QWindow::visibleChanged);
    f.seteazaNivel(Nivel::Normal);
    QVERIFY(f.isVisible());
    QCOMPARE(f.windowHandle(), nativ);
    QVERIFY(!(nativ->flags() & Qt::WindowStaysOnTopHint));
    QVERIFY(nativ->flags() & Qt::X11BypassWindowManagerHint);
    f.seteazaNivel(Nivel::Status + 1);
    QVERIFY(nativ->flags() & Qt::WindowStaysOnTopHint);
    QVERIFY(f.windowFlags() & Qt::WindowStaysOnTopHint);
    // Checked after both level changes, since a hide followed at once by a show would leave
    // isVisible() true and be missed.
    QCOMPARE(ascunderi.count(), 0);
}

void TestFerestre::formaEsteMasca()
{
    Fereastra f(QRectF(0, 0, 300, 100));
    QPainterPath capsula;
    // The path spans x 50 to 250 and y 0 to 40. The corner's arc is centred on (70, 20) with
    // radius 20, and (51, 1) is about 27 away from it, so that point falls outside.
    capsula.addRoundedRect(QRectF(50, 0, 200, 40), 20, 20);
    f.seteazaForma(capsula);
    QVERIFY(f.mask().contains(QPoint(150, 20)));
    QVERIFY(!f.mask().contains(QPoint(20, 20)));
    QVERIFY(!f.mask().contains(QPoint(150, 80)));
    QVERIFY(!f.mask().contains(QPoint(51, 1))); // the rounded corner
    f.seteazaForma(QPainterPath());
    // In Qt an empty mask means no mask, so the whole rectangle of the window is back.
    QVERIFY(f.mask().isEmpty());
}

void TestFerestre::formaUrmaresteCapsula()
{
    // Built hidden, as the panel is; the caller only changes the capsule's frame.
    Fereastra f(QRectF(0, 0, 400, 300));
    auto *r = new Radacina;
    f.seteazaContinut(r);
    auto *capsula = new Capsula(QRectF(50, 0, 300, 100), r);
    capsula->seteazaRaza(16);
    capsula->seteazaColturi(Aspect::StangaJos | Aspect::DreaptaJos);
    f.urmaresteForma(capsula);
    // The shape is taken as soon as following starts, even though the window is still hidden.
    QCOMPARE(f.mask().boundingRect(), QRect(50, 0, 300, 100));
    // Changed while hidden, it is taken when the window shows.
    Cadru::seteaza(capsula, QRectF(50, 0, 300, 90));
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.mask().boundingRect(), QRect(50, 0, 300, 90));
    // Without a compositor: the 1-bit mask, following every step.
    QVERIFY(!f.formaNeteda());
    for (int h : { 100, 140, 260 }) {
        Cadru::seteaza(capsula, QRectF(50, 0, 300, h));
        // No events are processed between the frame change and this check, so the mask must be
        // updated within the call itself.
        QCOMPARE(f.mask().boundingRect(), QRect(50, 0, 300, h));
        QVERIFY(f.mask().contains(QPoint(50, 0))); // square top corners
        // The arc is centred 16 in from the side and 16 up from the bottom, at (66, h - 16). The
        // point (51, h - 2) is about 20.5 away from it, more than the radius of 16.
        QVERIFY(!f.mask().contains(QPoint(51, h - 2))); // rounded bottom ones
        QVERIFY(f.mask().contains(QPoint(200, h - 1)));
        QVERIFY(!f.mask().contains(QPoint(200, h + 1)));
    }
    // An explicit shape ends the following.
    QPainterPath p;
    p.addRect(0, 0, 400, 300);
    f.seteazaForma(p);
    // Both the position and the size change, so a mask that still followed the capsule would show
    // it in its bounding rectangle.
    Cadru::seteaza(capsula, QRectF(20, 0, 300, 120));
    QCOMPARE(f.mask().boundingRect(), QRect(0, 0, 400, 300));
}

void TestFerestre::continutCresteCuFereastra()
{
    Fereastra f(QRectF(0, 0, 300, 100));
    auto *r = new Radacina;
    f.seteazaContinut(r);
    auto *b = new Buton(QRectF(10, 10, 50, 20), r);
    Q_UNUSED(b);
    f.seteazaCadru(QRectF(0, 0, 400, 150));
    // The root fills the window and is resized with it, without a call from the test.
    QCOMPARE(r->geometry(), QRect(0, 0, 400, 150));
    QCOMPARE(b->geometry(), QRect(10, 10, 50, 20)); // flipped: keeps its top distance
}

void TestFerestre::radacinaSiListaIntoarse()
{
    Radacina r(QRectF(0, 0, 200, 300));
    DocLista d(QRectF(0, 0, 200, 300));
    QVERIFY(Cadru::intors(&r));
    QVERIFY(Cadru::intors(&d));
    auto *rand = new Vedere(QRectF(0, 0, 200, 40), &d);
    QCOMPARE(rand->geometry().top(), 0);
    Cadru::seteazaMarime(&d, QSizeF(200, 500));
    // The document grew from 300 to 500, yet the row stays at the top. Measured from the bottom it
    // would have shifted by the 200 added.
    QCOMPARE(rand->geometry().top(), 0);
}

QTEST_MAIN(TestFerestre)
#include "tst_ferestre.moc"
