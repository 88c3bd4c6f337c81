/*
 * Sets up ring views at fixed sizes, renders them over black and compares pixels at chosen angles
 * and radii with expected colours. The data functions fill tables of rows, and Qt Test runs the
 * matching test once per row, where QFETCH reads the columns by name. Drawing tests go from
 * setters to randeaza to peCerc, so an expected colour must already be composed over black. The
 * others check where the icon sits, the percentage text and whether a setter causes a repaint.
 */
#include "controls/cadru.h"
#include "controls/icon_mat.h"
#include "controls/inel_icon.h"
#include "controls/inel_mic.h"
#include "controls/paleta.h"
#include "tst_inel_sonda.h"

#include <QtTest>

#include <memory>

// redesenare_data keeps its actions in a test column, and column types pass through Qt's meta-type
// system.
Q_DECLARE_METATYPE(std::function<void(QWidget &)>)

namespace {

// Both views at 120 x 120: the small ring's radius is 58, the icon ring's 54.
constexpr int kLatura = 120;

const QColor kAmbra = QColor::fromRgbF(0.98f, 0.76f, 0.22f, 1);
const QColor kRosu = QColor::fromRgbF(0.95f, 0.33f, 0.28f, 1);

// Expected colour of a white track of the given opacity. The rendered image is opaque and aproape
// also compares alpha, so the translucent white is flattened first: 0.12 becomes grey 0.12 with
// alpha 1.
QColor pista(double alfa)
{
    return peNegru(QColor::fromRgbF(1, 1, 1, float(alfa)));
}

// The brightest red in a band of rows (y-down), inside the ring, over black.
double celMaiLuminos(const QImage &img, int y0, int y1)
{
    double m = 0;
    // The end row y1 is excluded. Columns 35 to 84 keep clear of the ring: even (35, 99), the
    // farthest corner of the bands read here, is about 46 from the centre, against the ring's 54.
    for (int y = y0; y < y1; ++y)
        for (int x = 35; x < 85; ++x)
            m = std::max(m, double(img.pixelColor(x, y).redF()));
    return m;
}

} // namespace

class TestInelIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mic_data();
    void mic();
    void plinatate_data();
    void plinatate();
    void pistaSiActiv_data();
    void pistaSiActiv();
    void iconInMijloc();
    void backup_data();
    void backup();
    void textProcent_data();
    void textProcent();
    void redesenare_data();
    void redesenare();
};

void TestInelIcon::mic_data()
{
    QTest::addColumn<double>("fractie");
    QTest::addColumn<QList<int>>("pe");
    QTest::addColumn<QList<int>>("inafara");

    QTest::newRow("0: track only") << 0.0 << QList<int>{} << QList<int>{ 90, 45, 0, -90, 180 };
    // The arc runs clockwise from the top, so a quarter covers 90 down to 0 degrees. The samples
    // keep 5 degrees inside the ends and 10 outside them.
    QTest::newRow("0.25: top to right")
        << 0.25 << QList<int>{ 85, 45, 5 } << QList<int>{ 100, -10, -90, 180 };
    // A fraction above 1 must be drawn as one whole turn, so no angle is left to show the track.
    QTest::newRow("1.3: full") << 1.3 << QList<int>{ 90, 45, 0, -45, -90, 180, 135 }
                               << QList<int>{};
}

void TestInelIcon::mic()
{
    QFETCH(double, fractie);
    QFETCH(QList<int>, pe);
    QFETCH(QList<int>, inafara);

    InelMic m;
    m.resize(kLatura, kLatura);
    m.seteazaFractie(fractie);
    // The same view is recoloured and rendered again, which shows that the colour is not fixed by
    // the first drawing.
    for (const QColor &culoare : { ORANGE(), VERDE() }) {
        m.seteazaCuloare(culoare);
        const QImage img = randeaza(m, Qt::black);
        // Radius 57.5 picks the pixel just inside the ring's 58. At angle 0, x is 60 + 57.5 =
        // 117.5, so pixel 117 is read; 58 would read pixel 118, on the outer side.
        for (int u : pe)
            QVERIFY2(aproape(peCerc(img, u, 57.5), culoare, 0.06),
                qPrintable(QString::number(u) + peCerc(img, u, 57.5).name()));
        for (int u : inafara)
            QVERIFY2(
                aproape(peCerc(img, u, 57.5), pista(0.14), 0.02), qPrintable(QString::number(u)));
    }
}

void TestInelIcon::plinatate_data()
{
    QTest::addColumn<double>("fractie");
    QTest::addColumn<QColor>("culoare");
    QTest::addColumn<bool>("cercIntreg");

    // The rows stand on both sides of each colour limit: 0.8 already counts as amber and 0.95
    // already as red.
    QTest::newRow("0.79 green") << 0.79 << VERDE() << false;
    QTest::newRow("0.8 amber") << 0.8 << kAmbra << false;
    QTest::newRow("0.949 amber") << 0.949 << kAmbra << false;
    QTest::newRow("0.95 red") << 0.95 << kRosu << false;
    QTest::newRow("1.2 red, whole") << 1.2 << kRosu << true;
}

