/*
 * Paints a view's background, rounded corners and border, and clips the view with its children to
 * that shape without an offscreen pass. The setters change one shared Aspect, and those that
 * affect the outline rebuild the clip. The clip is an extra child widget, masked to the edge
 * pixels and kept on top of its siblings. It filters the view's events: as the view begins to
 * paint it copies what lies behind the edge, and after the other children have painted it blends
 * that copy back. That order is essential, since the copy must predate the view's own drawing.
 */
#include "controls/vedere.h"

#include "controls/cadru.h"
#include "controls/strat.h"

#include <QChildEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

// Which of a rect's Qt corners (top-left, top-right, bottom-right,
// bottom-left) an aspect rounds, and by how much.
struct Rotunjiri
{
    double k = 0;
    bool ss = false, ds = false, dj = false, sj = false;
};

// The radius is capped at half the shorter side, so raza 30 on a 40 x 100 rect gives k = 20. With
// k at 0 the corner flags all stay false, which callers read as a plain rectangle.
Rotunjiri rotunjiri(const Aspect &a, const QRectF &r, bool intors)
{
    Rotunjiri o;
    o.k = std::clamp(a.raza, 0.0, std::min(r.width(), r.height()) / 2);
    if (o.k <= 0)
        return o;
    // Qt's y grows downwards: the design's "jos" corners are at the top when flipped.
    o.sj = a.colturi & (intors ? Aspect::StangaSus : Aspect::StangaJos);
    o.dj = a.colturi & (intors ? Aspect::DreaptaSus : Aspect::DreaptaJos);
    o.ss = a.colturi & (intors ? Aspect::StangaJos : Aspect::StangaSus);
    o.ds = a.colturi & (intors ? Aspect::DreaptaJos : Aspect::DreaptaSus);
    return o;
}

} // namespace

QPainterPath Aspect::forma(const QRectF &r, bool intors) const
{
    QPainterPath p;
    const Rotunjiri o = rotunjiri(*this, r, intors);
    const double k = o.k;
    if (k <= 0) {
        p.addRect(r);
        return p;
    }
    const bool sj = o.sj, dj = o.dj, ss = o.ss, ds = o.ds;
    if (sj && dj && ss && ds) {
        p.addRoundedRect(r, k, k);
        return p;
    }
    // Walks the outline clockwise from the top-left. A square corner adds no inset, so the lines
    // meet at the corner point itself. Each arc sweeps -90 degrees, which is clockwise in Qt,
    // within a square of side d = 2k.
    const double d = 2 * k;
    p.moveTo(r.left() + (ss ? k : 0), r.top());
    p.lineTo(r.right() - (ds ? k : 0), r.top());
    if (ds)
        p.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    p.lineTo(r.right(), r.bottom() - (dj ? k : 0));
    if (dj)
        p.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    p.lineTo(r.left() + (sj ? k : 0), r.bottom());
    if (sj)
        p.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    p.lineTo(r.left(), r.top() + (ss ? k : 0));
    if (ss)
        p.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    p.closeSubpath();
    return p;
}

