/*
 * Chooses the display for the panel and fits the window, capsule and logo to it. The selection
 * helpers read the provider's current list on each call, so a stored ecranID is looked up afresh
 * and may match nothing. A move copies the display's measures into menuH and pastilaW, and the
 * layout functions then work from those members. Qt's screen signals meet in one queued call to
 * ecraneSchimbate(), so a burst of them costs a single pass.
 */
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "services/date/conf.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// Tries the built-in display, then the primary one, then the first listed. With no displays it
// returns a default-constructed description, so callers get a value either way.
DescriereEcran Panou::ecranIntern()
{
    const QList<DescriereEcran> l = FurnizorEcrane::curent().ecrane();
    for (const DescriereEcran &e : l)
        if (e.intern)
            return e;
    for (const DescriereEcran &e : l)
        if (e.principal)
            return e;
    return l.isEmpty() ? DescriereEcran() : l.first();
}

DescriereEcran Panou::ecranMouse()
{
    FurnizorEcrane &f = FurnizorEcrane::curent();
    const QPointF m = f.mouse();
    for (const DescriereEcran &e : f.ecrane()) {
        // The platform's test counts the left and bottom edges in, the others out.
        const QRectF &c = e.cadru;
        // Half-open ranges give a shared edge to one display: with frames spanning 0 to 1920 and
        // 1920 to 3840, x = 1920 belongs to the second.
        if (m.x() >= c.left() && m.x() < c.right() && m.y() >= c.top() && m.y() < c.bottom())
            return e;
    }
    return ecranIntern();
}

std::optional<DescriereEcran> Panou::ecranAles() const
{
    for (const DescriereEcran &e : FurnizorEcrane::curent().ecrane())
        if (e.id == ecranID)
            return e;
    return std::nullopt;
}

// An empty list still takes the room of one row: 0 or 1 card gives 112, 3 cards give 288.
double Panou::cardH() const
{
    return 88.0 * std::max<qsizetype>(m_flux.carduri.size(), 1) + 24;
}

bool Panou::pastilaActiva()
{
    return Conf::get(QStringLiteral("PASTILA"), QStringLiteral("da")) == QLatin1String("da");
}

void Panou::mutaPe(const DescriereEcran &e)
{
    const GeometrieEcran g = geometrie(e);
    // These members come before any layout below, because asaza() and cadruSemn() read them
    // instead of taking the geometry as an argument.
    ecranID = idEcran(e);
    menuH = g.menuH;
    pastilaW = g.pastilaW;
    QRectF c = win->cadru();
    c.moveTopLeft(QPointF(g.centru - 340, g.sus - (1200 - rezervaSus)));
    win->seteazaCadru(c);

    // Nothing animates across the move: the frame animation stops and the
    // layer forgets every keyed animation. The height timer is no layer
    // animation and runs on.
    if (Animatie *a = animatiaDe(capsula, QStringLiteral("frame")))
        a->opreste();
    if (Strat *s = Strat::existent(capsula))
        for (const QString &k : s->chei())
            s->elimina(k);

    // The open capsule, 600 wide from x = 40, is centred in the 680-wide window, just as the
    // closed one is at 340 - pastilaW / 2.
    if (deschis) {
        Cadru::seteaza(capsula, QRectF(40, 0, 600, menuH + latH));
        asaza(true);
        asezaAcum();
    } else if (pastila) {
        Cadru::seteaza(capsula, QRectF(340 - pastilaW / 2, 0, pastilaW, menuH + 40));
        asaza(false);
        // asaza(false) has just placed the logo for the taller closed capsule, so the resting
        // frame must be set after it.
        Cadru::seteaza(semn, cadruSemn(pastilaW, false, true));
    } else {
        Cadru::seteaza(capsula, QRectF(340 - pastilaW / 2, 0, pastilaW, menuH));
        asaza(false);
    }
    actualizeazaForma();
    // Queued, so the mirrors are updated once the caller has finished its own changes.
    QMetaObject::invokeMethod(
        this, [this] { actualizeazaOglinzi(); }, Qt::QueuedConnection);
}

void Panou::asaza(bool lat)
{
    const double w = lat ? 600 : pastilaW;
    const double h = (lat ? latH : 78) + menuH;
    gradient = QRectF(0, 0, w, h);
    capsula->seteazaRaza(16);
    Cadru::seteaza(semn, cadruSemn(w, lat, false));
    // The content copies the capsule's bounds, so the capsule's frame has to be set before this
    // function is called.
    Cadru::seteaza(continut, Cadru::limite(capsula));
}

// The resting case wins over lat, and the open case ignores w. At rest a logo 20 high gets y = (40
// - 20) * 0.5 + 1 = 11.
QRectF Panou::cadruSemn(double w, bool lat, bool repaus) const
{
    const QSizeF m = semn->marimePotrivita();
    QPointF o;
    if (repaus)
        o = QPointF((w - m.width()) * 0.5, (40 - m.height()) * 0.5 + 1);
    else if (lat) {
        o = QPointF(46, 56);
        // A lower block too tall for the display hangs below the capsule's
        // bottom edge by what is not scrolled into view, and its footer's
        // logo with it.
        if (inaltimi.depasire > 0)
            o.ry() += cadreBlocuri(menuH + latH, menuH, inaltimi, ancoraSus(), derulareJos)
                          .blocJos.y();
    } else
        o = QPointF((w - m.width()) * 0.5, 24);
    return QRectF(o, m);
}

void Panou::urmaresteEcrane()
{
    auto schimbat = [this] { programeazaEcranele(); };
    auto urmareste = [this, schimbat](QScreen *s) {
        connect(s, &QScreen::geometryChanged, this, schimbat);
        connect(s, &QScreen::availableGeometryChanged, this, schimbat);
    };
    for (QScreen *s : QGuiApplication::screens())
        urmareste(s);
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    connect(app, &QGuiApplication::screenAdded, this, [urmareste, schimbat](QScreen *s) {
        urmareste(s);
        schimbat();
    });
    connect(app, &QGuiApplication::screenRemoved, this, schimbat);
    connect(app, &QGuiApplication::primaryScreenChanged, this, schimbat);
}

void Panou::programeazaEcranele()
{
    if (m_ecraneProgramate)
        return;
    m_ecraneProgramate = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so a change signalled during ecraneSchimbate() schedules
            // another pass instead of being lost.
            m_ecraneProgramate = false;
            ecraneSchimbate();
        },
        Qt::QueuedConnection);
}
