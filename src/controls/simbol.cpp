/*
 * Builds a few icons as outlines and fills them with one colour. Each shape is made in a unit
 * square; caleSimbol() picks it by name and fits it to the box, and deseneazaSimbol() fills the
 * result. The final path is filled, not stroked, so lines must first become areas through
 * contur().
 */
#include "controls/simbol.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>

namespace {

// Stroke width in a unit square, heavier weights drawing thicker lines.
double grosime(Greutate g)
{
    switch (g) {
    case Greutate::UltraLight: return 0.035;
    case Greutate::Thin: return 0.045;
    case Greutate::Light: return 0.06;
    case Greutate::Regular: return 0.075;
    case Greutate::Medium: return 0.085;
    case Greutate::Semibold: return 0.095;
    case Greutate::Bold: return 0.11;
    case Greutate::Heavy: return 0.125;
    case Greutate::Black: return 0.14;
    }
    return 0.075;
}

// Returns the area that a stroke of width g would cover, so it can be united with other shapes or
// cut out of them; simplified() merges the places where the stroke overlaps itself.
QPainterPath contur(const QPainterPath &p, double g)
{
    QPainterPathStroker s;
    s.setWidth(g);
    s.setJoinStyle(Qt::RoundJoin);
    s.setCapStyle(Qt::RoundCap);
    return s.createStroke(p).united(QPainterPath()).simplified();
}

// Unit-square paths, y downwards.
QPainterPath creion(Greutate gr)
{
    const double g = grosime(gr);
    // Drawn lying along x, tip at the origin, then turned onto the diagonal.
    const double L = 1.12, h = 0.125;
    QPainterPath corp;
    corp.moveTo(0, 0);
    corp.lineTo(0.24, -h);
    corp.lineTo(L - h, -h);
    // Half circle round the far end, clockwise from the top edge to the bottom edge, reaching x =
    // L.
    corp.arcTo(QRectF(L - 2 * h, -h, 2 * h, 2 * h), 90, -180);
    corp.lineTo(0.24, h);
    corp.closeSubpath();
    QPainterPath linii;
    linii.moveTo(0.24, -h);
    linii.lineTo(0.24, h);
    linii.moveTo(L - 0.3, -h);
    linii.lineTo(L - 0.3, h);
    QPainterPath p = contur(corp, g).united(contur(linii, g));
    QPainterPath varf;
    varf.moveTo(0, 0);
    varf.lineTo(0.1, -0.055);
    varf.lineTo(0.1, 0.055);
    varf.closeSubpath();
    p = p.united(varf);
    QTransform t;
    // The rotation applies to the points first, then the shift: the tip lands at (0.1, 0.9) and
    // the far end (1.12, 0) at about (0.89, 0.11).
    t.translate(0.1, 0.9);
    t.rotate(-45);
    return t.map(p);
}

QPainterPath xCerc(Greutate gr)
{
    QPainterPath cerc;
    cerc.addEllipse(QRectF(0, 0, 1, 1));
    QPainterPath x;
    x.moveTo(0.34, 0.34);
    x.lineTo(0.66, 0.66);
    x.moveTo(0.66, 0.34);
    x.lineTo(0.34, 0.66);
    // The cross is a hole, so whatever lies behind shows through it. At Regular weight it is 0.075
    // + 0.02 = 0.095 wide.
    return cerc.subtracted(contur(x, grosime(gr) + 0.02));
}

QPainterPath roata(Greutate)
{
    // Eight teeth, flat-topped, and the hole in the middle.
    const int dinti = 8;
    const double re = 0.5, ri = 0.39;
    QPainterPath p;
    for (int i = 0; i < dinti; ++i) {
        const double a = 2 * M_PI * i / dinti;
        const double pas = 2 * M_PI / dinti;
        auto punct = [](double r, double u) { return QPointF(0.5 + r * std::cos(u), 0.5 + r * std::sin(u)); };
        const QPointF q1 = punct(ri, a - pas * 0.32);
        const QPointF q2 = punct(re, a - pas * 0.2);
        const QPointF q3 = punct(re, a + pas * 0.2);
        const QPointF q4 = punct(ri, a + pas * 0.32);
        if (i == 0)
            p.moveTo(q1);
        else
            p.lineTo(q1);
        p.lineTo(q2);
        p.lineTo(q3);
        p.lineTo(q4);
        // With a step of 45 degrees a tooth runs from -14.4 to 14.4 degrees and the gap ends at
        // 30.6, exactly where the next tooth begins (45 - 14.4). The last gap ends on the first
        // point.
        p.lineTo(punct(ri, a + pas * 0.68));
    }
    p.closeSubpath();
    QPainterPath gaura;
    gaura.addEllipse(QPointF(0.5, 0.5), 0.16, 0.16);
    return p.subtracted(gaura);
}

QPainterPath eject(Greutate)
{
    QPainterPath p;
    QPainterPath tri;
    tri.moveTo(0.5, 0.1);
    tri.lineTo(0.92, 0.6);
    tri.lineTo(0.08, 0.6);
    tri.closeSubpath();
    // The stroke rounds the corners and adds 0.03 all round: the base reaches y = 0.63, leaving
    // 0.09 to the bar.
    p = contur(tri, 0.06).united(tri);
    QPainterPath bara;
    bara.addRoundedRect(QRectF(0.08, 0.72, 0.84, 0.16), 0.04, 0.04);
    return p.united(bara);
}

} // namespace

bool simbolCunoscut(const QString &n)
{
    // These names must match the branches in caleSimbol(); a symbol added there has to be added
    // here too.
    return n == u"pencil" || n == u"xmark.circle.fill" || n == u"gearshape.fill"
            || n == u"eject.fill";
}

double laturaSimbol(double puncte)
{
    return puncte * 1.1;
}

QPainterPath caleSimbol(const QString &nume, const QRectF &cutie, Greutate g)
{
    QPainterPath u;
    if (nume == u"pencil")
        u = creion(g);
    else if (nume == u"xmark.circle.fill")
        u = xCerc(g);
    else if (nume == u"gearshape.fill")
        u = roata(g);
    else if (nume == u"eject.fill")
        u = eject(g);
    else
        return u;
    // The symbol stays square and centred: a 30 by 20 box gives a side of 20, moved 5 to the
    // right.
    const double s = std::min(cutie.width(), cutie.height());
    QTransform t;
    t.translate(cutie.center().x() - s / 2, cutie.center().y() - s / 2);
    t.scale(s, s);
    return t.map(u);
}

void deseneazaSimbol(QPainter &p, const QString &nume, const QRectF &cutie, Greutate g,
                     const QColor &culoare)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(caleSimbol(nume, cutie, g), culoare);
    p.restore();
}
