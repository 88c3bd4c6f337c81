/*
 * Covers two controls: a gradient view, checked by grabbing it and reading single pixels, and a
 * button's test of whether a key event is meant for it. The gradient rows give colours, optional
 * stops and two end points in unit coordinates that are scaled to a 100 by 100 view. The key rows
 * build an event by hand and ask the button through potriveste, before and after its window is
 * shown. The same key is then sent to the window to show that the button does not click by itself.
 */
#include "controls/buton.h"
#include "controls/gradient.h"

#include <QKeyEvent>
#include <QTest>

class TestGradient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gradient_data();
    void gradient();
    void colturiRotunjite();
    void tasta_data();
    void tasta();
};

void TestGradient::gradient_data()
{
    QTest::addColumn<QList<QColor>>("culori");
    QTest::addColumn<QList<double>>("locatii");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("sfarsit");
    QTest::addColumn<QPoint>("punct");
    QTest::addColumn<QColor>("asteptat");
    const QList<QColor> an{ Qt::black, Qt::white };
    // Fractions of the view's size, so these are the middle of the top edge and the middle of the
    // bottom edge.
    const QPointF sus(0.5, 0), jos(0.5, 1);
    QTest::newRow("implicit: sus negru")
        << an << QList<double>{} << sus << jos << QPoint(50, 0) << QColor(Qt::black);
    QTest::newRow("implicit: jos alb")
        << an << QList<double>{} << sus << jos << QPoint(50, 99) << QColor(Qt::white);
    // The centre of row 50 is at 0.505 of the height, which gives about 129; the tolerance in the
    // test absorbs the difference.
    QTest::newRow("implicit: mijloc gri")
        << an << QList<double>{} << sus << jos << QPoint(50, 50) << QColor(128, 128, 128);
    QTest::newRow("stanga la dreapta") << an << QList<double>{} << QPointF(0, 0.5)
                                       << QPointF(1, 0.5) << QPoint(99, 10) << QColor(Qt::white);
    // The stop at 0.2 puts pure green at row 20 of 100. If the stops were ignored, green would be
    // at row 50 and row 20 would still be partly red.
    QTest::newRow("locatii") << QList<QColor>{ Qt::red, Qt::green, Qt::blue }
                             << QList<double>{ 0, 0.2, 1 } << sus << jos << QPoint(50, 20)
                             << QColor(Qt::green);
    // One stop for three colours cannot be matched up, so the list is ignored and the colours go
    // to 0, 0.5 and 1, with green at row 50.
    QTest::newRow("locatii de alta lungime: egale")
        << QList<QColor>{ Qt::red, Qt::green, Qt::blue } << QList<double>{ 0.9 } << sus << jos
        << QPoint(50, 50) << QColor(Qt::green);
    // The gradient runs from row 25 to row 75. Row 10 lies before its start and takes the first
    // colour instead of staying transparent.
    QTest::newRow("dincolo de capete: culoarea capatului")
        << an << QList<double>{} << QPointF(0.5, 0.25) << QPointF(0.5, 0.75) << QPoint(50, 10)
        << QColor(Qt::black);
}

void TestGradient::gradient()
{
    QFETCH(QList<QColor>, culori);
    QFETCH(QList<double>, locatii);
    QFETCH(QPointF, start);
    QFETCH(QPointF, sfarsit);
    QFETCH(QPoint, punct);
    QFETCH(QColor, asteptat);
    Gradient g(QRectF(0, 0, 100, 100));
    g.seteazaCulori(culori);
    g.seteazaLocatii(locatii);
    g.seteazaPuncte(start, sfarsit);
    // grab() draws a widget that was never shown, so no window is needed.
    const QColor c = g.grab().toImage().pixelColor(punct);
    // A pixel is sampled at its centre, half a pixel off the ideal position, so each channel may
    // differ by up to 4. Alpha gets no slack: the gradient must be opaque.
    auto aproape = [](int a, int b) { return std::abs(a - b) <= 4; };
    QVERIFY2(aproape(c.red(), asteptat.red()) && aproape(c.green(), asteptat.green())
            && aproape(c.blue(), asteptat.blue()) && c.alpha() == 255,
        qPrintable(c.name(QColor::HexArgb)));
}