void Aspect::deseneaza(QPainter &p, const QRectF &r, bool intors) const
{
    if (!fundal && grosimeBordura <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath f = forma(r, intors);
    if (fundal)
        p.fillPath(f, *fundal);
    if (grosimeBordura > 0) {
        // A layer's border lies inside its bounds.
        Aspect a = *this;
        // Reducing the radius by the border's thickness keeps the two curves concentric: raza 10
        // with a border of 2 gives an inner radius of 8. At 0 the inner corners are square.
        a.raza = std::max(0.0, raza - grosimeBordura);
        const QPainterPath interior = a.forma(
            r.adjusted(grosimeBordura, grosimeBordura, -grosimeBordura, -grosimeBordura), intors);
        // Filling just the ring leaves the background inside it untouched, even when the border
        // colour is translucent.
        p.fillPath(f.subtracted(interior), culoareBordura);
    }
    p.restore();
}

namespace {

// Decupare declares no Q_OBJECT, so findChild matches any direct child QWidget with this name and
// casts it. No other child of a clipped view may use the name.
const QString kNumeDecupare = QStringLiteral("_decupare");

// The pixels a shape does not cover fully, from its coverage.
QRegion margineDin(const QPainterPath &forma, const QSize &marime)
{
    QImage m(marime, QImage::Format_Alpha8);
    m.fill(0);
    {
        QPainter p(&m);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(forma, Qt::black);
    }
    // Each row is split into runs of pixels whose coverage is below 255, including those wholly
    // outside the shape. A row of 0, 128, 255, 255, 40 gives a run at x = 0 of width 2 and one at
    // x = 4 of width 1.
    QRegion r;
    for (int y = 0; y < m.height(); ++y) {
        const uchar *linie = m.constScanLine(y);
        int x = 0;
        while (x < m.width()) {
            if (linie[x] == 255) {
                ++x;
                continue;
            }
            const int inceput = x;
            while (x < m.width() && linie[x] != 255)
                ++x;
            r += QRect(inceput, y, x - inceput, 1);
        }
    }
    return r;
}

QImage citeste(QPaintDevice *d, const QRect &r)
{
    switch (d->devType()) {
    case QInternal::Image:
        return static_cast<QImage *>(d)->copy(r);
    case QInternal::Pixmap:
        return static_cast<QPixmap *>(d)->copy(r).toImage();
    default:
        // A null image tells pastreazaFundalul to leave the tile out for this pass.
        return {};
    }
}

// The clipped view's edge. The topmost child of the view, so it paints after
// all the others; it sees nothing of the pointer. The view's paint event
// keeps the picture behind each edge tile, already weighted by what the
// shape leaves out; here the tile is weighted by the shape's coverage and the
// two are added: behind x (1 - coverage) + drawn x coverage.
class Decupare : public QWidget
{
public:
    explicit Decupare(QWidget *vedere)
        : QWidget(vedere)
        , m_vedere(vedere)
    {
        setObjectName(kNumeDecupare);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // It covers the view at every size: the frame rules that place the
        // view's children as the view is resized must stretch it too, or its
        // tiles are drawn where the edge was at its first size.
        Cadru::seteazaMasca(this, Cadru::LatimeSiInaltime);
        setGeometry(vedere->rect());
        vedere->installEventFilter(this);
        // Children that already exist send no ChildAdded, so they are hooked here to have their
        // stacking changes noticed.
        for (QObject *c : vedere->children())
            if (c != this)
                c->installEventFilter(this);
    }

    void seteaza(const QPainterPath &forma, std::optional<QRegion> margine)
    {
        // Without a given margin the edge is measured from the shape and must be measured again on
        // every resize. A caller that passes one recomputes it itself, as Vedere does in
        // resizeEvent.
        m_generica = !margine;
        const QRegion m
            = (margine ? *margine : margineDin(forma, m_vedere->size())) & m_vedere->rect();
        if (forma == m_forma && m == m_margine)
            return;
        m_forma = forma;
        m_margine = m;
        m_placi.clear();
        // A QRegion's rectangles do not overlap, so each edge pixel belongs to one tile and is
        // blended once.
        for (const QRect &r : m_margine)
            m_placi.append({ r, {}, {}, false });
        // Zero matches no real pixel ratio, so the next pregateste rebuilds the coverage images
        // for the new tiles.
        m_dpr = 0;
        if (m_margine.isEmpty()) {
            hide();
            return;
        }
        setMask(m_margine);
        show();
        ridica();
        update();
    }

    const QPainterPath &forma() const { return m_forma; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_vedere) {
            switch (e->type()) {
            case QEvent::Paint:
                // The filter runs before the view's own paintEvent, while the device still holds
                // what is behind the view.
                if (!isHidden())
                    pastreazaFundalul();
                break;
            case QEvent::Resize:
                setGeometry(m_vedere->rect());
                if (m_generica)
                    seteaza(m_forma, std::nullopt);
                break;
            case QEvent::ChildAdded:
                if (QObject *c = static_cast<QChildEvent *>(e)->child(); c != this) {
                    c->installEventFilter(this);
                    ridica();
                }
                break;
            default:
                break;
            }
        } else if (e->type() == QEvent::ZOrderChange && o->parent() == m_vedere) {
            // A child moved to another parent keeps this filter installed, which is why its parent
            // is tested first.
            ridica();
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (Placa &pl : m_placi) {
            if (!pl.pastrata)
                continue;
            // A kept background serves one blend. Using it again without a fresh view paint would
            // weight pixels that are already blended.
            pl.pastrata = false;
            // DestinationIn scales the drawn pixels by the coverage, then Plus adds the kept part.
            // At coverage 0.25, drawn 100 over behind 200 gives 25 + 150 = 175.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(pl.r.topLeft(), pl.acoperire);
            p.setCompositionMode(QPainter::CompositionMode_Plus);
            p.drawImage(pl.r.topLeft(), pl.dinSpate);
        }
    }

private:
    struct Placa
    {
        // In logical pixels of the view, which are also this widget's own coordinates because it
        // covers the view from (0, 0).
        QRect r;
        QImage acoperire; // alpha = the shape's coverage
        QImage dinSpate; // behind x (1 - coverage), premultiplied
        bool pastrata;
    };

    void ridica()
    {
        // Above every other child widget (other objects do not stack).
        const QObjectList &copii = m_vedere->children();
        // The last widget in the child list is the topmost, so the first one met from the end
        // decides. Skipping raise() when this is already on top avoids needless restacking.
        for (auto it = copii.rbegin(); it != copii.rend(); ++it)
            if ((*it)->isWidgetType()) {
                if (*it != this)
                    raise();
                return;
            }
    }

    // Draws each tile's coverage at device resolution: a 10 x 10 tile at ratio 2 gets a 20 x 20
    // image. Repeated passes at the same ratio reuse it.
    void pregateste(qreal dpr)
    {
        if (dpr == m_dpr)
            return;
        m_dpr = dpr;
        for (Placa &pl : m_placi) {
            QImage a(pl.r.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            a.setDevicePixelRatio(dpr);
            a.fill(Qt::transparent);
            QPainter q(&a);
            q.setRenderHint(QPainter::Antialiasing);
            q.translate(-pl.r.topLeft());
            q.fillPath(m_forma, Qt::black);
            pl.acoperire = a;
        }
    }

    // Called as the view starts painting: its device holds, under the view,
    // what lies behind it in this pass.
    void pastreazaFundalul()
    {
        // Nothing is drawn with this painter. It gives access to the engine, the real target
        // device and the transform from view to device pixels.
        QPainter p(m_vedere);
        QPaintEngine *motor = p.paintEngine();
        QPaintDevice *dispozitiv = motor ? motor->paintDevice() : nullptr;
        if (!dispozitiv)
            return;
        const QTransform t = p.deviceTransform();
        // Under rotation or shear a tile is no longer an upright rectangle of device pixels and
        // cannot be copied as one.
        if (t.type() > QTransform::TxScale)
            return;
        const qreal dpr = dispozitiv->devicePixelRatioF();
        pregateste(dpr);
        // Only the tiles this pass repaints; an empty system clip is all of it.
        const QRegion clip = motor->systemClip();
        for (Placa &pl : m_placi) {
            pl.pastrata = false;
            const QRect d = t.mapRect(QRectF(pl.r)).toAlignedRect();
            // The copy and the coverage are combined pixel for pixel, so their sizes must agree.
            if (d.size() != pl.acoperire.size() || (!clip.isEmpty() && !clip.intersects(d)))
                continue;
            QImage b = citeste(dispozitiv, d);
            if (b.isNull())
                continue;
            b = std::move(b).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            b.setDevicePixelRatio(dpr);
            QPainter q(&b);
            // DestinationOut multiplies the copy by 1 - coverage, which leaves exactly the share
            // that paintEvent adds back.
            q.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            q.drawImage(0, 0, pl.acoperire);
            q.end();
            pl.dinSpate = std::move(b);
            pl.pastrata = true;
        }
    }

    QWidget *m_vedere;
    QPainterPath m_forma;
    QRegion m_margine;
    bool m_generica = false;
    QList<Placa> m_placi;
    qreal m_dpr = 0;
};

Decupare *decupareDe(const QWidget *w)
{
    return w->findChild<Decupare *>(kNumeDecupare, Qt::FindDirectChildrenOnly);
}

void decupeaza(QWidget *w, const QPainterPath &forma, std::optional<QRegion> margine)
{
    Decupare *d = decupareDe(w);
    // An empty path removes the clip, whereas an empty margin merely hides the widget. A
    // square-cornered clipped view thus still counts in areDecupare, while Qt itself keeps its
    // children within its rect.
    if (forma.isEmpty()) {
        delete d;
        return;
    }
    if (!d)
        d = new Decupare(w);
    d->seteaza(forma, std::move(margine));
}

} // namespace

void seteazaDecupareDe(QWidget *w, const QPainterPath &forma)
{
    decupeaza(w, forma, std::nullopt);
}

bool areDecupare(const QWidget *w)
{
    return decupareDe(w) != nullptr;
}

Vedere::Vedere(QWidget *parinte)
    : QWidget(parinte)
{ }

Vedere::Vedere(const QRectF &cadru, QWidget *parinte)
    : QWidget(parinte)
{
    Cadru::seteaza(this, cadru);
}

void Vedere::seteazaAspect(const Aspect &a)
{
    m_aspect = a;
    actualizeazaDecupare();
    update();
}

void Vedere::seteazaFundal(std::optional<QColor> c)
{
    // The background has no part in the outline, so the clip needs no rebuild; the same goes for
    // the border.
    m_aspect.fundal = c;
    update();
}

void Vedere::seteazaRaza(double r)
{
    m_aspect.raza = r;
    actualizeazaDecupare();
    update();
}

void Vedere::seteazaColturi(unsigned c)
{
    m_aspect.colturi = c;
    actualizeazaDecupare();
    update();
}

void Vedere::seteazaBordura(double grosime, const QColor &culoare)
{
    m_aspect.grosimeBordura = grosime;
    m_aspect.culoareBordura = culoare;
    update();
}

void Vedere::seteazaDecupeaza(bool d)
{
    m_aspect.decupeaza = d;
    actualizeazaDecupare();
}

double Vedere::alpha() const
{
    return alphaDe(this);
}

void Vedere::seteazaAlpha(double a)
{
    seteazaAlphaDe(this, a);
}

void Vedere::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_aspect.deseneaza(p, rect(), Cadru::intors(this));
}

void Vedere::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
    // The corner tiles depend on the width and height, so they are placed again at the new size.
    actualizeazaDecupare();
}

