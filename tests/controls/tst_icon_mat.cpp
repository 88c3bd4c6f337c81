/*
 * Draws the storage icons off screen and checks their pixels: outlines, labels, status light,
 * liquid level and the fit in a widget that is not square, then defaults and repaints. Most tests
 * get a picture from icon() and measure it in units of a 120 x 120 design square, which Randare
 * and pixeli() turn into pixels. The expected numbers stand in the _data functions and the checks
 * in the tests they feed. Tests that look for the green of the liquid draw over black, so that
 * translucent colours blend into definite ones.
 */
#include "controls/icon_mat.h"
#include "controls/paleta.h"
#include "tst_inel_sonda.h"

#include <QtTest>

#include <cmath>
#include <limits>

Q_DECLARE_METATYPE(FelIcon)
Q_DECLARE_METATYPE(std::function<void(IconMat &)>)

namespace {

// Design units to pixels: the icons are rendered k times the design square.
struct Randare
{
    QImage img;
    double k;
    // Truncates to the pixel that holds the point: at k = 2, (60.5, 102) reads pixel (121, 204).
    QColor la(double x, double y) const { return img.pixelColor(int(x * k), int(y * k)); }
};

// The widget is 120 * k pixels square. An umplere of -1 draws no liquid. fundal shows through the
// glass, so pass an opaque one when blended colours are to be compared.
Randare icon(FelIcon fel, bool activ = true, double umplere = -1, int k = 2,
    const QColor &fundal = Qt::transparent)
{
    IconMat v;
    v.resize(120 * k, 120 * k);
    v.seteazaFel(fel);
    v.seteazaActiv(activ);
    v.seteazaUmplere(umplere);
    return { randeaza(v, fundal), double(k) };
}

// The box of pixels that pass, in design units.
template <typename F>
QRectF cutieCu(const Randare &r, const QRect &zona, F trece)
{
    // The bounds start inverted, so the first passing pixel replaces all four. If x1 is still -1
    // after the scan, none passed and the result is a null rectangle.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = std::max(0, zona.top()); y <= std::min(r.img.height() - 1, zona.bottom()); ++y)
        for (int x = std::max(0, zona.left()); x <= std::min(r.img.width() - 1, zona.right()); ++x)
            if (trece(r.img.pixelColor(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    // x1 and y1 are the last passing pixels themselves, hence the + 1. At k = 2, pixels 58 to 59
    // give left 29 and width 1.
    return QRectF(x0 / r.k, y0 / r.k, (x1 + 1 - x0) / r.k, (y1 + 1 - y0) / r.k);
}

// Truncates as well, so the box may begin a fraction of a pixel early: the sd label zone has its
// top at 59.4, which at k = 4 is 237.6 and becomes 237.
QRect pixeli(const Randare &r, const QRectF &design)
{
    return QRect(int(design.left() * r.k), int(design.top() * r.k), int(design.width() * r.k),
        int(design.height() * r.k));
}

// Largest channel difference between two images of one size; the rasteriser
// may round a gradient differently by a unit at another offset.
int diferentaMaxima(const QImage &a, const QImage &b)
{
    // Channel differences stop at 255, so 256 fails whatever tolerance the caller allows.
    if (a.size() != b.size())
        return 256;
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            d = std::max({ d, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return d;
}

bool cerneala(const QColor &c)
{
    return c.alpha() > 8;
}

// Nearly opaque and nearly white. The glass fails the first condition, being below 0.4 alpha where
// catalog() samples it.
bool albEticheta(const QColor &c)
{
    return c.alphaF() > 0.8 && c.redF() > 0.85 && c.greenF() > 0.85 && c.blueF() > 0.85;
}

} // namespace

class TestIconMat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalog_data();
    void catalog();
    void etichete_data();
    void etichete();
    void culoareStare_data();
    void culoareStare();
    void corpuriDoua_data();
    void corpuriDoua();
    void nivel_data();
    void nivel();
    void umplereLimite_data();
    void umplereLimite();
    void incadrare_data();
    void incadrare();
    void implicitSiTip();
    void redesenare_data();
    void redesenare();
};

void TestIconMat::catalog_data()
{
    QTest::addColumn<FelIcon>("fel");
    // Where ink may lie: the outline, plus the details that stand over it.
    QTest::addColumn<QRectF>("contur");
    QTest::addColumn<QPointF>("inauntru");

    // Takes the corners of the box, not its size, and then a point on bare glass. For sd, (29, 16)
    // to (92, 104) is 63 wide and 88 high.
    auto rand = [](FelIcon f, double x0, double y0, double x1, double y1, QPointF p) {
        QTest::newRow(qPrintable(f.rawValue()))
            << f << QRectF(QPointF(x0, y0), QPointF(x1, y1)) << p;
    };
    rand(FelIcon::sd, 29, 16, 92, 104, { 60.5, 102 });
    rand(FelIcon::microSD, 33, 22, 86, 100, { 62, 98 });
    rand(FelIcon::cfexpressA, 34, 22, 86, 98, { 60, 96 });
    rand(FelIcon::cfexpress, 16, 28, 104, 96, { 60, 94 });
    rand(FelIcon::xqd, 16, 28, 104, 96, { 60, 94 });
    rand(FelIcon::cf, 18, 25, 102, 99, { 60, 97 });
    rand(FelIcon::hdd, 30, 16, 90, 104, { 60, 102 });
    rand(FelIcon::hdd35, 22, 10, 98, 110, { 60, 108 });
    rand(FelIcon::hdd25, 18, 32, 102, 88, { 40, 86 });
    rand(FelIcon::ssd, 20, 34, 100, 88, { 60, 86 });
    rand(FelIcon::ssdPortabil, 26, 38, 94, 84, { 60, 82 });
    rand(FelIcon::nvme, 46, 9, 74, 108, { 62.5, 102 }); // the mounting notch stands over the top
    rand(FelIcon::nvmeRack, 14, 34, 106, 86, { 60, 84 });
    rand(FelIcon::usb, 38, 12, 82, 108, { 60, 106 });
    rand(FelIcon::das, 24, 16, 96, 104, { 60, 102 });
    rand(FelIcon::nas, 30, 16, 90, 104, { 60, 102 });
    rand(FelIcon::mac, 11, 22, 109, 89.5, { 60, 82 });
}

// Puts one box round all the ink and compares its four sides with the outline, so a detail that
// sticks out too far fails just as a misplaced body does.
void TestIconMat::catalog()
{
    QFETCH(FelIcon, fel);
    QFETCH(QRectF, contur);
    QFETCH(QPointF, inauntru);

    const Randare r = icon(fel);
    const QRectF ink = cutieCu(r, r.img.rect(), cerneala);
    // Strokes of width 1 reach half a unit past the outline; antialiasing a bit more.
    const double tol = 1.2;
    QVERIFY2(std::abs(ink.left() - contur.left()) <= tol, qPrintable(QString::number(ink.left())));
    QVERIFY2(std::abs(ink.top() - contur.top()) <= tol, qPrintable(QString::number(ink.top())));
    QVERIFY2(
        std::abs(ink.right() - contur.right()) <= tol, qPrintable(QString::number(ink.right())));
    QVERIFY2(
        std::abs(ink.bottom() - contur.bottom()) <= tol, qPrintable(QString::number(ink.bottom())));
    // The glass body itself, not just its outline.
    const QColor sticla = r.la(inauntru.x(), inauntru.y());
    QVERIFY2(
        sticla.alphaF() > 0.1 && sticla.alphaF() < 0.4, qPrintable(sticla.name(QColor::HexArgb)));
}

// marime is the nominal height of the label and latime the width it has to fit in. A marime of 0
// marks a kind that must show no label.
void TestIconMat::etichete_data()
{
    QTest::addColumn<FelIcon>("fel");
    QTest::addColumn<QPointF>("centru");
    QTest::addColumn<double>("marime");
    QTest::addColumn<double>("latime");

    QTest::newRow("sd") << FelIcon(FelIcon::sd) << QPointF(60.5, 72) << 21.0 << 52.0;
    QTest::newRow("microsd SD") << FelIcon(FelIcon::microSD) << QPointF(62, 81) << 16.0 << 42.0;
    QTest::newRow("cfexpress-a") << FelIcon(FelIcon::cfexpressA) << QPointF(60, 62) << 11.0 << 44.0;
    QTest::newRow("cfexpress") << FelIcon(FelIcon::cfexpress) << QPointF(60, 65) << 15.0 << 76.0;
    QTest::newRow("xqd") << FelIcon(FelIcon::xqd) << QPointF(60, 66) << 22.0 << 70.0;
    QTest::newRow("cf") << FelIcon(FelIcon::cf) << QPointF(60, 68) << 24.0 << 70.0;
    QTest::newRow("hdd-2.5") << FelIcon(FelIcon::hdd25) << QPointF(56, 60) << 16.0 << 50.0;
    QTest::newRow("ssd") << FelIcon(FelIcon::ssd) << QPointF(56, 61) << 16.0 << 50.0;
    QTest::newRow("nvme-rack") << FelIcon(FelIcon::nvmeRack) << QPointF(55, 78) << 10.0 << 40.0;
    QTest::newRow("usb") << FelIcon(FelIcon::usb) << QPointF(60, 76) << 15.0 << 36.0;
    // Kinds without a label draw no label white anywhere.
    QTest::newRow("hdd") << FelIcon(FelIcon::hdd) << QPointF(60, 60) << 0.0 << 0.0;
    QTest::newRow("das") << FelIcon(FelIcon::das) << QPointF(60, 60) << 0.0 << 0.0;
    QTest::newRow("nas") << FelIcon(FelIcon::nas) << QPointF(60, 60) << 0.0 << 0.0;
}

void TestIconMat::etichete()
{
    QFETCH(FelIcon, fel);
    QFETCH(QPointF, centru);
    QFETCH(double, marime);
    QFETCH(double, latime);

    for (bool activ : { true, false }) {
        const Randare r = icon(fel, activ, -1, 4);
        if (marime == 0) {
            QVERIFY(cutieCu(r, r.img.rect(), albEticheta).isNull());
            continue;
        }
        // The zone is 4 units wider on both sides than the allowed width, so a label that
        // overflows is measured as too wide instead of being cut to fit. For cfexpress-a it runs
        // from 34 to 86, while the text may take up 45.
        const QRectF zona(
            centru.x() - latime / 2 - 4, centru.y() - 0.6 * marime, latime + 8, 1.2 * marime);
        const QRectF text = cutieCu(r, pixeli(r, zona), albEticheta);
        QVERIFY2(!text.isNull(), "no label drawn");
        // Centred on its point, and shrunk to fit its width.
        QVERIFY2(std::abs(text.center().x() - centru.x()) <= 1.5,
            qPrintable(QString::number(text.center().x())));
        QVERIFY2(std::abs(text.center().y() - centru.y()) <= 0.3 * marime,
            qPrintable(QString::number(text.center().y())));
        QVERIFY2(text.width() <= latime + 1, qPrintable(QString::number(text.width())));
        QVERIFY(text.height() <= marime);
    }
}

// lumina is a point inside the status light. das is sampled at its first and last bay, so that a
// colour applied to one of them alone is caught.
void TestIconMat::culoareStare_data()
{
    QTest::addColumn<FelIcon>("fel");
    QTest::addColumn<QPointF>("lumina");

    QTest::newRow("cfexpress bar") << FelIcon(FelIcon::cfexpress) << QPointF(34, 87);
    QTest::newRow("hdd") << FelIcon(FelIcon::hdd) << QPointF(60, 92.5);
    QTest::newRow("hdd-2.5") << FelIcon(FelIcon::hdd25) << QPointF(90.5, 76.5);
    QTest::newRow("ssd") << FelIcon(FelIcon::ssd) << QPointF(88.5, 76.5);
    QTest::newRow("ssd-portabil") << FelIcon(FelIcon::ssdPortabil) << QPointF(84.5, 74.5);
    QTest::newRow("nvme-rack") << FelIcon(FelIcon::nvmeRack) << QPointF(96.5, 76.5);
    QTest::newRow("das first bay") << FelIcon(FelIcon::das) << QPointF(82, 32);
    QTest::newRow("das last bay") << FelIcon(FelIcon::das) << QPointF(82, 89);
    QTest::newRow("nas") << FelIcon(FelIcon::nas) << QPointF(77.5, 92.5);
}

// Reads the same point in both states: ORANGE() when active, a neutral grey of 0.62 when not. The
// fill is off, so no liquid can tint it.
void TestIconMat::culoareStare()
{
    QFETCH(FelIcon, fel);
    QFETCH(QPointF, lumina);

    const QColor activ = icon(fel, true, -1, 4).la(lumina.x(), lumina.y());
    QVERIFY2(aproape(activ, ORANGE(), 0.02), qPrintable(activ.name(QColor::HexArgb)));
    const QColor inactiv = icon(fel, false, -1, 4).la(lumina.x(), lumina.y());
    QVERIFY2(aproape(inactiv, QColor::fromRgbF(0.62f, 0.62f, 0.62f, 1), 0.02),
        qPrintable(inactiv.name(QColor::HexArgb)));
}

// mare is a point in the body that takes the liquid, mic one in the body that stays empty.
void TestIconMat::corpuriDoua_data()
{
    QTest::addColumn<FelIcon>("fel");
    QTest::addColumn<QPointF>("mare");
    QTest::addColumn<QPointF>("mic");

    QTest::newRow("usb stick and plug")
        << FelIcon(FelIcon::usb) << QPointF(60, 100) << QPointF(51, 31);
    QTest::newRow("mac lid and base")
        << FelIcon(FelIcon::mac) << QPointF(22, 82) << QPointF(30, 88.2);
}

void TestIconMat::corpuriDoua()
{
    QFETCH(FelIcon, fel);
    QFETCH(QPointF, mare);
    QFETCH(QPointF, mic);

    const Randare gol = icon(fel, true, -1, 4, Qt::black);
    const Randare plin = icon(fel, true, 1, 4, Qt::black);
    // Both bodies are glass; the liquid fills the larger one only.
    QVERIFY(gol.la(mic.x(), mic.y()).redF() > 0.1);
    QVERIFY(gol.la(mare.x(), mare.y()).redF() > 0.1);
    QVERIFY(verde(plin.la(mare.x(), mare.y())) > 0.08);
    // Exact equality is meant: even a full icon must leave the smaller body as it was without
    // liquid.
    QCOMPARE(plin.la(mic.x(), mic.y()), gol.la(mic.x(), mic.y()));
}

// suprafata is the bottom of the body minus the fill times its height. For sd, which spans 16 to
// 104, half gives 104 - 0.5 * 88 = 60; for ssd, 34 to 88, three quarters give 88 - 0.75 * 54 =
// 47.5. usb counts the stick alone: 108 - 0.5 * 72 = 72. x picks a column that crosses the liquid.
void TestIconMat::nivel_data()
{
    QTest::addColumn<FelIcon>("fel");
    QTest::addColumn<double>("umplere");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("suprafata");

    QTest::newRow("sd half") << FelIcon(FelIcon::sd) << 0.5 << 34.0 << 60.0;
    QTest::newRow("hdd quarter") << FelIcon(FelIcon::hdd) << 0.25 << 40.0 << 82.0;
    QTest::newRow("ssd three quarters") << FelIcon(FelIcon::ssd) << 0.75 << 30.0 << 47.5;
    QTest::newRow("usb half of the stick") << FelIcon(FelIcon::usb) << 0.5 << 41.0 << 72.0;
    QTest::newRow("sd thin") << FelIcon(FelIcon::sd) << 0.0031 << 34.0 << 103.7272;
}

void TestIconMat::nivel()
{
    QFETCH(FelIcon, fel);
    QFETCH(double, umplere);
    QFETCH(double, x);
    QFETCH(double, suprafata);

    const Randare r = icon(fel, true, umplere, 4, Qt::black);
    int primul = -1;
    // Walks down one column of pixels from the top; the first green one is the upper edge of the
    // surface line.
    for (int y = 0; y < r.img.height(); ++y)
        if (verde(r.img.pixelColor(int(x * r.k), y)) > 0.08) {
            primul = y;
            break;
        }
    QVERIFY(primul >= 0);
    // The bright surface line is 1.2 units high, centred on the surface.
    QVERIFY2(std::abs(primul / r.k - (suprafata - 0.6)) <= 0.5,
        qPrintable(QString::number(primul / r.k)));
    // At 0.0031 the liquid is about 0.27 units deep, so a point 4 units under its surface would
    // already lie below the body.
    if (umplere > 0.1) {
        const QColor linie = r.la(x, suprafata);
        QVERIFY2(linie.greenF() > 0.6, qPrintable(linie.name()));
        QVERIFY(verde(r.la(x, suprafata + 4)) > 0.08);
        QCOMPARE(verde(r.la(x, suprafata - 4)) > 0.08, false);
    }
}

// A row says whether two fills draw the same picture. 0.003 still counts as empty and 0.0031 no
// longer does; NaN and negative values count as empty, and 1.7 as 1. The last row makes sure that
// the icon does not look full too early: 0.97 must differ from 1.
void TestIconMat::umplereLimite_data()
{
    QTest::addColumn<FelIcon>("fel");
    QTest::addColumn<double>("umplere");
    QTest::addColumn<double>("caAcesta");
    QTest::addColumn<bool>("egal");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (FelIcon f : { FelIcon(FelIcon::sd), FelIcon(FelIcon::mac) }) {
        const QByteArray n = f.rawValue().toUtf8();
        QTest::newRow(n + " 0") << f << 0.0 << -1.0 << true;
        QTest::newRow(n + " 0.003") << f << 0.003 << -1.0 << true;
        QTest::newRow(n + " NaN") << f << nan << -1.0 << true;
        QTest::newRow(n + " -0.5") << f << -0.5 << -1.0 << true;
        QTest::newRow(n + " 0.0031") << f << 0.0031 << -1.0 << false;
        QTest::newRow(n + " 1.7 as 1") << f << 1.7 << 1.0 << true;
        QTest::newRow(n + " 1 is full") << f << 1.0 << 0.97 << false;
    }
}

void TestIconMat::umplereLimite()
{
    QFETCH(FelIcon, fel);
    QFETCH(double, umplere);
    QFETCH(double, caAcesta);
    QFETCH(bool, egal);

    QCOMPARE(icon(fel, true, umplere).img == icon(fel, true, caAcesta).img, egal);
}

// colt is the corner of the centred square in row units, rounded down: (60 - 30) / 2 = 15, while
// (91 - 30) / 2 = 30.5 becomes 30.
void TestIconMat::incadrare_data()
{
    QTest::addColumn<QSize>("marime");
    QTest::addColumn<QPoint>("colt");

    QTest::newRow("wide") << QSize(60, 30) << QPoint(15, 0);
    QTest::newRow("tall") << QSize(30, 60) << QPoint(0, 15);
    QTest::newRow("odd") << QSize(91, 30) << QPoint(30, 0);
}

void TestIconMat::incadrare()
{
    QFETCH(QSize, marime);
    QFETCH(QPoint, colt);

    // 240 x 120 at k = 1 avoids sub-pixel offsets; the ratios are those of the row.
    const int f = 4;
    IconMat v;
    v.seteazaFel(FelIcon::hdd35);
    v.resize(marime * f);
    const QImage mare = randeaza(v);
    // The same view, now as large as the short side of the rows, gives the reference for the
    // square drawn inside the longer widget.
    v.resize(30 * f, 30 * f);
    const QImage patrat = randeaza(v);
    // Adds back the half unit that colt drops for an odd width: 30 * 4 + 2 = 122, which is (364 -
    // 120) / 2.
    const QPoint start = colt * f + QPoint(marime.width() % 2 ? f / 2 : 0, 0);
    QCOMPARE(diferentaMaxima(mare.copy(QRect(start, patrat.size())), patrat) <= 2, true);
    // The square is erased from a copy, and what remains must equal an empty image: nothing may be
    // drawn in the margins.
    QImage rest = mare;
    QPainter p(&rest);
    // Clear sets the pixels to zero. Filling with transparent in the default mode would leave them
    // as they were.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(start, patrat.size()), Qt::transparent);
    p.end();
    QImage gol(rest.size(), rest.format());
    gol.fill(Qt::transparent);
    QCOMPARE(rest, gol);
}

// A new icon is an active sd card without liquid. seteazaTip() chooses the kind from the storage
// medium, so it changes what fel() returns.
void TestIconMat::implicitSiTip()
{
    IconMat v;
    QCOMPARE(FelIcon::Caz(v.fel()), FelIcon::sd);
    QVERIFY(v.activ());
    QCOMPARE(v.umplere(), -1.0);
    v.seteazaTip(Suport::cfexpress);
    QCOMPARE(FelIcon::Caz(v.fel()), FelIcon::cfexpress);
    v.seteazaTip(Suport::hdd);
    QCOMPARE(FelIcon::Caz(v.fel()), FelIcon::hdd);
}

void TestIconMat::redesenare_data()
{
    QTest::addColumn<std::function<void(IconMat &)>>("actiune");
    QTest::addColumn<bool>("redeseneaza");

    using A = std::function<void(IconMat &)>;
    // The defaults are assigned again: the same value still redraws.
    QTest::newRow("same fel") << A([](IconMat &v) { v.seteazaFel(FelIcon::sd); }) << true;
    QTest::newRow("same activ") << A([](IconMat &v) { v.seteazaActiv(true); }) << true;
    QTest::newRow("same umplere") << A([](IconMat &v) { v.seteazaUmplere(-1); }) << true;
    QTest::newRow("tip") << A([](IconMat &v) { v.seteazaTip(Suport::sd); }) << true;
    QTest::newRow("accent is stored only")
        << A([](IconMat &v) { v.seteazaAccent(Qt::red); }) << false;
}

// The counter is attached before the action runs. The test asks whether at least one paint
// follows, not how many.
void TestIconMat::redesenare()
{
    QFETCH(std::function<void(IconMat &)>, actiune);
    QFETCH(bool, redeseneaza);

    IconMat v;
    NumarPicturi n(v);
    QCOMPARE(n.dupa([&] { actiune(v); }) > 0, redeseneaza);
}

QTEST_MAIN(TestIconMat)
#include "tst_icon_mat.moc"
