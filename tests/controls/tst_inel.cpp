/*
 * Drives the progress ring through its two looks, a solid arc for a known fraction and a turning
 * comet, and checks its angles, colours, text and timer use. A test sets a target, steps an
 * injected clock together with the ring, then reads the ring's state or the pixels of an offscreen
 * render. The clock has to be in place before a ring is stepped, and it moves only when a test
 * moves it, so exact positions can be expected. The last two tests show real windows, and one of
 * them runs on the real clock.
 */
#include "controls/animatie.h"
#include "controls/ceas.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/strat.h"
#include "controls/text_atribuit.h"
#include "controls/vedere.h"
#include "tst_inel_sonda.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Degrees per second, about 128.57, or one turn in 2.8 s. Angles grow counterclockwise, so the
// clockwise motion makes cap() fall.
constexpr double kViteza = 900.0 / 7.0;
// Ring of 130 x 130: centre (65, 65), arc radius 60.
constexpr int kLatura = 130;
constexpr double kRaza = 60;

// The grey and white parts of the ring have equal channels and score 0 in verde(), so the track is
// never taken for the arc.
bool peArc(const QImage &img, double unghi)
{
    return verde(peCerc(img, unghi, kRaza)) > 0.3;
}

} // namespace

class TestInel : public QObject
{
    Q_OBJECT

private:
    CeasManual m_ceas;

    // Each ring starts from its defaults, with no parent and not shown. The fixed size matters:
    // peCerc() measures from the image's centre, and kRaza fits only this side length.
    std::unique_ptr<Inel> inelNou()
    {
        auto i = std::make_unique<Inel>();
        i->resize(kLatura, kLatura);
        return i;
    }

    // Steps of 1/60 s, as the timer would run them.
    void treci(Inel &inel, double secunde)
    {
        // Rounded, not truncated, since a product such as 0.35 * 60 may fall just under 21 and
        // lose a step.
        const int n = int(std::lround(secunde * 60));
        for (int k = 0; k < n; ++k) {
            // The clock moves first, because pas() works from the time passed since the step
            // before. A step of 1/60 s also stays under the 0.05 s limit that vitezaSiPauza()
            // checks, so no time is lost here.
            m_ceas.avanseaza(1.0 / 60);
            inel.pas();
        }
    }

private Q_SLOTS:
    // Runs before each row. The clock is a member and keeps its time from one test to the next, so
    // tests rely on differences of time and not on a start at zero.
    void init() { Ceas::foloseste(&m_ceas); }
    void cleanup() { Ceas::foloseste(nullptr); }

    void stabil_data();
    void stabil();
    void cometa();
    void vitezaSiPauza();
    void pliere();
    void reancorare();
    void culoareDinGri();
    void textSchimbare_data();
    void textSchimbare();
    void textVechiInCuloareaVeche_data();
    void textVechiInCuloareaVeche();
    void cifreInCelule_data();
    void cifreInCelule();
    void cronulMergeSingur();
    void oSinguraBataie();
};

// Angles in "pe" must lie on the arc and those in "inafara" off it. The arc starts at the top, 90,
// and grows clockwise: 0.5 covers 90 down to -90. Fractions outside 0..1 are expected to act as
// the nearest limit.
void TestInel::stabil_data()
{
    QTest::addColumn<double>("fractie");
    QTest::addColumn<QList<int>>("pe");
    QTest::addColumn<QList<int>>("inafara");

    QTest::newRow("0: a dot at the top")
        << 0.0 << QList<int>{} << QList<int>{ 85, 95, 45, 0, -90, 180 };
    QTest::newRow("negative as 0") << -0.3 << QList<int>{} << QList<int>{ 85, 95, 0, 180 };
    QTest::newRow("0.5: the right half")
        << 0.5 << QList<int>{ 85, 60, 45, 0, -45, -85 } << QList<int>{ 95, 135, 180, -95, -135 };
    QTest::newRow("1.4: the whole circle")
        << 1.4 << QList<int>{ 90, 45, 0, -45, -90, -135, 180, 135 } << QList<int>{};
}

