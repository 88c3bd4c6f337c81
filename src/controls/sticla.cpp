/*
 * Builds the panel's glass panes as small widget trees, and the text styles and pill that go with
 * them. sticla stacks a tint, a gloss and the content in one wrapper and puts it in either a plain
 * Vedere or a SticlaSistem. A process-wide switch decides which; it is read while a pane is built,
 * so folosesteSticlaNoua has to run first and panes already built keep their kind. nuantaDin finds
 * the tint layer again inside a finished pane.
 */
#include "controls/sticla.h"

#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/paleta.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace {
// Empty means that nobody has chosen, and sticlaNoua then answers false. Passing an empty value to
// folosesteSticlaNoua returns to that state.
std::optional<bool> &sticlaImpusa()
{
    static std::optional<bool> v;
    return v;
}

QColor negru(double a)
{
    return QColor::fromRgbF(0, 0, 0, float(a));
}
} // namespace

Nuanta::Nuanta(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{ }

Luciu::Luciu(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{
    // The gloss covers the whole pane, so it must let clicks through to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Luciu::seteazaRaza(double r)
{
    m_raza = r;
    update();
}

void Luciu::paintEvent(QPaintEvent *)
{
    // Qt's y grows downwards: the design's "top" is the smaller y here.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, a pen 1 wide covers the outermost pixel row exactly instead of straddling
    // the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double R = m_raza;
    QPainterPath contur;
    contur.addRoundedRect(r, R, R);

    p.save();
    // Keeps the square fills inside the rounded outline. It is lifted before the strokes, since
    // half of the outline's width lies outside this path.
    p.setClipPath(contur);
    QLinearGradient corp(0, 0, 0, height());
    corp.setColorAt(0, alb(0.055));
    corp.setColorAt(1, alb(0.02));
    p.fillRect(rect(), corp);

    // On very low widgets the inset leaves nothing: at height 4, r is 3 high, its half 1.5, and
    // taking off 2 gives -0.5, so the highlight is skipped.
    const QRectF susR = QRectF(r.left(), r.top(), r.width(), r.height() / 2).adjusted(2, 1, -2, -1);
    if (susR.width() > 0 && susR.height() > 0) {
        QPainterPath sus;
        sus.addRoundedRect(susR, R, R);
        QLinearGradient g(0, susR.bottom(), 0, susR.top());
        g.setColorAt(0, alb(0));
        g.setColorAt(1, alb(0.075));
        p.fillPath(sus, g);
    }
    if (r.width() > 1 && r.height() > 2) {
        // The shade fills the lowest 40 percent, darkest at the bottom edge and gone at its top.
        const double h = r.height() * 0.4;
        const QRectF josR(r.left(), r.bottom() - h, r.width(), h);
        QLinearGradient g(0, josR.bottom(), 0, josR.top());
        g.setColorAt(0, negru(0.55));
        g.setColorAt(1, negru(0));
        p.fillRect(josR, g);
    }
    p.restore();

    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alb(0.14), 1));
    p.drawPath(contur);
    // Limits the second, inner line to the upper half, so only the top edge looks lit. Its radius
    // is one less because it lies one unit further in, and it stops at 0 for square panes.
    p.setClipRect(QRectF(r.left() - 1, r.top() - 1, r.width() + 2, r.height() / 2 + 1));
    p.setPen(QPen(alb(0.12), 1));
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), std::max(0.0, R - 1), std::max(0.0, R - 1));
    p.restore();
}

