#include "controls/ferestre.h"

#include "controls/cadru.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace {

xcb_connection_t *conexiuneX()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x ? x->connection() : nullptr;
}

// The X window now under w. Qt makes a new one when a window whose flags
// changed is shown again, while QWidget::winId() keeps the first one's id;
// the native window knows. None before it exists.
xcb_window_t idX(const QWidget *w)
{
    const QWindow *n = w->windowHandle();
    return w->testAttribute(Qt::WA_WState_Created) && n ? xcb_window_t(n->winId()) : XCB_NONE;
}

QList<Fereastra *> &ferestre()
{
    static QList<Fereastra *> l;
    return l;
}

xcb_atom_t atomX(xcb_connection_t *c, const QByteArray &nume)
{
    static QHash<QByteArray, xcb_atom_t> atomi;
    if (auto it = atomi.constFind(nume); it != atomi.constEnd())
        return *it;
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(nume.size()), nume.constData()), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    atomi.insert(nume, a);
    return a;
}

// The child of the root that holds w (its frame, under a window manager).
xcb_window_t deLaRadacina(xcb_connection_t *c, xcb_window_t w)
{
    for (int i = 0; i < 32 && w != XCB_NONE; ++i) {
        xcb_query_tree_reply_t *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!r)
            return XCB_NONE;
        const xcb_window_t parinte = r->parent, radacina = r->root;
        std::free(r);
        if (parinte == radacina || parinte == XCB_NONE)
            return w;
        w = parinte;
    }
    return XCB_NONE;
}

// At the normal level other windows may cover the panel. A window manager
// raises the window it activates among its own windows only, which leaves an
// override-redirect window above it: so when another window becomes active
// and stays under a normal-level panel, the panel goes just under it (and
// nowhere else, so windows that covered it still do).
void subFereastra(xcb_connection_t *c, xcb_window_t radacina, xcb_window_t activa);

