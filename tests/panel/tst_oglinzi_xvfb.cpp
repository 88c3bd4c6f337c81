// On a real X server with a window manager (started by
// oglinzi_xvfb.test.sh): a window raised over a mirror pill covers it until
// the next tick of the feed, which puts the pill back on top. Two displays
// are described over the one X screen, so the pill has a display of its own.
#include "controls/ferestre.h"
#include "flux_test.h"
#include "panel/oglinda.h"
#include "panel/panou.h"
#include "services/date/date.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

struct FurnizorTest : FurnizorEcrane
{
    QList<DescriereEcran> lista;
    QList<DescriereEcran> ecrane() const override { return lista; }
    QPointF mouse() const override { return QPointF(100, 700); }
};

DescriereEcran ecranTest(const char *nume, quint32 id, const QRectF &cadru, bool principal)
{
    DescriereEcran d;
    d.nume = QString::fromLatin1(nume);
    d.id = id;
    d.cadru = d.cadruVizibil = cadru;
    d.principal = principal;
    return d;
}

QColor pixel(QPoint p)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, p.x(), p.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

// The X server draws and restacks on its own time.
bool asteapta(QPoint p, const QColor &c)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QColor v = pixel(p);
        if (std::abs(v.red() - c.red()) <= 2 && std::abs(v.green() - c.green()) <= 2
            && std::abs(v.blue() - c.blue()) <= 2)
            return true;
        QTest::qWait(20);
    }
    qWarning() << "at" << p << "is" << pixel(p) << "not" << c;
    return false;
}

} // namespace

class TstOglinziXvfb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void acoperitaRevine();
};

void TstOglinziXvfb::acoperitaRevine()
{
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(ecran.size(), QSize(1280, 800));
    asiguraDate();
    FurnizorTest f;
    f.lista = { ecranTest("A", 1, QRectF(0, 0, 640, 800), true),
        ecranTest("B", 2, QRectF(640, 0, 640, 800), false) };
    FurnizorEcrane::foloseste(&f);
    {
        Panou p;
        scanari.leaga(p.flux());
        p.actualizeazaOglinzi();
        Oglinda *o = p.oglinzi.value(2);
        QVERIFY(o && o->win->isVisible());
        // Inside the capsule, clear of the word mark.
        const QPoint inPastila(860, 3);
        QVERIFY(asteapta(inPastila, Qt::black));

        // A managed window stays under the pill; what covers it is a window
        // raised over it outside the window manager (a popup, another
        // program's window above the others).
        QWidget acoperire(
            nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        acoperire.setWindowTitle(QStringLiteral("acoperire"));
        QPalette pal = acoperire.palette();
        pal.setColor(QPalette::Window, QColor(200, 30, 30));
        acoperire.setPalette(pal);
        acoperire.setAutoFillBackground(true);
        acoperire.setGeometry(QRect(760, 0, 400, 300));
        acoperire.show();
        acoperire.raise();
        acoperire.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&acoperire));
        QVERIFY(asteapta(QPoint(1140, 20), QColor(200, 30, 30)));
        QVERIFY(asteapta(inPastila, QColor(200, 30, 30)));

        // The next tick of the feed, with nothing else new.
        p.actualizeazaOglinzi();
        QCOMPARE(p.oglinzi.value(2), o);
        QVERIFY(asteapta(inPastila, Qt::black));
        // Beside the pill the window is still seen.
        QVERIFY(asteapta(QPoint(1140, 20), QColor(200, 30, 30)));
    }
    FurnizorEcrane::foloseste(nullptr);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstOglinziXvfb t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_oglinzi_xvfb.moc"
