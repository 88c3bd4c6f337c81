/*
 * Drives a two-state switch through its public calls and through synthetic mouse events, then
 * checks the knob's rectangle, the track's colour and the animated position between 0 and 1. The
 * geometry cases draw the switch over a black parent and read single pixels back. The animation
 * cases create a TimpTest first and move time by hand with avanseaza, so no case waits for a real
 * animation to end. The click cases need an exposed window and put a press-counting parent under
 * the switch to see whether a press leaks through.
 */
#include "controls/cadru.h"
#include "controls/comutator.h"
#include "controls/paleta.h"
#include "controls/vedere.h"
#include "timp_test.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

// A parent that counts the presses that reach it.
class Parinte : public Vedere
{
public:
    using Vedere::Vedere;
    int apasari = 0;

protected:
    // Without a call to the base handler the press ends here, so the count is of presses the child
    // did not keep for itself.
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

} // namespace

class TestComutator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void geometrie_data();
    void geometrie();
    void marimeFixa();
    void faraFereastraFaraAnimatie();
    void animatInFereastra();
    void aceeasiValoareNuTaieAnimatia();
    void clicLaApasare();
    void inactivInghiteClicul();
    void dupaRedimensionare();
};

void TestComutator::geometrie_data()
{
    QTest::addColumn<bool>("pornit");
    QTest::addColumn<QRectF>("bila");
    QTest::addColumn<QColor>("sina");
    // The knob is 28 wide with a margin of 2 inside a 58 by 32 track, so it sits at x = 2 when off
    // and at 58 - 2 - 28 = 28 when on.
    QTest::newRow("oprit") << false << QRectF(2, 2, 28, 28) << QColor::fromRgbF(1, 1, 1, 0.16f);
    QTest::newRow("pornit") << true << QRectF(28, 2, 28, 28) << ORANGE();
}

void TestComutator::geometrie()
{
    QFETCH(bool, pornit);
    QFETCH(QRectF, bila);
    QFETCH(QColor, sina);
    Vedere fundal(QRectF(0, 0, 58, 32));
    fundal.seteazaFundal(QColor(Qt::black));
    auto *c = new ComutatorPortocaliu(QRectF(), &fundal);
    c->seteazaPornit(pornit);
    QCOMPARE(c->cadruBila(), bila);
    // Compared as packed 8-bit values, because a QColor made from floats keeps more precision than
    // one made from integers and could differ in bits that are never drawn.
    QCOMPARE(c->culoareSina().rgba(), sina.rgba());

    const QImage img = fundal.grab().toImage();
    // The knob is white, the track shows beside it.
    QCOMPARE(img.pixelColor(int(bila.center().x()), 16), QColor(Qt::white));
    // The sample must miss the knob: on, it covers 28 to 56 and x = 8 is free; off, it covers 2 to
    // 30 and x = 50 is free. Row 16 is mid-height, away from the rounded ends.
    const int xSina = pornit ? 8 : 50;
    const QColor s = img.pixelColor(xSina, 16);
    if (pornit)
        QVERIFY(
            std::abs(s.red() - ORANGE().red()) < 4 && std::abs(s.green() - ORANGE().green()) < 4);
    else
        QVERIFY(std::abs(s.red() - 41) < 4 && s.red() == s.blue()); // 0.16 white over black
    // The shadow darkens the track just under the knob, not above it.
    const int xb = int(bila.center().x());
    // Row 31 is the last row of the track and row 0 the first. Equal greys pass, so the check only
    // rules out a darker top.
    QVERIFY(qGray(img.pixel(xb, 31)) <= qGray(img.pixel(xb, 0)));
}

void TestComutator::marimeFixa()
{
    Vedere p(QRectF(0, 0, 200, 100));
    // Declared after its parent, so it is destroyed first and removes itself from p's children. In
    // the reverse order p would delete an object on the stack.
    ComutatorPortocaliu c(QRectF(10, 20, 100, 100), &p);
    // The requested 100 by 100 is dropped for the fixed size, while the origin (10, 20) is kept.
    QCOMPARE(Cadru::cadru(&c), QRectF(10, 20, 58, 32));
    QCOMPARE(c.sizeHint(), QSize(58, 32));
}

