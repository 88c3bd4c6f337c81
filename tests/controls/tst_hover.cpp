/*
 * Checks how hover views react to the pointer in a real, exposed window: growing and shrinking,
 * tracking under a covering sibling, and clicks that pass through a row overlay. A test builds a
 * Fereastra, adds children to its view and moves the pointer with muta(). It then reads target or
 * on-screen values from the view's Strat. Where animation timing matters, a TimpTest is created
 * before the window and stepped by hand, so animations advance by known amounts.
 */
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/urmarire.h"
#include "timp_test.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Counts the presses that reach the parent, so that butonManaInactiv can tell a swallowed click
// from one that fell through.
class Parinte : public Vedere
{
public:
    using Vedere::Vedere;
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

struct Fereastra
{
    Parinte w{ QRectF(0, 0, 300, 200) };
    Fereastra()
    {
        Cadru::seteazaIntors(&w, true); // positions from the top, as in Qt
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // A real pointer move through the window, as the platform delivers it.
    void muta(QPoint p)
    {
        QTest::mouseMove(w.windowHandle(), p);
        QCoreApplication::processEvents();
    }
};

// Reads the scale on screen at this moment. valoare(), by contrast, already holds the target as
// soon as the pointer has entered.
double scara(QWidget *w)
{
    return Strat::din(w)->prezentare(Strat::Scara);
}

} // namespace

class TestHover : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cresteDupaCurba();
    void iesireRapidaFaraSalt();
    void urmarireSubFrateAcoperitor();
    void creion_data();
    void creion();
    void iesireFaraCrestereNuMuta();
    void clicPrinRand();
    void capsula();
    void butonManaInactiv();
};

void TestHover::cresteDupaCurba()
{
    TimpTest t;
    Fereastra f;
    auto *h = new Hover(QRectF(50, 50, 100, 60), &f.w);
    h->show();
    QCOMPARE(h->factor, 1.03);
    f.muta(QPoint(100, 80));
    QVERIFY(Urmarire::instanta().inauntru(h));
    QVERIFY(Strat::din(h)->are("hover"));
    QCOMPARE(Strat::din(h)->valoare(Strat::Scara), 1.03);
    t.avanseaza(0.11);
    // (0.2, 0.9, 0.3, 1.0) has reached about 0.95 of the way at half time.
    QVERIFY(std::abs(scara(h) - (1 + 0.03 * 0.9499)) < 0.0005);
    // 0.11 + 0.12 = 0.23 s goes past the end of the growth at 0.22 s, so the scale is now the
    // factor itself.
    t.avanseaza(0.12);
    QCOMPARE(scara(h), 1.03);
    // It is drawn scaled about its centre.
    const QRectF pe
        = Strat::din(h)->transformare(QRectF(0, 0, 100, 60)).mapRect(QRectF(0, 0, 100, 60));
    // Width 100 at 1.03 spans -1.5 to 101.5, so the centre stays at 50.
    QCOMPARE(pe.center(), QPointF(50, 30));
    QVERIFY(std::abs(pe.width() - 103) < 1e-9);
    f.muta(QPoint(10, 10));
    t.avanseaza(0.3);
    QCOMPARE(scara(h), 1.0);
    QVERIFY(!Strat::din(h)->isEnabled());
}

void TestHover::iesireRapidaFaraSalt()
{
    TimpTest t;
    Fereastra f;
    auto *h = new Hover(QRectF(50, 50, 100, 60), &f.w);
    h->factor = 1.5;
    h->show();
    f.muta(QPoint(100, 80));
    t.avanseaza(0.03, 3);
    const double peEcran = scara(h);
    QVERIFY(peEcran > 1.1 && peEcran < 1.5);
    f.muta(QPoint(10, 10));
    // The way back starts from the scale on screen. Starting it from the target would show a jump
    // up to 1.5.
    QCOMPARE(scara(h), peEcran);
    t.avanseaza(0.01, 1);
    QVERIFY(scara(h) < peEcran);
    t.avanseaza(0.3);
    QCOMPARE(scara(h), 1.0);
}

void TestHover::urmarireSubFrateAcoperitor()
{
    TimpTest t;
    Fereastra f;
    auto *h = new Hover(QRectF(50, 50, 100, 60), &f.w);
    auto *capac = new Vedere(QRectF(0, 0, 300, 200), &f.w);
    capac->show();
    h->show();
    capac->raise();
    // Qt's own hit test finds the cover, so tracking h has to go by geometry and not by the widget
    // under the pointer.
    QCOMPARE(f.w.childAt(100, 80), capac);
    f.muta(QPoint(100, 80));
    QVERIFY(Urmarire::instanta().inauntru(h));
    // The visible rect is cut by the parent: outside the parent is outside.
    auto *mic = new Vedere(QRectF(0, 0, 40, 40), &f.w);
    auto *hMare = new Hover(QRectF(0, 0, 200, 200), mic);
    mic->show();
    hMare->show();
    // (60, 60) lies in hMare's own 200 x 200 but outside the 40 x 40 that its parent lets through;
    // (20, 20) lies in both.
    f.muta(QPoint(60, 60));
    QVERIFY(!Urmarire::instanta().inauntru(hMare));
    f.muta(QPoint(20, 20));
    QVERIFY(Urmarire::instanta().inauntru(hMare));
    // A hidden view never counts.
    h->hide();
    f.muta(QPoint(101, 81));
    QVERIFY(!Urmarire::instanta().inauntru(h));
}

