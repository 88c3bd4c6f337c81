#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/strat.h"
#include "controls/vedere.h"
#include "timp_test.h"

#include <QScreen>
#include <QTest>

namespace {

// A black 100 x 100 parent with a white 20 x 20 child in the middle.
struct Scena
{
    Vedere parinte{ QRectF(0, 0, 100, 100) };
    Vedere *copil;
    Scena()
    {
        parinte.seteazaFundal(QColor(Qt::black));
        copil = new Vedere(QRectF(40, 40, 20, 20), &parinte);
        copil->seteazaFundal(QColor(Qt::white));
    }
    QImage imagine() { return parinte.grab().toImage(); }
};

bool alb(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) > 200;
}

// Counts the paint events of a view.
struct Picturi : QObject
{
    int n = 0;
    explicit Picturi(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        n += e->type() == QEvent::Paint;
        return false;
    }
};

// What the window shows: its backing store, not a fresh render.
QImage peEcran(QWidget &w)
{
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestStrat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void identitateaOpresteEfectul();
    void scaraDinCentru();
    void translatieInSusPentruParinteNeintors();
    void decupareRotunjita();
    void decuparePictata_data();
    void decuparePictata();
    void decupareUrmeazaMarimea_data();
    void decupareUrmeazaMarimea();
    void stratRedeseneazaDoarCeS_aSchimbat();
    void curbe_data();
    void curbe();
    void arcul();
    void animatieCuCheieInlocuita();
    void umplere_data();
    void umplere();
    void setareDirectaOpresteAnimatia();
    void inceputInTrecut();
    void grupCuFinal();
    void grupInlocuitPastreazaFinalul();
    void alphaDeFereastra();
    void tranzitieFade();
};

void TestStrat::identitateaOpresteEfectul()
{
    Vedere v(QRectF(0, 0, 10, 10));
    Strat *s = Strat::din(&v);
    QVERIFY(!s->isEnabled());
    s->seteaza(Strat::Scara, 1.5);
    QVERIFY(s->isEnabled());
    s->seteaza(Strat::Scara, 1);
    QVERIFY(!s->isEnabled());
    v.seteazaAlpha(0.5);
    QVERIFY(s->isEnabled());
    QCOMPARE(v.alpha(), 0.5);
    v.seteazaAlpha(1);
    QVERIFY(!s->isEnabled());
}

void TestStrat::scaraDinCentru()
{
    Scena sc;
    Strat::din(sc.copil)->seteaza(Strat::Scara, 2);
    const QImage img = sc.imagine();

    // 20 x 20 at (40, 40) doubled about its centre covers 30..70.
    QVERIFY(alb(img, 31, 31));
    QVERIFY(alb(img, 68, 68));
    QVERIFY(!alb(img, 28, 50));
    QVERIFY(!alb(img, 72, 50));
}

void TestStrat::translatieInSusPentruParinteNeintors()
{
    Scena sc;
    Strat::din(sc.copil)->seteaza(Strat::TranslatieY, 30);
    QImage img = sc.imagine();
    QVERIFY(alb(img, 50, 15)); // 40..60 moved up to 10..30
    QVERIFY(!alb(img, 50, 45));

    Cadru::seteazaIntors(&sc.parinte, true);
    img = sc.imagine();
    QVERIFY(alb(img, 50, 75)); // flipped parent: downwards
    QVERIFY(!alb(img, 50, 45));
}

void TestStrat::decupareRotunjita()
{
    Vedere p(QRectF(0, 0, 40, 40));
    p.seteazaFundal(QColor(Qt::black));
    auto *cutie = new Vedere(QRectF(0, 0, 40, 40), &p);
    cutie->seteazaRaza(20);
    cutie->seteazaDecupeaza(true);
    auto *plin = new Vedere(QRectF(0, 0, 40, 40), cutie);
    plin->seteazaFundal(QColor(Qt::white));
    const QImage img = p.grab().toImage();
    QVERIFY(!alb(img, 2, 2)); // the child is cut by the circle
    QVERIFY(alb(img, 20, 20));
    QVERIFY(alb(img, 20, 1));
}