void subFereastraActiva(xcb_connection_t *c, xcb_window_t radacina)
{
    // Nothing to ask the server while no panel is shown at the normal level.
    if (std::none_of(ferestre().cbegin(), ferestre().cend(), [](const Fereastra *f) {
            return f->nivel() <= Nivel::Normal && f->isVisible()
                && f->testAttribute(Qt::WA_WState_Created);
        }))
        return;
    xcb_get_property_reply_t *r = xcb_get_property_reply(c,
        xcb_get_property(c, 0, radacina, atomX(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t activa = XCB_NONE;
    if (r && xcb_get_property_value_length(r) >= 4)
        activa = *static_cast<const xcb_window_t *>(xcb_get_property_value(r));
    std::free(r);
    subFereastra(c, radacina, activa);
}

// The panels at the normal level that stand above activa go just under it.
void subFereastra(xcb_connection_t *c, xcb_window_t radacina, xcb_window_t activa)
{
    if (activa == XCB_NONE)
        return;
    for (Fereastra *f : ferestre())
        if (idX(f) == activa)
            return;
    const xcb_window_t cadru = deLaRadacina(c, activa);
    xcb_query_tree_reply_t *arbore = xcb_query_tree_reply(c, xcb_query_tree(c, radacina), nullptr);
    if (!cadru || !arbore)
        return std::free(arbore);
    // Bottom to top.
    const xcb_window_t *copii = xcb_query_tree_children(arbore);
    const int n = xcb_query_tree_children_length(arbore);
    const int locCadru = int(std::find(copii, copii + n, cadru) - copii);
    for (Fereastra *f : ferestre()) {
        if (f->nivel() > Nivel::Normal || !f->isVisible()
            || !f->testAttribute(Qt::WA_WState_Created))
            continue;
        const xcb_window_t w = idX(f);
        const int loc = int(std::find(copii, copii + n, w) - copii);
        if (loc < n && locCadru < n && loc > locCadru) {
            const uint32_t valori[] = { cadru, XCB_STACK_MODE_BELOW };
            xcb_configure_window(
                c, w, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, valori);
        }
    }
    std::free(arbore);
    xcb_flush(c);
}

// The panel lost the keyboard to another window: a window manager has
// activated and raised that one, among its own windows only.
void dupaPierdereaFocusului()
{
    xcb_connection_t *c = conexiuneX();
    if (!c)
        return;
    xcb_get_input_focus_reply_t *r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = r ? r->focus : xcb_window_t(XCB_NONE);
    std::free(r);
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return;
    subFereastra(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, focus);
}

// The opcode of the X input extension, through which Qt takes the pointer.
uint8_t opcodXInput(xcb_connection_t *c)
{
    static int opcod = -1;
    if (opcod < 0) {
        static const char nume[] = "XInputExtension";
        xcb_query_extension_reply_t *r
            = xcb_query_extension_reply(c, xcb_query_extension(c, sizeof nume - 1, nume), nullptr);
        opcod = r && r->present ? int(r->major_opcode) : 0;
        std::free(r);
    }
    return uint8_t(opcod);
}

// The start of an XInput 2 device event, as the protocol lays it out.
struct EvenimentXI2
{
    uint8_t response_type;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t event_type;
    uint16_t deviceid;
    uint32_t time;
    uint32_t detail;
    uint32_t root;
    uint32_t event;
};
constexpr uint16_t kXI2Apasare = 4; // XI_ButtonPress
constexpr uint16_t kXI2Atingere = 18; // XI_TouchBegin

// A press reaches an override-redirect window, but no window manager gives it
// the keyboard, and Qt activates no window that bypasses the manager: it
// takes the X input focus itself, at the press's own time, before Qt handles
// the press (so whatever the press focuses gets the typing).
class ApasareCuFocus : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &tip, void *mesaj, qintptr *) override
    {
        if (tip != "xcb_generic_event_t")
            return false;
        const auto *e = static_cast<const xcb_generic_event_t *>(mesaj);
        xcb_window_t fereastra = XCB_NONE;
        xcb_timestamp_t timp = XCB_CURRENT_TIME;
        const uint8_t fel = e->response_type & 0x7f;
        if (fel == XCB_BUTTON_PRESS) {
            const auto *b = reinterpret_cast<const xcb_button_press_event_t *>(e);
            fereastra = b->event;
            timp = b->time;
        } else if (fel == XCB_PROPERTY_NOTIFY) {
            const auto *p = reinterpret_cast<const xcb_property_notify_event_t *>(e);
            xcb_connection_t *c = conexiuneX();
            if (c && p->atom == atomX(c, "_NET_ACTIVE_WINDOW"))
                subFereastraActiva(c, p->window);
            return false;
        } else if (fel == XCB_GE_GENERIC) {
            const auto *g = reinterpret_cast<const EvenimentXI2 *>(e);
            xcb_connection_t *c = conexiuneX();
            if (!c || g->extension != opcodXInput(c)
                || (g->event_type != kXI2Apasare && g->event_type != kXI2Atingere))
                return false;
            fereastra = g->event;
            timp = g->time;
        } else {
            return false;
        }
        for (Fereastra *f : ferestre()) {
            if (idX(f) != fereastra)
                continue;
            xcb_connection_t *c = conexiuneX();
            if (c && QGuiApplication::focusWindow() != f->windowHandle()) {
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, fereastra, timp);
                xcb_flush(c);
            }
            break;
        }
        return false;
    }
};

void inregistreaza(Fereastra *f)
{
    static ApasareCuFocus filtru;
    static bool instalat = false;
    if (!instalat && conexiuneX()) {
        qApp->installNativeEventFilter(&filtru);
        instalat = true;
    }
    ferestre().append(f);
}

// A compositing manager holds the _NET_WM_CM_S<screen> selection.
bool compozitorActiv(xcb_connection_t *c)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (atom == XCB_ATOM_NONE) {
        char *gazda = nullptr;
        int afisaj = 0, ecran = 0;
        if (!xcb_parse_display(nullptr, &gazda, &afisaj, &ecran))
            ecran = 0;
        std::free(gazda);
        const QByteArray nume = "_NET_WM_CM_S" + QByteArray::number(ecran);
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, uint16_t(nume.size()), nume.constData()), nullptr);
        if (!r)
            return false;
        atom = r->atom;
        std::free(r);
    }
    xcb_get_selection_owner_reply_t *r
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr);
    if (!r)
        return false;
    const bool da = r->owner != XCB_NONE;
    std::free(r);
    return da;
}