void TestInel::stabil()
{
    QFETCH(double, fractie);
    QFETCH(QList<int>, pe);
    QFETCH(QList<int>, inafara);

    auto inel = inelNou();
    inel->seteazaFractie(fractie);
    treci(*inel, 5);
    QVERIFY(inel->plin() > 0.999);
    const QImage img = randeaza(*inel);
    for (int u : pe)
        QVERIFY2(peArc(img, u), qPrintable(QString::number(u)));
    for (int u : inafara) {
        QVERIFY2(!peArc(img, u), qPrintable(QString::number(u)));
        // Track over the black disc: white 0.12.
        QVERIFY(aproape(peCerc(img, u, kRaza), peNegru(QColor::fromRgbF(1, 1, 1, 0.12f)), 0.02));
    }
    // An empty arc keeps a length of half a degree, which is the dot at the top; its clockwise end
    // is then 90 - 0.5 = 89.5.
    if (fractie <= 0) {
        QVERIFY(std::abs(inel->lung() - 0.5) < 0.01);
        QVERIFY(std::abs(inel->cap() - 89.5) < 0.01);
    }
    // The zero rows have no angles on the arc, and first() needs a list that is not empty.
    if (!pe.isEmpty()) {
        // A settled arc is uniform: the same colour all along.
        const QColor a = peCerc(img, pe.first(), kRaza);
        for (int u : pe)
            QVERIFY(aproape(peCerc(img, u, kRaza), a, 0.02));
        QVERIFY(aproape(a, VERDE(), 0.03));
    }
}

// The head is the leading, clockwise end, so the 70 degree body lies at larger angles: full at cap
// + 10.5, fading by cap + 40, gone near cap + 70. Probes at cap - 20 and cap + 90 fall outside it
// on either side.
void TestInel::cometa()
{
    auto inel = inelNou();
    inel->seteazaPuncte(true);
    treci(*inel, 4);
    QVERIFY(std::abs(inel->lung() - 70) < 0.01);
    QVERIFY(inel->plin() < 0.001);
    const QImage img = randeaza(*inel);
    const double cap = inel->cap();
    // Transparent at its head, full at 15% of its length, gone at its tail.
    QVERIFY(verde(peCerc(img, cap + 1, kRaza)) < 0.05);
    QVERIFY(peArc(img, cap + 10.5));
    QVERIFY(verde(peCerc(img, cap + 40, kRaza)) < verde(peCerc(img, cap + 10.5, kRaza)));
    QVERIFY(verde(peCerc(img, cap + 68.5, kRaza)) < 0.05);
    QVERIFY(!peArc(img, cap - 20));
    QVERIFY(!peArc(img, cap + 90));
}

void TestInel::vitezaSiPauza()
{
    auto inel = inelNou();
    inel->seteazaPuncte(true);
    treci(*inel, 1);
    double inainte = inel->cap();
    treci(*inel, 1);
    QVERIFY(std::abs(inel->cap() - (inainte - kViteza)) < 1e-6);

    // A step after a long stall advances by 0.05 s only.
    inainte = inel->cap();
    // Ten seconds would be 1286 degrees; the limit allows 0.05 * 128.57, about 6.43.
    m_ceas.avanseaza(10);
    inel->pas();
    QVERIFY(std::abs(inel->cap() - (inainte - 0.05 * kViteza)) < 1e-6);
}