void TestStrat::decuparePictata_data()
{
    QTest::addColumn<bool>("pePanza");
    QTest::addColumn<bool>("translucid");
    QTest::addColumn<double>("alpha");
    // Drawn by a render of the tree, or through a shown window's own paint
    // passes; over an opaque parent, or over nothing, where the parts left
    // out must stay see-through.
    QTest::newRow("grab, opaque parent") << false << false << 1.0;
    QTest::newRow("shown, opaque parent") << true << false << 1.0;
    QTest::newRow("grab, nothing behind") << false << true << 1.0;
    // Clipping and fading the same view, as the opening capsule does.
    QTest::newRow("shown, at half alpha") << true << false << 0.5;
}

void TestStrat::decuparePictata()
{
    QFETCH(bool, pePanza);
    QFETCH(bool, translucid);
    QFETCH(double, alpha);
    const QColor fundal = translucid ? QColor(Qt::transparent) : QColor(0, 0, 255);
    Vedere f(QRectF(0, 0, 120, 120));
    f.setWindowFlag(Qt::FramelessWindowHint);
    if (translucid)
        f.setAttribute(Qt::WA_TranslucentBackground);
    else
        f.seteazaFundal(fundal);
    auto *cutie = new Vedere(QRectF(10, 10, 100, 100), &f);
    cutie->seteazaRaza(30);
    cutie->seteazaDecupeaza(true);
    cutie->seteazaAlpha(alpha);
    auto *plin = new Vedere(QRectF(0, 0, 100, 100), cutie);
    plin->seteazaFundal(QColor(Qt::white));
    auto *mijloc = new Vedere(QRectF(40, 40, 20, 20), cutie);
    mijloc->seteazaFundal(QColor(Qt::white));
    Picturi colturi(plin);
    if (pePanza) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    auto imagine = [&] { return pePanza ? peEcran(f) : f.grab().toImage(); };
    auto verifica = [&](const char *cand) {
        const QImage img = imagine();
        // Outside the rounded corner only what lies behind; inside the child;
        // on the arc a blend of the two.
        QVERIFY2(img.pixelColor(11, 11) == fundal, cand);
        QVERIFY2(img.pixelColor(108, 108) == fundal, cand);
        // White, or half white over the blue.
        const QColor interior = img.pixelColor(60, 11);
        QVERIFY2(alpha == 1 ? alb(img, 60, 11) && alb(img, 11, 60)
                            : std::abs(interior.red() - 128) < 4 && interior.blue() > 250,
            cand);
        // 45 degrees along the arc of radius 30 from the corner's centre (40, 40).
        const QColor arc = img.pixelColor(18, 18);
        QVERIFY2(arc != fundal && arc != interior, cand);
    };
    verifica("first paint");
    // Painted, never through an offscreen effect (only the fade takes one).
    QCOMPARE(Strat::existent(cutie) != nullptr, alpha < 1);
    QVERIFY(!plin->graphicsEffect());

    // A child's change away from the corners repaints only there, and the
    // edge stays clipped.
    colturi.n = 0;
    mijloc->seteazaFundal(QColor(Qt::red));
    if (pePanza) {
        QTRY_VERIFY(imagine().pixelColor(50, 50).green() < 4);
        QCOMPARE(colturi.n, 1);
        verifica("after a child's update");
    }
    // A child added or raised later is clipped too.
    auto *nou = new Vedere(QRectF(0, 0, 100, 100), cutie);
    nou->seteazaFundal(QColor(Qt::green));
    nou->show();
    plin->raise();
    QTRY_VERIFY(imagine().pixelColor(60, 11).green() == imagine().pixelColor(60, 11).red());
    verifica("after a raise");
    // A flat clip (no radius) or none needs no edge at all.
    cutie->seteazaRaza(0);
    QVERIFY(!areDecupare(cutie) || !cutie->findChild<QWidget *>("_decupare")->isVisible());
    cutie->seteazaDecupeaza(false);
    QVERIFY(!areDecupare(cutie));
}

void TestStrat::decupareUrmeazaMarimea_data()
{
    QTest::addColumn<bool>("pePanza");
    QTest::newRow("grab") << false;
    QTest::newRow("shown") << true;
}

