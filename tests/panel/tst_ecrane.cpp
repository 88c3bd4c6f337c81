// Display geometry is a pure function of a display's description; display
// numbers come from a registry keyed by the screen's name.
#include <QtTest>

#include "controls/cadru.h"
#include "panel/ecrane.h"

Q_DECLARE_METATYPE(DescriereEcran)

class TstEcrane : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void geometria_data();
    void geometria();
    void ecranQtCuBara();
    void registrul();
};

namespace {

// A notch of width w centred at c on a 1512 x 982 display at the origin.
DescriereEcran cuNotch(double c, double w, double top)
{
    DescriereEcran d;
    d.cadru = QRectF(0, 0, 1512, 982);
    d.cadruVizibil = QRectF(0, 0, 1512, 982 - top);
    d.susSigur = top;
    d.zonaStanga = QRectF(0, 982 - top, c - w / 2, top);
    d.zonaDreapta = QRectF(c + w / 2, 982 - top, 1512 - c - w / 2, top);
    return d;
}

DescriereEcran faraNotch(const QRectF &cadru, double bara)
{
    DescriereEcran d;
    d.cadru = cadru;
    d.cadruVizibil = cadru.adjusted(0, 0, 0, -bara);
    return d;
}

} // namespace

void TstEcrane::geometria_data()
{
    QTest::addColumn<DescriereEcran>("ecran");
    QTest::addColumn<double>("menuH");
    QTest::addColumn<double>("pastilaW");
    QTest::addColumn<double>("centru");
    QTest::addColumn<double>("sus");

    QTest::newRow("notch 185 at 756") << cuNotch(756, 185, 37) << 97.0 << 185.0 << 756.0 << 982.0;
    QTest::newRow("narrow notch widens to 160")
        << cuNotch(775, 150, 37) << 97.0 << 160.0 << 775.0 << 982.0;
    DescriereEcran oZona = cuNotch(756, 185, 37);
    oZona.zonaDreapta.reset();
    QTest::newRow("one side area missing") << oZona << 97.0 << 220.0 << 756.0 << 982.0;
    QTest::newRow("external, 24 pt bar")
        << faraNotch(QRectF(1512, 0, 1920, 1080), 24) << 84.0 << 220.0 << 2472.0 << 1080.0;
    QTest::newRow("bar hidden") << faraNotch(QRectF(0, 0, 1920, 1080), 0) << 60.0 << 220.0 << 960.0
                                << 1080.0;
    QTest::newRow("above the primary")
        << faraNotch(QRectF(-200, 1080, 1280, 800), 30) << 90.0 << 220.0 << 440.0 << 1880.0;
}

void TstEcrane::geometria()
{
    QFETCH(DescriereEcran, ecran);
    QFETCH(double, menuH);
    QFETCH(double, pastilaW);
    QFETCH(double, centru);
    QFETCH(double, sus);
    const GeometrieEcran g = geometrie(ecran);
    QCOMPARE(g.menuH, menuH);
    QCOMPARE(g.pastilaW, pastilaW);
    QCOMPARE(g.centru, centru);
    QCOMPARE(g.sus, sus);
}

// A Qt screen right of the primary with a 32 px strip at its top: the bar
// height comes from the available area, and the window hangs 60 px above
// the screen's top edge.
void TstEcrane::ecranQtCuBara()
{
    const int inaltimePrincipal = QGuiApplication::primaryScreen()->geometry().height();
    DescriereEcran d;
    d.cadru = Cadru::ecranDin(QRect(1512, 0, 1920, inaltimePrincipal));
    d.cadruVizibil = Cadru::ecranDin(QRect(1512, 32, 1920, inaltimePrincipal - 32));
    const GeometrieEcran g = geometrie(d);
    QCOMPARE(g.menuH, 92.0);
    QCOMPARE(g.pastilaW, 220.0);
    QCOMPARE(g.centru, 1512 + 960.0);
    const QRect fereastra = Cadru::ecranQt(QRectF(g.centru - 340, g.sus - 1140, 680, 1200));
    QCOMPARE(fereastra, QRect(1512 + 960 - 340, -60, 680, 1200));
}

void TstEcrane::registrul()
{
    RegistruEcrane r;
    const quint32 gol = r.id(QString());
    const quint32 hdmi = r.id(QStringLiteral("HDMI-1"));
    const quint32 geaman = r.id(QStringLiteral("HDMI-1"), 1);
    // The unnamed offscreen screen still gets a number, and none is 0.
    QVERIFY(gol != 0 && hdmi != 0 && geaman != 0);
    QCOMPARE(QSet<quint32>({ gol, hdmi, geaman }).size(), 3);
    // Unplugged and plugged in again: the same number, also for the twin.
    QCOMPARE(r.id(QStringLiteral("HDMI-1")), hdmi);
    QCOMPARE(r.id(QStringLiteral("HDMI-1"), 1), geaman);
    // A new screen never takes an old number.
    const quint32 nou = r.id(QStringLiteral("DP-2"));
    QVERIFY(nou != gol && nou != hdmi && nou != geaman && nou != 0);
    // Names are keys as they are: "eDP-1" is not "edp-1".
    QVERIFY(r.id(QStringLiteral("eDP-1")) != r.id(QStringLiteral("edp-1")));
}

QTEST_MAIN(TstEcrane)
#include "tst_ecrane.moc"