void TestHover::creion_data()
{
    QTest::addColumn<bool>("dezvaluit");
    QTest::addColumn<QRect>("dupa");
    QTest::newRow("ascuns: nu creste") << false << QRect(200, 20, 24, 24);
    QTest::newRow("dezvaluit: 4 pe fiecare parte") << true << QRect(196, 16, 32, 32);
}

void TestHover::creion()
{
    QFETCH(bool, dezvaluit);
    QFETCH(QRect, dupa);
    TimpTest t;
    Fereastra f;
    auto *rand = new Vedere(QRectF(0, 0, 300, 64), &f.w);
    auto *c = new Creion(QRectF(200, 20, 24, 24), rand);
    c->seteazaRaza(12);
    auto *peste = new HoverRand(QRectF(0, 0, 300, 64), rand);
    peste->creion = c;
    rand->show();
    QCOMPARE(c->toolTip(), QString("Editează cardul: tipul și numele"));
    QCOMPARE(c->accessibleName(), QString("Editează"));
    QCOMPARE(c->simbol(), QString("pencil"));
    QCOMPARE(alphaDe(c), 0.0);
    QCOMPARE(c->cursor().shape(), Qt::PointingHandCursor);
    // In the other row the pointer lands on the pencil while it is still hidden, and the pencil
    // must not grow.
    if (dezvaluit) {
        f.muta(QPoint(20, 30)); // over the row: the pencil fades in
        QCOMPARE(alphaDe(c), 1.0);
        t.avanseaza(0.15);
        QCOMPARE(Strat::din(c)->prezentare(Strat::Opacitate), 1.0);
    }
    f.muta(QPoint(212, 32));
    t.avanseaza(0.2);
    QCOMPARE(c->geometry(), dupa);
    // The radius stays half the width, 16 when grown and 12 at rest, so the pencil remains a
    // circle.
    QCOMPARE(c->aspect().raza, dupa.width() / 2.0);
    QCOMPARE(c->cadruBaza().has_value(), dezvaluit);
    f.muta(QPoint(20, 30));
    t.avanseaza(0.2);
    QCOMPARE(c->geometry(), QRect(200, 20, 24, 24));
    QCOMPARE(c->aspect().raza, 12.0);
    f.muta(QPoint(5, 150)); // off the row: it fades out again
    t.avanseaza(0.25);
    QCOMPARE(Strat::din(c)->prezentare(Strat::Opacitate), 0.0);
}

// No overlay has revealed this pencil, so it does not grow on entry. Leaving must then keep its
// frame and find no saved base to go back to.
void TestHover::iesireFaraCrestereNuMuta()
{
    TimpTest t;
    Fereastra f;
    auto *c = new Creion(QRectF(10, 10, 24, 24), &f.w);
    c->show();
    f.muta(QPoint(20, 20));
    f.muta(QPoint(200, 150));
    t.avanseaza(0.2);
    QCOMPARE(c->geometry(), QRect(10, 10, 24, 24));
    QVERIFY(!c->cadruBaza());
}

void TestHover::clicPrinRand()
{
    Fereastra f;
    auto *rand = new Vedere(QRectF(0, 0, 300, 64), &f.w);
    auto *buton = new Buton(QRectF(10, 10, 80, 40), rand);
    auto *c = new Creion(QRectF(200, 20, 24, 24), rand);
    auto *peste = new HoverRand(QRectF(0, 0, 300, 64), rand);
    peste->creion = c;
    rand->show();
    QSignalSpy spyB(buton, &QAbstractButton::clicked);
    QSignalSpy spyC(c, &QAbstractButton::clicked);
    // (50, 30) falls on the button and (212, 32) on the pencil. Both lie under the overlay, which
    // was created last and must let the clicks through.
    QTest::mouseClick(f.w.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    QTest::mouseClick(f.w.windowHandle(), Qt::LeftButton, {}, QPoint(212, 32));
    QCOMPARE(spyB.count(), 1);
    QCOMPARE(spyC.count(), 1);
    // A row overlay whose pencil has gone does nothing.
    delete c;
    f.muta(QPoint(100, 20));
    f.muta(QPoint(100, 150));
}

void TestHover::capsula()
{
    Fereastra f;
    auto *cap = new Capsula(QRectF(100, 0, 100, 40), &f.w);
    cap->show();
    int intrari = 0, iesiri = 0;
    cap->laIntrare = [&] { ++intrari; };
    cap->laIesire = [&] { ++iesiri; };
    f.muta(QPoint(150, 20));
    f.muta(QPoint(160, 25));
    f.muta(QPoint(150, 100));
    QCOMPARE(intrari, 1);
    QCOMPARE(iesiri, 1);
    // existent() may return null, so it is tested first; having no layer is as good as a disabled
    // one here.
    QVERIFY(!Strat::existent(cap) || !Strat::existent(cap)->isEnabled());
}

void TestHover::butonManaInactiv()
{
    Fereastra f;
    auto *b = new ButonMana(QRectF(10, 10, 80, 30), &f.w);
    b->seteazaTitlu("Start");
    b->show();
    b->seteazaActiv(false);
    // When disabled, the button keeps its hand cursor and swallows the click: neither its own
    // signal nor the parent's press counter moves.
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy spy(b, &QAbstractButton::clicked);
    QTest::mouseClick(f.w.windowHandle(), Qt::LeftButton, {}, QPoint(30, 20));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(f.w.apasari, 0);
    b->seteazaActiv(true);
    QTest::mouseClick(f.w.windowHandle(), Qt::LeftButton, {}, QPoint(30, 20));
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestHover)
#include "tst_hover.moc"