void TestStrat::decupareUrmeazaMarimea()
{
    // A view clipped with rounded bottom corners, grown and shrunk through
    // its frame as the panel's capsule is: the rounded edge follows its
    // bottom, and nothing is cut where the bottom used to be.
    QFETCH(bool, pePanza);
    const QColor fundal(0, 0, 255);
    Vedere f(QRectF(0, 0, 140, 160));
    f.setWindowFlag(Qt::FramelessWindowHint);
    f.seteazaFundal(fundal);
    auto *cutie = new Vedere(QRectF(10, 80, 120, 70), &f);
    cutie->seteazaRaza(16);
    cutie->seteazaColturi(Aspect::StangaJos | Aspect::DreaptaJos);
    cutie->seteazaDecupeaza(true);
    auto *plin = new Vedere(QRectF(0, 0, 120, 70), cutie);
    Cadru::seteazaMasca(plin, Cadru::LatimeSiInaltime);
    plin->seteazaFundal(QColor(Qt::white));
    if (pePanza) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    auto imagine = [&] { return pePanza ? peEcran(f) : f.grab().toImage(); };
    for (const double h : { 30.0, 140.0, 50.0 }) {
        Cadru::seteaza(cutie, QRectF(10, 150 - h, 120, h));
        const QWidget *d = cutie->findChild<QWidget *>("_decupare");
        QVERIFY(d);
        QCOMPARE(d->geometry(), cutie->rect());
        const int jos = 10 + int(h) - 1;
        // Rounded at the new bottom only, square at the top, whole between.
        auto forma = [&](const QImage &img) {
            return img.pixelColor(10, jos) == fundal && img.pixelColor(129, jos) == fundal
                && alb(img, 10, 10) && alb(img, 129, 10) && alb(img, 10, jos - 16)
                && alb(img, 129, jos - 16) && alb(img, 40, jos);
        };
        QTRY_VERIFY2(forma(imagine()), qPrintable(QStringLiteral("height %1").arg(h)));
    }
}

void TestStrat::stratRedeseneazaDoarCeS_aSchimbat()
{
    // A view at half alpha over many children: a change of one child draws
    // that child again, not its siblings.
    Vedere f(QRectF(0, 0, 300, 200));
    f.setWindowFlag(Qt::FramelessWindowHint);
    f.seteazaFundal(QColor(Qt::black));
    auto *strat = new Vedere(QRectF(0, 0, 300, 200), &f);
    strat->seteazaAlpha(0.5);
    auto *stanga = new Vedere(QRectF(10, 10, 100, 100), strat);
    stanga->seteazaFundal(QColor(Qt::white));
    auto *dreapta = new Vedere(QRectF(150, 10, 100, 100), strat);
    dreapta->seteazaFundal(QColor(Qt::white));
    Picturi pd(dreapta), ps(stanga);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_VERIFY(pd.n > 0);
    QTest::qWait(50);
    pd.n = ps.n = 0;
    stanga->seteazaFundal(QColor(Qt::red));
    QTRY_COMPARE(ps.n, 1);
    QTest::qWait(50);
    QCOMPARE(pd.n, 0);
    const QImage img = peEcran(f);
    // Half red over black, and the untouched sibling still half white.
    // (Frames count up from the bottom: the children's centres are at Qt y 140.)
    QVERIFY(
        std::abs(img.pixelColor(60, 140).red() - 128) < 4 && img.pixelColor(60, 140).green() < 4);
    QVERIFY(std::abs(img.pixelColor(200, 140).green() - 128) < 4);
    // Back at alpha 1 the effect is off.
    strat->seteazaAlpha(1);
    QVERIFY(!Strat::existent(strat)->isEnabled());
}

void TestStrat::curbe_data()
{
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("asteptat");
    QTest::newRow("ease-in-out mijloc") << 0.42 << 0.0 << 0.58 << 1.0 << 0.5 << 0.5;
    QTest::newRow("ease-in-out sfert") << 0.42 << 0.0 << 0.58 << 1.0 << 0.25 << 0.1291;
    QTest::newRow("hover mijloc") << 0.2 << 0.9 << 0.3 << 1.0 << 0.5 << 0.9499;
    QTest::newRow("hover zece la suta") << 0.2 << 0.9 << 0.3 << 1.0 << 0.1 << 0.4043;
    QTest::newRow("liniar") << 0.0 << 0.0 << 1.0 << 1.0 << 0.3 << 0.3;
}

void TestStrat::curbe()
{
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(double, p);
    QFETCH(double, asteptat);
    const Curba c = bezier(x1, y1, x2, y2);
    QVERIFY2(std::abs(c(p) - asteptat) < 0.002, qPrintable(QString::number(c(p), 'f', 4)));
    QCOMPARE(c(0), 0.0);
    QCOMPARE(c(1), 1.0);
}

