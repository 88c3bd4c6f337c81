// The panel window on a real X server (started by fereastra_x.test.sh), with
// a real pointer and keyboard (xdotool) and another program's window: what
// the window system itself decides, with and without a window manager and a
// compositor (FEREASTRA_X_MANAGER, FEREASTRA_X_COMPOZITOR).
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

QString xdotool(const QStringList &argumente)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("eroare");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void clic(QPoint global)
{
    // --sync waits for the pointer to move: never ask it to stay put.
    static QPoint ultim(-1, -1);
    if (global != ultim)
        QCOMPARE(xdotool({ "mousemove", "--sync", QString::number(global.x()),
                     QString::number(global.y()) }),
            QString());
    ultim = global;
    QCOMPARE(xdotool({ "click", "1" }), QString());
}

qulonglong focusX()
{
    return xdotool({ "getwindowfocus" }).toULongLong();
}

// Whether the window has the keyboard; if not, asks for it as a pager would
// (a window manager may pass over a new window's own request when it maps
// late on a busy machine), or directly without a manager.
bool areFocus(qulonglong fereastra)
{
    if (focusX() == fereastra)
        return true;
    const QString id = QString::number(fereastra);
    if (!xdotool({ "windowactivate", id }).isEmpty())
        xdotool({ "windowfocus", id });
    return focusX() == fereastra;
}

// The other program's window to the front: where a window manager runs, as a
// user does it, with a click on a part of it that nothing covers (the manager
// activates and raises it among its own windows); without one, raised.
void inFata(qulonglong fereastra, QPoint parteLibera)
{
    if (!qEnvironmentVariableIsEmpty("FEREASTRA_X_MANAGER"))
        clic(parteLibera);
    else
        QCOMPARE(xdotool({ "windowraise", QString::number(fereastra) }), QString());
    QTest::qWait(200);
}

bool compozitor()
{
    return qEnvironmentVariableIntValue("FEREASTRA_X_COMPOZITOR") == 1;
}

// The other program, stopped by its PID when the test ends.
class AltProgram
{
public:
    explicit AltProgram(const QRect &r)
    {
        m_p.start(qEnvironmentVariable("ALT_PROGRAM"),
            { QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
                QString::number(r.height()) });
    }
    ~AltProgram()
    {
        m_p.kill();
        m_p.waitForFinished(5000);
    }
    QStringList linii()
    {
        m_iesire += QString::fromUtf8(m_p.readAllStandardOutput());
        return m_iesire.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    qulonglong fereastra()
    {
        for (const QString &l : linii())
            if (l.startsWith(QLatin1String("fereastra ")))
                return l.mid(10).toULongLong();
        return 0;
    }
    int clicuri()
    {
        return int(linii().filter(QRegularExpression(QStringLiteral("^clic "))).size());
    }
    bool aScris()
    {
        return !linii().filter(QRegularExpression(QStringLiteral("^text "))).isEmpty();
    }

private:
    QProcess m_p;
    QString m_iesire;
};

// Counts the presses it gets.
class Tinta : public QWidget
{
public:
    using QWidget::QWidget;
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

int inaltimeEcran()
{
    return QGuiApplication::primaryScreen()->geometry().height();
}

} // namespace

class TestFereastraX : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void clicDaTastatura();
    void niveleleSeSuprapun();
    void formaUrmaresteCapsula();
};

void TestFereastraX::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
}

void TestFereastraX::clicDaTastatura()
{
    // Another program's window has the keyboard.
    AltProgram alt(QRect(700, 100, 300, 200));
    QTRY_VERIFY(alt.fereastra() != 0);
    QTRY_VERIFY(areFocus(alt.fereastra()));

    Fereastra f(QRectF(100, inaltimeEcran() - 300, 400, 200));
    f.seteazaNivel(Nivel::Status + 1);
    auto *r = new Radacina;
    r->seteazaFundal(QColor(20, 20, 20));
    f.seteazaContinut(r);
    auto *camp = new QLineEdit(r);
    camp->setGeometry(20, 20, 300, 30);
    QSignalSpy cheie(&f, &Fereastra::aDevenitCheie);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(200);
    // Being shown takes nothing.
    QCOMPARE(focusX(), alt.fereastra());
    QCOMPARE(cheie.count(), 0);

    // A real click into the field: the window becomes key and says so, and
    // what is typed next lands in the field, not in the other program.
    clic(QPoint(100 + 100, 100 + 35));
    QTRY_COMPARE(cheie.count(), 1);
    QTRY_COMPARE(focusX(), qulonglong(f.windowHandle()->winId()));
    QTRY_VERIFY(camp->hasFocus());
    QCOMPARE(xdotool({ "type", "--delay", "20", "Card B" }), QString());
    QTRY_COMPARE(camp->text(), QString("Card B"));
    QTest::qWait(100);
    QVERIFY(!alt.aScris());
}