void TestInel::pliere()
{
    auto inel = inelNou();
    inel->seteazaPuncte(true);
    double cap = inel->cap();
    double pliatLa = -1;
    for (int k = 1; k <= 60 * 35; ++k) {
        m_ceas.avanseaza(1.0 / 60);
        inel->pas();
        QVERIFY(std::abs(inel->cap()) <= 3600);
        // Ordinary steps only lower the angle, so a rise marks the fold. 35 s leaves room for one
        // fold: the 6.3 s or so that remain turn the head by about 810 degrees, far from -3600
        // again.
        if (inel->cap() > cap && pliatLa < 0) {
            pliatLa = k / 60.0;
            QVERIFY(inel->cap() > -360 && inel->cap() <= 0);
            QCOMPARE(inel->ancora(), 90.0);
            // The picture does not jump: the same angle modulo 360.
            const double dif = std::fmod(cap - kViteza / 60 - inel->cap(), 360.0);
            QVERIFY(std::abs(dif) < 1e-6);
        }
        cap = inel->cap();
    }
    // 90 - 128.57 t passes -3600 at about 28.7 s.
    QVERIFY2(pliatLa > 28.5 && pliatLa < 29.0, qPrintable(QString::number(pliatLa)));
}

void TestInel::reancorare()
{
    auto inel = inelNou();
    inel->seteazaFractie(0.25);
    treci(*inel, 5);
    QCOMPARE(inel->ancora(), 90.0);
    QVERIFY(std::abs(inel->cap()) < 0.01);

    // The comet leaves from the clockwise end of the arc.
    inel->seteazaPuncte(true);
    // Read before the step, as the switch starts from the progress shown, which eases towards 0.25
    // and may not equal it to within 1e-9.
    const double arata = inel->progresAfisat();
    treci(*inel, 1.0 / 60);
    QVERIFY(std::abs(inel->cap() - (90 - arata * 360 - kViteza / 60)) < 1e-9);
    // The length eases from the arc's 90 degrees down to 70, so after one step it is still longer
    // than the comet.
    QVERIFY(inel->lung() > 70);
    treci(*inel, 1);

    // Back to a solid arc, anchored where the head stood.
    const double cap = inel->cap();
    inel->seteazaPuncte(false);
    treci(*inel, 1.0 / 60);
    QCOMPARE(inel->ancora(), cap);
    // The new arc grows again from nothing at its new anchor; it does not resume at 0.25. Once
    // settled it covers cap down to cap - 90, which the probes below bracket.
    QVERIFY(inel->progresAfisat() < 0.25 * 0.25);
    treci(*inel, 5);
    const QImage img = randeaza(*inel);
    QVERIFY(peArc(img, cap - 10));
    QVERIFY(peArc(img, cap - 45));
    QVERIFY(peArc(img, cap - 80));
    QVERIFY(!peArc(img, cap + 10));
    QVERIFY(!peArc(img, cap - 100));
}

void TestInel::culoareDinGri()
{
    auto inel = inelNou();
    QVERIFY(aproape(inel->culoareAfisata(), QColor::fromRgbF(0.6f, 0.6f, 0.6f, 0.42f), 1e-6));
    inel->seteazaFractie(0.5);
    // Half way in time leaves a factor sqrt(0.001) of the distance.
    treci(*inel, 0.8);
    // About 0.0316, so red should read 0.2 + 0.4 * 0.0316 = 0.2126 on its way from 0.6 to 0.2. The
    // second 0.8 s squares the factor to 0.001, within the tolerance used for the final colour.
    const double rest = std::sqrt(0.001);
    QVERIFY(std::abs(inel->culoareAfisata().redF() - (0.2 + 0.4 * rest)) < 1e-3);
    QVERIFY(std::abs(inel->culoareAfisata().alphaF() - (1 - 0.58 * rest)) < 1e-3);
    treci(*inel, 0.8);
    QVERIFY(aproape(inel->culoareAfisata(), VERDE(), 1e-3));
    // The drawn arc carries the colour shown.
    QVERIFY(aproape(peCerc(randeaza(*inel), 0, kRaza), VERDE(), 0.03));

    // A new colour eases from the one shown, not from grey.
    inel->seteazaCuloare(ORANGE());
    treci(*inel, 0.8);
    // Starting from green gives 0.929; starting from the default grey would give 0.942, well
    // outside the tolerance.
    QVERIFY(std::abs(inel->culoareAfisata().redF() - (0.953 + (0.2 - 0.953) * rest)) < 1e-3);
}