void TestComutator::faraFereastraFaraAnimatie()
{
    TimpTest t;
    ComutatorPortocaliu c;
    c.seteazaPornit(true);
    QCOMPARE(c.pozitie(), 1.0);
    QCOMPARE(Animatie::active(), 0);
}

void TestComutator::animatInFereastra()
{
    TimpTest t;
    Vedere w(QRectF(0, 0, 100, 50));
    auto *c = new ComutatorPortocaliu(QRectF(0, 0, 0, 0), &w);
    w.show();
    c->seteazaPornit(true);
    // The state has changed but no time has passed, so the knob has yet to leave its start.
    QCOMPARE(c->pozitie(), 0.0);
    t.avanseaza(0.11);
    // The band is wide on purpose: it proves the knob is under way at 0.11 without fixing the
    // easing curve. The next step brings the total to 0.23, by which the run must have ended.
    QVERIFY(c->pozitie() > 0.3 && c->pozitie() < 0.7);
    t.avanseaza(0.12);
    QCOMPARE(c->pozitie(), 1.0);
}

void TestComutator::aceeasiValoareNuTaieAnimatia()
{
    TimpTest t;
    Vedere w(QRectF(0, 0, 100, 50));
    auto *c = new ComutatorPortocaliu(QRectF(0, 0, 0, 0), &w);
    w.show();
    c->seteazaPornit(true);
    t.avanseaza(0.05);
    const double inainte = c->pozitie();
    // The settings pane re-reads the configuration and sets the same value.
    c->seteazaPornit(true);
    // Setting the same value in mid-run must neither jump to the end nor go back to the start; the
    // next step then shows that the run still goes on.
    QCOMPARE(c->pozitie(), inainte);
    t.avanseaza(0.05);
    QVERIFY(c->pozitie() > inainte && c->pozitie() < 1);
    t.avanseaza(0.15);
    QCOMPARE(c->pozitie(), 1.0);

    // The same value with nothing running is an immediate re-lay.
    c->seteazaPornit(true);
    QCOMPARE(Animatie::active(), 0);
}

void TestComutator::clicLaApasare()
{
    TimpTest t;
    Parinte w(QRectF(0, 0, 100, 50));
    auto *c = new ComutatorPortocaliu(QRectF(0, 0, 0, 0), &w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy spy(c, &ComutatorPortocaliu::actiune);
    bool laSemnal = false;
    connect(c, &ComutatorPortocaliu::actiune, [&] { laSemnal = c->pornit(); });
    QCOMPARE(c->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
    // The press alone toggles and signals. The release below must add nothing, or one click would
    // count twice.
    QCOMPARE(spy.count(), 1);
    QVERIFY(c->pornit());
    QVERIFY(laSemnal); // the receiver reads the new state
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 1);
    QVERIFY(c->pornit());
    QVERIFY(Animatie::active() > 0);
    // Qt offers an unaccepted press to the parent widget, so zero here means the switch accepted
    // it.
    QCOMPARE(w.apasari, 0);
}

void TestComutator::inactivInghiteClicul()
{
    Parinte w(QRectF(0, 0, 100, 50));
    auto *c = new ComutatorPortocaliu(QRectF(0, 0, 0, 0), &w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    c->seteazaActiv(false);
    QSignalSpy spy(c, &ComutatorPortocaliu::actiune);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 0);
    // Checked apart from the signal, since a state that flipped silently would pass the spy.
    QVERIFY(!c->pornit());
    QCOMPARE(w.apasari, 0); // not passed on to the parent
    QVERIFY(c->cursor().shape() != Qt::PointingHandCursor);
}

void TestComutator::dupaRedimensionare()
{
    TimpTest t;
    Vedere w(QRectF(0, 0, 200, 50));
    auto *c = new ComutatorPortocaliu(QRectF(0, 0, 0, 0), &w);
    c->seteazaPornit(true);
    Cadru::seteazaMarime(c, QSizeF(80, 32));
    // The knob is placed from the current width, not from the standard 58: 80 - 2 - 28 = 50.
    QCOMPARE(c->cadruBila(), QRectF(50, 2, 28, 28));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The value was set before the window was shown, so showing it must not start a late
    // animation.
    QCOMPARE(Animatie::active(), 0);
}

QTEST_MAIN(TestComutator)
#include "tst_comutator.moc"