void TestInelIcon::plinatate()
{
    QFETCH(double, fractie);
    QFETCH(QColor, culoare);
    // The expected answer for one sample in the middle of the gap, moved by half a degree. At 0.95
    // the gap is 18 degrees and the sample lies at 99.5, on the track; at 1.2 the fraction is
    // capped at 1 and the sample at 90.5 must be in the arc's colour.
    QFETCH(bool, cercIntreg);

    InelIcon ii(QRect(0, 0, kLatura, kLatura));
    ii.seteazaFractie(fractie);
    const QImage img = randeaza(ii, Qt::black);
    // These angles suit the smallest row too: 0.79 sweeps 284 degrees clockwise from the top,
    // which passes 180.
    for (int u : { 80, 0, -90, 180 })
        QVERIFY2(aproape(peCerc(img, u, 54), culoare, 0.02), qPrintable(QString::number(u)));
    // The arc stops short of the top unless it is full (round caps reach ~1.6 degrees).
    QCOMPARE(
        aproape(peCerc(img, 90 + 360 * (1 - std::min(fractie, 1.0)) / 2 + 0.5, 54), culoare, 0.02),
        cercIntreg);
}

void TestInelIcon::pistaSiActiv_data()
{
    QTest::addColumn<bool>("activ");
    QTest::addColumn<bool>("ales");
    QTest::addColumn<QColor>("culoarePista");
    QTest::addColumn<bool>("arc");

    QTest::newRow("active") << true << false << pista(0.12) << true;
    QTest::newRow("inactive: dimmer, no arc") << false << false << pista(0.07) << false;
    // Selection recolours the track whether or not the view is active, while the arc keeps its own
    // colour.
    QTest::newRow("selected") << true << true << ORANGE() << true;
    QTest::newRow("selected, inactive") << false << true << ORANGE() << false;
}

void TestInelIcon::pistaSiActiv()
{
    QFETCH(bool, activ);
    QFETCH(bool, ales);
    QFETCH(QColor, culoarePista);
    QFETCH(bool, arc);

    InelIcon ii(QRect(0, 0, kLatura, kLatura));
    // 0.3 sweeps 108 degrees, from 90 to -18, so 45 falls on the arc and 180 on bare track.
    ii.seteazaFractie(0.3);
    ii.seteazaActiv(activ);
    ii.seteazaAles(ales);
    QCOMPARE(ii.icon()->activ(), activ);
    const QImage img = randeaza(ii, Qt::black);
    QVERIFY(aproape(peCerc(img, 180, 54), culoarePista, 0.02));
    QCOMPARE(aproape(peCerc(img, 45, 54), VERDE(), 0.02), arc);
    // Not being green is not enough: without an arc the track must show through at 45.
    if (!arc)
        QVERIFY(aproape(peCerc(img, 45, 54), culoarePista, 0.02));
}

void TestInelIcon::iconInMijloc()
{
    QWidget parinte;
    parinte.resize(300, 200);
    // The y of 20 counts up from the parent's bottom edge, so the top in Qt coordinates is 200 -
    // 20 - 80 = 100.
    InelIcon ii(QRectF(10, 20, 100, 80), &parinte);
    // A frame from the bottom of a parent that is not flipped.
    QCOMPARE(ii.geometry(), QRect(10, 100, 100, 80));
    // As a child, the icon is placed in the ring's coordinates. 0.56 * 80 = 44.8 is cut to 44,
    // giving x (100 - 44) / 2 = 28 and y (80 - 44) / 2 = 18.
    QCOMPARE(ii.icon()->parentWidget(), &ii);
    // 0.56 of the shorter side, centred.
    QCOMPARE(ii.icon()->geometry(), QRect(28, 18, 44, 44));

    // Resized while hidden: the icon follows at once, keeping its size.
    Cadru::seteazaMarime(&ii, QSizeF(200, 100));
    // Only the position is worked out again: (200 - 44) / 2 = 78 and (100 - 44) / 2 = 28. A
    // recomputed side would be 56.
    QCOMPARE(ii.icon()->geometry(), QRect(78, 28, 44, 44));
    // Resized by Qt directly: it follows when the resize is delivered.
    ii.resize(100, 60);
    // Qt holds back the resize event of a hidden widget until it is shown, so this must come
    // before the check.
    parinte.show();
    QCOMPARE(ii.icon()->geometry(), QRect(28, 8, 44, 44));
}

void TestInelIcon::backup_data()
{
    QTest::addColumn<bool>("oprit");
    // The stopped arc is white at 0.38 over the 0.12 track: 0.12 * 0.62 + 0.38 = 0.4544, the same
    // as 1 - 0.88 * 0.62.
    QTest::addColumn<QColor>("culoareArc");
    QTest::addColumn<double>("procentMin");
    QTest::addColumn<double>("procentMax");

    QTest::newRow("running") << false << ORANGE() << 0.95 << 1.0;
    // Translucent white over the track.
    QTest::newRow("stopped") << true << pista(1 - 0.88 * 0.62) << 0.55 << 0.66;
}