// A change fades unless the text is the same or both texts are percentages, so a running count
// does not blur at every step. Empty text does not count as a percentage.
void TestInel::textSchimbare_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("la");
    QTest::addColumn<bool>("estompare");

    QTest::newRow("percent to percent") << "40%"
                                        << "41%" << false;
    QTest::newRow("percent to GATA") << "40%"
                                     << "GATA" << true;
    QTest::newRow("GATA again") << "GATA"
                                << "GATA" << false;
    QTest::newRow("GATA to percent") << "GATA"
                                     << "41%" << true;
    QTest::newRow("empty to percent") << ""
                                      << "0%" << true;
    QTest::newRow("percent to empty") << "99%"
                                      << "" << true;
}

void TestInel::textSchimbare()
{
    QFETCH(QString, de);
    QFETCH(QString, la);
    QFETCH(bool, estompare);

    auto inel = inelNou();
    inel->seteazaText(de);
    // Lets the fade started by the first text end, so that amestec() is back at 1 and the picture
    // is steady.
    treci(*inel, 1);
    QCOMPARE(inel->amestec(), 1.0);
    const QImage inainte = randeaza(*inel);
    inel->seteazaText(la);
    QCOMPARE(inel->text(), la);
    if (!estompare) {
        QCOMPARE(inel->amestec(), 1.0);
        // With no fade the new digits must show at once, and an unchanged text must leave the
        // picture identical.
        QCOMPARE(randeaza(*inel) == inainte, de == la);
        return;
    }
    QCOMPARE(inel->amestec(), 0.0);
    QVERIFY(inel->areCron());
    // 21 steps, half of a 0.7 s fade.
    treci(*inel, 0.35);
    QVERIFY(std::abs(inel->amestec() - 0.5) < 1e-9);
    treci(*inel, 0.35);
    QVERIFY(std::abs(inel->amestec() - 1.0) < 1e-9);
}

void TestInel::textVechiInCuloareaVeche_data()
{
    QTest::addColumn<bool>("culoareaUltima");
    QTest::addColumn<bool>("rosuRamane");

    QTest::newRow("colour set after the text: old fades in red") << true << true;
    QTest::newRow("colour set before the text: old fades in blue") << false << false;
}

// The outgoing text keeps the colour in force when the text was changed. At half the fade both
// texts are visible, so red appears only if the old one kept it, while the new one is blue in
// either order.
void TestInel::textVechiInCuloareaVeche()
{
    QFETCH(bool, culoareaUltima);
    QFETCH(bool, rosuRamane);

    auto inel = inelNou();
    inel->seteazaCuloareText(Qt::red);
    inel->seteazaText(QStringLiteral("GATA"));
    treci(*inel, 1);
    if (culoareaUltima) {
        inel->seteazaText(QStringLiteral("STOP"));
        inel->seteazaCuloareText(Qt::blue);
    } else {
        inel->seteazaCuloareText(Qt::blue);
        inel->seteazaText(QStringLiteral("STOP"));
    }
    treci(*inel, 0.35);
    const QImage img = randeaza(*inel);
    bool rosu = false;
    bool albastru = false;
    // This box lies inside the ring, clear of track and arc, so only text can supply the colours.
    for (int y = 45; y < 85; ++y)
        for (int x = 20; x < 110; ++x) {
            const QColor c = img.pixelColor(x, y);
            rosu |= c.redF() > 0.25 && c.greenF() < 0.05 && c.blueF() < 0.05;
            albastru |= c.blueF() > 0.25 && c.redF() < 0.05 && c.greenF() < 0.05;
        }
    QCOMPARE(rosu, rosuRamane);
    QVERIFY(albastru);
}

void TestInel::cifreInCelule_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    QTest::newRow("11% and 00%") << "11%"
                                 << "00%";
    QTest::newRow("1% and 8%") << "1%"
                               << "8%";
    QTest::newRow("100% and 47%1") << "100%"
                                   << "478%";
}