void TestStrat::arcul()
{
    // Light damping overshoots and settles; critical damping never passes 1.
    const Curba moale = arc(100, 8, 0, 1.5);
    double maxim = 0;
    for (int i = 0; i <= 100; ++i)
        maxim = std::max(maxim, moale(i / 100.0));
    QVERIFY(maxim > 1.05);
    QVERIFY(std::abs(moale(0.99) - 1) < 0.01);
    QCOMPARE(moale(1), 1.0);

    const Curba critic = arc(100, 20, 0, 1);
    double prec = 0;
    for (int i = 0; i <= 100; ++i) {
        const double v = critic(i / 100.0);
        QVERIFY(v >= prec - 1e-9 && v <= 1 + 1e-9);
        prec = v;
    }
    // An initial velocity makes it start faster.
    QVERIFY(arc(100, 20, 10, 1)(0.05) > critic(0.05));
}

void TestStrat::animatieCuCheieInlocuita()
{
    TimpTest t;
    Vedere v(QRectF(0, 0, 10, 10));
    Strat *s = Strat::din(&v);
    int intrerupte = 0, complete = 0;
    Strat::Descriere d;
    d.pasi = { { Strat::Opacitate, 1, 0 } };
    d.durata = 1;
    d.curba = liniar();
    d.gata = [&](bool c) { (c ? complete : intrerupte)++; };
    s->adauga("fade", d);
    t.avanseaza(0.5);
    QCOMPARE(s->prezentare(Strat::Opacitate), 0.5);

    d.pasi = { { Strat::Opacitate, 0.2, 0.4 } };
    s->adauga("fade", d);
    QCOMPARE(s->chei(), QStringList{ "fade" });
    QCOMPARE(intrerupte, 1);
    QCOMPARE(s->prezentare(Strat::Opacitate), 0.2);
    t.avanseaza(1.0);
    QCOMPARE(complete, 1);
    // Removed on completion: the model value shows again.
    QVERIFY(!s->are("fade"));
    QCOMPARE(s->prezentare(Strat::Opacitate), 1.0);
    QVERIFY(!s->isEnabled());
}

void TestStrat::umplere_data()
{
    QTest::addColumn<int>("umplere");
    QTest::addColumn<bool>("elimina");
    QTest::addColumn<double>("inainte");
    QTest::addColumn<double>("dupa");
    // Model opacity 1; the animation runs 0.2 -> 0.6 after a delay of 0.5 s.
    QTest::newRow("niciuna") << int(Strat::Niciuna) << true << 1.0 << 1.0;
    QTest::newRow("inainte") << int(Strat::Inainte) << true << 0.2 << 1.0;
    QTest::newRow("dupa, pastrata") << int(Strat::Dupa) << false << 1.0 << 0.6;
    QTest::newRow("ambele, pastrata") << int(Strat::Ambele) << false << 0.2 << 0.6;
    QTest::newRow("ambele, eliminata") << int(Strat::Ambele) << true << 0.2 << 1.0;
}

void TestStrat::umplere()
{
    QFETCH(int, umplere);
    QFETCH(bool, elimina);
    QFETCH(double, inainte);
    QFETCH(double, dupa);
    TimpTest t;
    Vedere v(QRectF(0, 0, 10, 10));
    Strat *s = Strat::din(&v);
    Strat::Descriere d;
    d.pasi = { { Strat::Opacitate, 0.2, 0.6 } };
    d.durata = 1;
    d.curba = liniar();
    d.inceput = t.ceas.acum() + 0.5;
    d.umplere = Strat::Umplere(umplere);
    d.eliminaLaFinal = elimina;
    s->adauga("k", d);
    t.avanseaza(0.25);
    QCOMPARE(s->prezentare(Strat::Opacitate), inainte);
    t.avanseaza(0.75); // 0.5 s into the run
    QVERIFY(std::abs(s->prezentare(Strat::Opacitate) - 0.4) < 1e-9);
    t.avanseaza(1.0);
    QCOMPARE(s->prezentare(Strat::Opacitate), dupa);
    QCOMPARE(s->are("k"), !elimina);
}

void TestStrat::setareDirectaOpresteAnimatia()
{
    TimpTest t;
    Vedere v(QRectF(0, 0, 10, 10));
    Strat *s = Strat::din(&v);
    s->animeazaSpre("hover", Strat::Scara, 2, 1);
    s->animeazaSpre("fade", Strat::Opacitate, 0, 1);
    t.avanseaza(0.3);
    s->seteaza(Strat::Scara, 1.25);
    QVERIFY(!s->are("hover"));
    QVERIFY(s->are("fade"));
    QCOMPARE(s->prezentare(Strat::Scara), 1.25);
}

