/*
 * Advances a test clock and checks delayed calls, animated frames and picture transitions at
 * chosen moments, along with the values of easing and spring curves. Tests that need time create a
 * TimpTest first, so it outlives the views and contexts declared after it, then start an
 * animation, advance by a span split into a number of frames, and read the state. The curve and
 * spring tests are plain calculations and use no clock. Several tests end by checking that no
 * animation is left active.
 */
#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/strat.h"
#include "controls/vedere.h"
#include "timp_test.h"

#include <QPointer>
#include <QTest>
#include <cmath>

class TestMiscare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void amanare_data();
    void amanare();
    void amanaCuContextDistrus();
    void amanaDinPas();
    void pasulIsiDistrugeContextul();
    void curbe_data();
    void curbe();
    void durataArc_data();
    void durataArc();
    void model_data();
    void model();
    void setareDirectaOpresteCadrul();
    void setareLaTintaNuSchimbaNimic();
    void parinteSetatDirectNuOpresteCopilul();
    void tranzitieDinPozaVeche();
};

void TestMiscare::amanare_data()
{
    QTest::addColumn<QList<double>>("intarzieri"); // in creation order
    QTest::addColumn<double>("avans");
    QTest::addColumn<int>("pasi");
    // Holds indices into intarzieri, in the order in which the calls are expected to run.
    QTest::addColumn<QList<int>>("ordine");
    // One frame of 0.5 s passes all three due times at once, so creation order decides.
    QTest::newRow("acelasi cadru: ordinea crearii")
        << QList<double>{ 0.3, 0.1, 0.2 } << 0.5 << 1 << QList<int>{ 0, 1, 2 };
    // Fifty frames of 10 ms keep the due times apart: 0.1, 0.2, then 0.3, which are indices 1, 2
    // and 0.
    QTest::newRow("cadre diferite: ordinea timpului")
        << QList<double>{ 0.3, 0.1, 0.2 } << 0.5 << 50 << QList<int>{ 1, 2, 0 };
    // The clock stops at 0.29, one 10 ms frame before the first entry is due.
    QTest::newRow("inca nu e timpul") << QList<double>{ 0.3, 0.1 } << 0.29 << 29 << QList<int>{ 1 };
    QTest::newRow("zero: la primul cadru, nu pe loc")
        << QList<double>{ 0.0, 0.0 } << 0.016 << 1 << QList<int>{ 0, 1 };
    QTest::newRow("negativ ca zero")
        << QList<double>{ 0.1, -1.0 } << 0.2 << 2 << QList<int>{ 1, 0 };
}

void TestMiscare::amanare()
{
    QFETCH(QList<double>, intarzieri);
    QFETCH(double, avans);
    QFETCH(int, pasi);
    QFETCH(QList<int>, ordine);
    TimpTest t;
    QObject context;
    QList<int> rulate;
    // The index is captured by value because the calls run after the loop has ended; rulate is
    // captured by reference and outlives them.
    for (int i = 0; i < intarzieri.size(); ++i)
        amana(intarzieri[i], &context, [&rulate, i] { rulate << i; });
    QVERIFY(rulate.isEmpty()); // never inline, even with no delay
    t.avanseaza(avans, pasi);
    QCOMPARE(rulate, ordine);
}

void TestMiscare::amanaCuContextDistrus()
{
    TimpTest t;
    // The weights 1, 10 and 100 make the sum tell which calls ran. 100 means that the deleted
    // context and the stopped animation both cancelled theirs, while a null context did not
    // prevent the call.
    int rulate = 0;
    auto *mort = new QObject;
    amana(0.1, mort, [&] { ++rulate; });
    QObject viu;
    Animatie *oprit = amana(0.1, &viu, [&] { rulate += 10; });
    amana(0.1, nullptr, [&] { rulate += 100; });
    delete mort;
    oprit->opreste();
    t.avanseaza(0.2);
    QCOMPARE(rulate, 100);
    QCOMPARE(Animatie::active(), 0);
}