SticlaSistem::SticlaSistem(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{
    // The faint look of the system glass on a dark panel.
    seteazaFundal(alb(0.1));
}

void SticlaSistem::seteazaRazaSticla(double r)
{
    seteazaRaza(r);
}

void SticlaSistem::seteazaContinut(QWidget *w)
{
    // The old content is deleted once control returns to the event loop, so it may itself be the
    // caller. Setting the same widget again keeps it, and null just removes the old one.
    if (m_continut && m_continut != w)
        m_continut->deleteLater();
    m_continut = w;
    if (!w)
        return;
    Cadru::seteaza(w, Cadru::limite(this));
    Cadru::seteazaMasca(w, Cadru::LatimeSiInaltime);
    Cadru::adauga(this, w);
}

bool sticlaNoua()
{
    return sticlaImpusa().value_or(false);
}

void folosesteSticlaNoua(std::optional<bool> da)
{
    sticlaImpusa() = da;
}

// The result is the glass itself or, when interactiv is set, a Hover around it, so callers should
// not cast it to a fixed type. No parent is passed to the outer widget: placing it is up to the
// caller.
QWidget *sticla(const QRectF &cadru, double raza, std::optional<QColor> tint, QWidget *continut,
    bool interactiv)
{
    const bool noua = sticlaNoua();
    const QRectF interior(0, 0, cadru.width(), cadru.height());

    Vedere *glass;
    if (noua) {
        auto *s = new SticlaSistem(cadru);
        s->seteazaRazaSticla(raza);
        glass = s;
    } else {
        glass = new Vedere(cadru);
        glass->seteazaRaza(raza);
        // Here the tint replaces the default white; with the new glass it lies in a layer of its
        // own above that white.
        glass->seteazaFundal(tint ? *tint : alb(0.1));
    }

    auto *luciu = new Luciu(interior);
    luciu->seteazaRaza(raza);
    Cadru::seteazaMasca(luciu, Cadru::LatimeSiInaltime);

    QWidget *c = continut ? continut : new Vedere(interior);
    // A content widget handed in loses its own frame and fills the pane.
    Cadru::seteaza(c, interior);
    Cadru::seteazaMasca(c, Cadru::LatimeSiInaltime);

    auto *invelis = new Vedere(interior);
    Cadru::seteazaMasca(invelis, Cadru::LatimeSiInaltime);

    auto *nuanta = new Nuanta(interior);
    Cadru::seteazaMasca(nuanta, Cadru::LatimeSiInaltime);
    nuanta->seteazaRaza(raza);
    if (noua) {
        nuanta->seteazaFundal(tint);
    } else {
        // The tint is already the glass layer's own background.
        nuanta->hide();
    }

    // Later siblings lie on top: tint, then gloss, then content, which keeps the gloss from
    // veiling the text.
    Cadru::adauga(invelis, nuanta);
    Cadru::adauga(invelis, luciu);
    Cadru::adauga(invelis, c);

    if (noua)
        static_cast<SticlaSistem *>(glass)->seteazaContinut(invelis);
    else
        Cadru::adauga(glass, invelis);

    if (!interactiv)
        return glass;
    auto *h = new Hover(cadru);
    // The Hover has taken over the outer frame, so the glass moves to its origin. Otherwise the
    // offset would count twice, and a pane meant for x 40 would appear at 80.
    Cadru::seteaza(glass, interior);
    Cadru::seteazaMasca(glass, Cadru::LatimeSiInaltime);
    Cadru::adauga(h, glass);
    return h;
}

// Searches depth first, v included, and returns the first match or null. Child windows are not
// entered.
Nuanta *nuantaDin(QWidget *v)
{
    if (!v)
        return nullptr;
    if (auto *n = qobject_cast<Nuanta *>(v))
        return n;
    for (QObject *o : v->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            if (Nuanta *n = nuantaDin(w))
                return n;
    return nullptr;
}

Vedere *pastilaAles(const QString &text, double x, double mijloc)
{
    TextAtribuit t;
    t.text = text;
    t.font = fontSistem(13, Greutate::Bold);
    t.culoare = QColor::fromRgbF(0.05f, 0.05f, 0.05f, 1);
    t.kern = 1.6;
    const QSizeF m = t.marime();
    // Rounds up to whole units, but the tiny subtraction keeps a width of 40.0000000001 at 40
    // instead of 41.
    const double tw = std::ceil(m.width() - 1e-9), th = std::ceil(m.height() - 1e-9);
    // Halves round away from zero.
    const double y = std::round(mijloc - 11);
    // 11 units of padding at each side, and a radius of half the height for fully round ends. With
    // mijloc 50.5, y is 39.5 rounded to 40.
    auto *pastila = new Vedere(QRectF(x, y, tw + 22, 22));
    pastila->seteazaFundal(ORANGE());
    pastila->seteazaRaza(11);
    auto *e = new EtichetaSpatiata;
    // Font and spacing must match those measured above, or the pill's width no longer fits its
    // text.
    e->seteazaFont(t.font);
    e->seteazaCuloare(t.culoare);
    e->seteazaSpatiere(t.kern);
    e->seteazaText(text);
    Cadru::seteaza(e, QRectF(11, (22 - th) / 2, tw + 12, th));
    Cadru::adauga(pastila, e);
    return pastila;
}

TextAtribuit textButon(const QString &text, double marime, Greutate greutate, const QColor &culoare,
    double kern, bool centrat)
{
    TextAtribuit t;
    t.text = text;
    t.font = fontSistem(marime, greutate);
    t.culoare = culoare;
    t.umbra = Umbra{ QColor::fromRgbF(0, 0, 0, 0.6f), 2, QPointF(0, -1) };
    t.aliniere = centrat ? Qt::AlignHCenter : Qt::AlignLeft;
    t.kern = kern;
    return t;
}

TextAtribuit textButon(
    const QString &text, double marime, const QColor &culoare, double kern, bool centrat)
{
    return textButon(text, marime, Greutate::Semibold, culoare, kern, centrat);
}