void TestInelIcon::backup()
{
    QFETCH(bool, oprit);
    QFETCH(QColor, culoareArc);
    QFETCH(double, procentMin);
    QFETCH(double, procentMax);

    InelIcon ii(QRect(0, 0, kLatura, kLatura));
    // Chosen to differ from the backup's 0.42. At 0.9 the arc covers 180 degrees, but 0.42 sweeps
    // 151 degrees and leaves it bare, so the track sample below proves that the backup's fraction
    // is the one drawn.
    ii.seteazaFractie(0.9);
    ii.icon()->seteazaFel(FelIcon::hdd35); // bright details where the texts go
    QVERIFY(!ii.icon()->isHidden());
    const QImage faraBackup = randeaza(ii, Qt::black);

    ii.seteazaBackup(InelIcon::Backup{ 0.42, 12, 340, oprit });
    QVERIFY(ii.icon()->isHidden());
    const QImage img = randeaza(ii, Qt::black);
    QVERIFY(aproape(peCerc(img, 45, 54), culoareArc, 0.02));
    QVERIFY(aproape(peCerc(img, 180, 54), pista(0.12), 0.02));
    // Percentage above the centre (y 43 to 63), the count below it (y 63 to 77) in grey.
    const double procent = celMaiLuminos(img, 43, 63);
    QVERIFY2(procent >= procentMin && procent <= procentMax, qPrintable(QString::number(procent)));
    const double numar = celMaiLuminos(img, 64, 77);
    QVERIFY2(numar > 0.4 && numar < 0.66, qPrintable(QString::number(numar)));
    // Exactly black, so neither the text nor any part of the hidden icon reaches these rows.
    QCOMPARE(celMaiLuminos(img, 80, 100), 0.0);

    // Ending the backup must restore the same picture pixel for pixel, including the 0.9 set
    // before it.
    ii.seteazaBackup(std::nullopt);
    QVERIFY(!ii.icon()->isHidden());
    QCOMPARE(randeaza(ii, Qt::black), faraBackup);
}

void TestInelIcon::textProcent_data()
{
    QTest::addColumn<double>("fractie");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0.0 << "0%";
    QTest::newRow("0.42") << 0.42 << "42%";
    QTest::newRow("0.999 rounds down") << 0.999 << "99%";
    QTest::newRow("1.0") << 1.0 << "100%";
    // In doubles 0.29 * 100 is 28.999999999999996 and 0.57 * 100 also falls just short of 57, so
    // plain truncation would show 28% and 56%. 0.999 must still give 99%.
    QTest::newRow("29 of 100 files") << 29.0 / 100 << "29%";
    QTest::newRow("57 of 100 files") << 57.0 / 100 << "57%";
}

void TestInelIcon::textProcent()
{
    QFETCH(double, fractie);
    QFETCH(QString, text);
    QCOMPARE(InelIcon::textProcent(fractie), text);
}

void TestInelIcon::redesenare_data()
{
    QTest::addColumn<std::function<void(QWidget &)>>("actiune");
    QTest::addColumn<bool>("mic");

    using A = std::function<void(QWidget &)>;
    // The casts are unchecked: the bool column has to name the type that the action expects,
    // because redesenare builds the widget from it.
    auto ii = [](QWidget &w) -> InelIcon & { return static_cast<InelIcon &>(w); };
    auto im = [](QWidget &w) -> InelMic & { return static_cast<InelMic &>(w); };
    // Every assignment redraws, also of the value already held.
    QTest::newRow("InelMic fractie") << A([=](QWidget &w) { im(w).seteazaFractie(0); }) << true;
    QTest::newRow("InelMic culoare")
        << A([=](QWidget &w) { im(w).seteazaCuloare(ORANGE()); }) << true;
    QTest::newRow("InelIcon ales") << A([=](QWidget &w) { ii(w).seteazaAles(false); }) << false;
    QTest::newRow("InelIcon fractie") << A([=](QWidget &w) { ii(w).seteazaFractie(0); }) << false;
    QTest::newRow("InelIcon activ") << A([=](QWidget &w) { ii(w).seteazaActiv(true); }) << false;
    QTest::newRow("InelIcon backup")
        << A([=](QWidget &w) { ii(w).seteazaBackup(std::nullopt); }) << false;
}

void TestInelIcon::redesenare()
{
    QFETCH(std::function<void(QWidget &)>, actiune);
    QFETCH(bool, mic);

    std::unique_ptr<QWidget> w;
    if (mic)
        w = std::make_unique<InelMic>();
    else
        w = std::make_unique<InelIcon>(QRect(0, 0, 60, 60));
    // Declared after w, so the counter, which holds a reference to the widget, is destroyed first.
    // It shows the widget and lets the first paints settle before counting, so those do not pass
    // for the action's repaint.
    NumarPicturi n(*w);
    QVERIFY(n.dupa([&] { actiune(*w); }) > 0);
}

QTEST_MAIN(TestInelIcon)
#include "tst_inel_icon.moc"
