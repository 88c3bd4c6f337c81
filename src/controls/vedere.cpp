#include "controls/vedere.h"

#include "controls/cadru.h"
#include "controls/strat.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

QPainterPath Aspect::forma(const QRectF &r, bool intors) const
{
    QPainterPath p;
    const double rmax = std::min(r.width(), r.height()) / 2;
    const double k = std::clamp(raza, 0.0, rmax);
    if (k <= 0) {
        p.addRect(r);
        return p;
    }
    // Qt's y grows downwards: the design's "jos" corners are at the top when flipped.
    const bool sj = colturi & (intors ? StangaSus : StangaJos);
    const bool dj = colturi & (intors ? DreaptaSus : DreaptaJos);
    const bool ss = colturi & (intors ? StangaJos : StangaSus);
    const bool ds = colturi & (intors ? DreaptaJos : DreaptaSus);
    if (sj && dj && ss && ds) {
        p.addRoundedRect(r, k, k);
        return p;
    }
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
        a.raza = std::max(0.0, raza - grosimeBordura);
        const QPainterPath interior = a.forma(
            r.adjusted(grosimeBordura, grosimeBordura, -grosimeBordura, -grosimeBordura), intors);
        p.fillPath(f.subtracted(interior), culoareBordura);
    }
    p.restore();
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
    actualizeazaDecupare();
}

void Vedere::actualizeazaDecupare()
{
    if (m_aspect.decupeaza)
        Strat::din(this)->seteazaDecupare(m_aspect.forma(rect(), Cadru::intors(this)));
    else if (auto *s = Strat::existent(this))
        s->stergeDecupare();
}

double alphaDe(const QWidget *w)
{
    // A window's alpha is the window system's; its layer effect is only for views.
    if (Cadru::esteFereastra(w))
        return w->windowOpacity();
    const Strat *s = Strat::existent(w);
    return s ? s->valoare(Strat::Opacitate) : 1.0;
}

void seteazaAlphaDe(QWidget *w, double a)
{
    if (Cadru::esteFereastra(w)) {
        w->setWindowOpacity(a);
        return;
    }
    if (a == 1.0 && !Strat::existent(w))
        return;
    Strat::din(w)->seteaza(Strat::Opacitate, a);
}
