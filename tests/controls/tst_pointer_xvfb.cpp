// Runs on a real X server (started by pointer_xvfb.test.sh) with a real
// pointer moved by xdotool, to check what the offscreen platform cannot:
// the window system's own event delivery.
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/urmarire.h"

#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Waits for the process to exit, up to 10 s. A failed check marks the running test as failed but
// returns from this helper alone, so the caller carries on.
void xdotool(const QStringList &argumente)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
}

// With --sync xdotool waits for the pointer to move, but Qt learns of it later through its event
// loop, so callers poll with the QTRY macros.
void muta(QPoint global)
{
    xdotool({ "mousemove", "--sync", QString::number(global.x()), QString::number(global.y()) });
}

} // namespace

class TestPointerXvfb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hoverAcoperitReactioneaza();
    void primulClicAjungeLaButon();
    void galeriaPrimesteTastele();
};

void TestPointerXvfb::initTestCase()
{
    // On another platform plugin the X pointer would not reach these windows. A failure here makes
    // Qt Test skip the remaining tests.
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
}

void TestPointerXvfb::hoverAcoperitReactioneaza()
{
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    Fereastra f(QRectF(100, ecran.height() - 300, 400, 200));
    auto *r = new Radacina;
    r->seteazaFundal(QColor(Qt::black));
    f.seteazaContinut(r);
    auto *h = new Hover(QRectF(50, 50, 100, 60), r);
    h->seteazaFundal(QColor(Qt::white));
    // A sibling above it, as the panel's content lies over its cards.
    auto *capac = new Vedere(QRectF(0, 0, 400, 200), r);
    capac->show();
    capac->raise();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The global points below rely on this corner. Counted from the bottom, the frame puts the top
    // at 300 - 200 = 100.
    QCOMPARE(f.geometry().topLeft(), QPoint(100, 100));

    // Starts with the pointer outside, so that the later entry is a real change.
    muta(QPoint(20, 20));
    QTRY_VERIFY(!Urmarire::instanta().inauntru(h));
    // This is (100, 80) inside the window, the centre of the hover view.
    muta(QPoint(200, 180));
    QTRY_VERIFY(Urmarire::instanta().inauntru(h));
    QCOMPARE(Strat::din(h)->valoare(Strat::Scara), 1.03);
    muta(QPoint(700, 500));
    QTRY_VERIFY(!Urmarire::instanta().inauntru(h));
    QCOMPARE(Strat::din(h)->valoare(Strat::Scara), 1.0);
}

void TestPointerXvfb::primulClicAjungeLaButon()
{
    // Another window has the keyboard; the panel is not active.
    QWidget alta;
    alta.setGeometry(600, 400, 200, 150);
    alta.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alta));
    alta.windowHandle()->requestActivate();
    // The other window must really hold the focus first, or the check that showing the panel does
    // not take it would prove nothing.
    QTRY_COMPARE(QGuiApplication::focusWindow(), alta.windowHandle());

    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    Fereastra f(QRectF(100, ecran.height() - 200, 300, 100));
    f.seteazaNivel(Nivel::Status + 1);
    auto *r = new Radacina;
    r->seteazaFundal(QColor(20, 20, 20));
    f.seteazaContinut(r);
    auto *b = new ButonMana(QRectF(20, 20, 120, 40), r);
    b->seteazaTitlu("START");
    QPainterPath forma;
    forma.addRoundedRect(QRectF(0, 0, 300, 100), 20, 20);
    f.seteazaForma(forma);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QVERIFY(QGuiApplication::focusWindow() != f.windowHandle());

    QSignalSpy spy(b, &QAbstractButton::clicked);
    // (60, 40) in the window, within the button's 20 to 140 by 20 to 60. The very first click must
    // count, not be spent on activating the window.
    muta(QPoint(100 + 60, 100 + 40));
    xdotool({ "click", "1" });
    QTRY_COMPARE(spy.count(), 1);

    // And once made key, it takes the keyboard.
    f.faCheie();
    QTRY_COMPARE(QGuiApplication::focusWindow(), f.windowHandle());
}

void TestPointerXvfb::galeriaPrimesteTastele()
{
    // The borderless gallery takes typing into its text field once made key.
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    PanouGalerie g(QRectF(200, ecran.height() - 400, 300, 120));
    auto *continut = new Vedere;
    g.seteazaContinut(continut);
    auto *camp = new QLineEdit(continut);
    camp->setGeometry(20, 20, 200, 30);
    // The window is not active yet; Qt remembers the field and gives it the focus on activation.
    camp->setFocus();
    // Nothing else here shows the window, so this call has to do that too.
    g.faCheie();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // xdotool types into whichever window has the focus, so typing must wait for this.
    QTRY_COMPARE(QGuiApplication::focusWindow(), g.windowHandle());
    xdotool({ "type", "--delay", "20", "Card A" });
    QTRY_COMPARE(camp->text(), QString("Card A"));
}

QTEST_MAIN(TestPointerXvfb)
#include "tst_pointer_xvfb.moc"