void TestFereastraX::niveleleSeSuprapun()
{
    // The panel at (100, 100, 300, 200), the other window over its right part.
    Fereastra f(QRectF(100, inaltimeEcran() - 300, 300, 200));
    auto *r = new Radacina;
    f.seteazaContinut(r);
    auto *tinta = new Tinta(r);
    tinta->setGeometry(0, 0, 300, 200);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    AltProgram alt(QRect(250, 150, 300, 200));
    QTRY_VERIFY(alt.fereastra() != 0);
    QTest::qWait(300);
    const QPoint suprapunere(320, 220);
    const QPoint doarPanoul(150, 150);
    const QPoint parteaAltuia(500, 300);

    // Normal level: the other window covers it where they overlap.
    clic(suprapunere);
    QTRY_COMPARE(alt.clicuri(), 1);
    QCOMPARE(tinta->apasari, 0);
    clic(doarPanoul);
    QTRY_COMPARE(tinta->apasari, 1);

    // Above normal: raised at once, it takes the click in the overlap.
    f.seteazaNivel(Nivel::Status + 1);
    QTest::qWait(100);
    clic(suprapunere);
    QTRY_COMPARE(tinta->apasari, 2);
    QCOMPARE(alt.clicuri(), 1);

    // The other window brought to the front covers it until the next re-raise.
    inFata(alt.fereastra(), parteaAltuia);
    f.ridica();
    QTest::qWait(100);
    int clicuriAlt = alt.clicuri();
    clic(suprapunere);
    QTRY_COMPARE(tinta->apasari, 3);
    QCOMPARE(alt.clicuri(), clicuriAlt);

    // Shown again at the high level after the other came to the front: above.
    f.hide();
    inFata(alt.fereastra(), parteaAltuia);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(100);
    clicuriAlt = alt.clicuri();
    clic(suprapunere);
    QTRY_COMPARE(tinta->apasari, 4);
    QCOMPARE(alt.clicuri(), clicuriAlt);

    // Back at the normal level, re-raising does nothing and the other window,
    // brought to the front, covers the panel again.
    f.seteazaNivel(Nivel::Normal);
    inFata(alt.fereastra(), parteaAltuia);
    f.ridica();
    QTest::qWait(100);
    clicuriAlt = alt.clicuri();
    clic(suprapunere);
    QTRY_COMPARE(alt.clicuri(), clicuriAlt + 1);
    QCOMPARE(tinta->apasari, 4);
}

void TestFereastraX::formaUrmaresteCapsula()
{
    // Another program's window right under the panel's.
    AltProgram alt(QRect(100, 100, 400, 300));
    QTRY_VERIFY(alt.fereastra() != 0);
    QTest::qWait(300);

    Fereastra f(QRectF(100, inaltimeEcran() - 400, 400, 300));
    auto *r = new Radacina;
    f.seteazaContinut(r);
    auto *capsula = new Capsula(QRectF(50, 0, 300, 100), r);
    capsula->seteazaFundal(QColor(Qt::black));
    capsula->seteazaRaza(16);
    // Its bottom corners (the capsule itself is not flipped).
    capsula->seteazaColturi(Aspect::StangaJos | Aspect::DreaptaJos);
    capsula->seteazaDecupeaza(true);
    auto *tinta = new Tinta(capsula);
    tinta->setGeometry(0, 0, 300, 100);
    Cadru::seteazaMasca(tinta, Cadru::LatimeSiInaltime);
    f.urmaresteForma(capsula);
    f.seteazaNivel(Nivel::Status + 1);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTRY_COMPARE(f.formaNeteda(), compozitor());

    int clicuriAlt = alt.clicuri();
    for (int h : { 100, 160, 230 }) {
        const QString pas = QString::number(h);
        // The caller only changes the capsule's frame.
        Cadru::seteaza(capsula, QRectF(50, 0, 300, h));
        QCoreApplication::processEvents();
        if (compozitor()) {
            QVERIFY2(f.mask().isEmpty(), qPrintable(pas));
        } else {
            QCOMPARE(f.mask().boundingRect(), QRect(50, 0, 300, h));
            QVERIFY2(!f.mask().contains(QPoint(51, h - 2)), qPrintable(pas));
            QVERIFY2(f.mask().contains(QPoint(70, h - 2)), qPrintable(pas));
        }
        QTest::qWait(150);
        // Inside the capsule the panel takes the click; below it, and in its
        // rounded corner, the window under it does.
        const int apasari = tinta->apasari;
        clic(QPoint(100 + 200, 100 + h / 2));
        QTRY_VERIFY2(tinta->apasari == apasari + 1, qPrintable(pas));
        clic(QPoint(100 + 200, 100 + h + 10));
        QTRY_VERIFY2(alt.clicuri() == clicuriAlt + 1, qPrintable(pas));
        clic(QPoint(100 + 51, 100 + h - 2));
        QTRY_VERIFY2(alt.clicuri() == clicuriAlt + 2, qPrintable(pas));
        clicuriAlt += 2;
        QCOMPARE(tinta->apasari, apasari + 1);
    }

    // Hidden, its level changed and shown again (Qt then makes a new native
    // window): the shape is on the new one.
    f.hide();
    f.seteazaNivel(Nivel::Normal);
    f.seteazaNivel(Nivel::Status + 1);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(200);
    clic(QPoint(100 + 200, 100 + 230 + 10));
    QTRY_COMPARE(alt.clicuri(), clicuriAlt + 1);
    clic(QPoint(100 + 200, 100 + 100));
    QTRY_VERIFY(tinta->apasari == 4);

    // The rounded corner on screen: blended where a compositor runs, black or
    // the window behind (nothing between) without one.
    QTest::qWait(300);
    const QImage ecran = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const int jos = 100 + 230;
    int intermediari = 0;
    for (int y = jos - 16; y < jos; ++y)
        for (int x = 150; x < 150 + 16; ++x) {
            const int b = ecran.pixelColor(x, y).blue();
            intermediari += b > 12 && b < 180;
        }
    if (compozitor())
        QVERIFY2(intermediari >= 8, qPrintable(QString::number(intermediari)));
    else
        QCOMPARE(intermediari, 0);
}

QTEST_MAIN(TestFereastraX)
#include "tst_fereastra_x.moc"