// The input shape alone: clicks pass outside it, the picture stays whole.
void seteazaIntrare(xcb_connection_t *c, xcb_window_t w, const QRegion &r)
{
    if (r.isEmpty()) {
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0, XCB_NONE);
    } else {
        QList<xcb_rectangle_t> d;
        for (const QRect &q : r)
            d.append({ int16_t(q.x()), int16_t(q.y()), uint16_t(q.width()), uint16_t(q.height()) });
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w,
            0, 0, uint32_t(d.size()), d.constData());
    }
    xcb_flush(c);
}

// What the panel's window and the gallery's share: a content view that fills
// the window and resizes with it, and being made key.
void puneContinut(QWidget *fereastra, QWidget *w)
{
    Cadru::seteaza(w, Cadru::limite(fereastra));
    Cadru::seteazaMasca(w, Cadru::LatimeSiInaltime);
    Cadru::adauga(fereastra, w);
}

void faCheieFereastra(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
    if (QWindow *n = w->windowHandle())
        n->requestActivate();
}

} // namespace

void seteazaNivelFereastra(QWidget *w, bool deasupra)
{
    Qt::WindowFlags f = w->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, deasupra);
    if (f == w->windowFlags())
        return;
    if (QWindow *n = w->windowHandle()) {
        // QWidget::setWindowFlags would hide the window; the native window
        // takes the change in place, and the widget is only told of it.
        w->overrideWindowFlags(f);
        n->setFlags(f);
        if (deasupra && w->isVisible()) {
            w->raise();
            // Qt leaves the restack in its output buffer.
            if (xcb_connection_t *c = conexiuneX())
                xcb_flush(c);
        }
    } else {
        w->setWindowFlags(f);
    }
}

Fereastra::Fereastra(const QRectF &cadru, QWidget *parinte)
    : QWidget(parinte, Qt::Window)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    setAttribute(Qt::WA_TranslucentBackground);
    Cadru::seteazaFereastra(this);
    if (!cadru.isEmpty())
        seteazaCadru(cadru);
    inregistreaza(this);
}

Fereastra::~Fereastra()
{
    ferestre().removeAll(this);
}

void Fereastra::seteazaCadru(const QRectF &c)
{
    // No constraint: the frame may cover the top bar and pass the screen's edge.
    Cadru::seteaza(this, c);
}

QRectF Fereastra::cadru() const
{
    return Cadru::cadru(this);
}

void Fereastra::seteazaContinut(QWidget *w)
{
    m_continut = w;
    if (w)
        puneContinut(this, w);
}

void Fereastra::seteazaForma(const QPainterPath &forma)
{
    urmaresteForma(nullptr);
    m_forma = forma;
    aplicaForma();
}

void Fereastra::urmaresteForma(QWidget *capsula)
{
    if (m_capsula)
        m_capsula->removeEventFilter(this);
    m_capsula = capsula;
    m_cheieForma.reset();
    if (capsula) {
        capsula->installEventFilter(this);
        actualizeazaForma();
    }
}

void Fereastra::actualizeazaForma()
{
    if (!m_capsula || !isAncestorOf(m_capsula))
        return;
    const QRect r(m_capsula->mapTo(this, QPoint(0, 0)), m_capsula->size());
    const auto *v = qobject_cast<const Vedere *>(m_capsula.data());
    const Aspect a = v ? v->aspect() : Aspect();
    const bool intors = Cadru::intors(m_capsula);
    // Recomputed only when something it is made of changed; the capsule
    // repaints on every frame of what moves inside it, so this stays cheap.
    const CheieForma cheie{ r, a.raza, a.colturi, intors };
    if (cheie == m_cheieForma)
        return;
    m_cheieForma = cheie;
    m_forma = a.forma(QRectF(r), intors);
    aplicaForma();
}

