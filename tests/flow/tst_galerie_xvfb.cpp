// On a real X server under openbox (started by galerie_xvfb.test.sh): the
// gallery opens inside the panel and stays above it, also after the panel
// raises itself again, and it takes the keyboard.
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "panel/panou.h"
#include "services/date/date.h"
#include "services/date/memorie.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_window_t idX(const QWidget *w)
{
    return w && w->windowHandle() ? xcb_window_t(w->windowHandle()->winId()) : XCB_NONE;
}

// The root's children, bottom to top, as the server stacks them now.
QList<xcb_window_t> stiva()
{
    QList<xcb_window_t> r;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return r;
    }
    const xcb_window_t radacina = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, radacina), nullptr);
    if (t) {
        const xcb_window_t *copii = xcb_query_tree_children(t);
        for (int i = 0; i < xcb_query_tree_children_length(t); ++i)
            r.append(copii[i]);
        std::free(t);
    }
    xcb_disconnect(c);
    return r;
}

// The root's child holding w: w itself outside the window manager, else the
// manager's frame around it.
xcb_window_t laRadacina(xcb_window_t w)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    for (int i = 0; i < 16 && w != XCB_NONE && !xcb_connection_has_error(c); ++i) {
        xcb_query_tree_reply_t *t = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!t)
            break;
        const xcb_window_t parinte = t->parent, radacina = t->root;
        std::free(t);
        if (parinte == radacina || parinte == XCB_NONE)
            break;
        w = parinte;
    }
    xcb_disconnect(c);
    return w;
}

bool deasupra(const QWidget *sus, const QWidget *jos)
{
    QCoreApplication::processEvents();
    const QList<xcb_window_t> s = stiva();
    const qsizetype a = s.indexOf(laRadacina(idX(sus))), b = s.indexOf(laRadacina(idX(jos)));
    return a >= 0 && b >= 0 && a > b;
}

bool xdotool(const QStringList &argumente)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

} // namespace

class TstGalerieXvfb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { asiguraDate(); }
    void deasupraPanoului();
    void tastatura();
};

void TstGalerieXvfb::deasupraPanoului()
{
    Panou p;
    p.deschide();
    QVERIFY(QTest::qWaitForWindowExposed(p.win));
    p.galerieDisc(QStringLiteral("Arhiva"));
    QVERIFY(p.galerie);
    QVERIFY(QTest::qWaitForWindowExposed(p.galerie));
    // It lies inside the panel's window.
    QVERIFY(p.win->geometry().intersects(p.galerie->geometry()));
    QTRY_VERIFY_WITH_TIMEOUT(deasupra(p.galerie, p.win), 60000);

    // The panel goes back on top by itself now and then (here at once); the
    // next tick of its status poll puts the gallery over it again.
    p.win->ridica();
    QTRY_VERIFY_WITH_TIMEOUT(deasupra(p.win, p.galerie), 60000);
    p.actualizeazaOglinzi();
    QTRY_VERIFY_WITH_TIMEOUT(deasupra(p.galerie, p.win), 60000);

    // A managed window made active stays under both.
    QWidget alta;
    alta.setGeometry(300, 100, 500, 400);
    alta.show();
    alta.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&alta));
    p.actualizeazaOglinzi();
    QTRY_VERIFY_WITH_TIMEOUT(deasupra(p.galerie, &alta) && deasupra(p.win, &alta), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(deasupra(p.galerie, p.win), 60000);
}

void TstGalerieXvfb::tastatura()
{
    QFile::remove(IconAles::cale());
    Panou p;
    Card c;
    c.nume = QStringLiteral("NUNTA");
    c.cale = QStringLiteral("/media/nimeni/NUNTA");
    c.uuid = QStringLiteral("K1");
    p.flux().carduri = { c };
    // The card list's rescans (the opening's refresh among them) find the same card.
    p.flux().scaneazaCarduri = [c] { return QList<Card>{ c }; };
    p.deschide();
    QVERIFY(QTest::qWaitForWindowExposed(p.win));

    // Escape closes a drive's gallery without storing.
    p.galerieDisc(QStringLiteral("Arhiva"));
    QVERIFY(QTest::qWaitForWindowExposed(p.galerie));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), p.galerie->windowHandle(), 60000);
    QVERIFY(xdotool({ "key", "Escape" }));
    QTRY_VERIFY_WITH_TIMEOUT(!p.galerie, 60000);
    QVERIFY(!QFileInfo::exists(IconAles::cale()));

    // Typing reaches the card's name field; Return saves.
    p.galerieCard(c.cale);
    QVERIFY(QTest::qWaitForWindowExposed(p.galerie));
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), p.galerie->windowHandle(), 60000);
    QVERIFY(xdotool({ "type", "--delay", "30", " b" }));
    QTRY_COMPARE_WITH_TIMEOUT(p.galNume->text(), QStringLiteral("NUNTA b"), 60000);
    QVERIFY(xdotool({ "key", "Return" }));
    QTRY_VERIFY_WITH_TIMEOUT(!p.galerie, 60000);
    QCOMPARE(IconAles::fel(QStringLiteral("card:K1")), FelIcon(FelIcon::sd));
    // The card is mounted nowhere: the rename that started fails.
    QTRY_COMPARE_WITH_TIMEOUT(
        p.confirmare->text(), QStringLiteral("Nu am putut redenumi cardul."), DRAVONA_QTRY_MS);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstGalerieXvfb t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_galerie_xvfb.moc"