void TestGradient::colturiRotunjite()
{
    Vedere p(QRectF(0, 0, 100, 100));
    p.seteazaFundal(QColor(Qt::blue));
    auto *g = new Gradient(QRectF(0, 0, 100, 100), &p);
    // Two equal colours make the fill uniform, so a pixel that is not white can only come from the
    // parent behind.
    g->seteazaCulori({ Qt::white, Qt::white });
    g->seteazaRaza(30);
    const QImage img = p.grab().toImage();
    // With a radius of 30 the corner's arc is centred on (30, 30). The point (2, 2) is about 39.6
    // away from it, so the parent's blue shows through.
    QCOMPARE(img.pixelColor(2, 2), QColor(Qt::blue));
    QCOMPARE(img.pixelColor(50, 50), QColor(Qt::white));
}

void TestGradient::tasta_data()
{
    QTest::addColumn<int>("tasta");
    QTest::addColumn<int>("apasata");
    QTest::addColumn<int>("modificatori");
    QTest::addColumn<bool>("activ");
    QTest::addColumn<bool>("potriveste");
    const int fara = int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::Key_Return) << fara << true << true;
    // The keypad key has its own code and carries KeypadModifier. It must still count as Return,
    // so this modifier is let through while Ctrl and Shift block the match.
    QTest::newRow("Enter de pe tastatura numerica")
        << int(Qt::Key_Return) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::Key_Escape) << fara << true << true;
    QTest::newRow("alta tasta") << int(Qt::Key_Escape) << int(Qt::Key_Return) << fara << true
                                << false;
    QTest::newRow("cu Ctrl") << int(Qt::Key_Return) << int(Qt::Key_Return)
                             << int(Qt::ControlModifier) << true << false;
    QTest::newRow("cu Shift") << int(Qt::Key_Return) << int(Qt::Key_Return)
                              << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("inactiv") << int(Qt::Key_Return) << int(Qt::Key_Return) << fara << false
                             << false;
    // Zero means that no key is assigned, and such a button matches nothing.
    QTest::newRow("fara tasta") << 0 << int(Qt::Key_Return) << fara << true << false;
}

void TestGradient::tasta()
{
    QFETCH(int, tasta);
    QFETCH(int, apasata);
    QFETCH(int, modificatori);
    QFETCH(bool, activ);
    QFETCH(bool, potriveste);
    Vedere fereastra(QRectF(0, 0, 100, 100));
    auto *b = new Buton(QRectF(0, 0, 60, 20), &fereastra);
    b->seteazaTasta(tasta);
    b->seteazaActiv(activ);
    QCOMPARE(b->tasta(), tasta);
    const QKeyEvent e(QEvent::KeyPress, apasata, Qt::KeyboardModifiers(modificatori));
    // A button that is not shown answers no key.
    QVERIFY(!b->potriveste(&e));
    // Showing the parent makes the button visible too; nothing else has changed since the check
    // above.
    fereastra.show();
    QCOMPARE(b->potriveste(&e), potriveste);
    // No shortcut of its own: the key reaches the window's handler, not a click.
    int clicuri = 0;
    connect(b, &QAbstractButton::clicked, [&] { ++clicuri; });
    // sendEvent() needs an event it may modify, and the first one is const.
    QKeyEvent copie(QEvent::KeyPress, apasata, Qt::KeyboardModifiers(modificatori));
    QCoreApplication::sendEvent(&fereastra, &copie);
    // This holds for the matching rows as well: potriveste only answers, and the click is left to
    // whoever handles the window's keys.
    QCOMPARE(clicuri, 0);
}

QTEST_MAIN(TestGradient)
#include "tst_gradient.moc"