void TestInel::cifreInCelule()
{
    QFETCH(QString, a);
    QFETCH(QString, b);

    // The ring's own text look.
    TextAtribuit t;
    t.font = fontSistem(19, Greutate::Semibold);
    t.cifreFixe = true;
    // Both strings of a row have the same number of digits, so with digits in equal cells the
    // widths match even for a narrow 1 against a 0 or an 8.
    QCOMPARE(t.latime(a), t.latime(b));

    // On the ring the percent sign does not move when the digits change.
    auto dreaptaTextului = [&](const QString &text) {
        auto inel = inelNou();
        inel->seteazaText(text);
        treci(*inel, 1);
        const QImage img = randeaza(*inel);
        int dreapta = -1;
        for (int y = 50; y < 80; ++y)
            for (int x = 20; x < 110; ++x)
                if (img.pixelColor(x, y).redF() > 0.5)
                    dreapta = std::max(dreapta, x);
        return dreapta;
    };
    QCOMPARE(dreaptaTextului(a), dreaptaTextului(b));
}

void TestInel::cronulMergeSingur()
{
    auto inel = inelNou();
    QVERIFY(!inel->areCron());
    inel->seteazaCuloareText(Qt::white);
    inel->seteazaText(QString());
    // Setting values that change nothing must not start the timer.
    QVERIFY(!inel->areCron());

    // The real clock and the real frame beat, without stepping by hand.
    Ceas::foloseste(nullptr);
    inel->show();
    QVERIFY(QTest::qWaitForWindowExposed(inel.get()));
    inel->seteazaPuncte(true);
    QVERIFY(inel->areCron());
    const double cap = inel->cap();
    QTRY_VERIFY(inel->cap() < cap - 5);

    // Hidden, it leaves the beat; shown again, it has caught up with the
    // turn it would have made meanwhile.
    inel->hide();
    QTRY_VERIFY(!inel->areCron());
    QVERIFY(!Tact::ruleaza());
    // Read only once the ring has left the beat, so no late step can move the head after this
    // value is taken.
    const double ascuns = inel->cap();
    QTest::qWait(300);
    inel->show();
    QVERIFY(inel->areCron());
    // The 300 ms hidden are worth about 38.6 degrees and at least 32.1 are asked for. That is more
    // than the 6.43 one step may add, so catching up does not go through the stall limit.
    QVERIFY(inel->cap() < ascuns - 0.25 * kViteza);

    // Settled, it stops: nothing ticks while nothing moves.
    inel->seteazaPuncte(false);
    inel->seteazaFractie(0.5);
    QTRY_VERIFY_WITH_TIMEOUT(!inel->areCron(), 60000);
    QVERIFY(inel->asezat());
    QVERIFY(std::abs(inel->progresAfisat() - 0.5) < 1e-4);
    QVERIFY(!Tact::ruleaza());

    // A destroyed ring leaves the beat at once.
    inel->seteazaFractie(0.7);
    QVERIFY(inel->areCron());
    inel.reset();
    QVERIFY(!Tact::ruleaza());
}

void TestInel::oSinguraBataie()
{
    // The ring and the animations step on the same injected beat: one step
    // of it moves both.
    Vedere fereastra(QRectF(0, 0, 200, 200));
    auto *inel = new Inel(QRectF(0, 0, 130, 130), &fereastra);
    auto *v = new Vedere(QRectF(140, 0, 40, 40), &fereastra);
    fereastra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
    inel->seteazaPuncte(true);
    Grup(1.0, liniar()).alpha(v, 0).porneste();
    const double cap = inel->cap();
    m_ceas.avanseaza(0.25);
    Tact::pas();
    // One beat of 0.25 s is read in two ways: the ring is held to its 0.05 s limit, while the
    // linear one second fade uses all of it and goes from 1 to 0.75.
    QVERIFY(std::abs(inel->cap() - (cap - 0.05 * kViteza)) < 1e-6);
    QVERIFY(std::abs(Strat::din(v)->prezentare(Strat::Opacitate) - 0.75) < 1e-9);
    QVERIFY(Tact::ruleaza());
}

QTEST_MAIN(TestInel)
#include "tst_inel.moc"
