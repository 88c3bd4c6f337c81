// The open panel's keys on a real X server (started by taste_xvfb.test.sh,
// bare and under openbox): a real click into the folder field, real typing
// and real Return and Escape presses through xdotool.
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/vedere.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>

namespace {

// What xdotool printed, or "eroare" when it failed.
QString xdotool(const QStringList &argumente)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumente);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return QStringLiteral("eroare");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool xdo(const QStringList &argumente)
{
    return xdotool(argumente) != u"eroare";
}

// A person's click on w's middle: the pointer goes there, then presses.
bool clic(const QWidget *w)
{
    // Not --sync: it waits for a motion, and the pointer may already be there.
    const QPoint g = w->mapToGlobal(w->rect().center());
    if (!xdo({ "mousemove", QString::number(g.x()), QString::number(g.y()) }))
        return false;
    if (!QTest::qWaitFor([&] { return QCursor::pos() == g; }, 10000))
        return false;
    return xdo({ "click", "1" });
}

Card card()
{
    Card c;
    c.nume = QStringLiteral("NUNTA");
    c.cale = QStringLiteral("/media/nimeni/NUNTA");
    c.uuid = QStringLiteral("K1");
    return c;
}

} // namespace

class TstTasteXvfb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        asiguraDate();
        // Past the first run: the panel opens on the card, not on the settings.
        Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    }
    void returnSiEscape();
};

void TstTasteXvfb::returnSiEscape()
{
    Panou p;
    const Card c = card();
    p.flux().carduri = { c };
    p.flux().scaneazaCarduri = [c] { return QList<Card>{ c }; };
    p.flux().ales = QStringLiteral("/media/nimeni/HARD");

    // Twice: the second opening finds the panel's window closed by Escape,
    // as a card arriving later finds it.
    for (const char *tasta : { "Return", "KP_Enter" }) {
        p.confirmare->schimbaText(QString());
        p.deschide();
        QVERIFY(QTest::qWaitForWindowExposed(p.win));
        // Until the opening's last step (the content faded in) has run, it
        // may still take the focus from the field.
        QTRY_VERIFY_WITH_TIMEOUT(p.deschis && !p.inDeschidere && p.campFolder->isVisible()
                && p.capsula->width() == 600 && alphaDe(p.continut) == 1.0,
            DRAVONA_QTRY_MS);

        // A click in the field gives the panel's own window the X input
        // focus, and the field Qt's.
        QVERIFY(clic(p.campFolder));
        QTRY_COMPARE_WITH_TIMEOUT(xdotool({ "getwindowfocus" }),
            QString::number(p.win->windowHandle()->winId()), DRAVONA_QTRY_MS);
        QTRY_VERIFY_WITH_TIMEOUT(p.campFolder->hasFocus(), DRAVONA_QTRY_MS);
        p.campFolder->clear();
        QVERIFY(xdo({ "type", "--delay", "30", ".." }));
        QTRY_COMPARE_WITH_TIMEOUT(p.campFolder->text(), QStringLiteral(".."), DRAVONA_QTRY_MS);

        // Return presses "Alege": the name is refused, in red.
        QVERIFY(xdo({ "key", tasta }));
        QTRY_VERIFY_WITH_TIMEOUT(
            p.confirmare->text().startsWith(u"Nu pot crea folderul: "), DRAVONA_QTRY_MS);

        // Escape closes the panel.
        QVERIFY(xdo({ "key", "Escape" }));
        QTRY_VERIFY_WITH_TIMEOUT(!p.deschis, DRAVONA_QTRY_MS);
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstTasteXvfb t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_taste_xvfb.moc"