void Fereastra::aplicaForma()
{
    const QRegion regiune = m_forma.isEmpty()
        ? QRegion()
        : QRegion(m_forma.toFillPolygon().toPolygon(), Qt::WindingFill);
    xcb_connection_t *c = testAttribute(Qt::WA_WState_Created) ? conexiuneX() : nullptr;
    // Smooth only where a compositor blends an ARGB window; else the 1-bit
    // mask keeps the corners from showing black.
    const bool neted = c && !regiune.isEmpty() && windowHandle()
        && windowHandle()->format().hasAlpha() && compozitorActiv(c);
    if (m_aplicata && regiune == m_regiuneAplicata && neted == m_neted)
        return;
    if (neted) {
        if (!mask().isEmpty())
            clearMask();
        seteazaIntrare(c, idX(this), regiune);
    } else {
        if (c && m_neted)
            seteazaIntrare(c, idX(this), QRegion());
        if (regiune.isEmpty())
            clearMask();
        else
            setMask(regiune);
    }
    m_regiuneAplicata = regiune;
    m_neted = neted;
    m_aplicata = true;
}

void Fereastra::seteazaNivel(int nivel)
{
    m_nivel = nivel;
    seteazaNivelFereastra(this, nivel > Nivel::Normal);
}

void Fereastra::ridica()
{
    if (m_nivel <= Nivel::Normal || !isVisible())
        return;
    raise();
    // Qt leaves the restack in its output buffer.
    if (xcb_connection_t *c = conexiuneX())
        xcb_flush(c);
}

void Fereastra::faCheie()
{
    faCheieFereastra(this);
}

bool Fereastra::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::WindowActivate:
        Q_EMIT aDevenitCheie();
        break;
    case QEvent::WindowDeactivate:
        if (m_nivel <= Nivel::Normal && isVisible())
            dupaPierdereaFocusului();
        break;
    case QEvent::WinIdChange:
        // A new native window has none of the old one's shape.
        m_aplicata = false;
        break;
    case QEvent::Show:
        // The native window exists now, maybe a new one (Qt makes another
        // when a window whose flags changed is shown again): whether a
        // compositor blends it is known, and the shape goes on it afresh.
        // A hidden capsule's frame changes reach no filter either (Qt holds
        // a hidden view's resize events back): take its frame now.
        m_aplicata = false;
        m_cheieForma.reset();
        if (QWindow *n = windowHandle())
            n->installEventFilter(this);
        if (m_capsula)
            actualizeazaForma();
        else
            aplicaForma();
        // Mapped again, a window keeps the place in the stack it had.
        ridica();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool Fereastra::eventFilter(QObject *o, QEvent *e)
{
    if (o == windowHandle() && e->type() == QEvent::Expose && m_neted && isVisible()) {
        // Shown again, the window has lost the input shape set before it was
        // mapped: set it once more.
        m_aplicata = false;
        aplicaForma();
    }
    if (o == windowHandle() && e->type() == QEvent::PlatformSurface
        && static_cast<QPlatformSurfaceEvent *>(e)->surfaceEventType()
            == QPlatformSurfaceEvent::SurfaceCreated) {
        // A new native window: the shape goes on it.
        m_aplicata = false;
        aplicaForma();
    }
    if (o == m_capsula) {
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ParentChange:
        case QEvent::Show:
        // A new radius or corners repaint it; the look is compared, not remade.
        case QEvent::Paint:
            actualizeazaForma();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Fereastra::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
    actualizeazaForma();
}

PanouGalerie::PanouGalerie(const QRectF &cadru, QWidget *parinte)
    : Fereastra(cadru, parinte)
{
    seteazaNivel(Nivel::Status + 2);
}

Radacina::Radacina(const QRectF &cadru, QWidget *parinte)
    : Vedere(parinte)
{
    Cadru::seteazaIntors(this, true);
    if (!cadru.isNull())
        Cadru::seteaza(this, cadru);
}

DocLista::DocLista(const QRectF &cadru, QWidget *parinte)
    : Vedere(parinte)
{
    Cadru::seteazaIntors(this, true);
    if (!cadru.isNull())
        Cadru::seteaza(this, cadru);
}