void TestMiscare::amanaDinPas()
{
    // A step that schedules the next one: it waits for its own delay.
    TimpTest t;
    QObject context;
    QList<double> la;
    // The inner call is scheduled while a frame is being handled, and its delay counts from that
    // moment, so it must not run in the same frame.
    amana(0.1, &context, [&] {
        la << Ceas::curent().acum();
        amana(0.1, &context, [&] { la << Ceas::curent().acum(); });
    });
    const double t0 = Ceas::curent().acum();
    t.avanseaza(0.4, 40);
    // A failed QCOMPARE leaves the function, which protects the indexing below. The limits allow
    // for rounding at 0.1 and for up to two 10 ms frames of lateness.
    QCOMPARE(la.size(), 2);
    QVERIFY2(la[0] - t0 > 0.1 - 1e-9 && la[0] - t0 < 0.12, qPrintable(QString::number(la[0] - t0)));
    QVERIFY(la[1] - la[0] > 0.1 - 1e-9 && la[1] - la[0] < 0.12);
}

void TestMiscare::pasulIsiDistrugeContextul()
{
    // A delayed step may delete the object it belongs to (a view removed once
    // its fade is over): the animation goes with it and must not touch itself
    // afterwards. Repeated, so that the freed memory is handed out again.
    TimpTest t;
    int rulate = 0;
    for (int i = 0; i < 20; ++i) {
        auto *context = new QObject;
        // The count goes up before the delete, because the closure may be destroyed together with
        // the animation and its captures must not be used afterwards.
        amana(0.05, context, [&rulate, context] {
            ++rulate;
            delete context;
        });
        t.avanseaza(0.1);
        // Objects given to deleteLater are freed here, so their memory can be reused in the next
        // round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(rulate, 20);
    QCOMPARE(Animatie::active(), 0);
}

void TestMiscare::curbe_data()
{
    QTest::addColumn<int>("curba");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("valoare");
    QTest::newRow("outCubic 0") << 0 << 0.0 << 0.0;
    // These match 1 - (1 - t)^3: 1 - 0.125 = 0.875 at 0.5, and 1 - 0.512 = 0.488 at 0.2.
    QTest::newRow("outCubic 0.5") << 0 << 0.5 << 0.875;
    QTest::newRow("outCubic 0.2") << 0 << 0.2 << 0.488;
    QTest::newRow("outCubic 1") << 0 << 1.0 << 1.0;
    QTest::newRow("easeOut 0.5") << 1 << 0.5 << 0.68464;
    QTest::newRow("easeOut 1") << 1 << 1.0 << 1.0;
}

void TestMiscare::curbe()
{
    QFETCH(int, curba);
    QFETCH(double, t);
    QFETCH(double, valoare);
    const Curba c = curba == 0 ? outCubic() : easeOut();
    QVERIFY2(std::abs(c(t) - valoare) < 1e-3, qPrintable(QString::number(c(t), 'g', 8)));
}

void TestMiscare::durataArc_data()
{
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("v0");
    QTest::addColumn<double>("durata");
    // The panel's two springs.
    QTest::newRow("300/26/0") << 300.0 << 26.0 << 0.0 << 0.5314;
    QTest::newRow("170/17/2") << 170.0 << 17.0 << 2.0 << 0.8127;
    // Critical because 20 = 2 * sqrt(100). What remains, (1 + 10t) * exp(-10t), reaches 0.001 at t
    // = 0.9233.
    QTest::newRow("critic") << 100.0 << 20.0 << 0.0 << 0.9233;
    QTest::newRow("supraamortizat") << 100.0 << 40.0 << 0.0 << 2.6058;
    // Without damping the swing never dies down, and a duration of 0 reports that. The test then
    // returns early, as there is no span to build a curve over.
    QTest::newRow("fara amortizare: nu se opreste") << 100.0 << 0.0 << 0.0 << 0.0;
}

void TestMiscare::durataArc()
{
    QFETCH(double, k);
    QFETCH(double, c);
    QFETCH(double, v0);
    QFETCH(double, durata);
    // The leading :: is needed because the test slot of the same name hides the free function.
    const double d = ::durataArc(k, c, v0);
    QVERIFY2(std::abs(d - durata) < 1e-3, qPrintable(QString::number(d, 'g', 8)));
    if (d <= 0)
        return;
    // Settled: over its last tenth the curve stays within a hair of 1, so the
    // jump to the end value at the last frame does not show.
    const Curba arcul = arc(k, c, v0, d);
    // The curve takes a fraction of the duration, not seconds. At 0.9 an envelope that ends at
    // 0.001 is still near 0.002, within the 0.003 allowed.
    for (int i = 90; i < 100; ++i)
        QVERIFY2(std::abs(arcul(i / 100.0) - 1) < 0.003, qPrintable(QString::number(i)));
}

void TestMiscare::model_data()
{
    QTest::addColumn<double>("dupa");
    QTest::addColumn<QRectF>("cadru");
    QTest::addColumn<QRectF>("model");
    const QRectF tinta(40, 20, 60, 10);
    // A negative time means that no animation is started, so the frame and its model agree.
    QTest::newRow("fara animatie") << -1.0 << QRectF(0, 0, 20, 10) << QRectF(0, 0, 20, 10);
    // Halfway on a linear curve x goes from 0 to 20, y from 0 to 10 and the width from 20 to 40,
    // while the model already holds the target.
    QTest::newRow("la jumatate") << 0.5 << QRectF(20, 10, 40, 10) << tinta;
    QTest::newRow("dupa final") << 1.2 << tinta << tinta;
}

void TestMiscare::model()
{
    QFETCH(double, dupa);
    QFETCH(QRectF, cadru);
    QFETCH(QRectF, model);
    TimpTest t;
    Vedere p(QRectF(0, 0, 200, 100));
    auto *v = new Vedere(QRectF(0, 0, 20, 10), &p);
    if (dupa >= 0) {
        Grup(1.0, liniar()).cadru(v, QRectF(40, 20, 60, 10)).porneste();
        t.avanseaza(dupa);
    }
    QCOMPARE(Cadru::cadru(v), cadru);
    QCOMPARE(Cadru::model(v), model);
}

void TestMiscare::setareDirectaOpresteCadrul()
{
    TimpTest t;
    Vedere p(QRectF(0, 0, 200, 100));
    auto *v = new Vedere(QRectF(0, 0, 20, 10), &p);
    int gata = 0;
    Grup(1.0, liniar()).cadru(v, QRectF(100, 0, 20, 10)).porneste([&] { ++gata; });
    t.avanseaza(0.5);
    // This frame differs from the animation's target, so it takes over at once, in the model as
    // well.
    Cadru::seteaza(v, QRectF(10, 30, 20, 10));
    QCOMPARE(Cadru::model(v), QRectF(10, 30, 20, 10));
    // 0.5 + 0.6 passes the 1 s duration, so an animation still writing frames would have moved the
    // view to x = 100 by now.
    t.avanseaza(0.6);
    // The animation does not overwrite the direct set; the group still completes.
    QCOMPARE(Cadru::cadru(v), QRectF(10, 30, 20, 10));
    QCOMPARE(gata, 1);
    QCOMPARE(Animatie::active(), 0);
}

void TestMiscare::setareLaTintaNuSchimbaNimic()
{
    TimpTest t;
    Vedere p(QRectF(0, 0, 200, 100));
    auto *v = new Vedere(QRectF(0, 0, 20, 10), &p);
    const QRectF tinta(100, 0, 20, 10);
    Grup(1.0, liniar()).cadru(v, tinta).porneste();
    t.avanseaza(0.5);
    // A QPointer turns null if the animation is deleted, so the check after the direct set cannot
    // read a dangling pointer.
    QPointer<Animatie> a = animatiaDe(v, "frame");
    QVERIFY(a);
    Cadru::seteaza(v, tinta);
    // Still on its way, still moving.
    QCOMPARE(Cadru::cadru(v), QRectF(50, 0, 20, 10));
    QVERIFY(a && a->ruleaza());
    // The original timing goes on: x is 75 at 0.75 s, and the next advance reaches 1.05 s, past
    // the end.
    t.avanseaza(0.25);
    QCOMPARE(Cadru::cadru(v), QRectF(75, 0, 20, 10));
    t.avanseaza(0.3);
    QCOMPARE(Cadru::cadru(v), tinta);
}

void TestMiscare::parinteSetatDirectNuOpresteCopilul()
{
    // Autoresizing a child is not a direct set of its frame.
    TimpTest t;
    Vedere p(QRectF(0, 0, 200, 100));
    auto *copil = new Vedere(QRectF(0, 0, 20, 10), &p);
    Cadru::seteazaMasca(copil, Cadru::Latime);
    Grup(1.0, liniar()).cadru(copil, QRectF(0, 0, 100, 10)).porneste();
    t.avanseaza(0.5);
    // Widening the parent from 200 to 300 triggers autoresizing through the child's mask. The
    // child's animation must survive it and end on its own target width of 100.
    Cadru::seteaza(&p, QRectF(0, 0, 300, 100));
    QVERIFY(animatiaDe(copil, "frame"));
    t.avanseaza(0.6);
    QCOMPARE(Cadru::cadru(copil), QRectF(0, 0, 100, 10));
}

void TestMiscare::tranzitieDinPozaVeche()
{
    TimpTest t;
    Vedere p(QRectF(0, 0, 40, 40));
    p.seteazaFundal(QColor(Qt::black));
    auto *v = new Vedere(QRectF(0, 0, 40, 40), &p);
    v->seteazaFundal(QColor(Qt::white));
    // The picture has to be taken while the view is still white, because it is what the transition
    // fades from.
    const QPixmap inainte = Strat::poza(v);
    v->seteazaFundal(QColor(Qt::red)); // the layout pass, before the fade is added
    // With no key given, the transition is stored under "transition".
    Strat::din(v)->adaugaTranzitie(1.0, inainte);
    QVERIFY(Strat::din(v)->are("transition"));
    QCOMPARE(p.grab().toImage().pixelColor(20, 20), QColor(Qt::white));
    t.avanseaza(0.5);
    // White and red both have full red, so that channel stays near 255 while green falls from 255
    // to about 128 halfway.
    const QColor mijloc = p.grab().toImage().pixelColor(20, 20);
    QVERIFY2(mijloc.red() > 250 && std::abs(mijloc.green() - 128) < 6, qPrintable(mijloc.name()));
    t.avanseaza(0.6);
    QCOMPARE(p.grab().toImage().pixelColor(20, 20), QColor(Qt::red));

    // Keyed, with a curve: the picture of a view whose own layer is faded
    // leaves that fade out (it applies to both pictures).
    Strat::din(v)->seteaza(Strat::Opacitate, 0.5);
    const QImage poza = Strat::poza(v).toImage();
    QCOMPARE(poza.pixelColor(20, 20), QColor(Qt::red));
    QCOMPARE(Strat::din(v)->prezentare(Strat::Opacitate), 0.5);
    v->seteazaFundal(QColor(Qt::blue));
    Strat::din(v)->adaugaTranzitie("lista", 0.6, QPixmap::fromImage(poza), easeInOut());
    QVERIFY(Strat::din(v)->are("lista"));
    // 0.7 s is past the 0.6 s duration, and a finished transition must be gone from the layer.
    t.avanseaza(0.7);
    QVERIFY(!Strat::din(v)->are("lista"));
}

QTEST_MAIN(TestMiscare)
#include "tst_miscare.moc"