void TestStrat::inceputInTrecut()
{
    TimpTest t;
    Vedere v(QRectF(0, 0, 10, 10));
    Strat *s = Strat::din(&v);
    Strat::Descriere d;
    d.pasi = { { Strat::TranslatieY, 0, 10 } };
    d.durata = 1;
    d.curba = liniar();
    d.inceput = t.ceas.acum() - 0.25;
    s->adauga("urca", d);
    QCOMPARE(s->prezentare(Strat::TranslatieY), 2.5);
    t.avanseaza(0.75);
    QVERIFY(!s->are("urca"));
}

void TestStrat::grupCuFinal()
{
    TimpTest t;
    Vedere p(QRectF(0, 0, 100, 100));
    auto *v = new Vedere(QRectF(0, 0, 10, 10), &p);
    int gata = 0;
    Grup(1.0, liniar()).cadru(v, QRectF(20, 40, 30, 10)).alpha(v, 0).porneste([&] { ++gata; });
    // The alpha's model value is the target at once; the frame steps.
    QCOMPARE(v->alpha(), 0.0);
    t.avanseaza(0.5);
    QCOMPARE(Cadru::cadru(v), QRectF(10, 20, 20, 10));
    QCOMPARE(Strat::din(v)->prezentare(Strat::Opacitate), 0.5);
    QCOMPARE(gata, 0);
    t.avanseaza(0.6);
    QCOMPARE(gata, 1);
    QCOMPARE(Cadru::cadru(v), QRectF(20, 40, 30, 10));
    t.avanseaza(1.0);
    QCOMPARE(gata, 1);
}

void TestStrat::grupInlocuitPastreazaFinalul()
{
    TimpTest t;
    Vedere p(QRectF(0, 0, 100, 100));
    auto *v = new Vedere(QRectF(0, 0, 10, 10), &p);
    int primul = 0, alDoilea = 0;
    Grup(1.0, liniar()).cadru(v, QRectF(50, 0, 10, 10)).porneste([&] { ++primul; });
    t.avanseaza(0.5);
    // The second starts from where the first had got to.
    Grup(1.0, liniar()).cadru(v, QRectF(0, 0, 10, 10)).porneste([&] { ++alDoilea; });
    t.avanseaza(0.5);
    QCOMPARE(Cadru::cadru(v).x(), 12.5);
    t.avanseaza(0.6);
    QCOMPARE(primul, 1);
    QCOMPARE(alDoilea, 1);
    QCOMPARE(Cadru::cadru(v).x(), 0.0);
}

void TestStrat::alphaDeFereastra()
{
    // A window takes no layer effect: its opacity is the window system's.
    TimpTest t;
    QWidget w;
    Cadru::seteazaFereastra(&w);
    seteazaAlphaDe(&w, 0.25);
    QVERIFY(std::abs(alphaDe(&w) - 0.25) < 0.01);
    QVERIFY(!w.graphicsEffect());
    Grup(1.0, liniar()).alpha(&w, 0.75).porneste();
    t.avanseaza(0.5);
    QVERIFY(std::abs(w.windowOpacity() - 0.5) < 0.01);
    t.avanseaza(0.6);
    QVERIFY(std::abs(w.windowOpacity() - 0.75) < 0.01);
    QVERIFY(!w.graphicsEffect());
}

void TestStrat::tranzitieFade()
{
    TimpTest t;
    Vedere p(QRectF(0, 0, 40, 40));
    p.seteazaFundal(QColor(Qt::black));
    auto *v = new Vedere(QRectF(0, 0, 40, 40), &p);
    v->seteazaFundal(QColor(Qt::white));
    Strat::din(v)->adaugaTranzitie("fel", 1.0);
    v->seteazaFundal(QColor(Qt::red)); // the change the fade shows
    QCOMPARE(qGray(p.grab().toImage().pixel(20, 20)), 255); // still the old picture
    t.avanseaza(0.5);
    const QColor mijloc = p.grab().toImage().pixelColor(20, 20);
    // Half white, half red.
    QVERIFY2(mijloc.red() > 250 && std::abs(mijloc.green() - 128) < 6
            && std::abs(mijloc.blue() - 128) < 6,
        qPrintable(mijloc.name()));
    t.avanseaza(0.6);
    QCOMPARE(p.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
    QVERIFY(!Strat::din(v)->isEnabled());
}

QTEST_MAIN(TestStrat)
#include "tst_strat.moc"