void Vedere::actualizeazaDecupare()
{
    if (!m_aspect.decupeaza) {
        decupeaza(this, QPainterPath(), std::nullopt);
        return;
    }
    const QRectF r = rect();
    const bool intors = Cadru::intors(this);
    // Only the rounded corners' squares are not covered fully.
    const Rotunjiri o = rotunjiri(m_aspect, r, intors);
    // Rounding up makes whole-pixel squares that contain the entire curve. In a 100 x 40 view with
    // radius 7.5, k is 8 and the bottom-right square starts at (92, 32).
    const int k = int(std::ceil(o.k));
    const int w = width(), h = height();
    QRegion margine;
    if (k > 0) {
        if (o.ss)
            margine += QRect(0, 0, k, k);
        if (o.ds)
            margine += QRect(w - k, 0, k, k);
        if (o.dj)
            margine += QRect(w - k, h - k, k, k);
        if (o.sj)
            margine += QRect(0, h - k, k, k);
    }
    decupeaza(this, m_aspect.forma(r, intors), margine);
}

double alphaDe(const QWidget *w)
{
    // A window's alpha is the window system's; its layer effect is only for views.
    if (Cadru::esteFereastra(w))
        return w->windowOpacity();
    // Reading the alpha does not create a layer; a view without one is fully opaque. This is the
    // model value, which may differ from what a running animation shows.
    const Strat *s = Strat::existent(w);
    return s ? s->valoare(Strat::Opacitate) : 1.0;
}

void seteazaAlphaDe(QWidget *w, double a)
{
    if (Cadru::esteFereastra(w)) {
        w->setWindowOpacity(a);
        return;
    }
    // Full opacity is already the state without a layer, so none is made for it. An existing layer
    // must still be told, as it may hold another value.
    if (a == 1.0 && !Strat::existent(w))
        return;
    Strat::din(w)->seteaza(Strat::Opacitate, a);
}
