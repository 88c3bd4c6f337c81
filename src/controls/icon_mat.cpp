/*
 * Paints a storage medium as a vector picture with an optional liquid level. A repaint goes
 * through deseneaza, which scales the painter to the design square, has the kind drawn, and then
 * pours the liquid. The two stages are linked by m_corpMare and m_cutieMare: sticla records the
 * largest glass body it is given, and deseneazaUmplere clips to it, so the liquid has to come
 * last.
 */
#include "controls/icon_mat.h"

#include "controls/cadru.h"
#include "controls/paleta.h"
#include "controls/text_atribuit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

IconMat::IconMat(QWidget *parent)
    : QWidget(parent)
{
    // The icon lies over glass and rings: it paints no background of its own.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

IconMat::IconMat(const QRectF &cadru, QWidget *parent)
    : IconMat(parent)
{
    Cadru::seteaza(this, cadru);
}

void IconMat::seteazaFel(FelIcon fel)
{
    m_fel = fel;
    update();
}

void IconMat::seteazaActiv(bool activ)
{
    m_activ = activ;
    update();
}

void IconMat::seteazaUmplere(double umplere)
{
    m_umplere = umplere;
    update();
}

void IconMat::seteazaAccent(const QColor &accent)
{
    m_accent = accent;
}

void IconMat::seteazaTip(Suport suport)
{
    seteazaFel(felDin(suport));
}

void IconMat::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    deseneaza(p, size());
}

void IconMat::deseneaza(QPainter &p, const QSizeF &marime)
{
    const QColor stare = m_activ ? m_accent : QColor::fromRgbF(0.62f, 0.62f, 0.62f, 1.0f);
    // A 60 x 40 widget gives k = 1/3: the square becomes 40 wide and is moved 10 to the right.
    const double k = std::min(marime.width(), marime.height()) / 120.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The design square is y-down like the widget: centre and scale, no flip.
    p.translate((marime.width() - 120 * k) / 2, (marime.height() - 120 * k) / 2);
    p.scale(k, k);
    // Forget the previous draw's body, or a larger one from then would still win the area
    // comparison in sticla.
    m_corpMare = QPainterPath();
    m_cutieMare = QRectF();
    deseneazaFel(p, stare);
    deseneazaUmplere(p);
    p.restore();
}

// Closed outline through the points, with rounded corners; the neighbour indices wrap around, so
// the first and last points are joined too. With raza 10 and an edge of 12, the cut is 6 and the
// curves at both ends meet in the middle.
QPainterPath IconMat::poligon(const std::vector<QPointF> &puncte, double raza)
{
    QPainterPath cale;
    const size_t n = puncte.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF p = puncte[i];
        const QPointF a = puncte[(i + n - 1) % n];
        const QPointF b = puncte[(i + 1) % n];
        const double d1 = std::hypot(a.x() - p.x(), a.y() - p.y());
        const double d2 = std::hypot(b.x() - p.x(), b.y() - p.y());
        // A corner never takes more than half of either edge.
        const double r = std::min({ raza, d1 / 2, d2 / 2 });
        // Repeated points give a zero-length edge; the test avoids dividing by it.
        const QPointF intrare = d1 > 0 ? p + (a - p) * (r / d1) : p;
        const QPointF iesire = d2 > 0 ? p + (b - p) * (r / d2) : p;
        if (i == 0)
            cale.moveTo(intrare);
        else
            cale.lineTo(intrare);
        // Both control points sit on the corner, so the curve hugs it more tightly than a circular
        // arc would.
        cale.cubicTo(p, p, iesire);
    }
    cale.closeSubpath();
    return cale;
}

void IconMat::sticla(QPainter &p, const QPainterPath &corp, const QRectF &cutie, double f)
{
    // On equal areas the body drawn first keeps the liquid.
    if (cutie.width() * cutie.height() > m_cutieMare.width() * m_cutieMare.height()) {
        m_corpMare = corp;
        m_cutieMare = cutie;
    }

    QLinearGradient g(cutie.left(), cutie.top(), cutie.left(), cutie.bottom());
    g.setColorAt(0, alb(0.2 * f));
    g.setColorAt(1, alb(0.14 * f));
    p.fillPath(corp, g);

    QPen pen(alb(0.34 * f), 1);
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(corp, pen);

    // The top edge shines brighter than the sides.
    p.save();
    // The strip reaches 3 units below the top of the box; the inner save and restore keep this
    // clip from affecting later drawing.
    p.setClipRect(
        QRectF(cutie.left() - 2, cutie.top() - 2, cutie.width() + 4, 5), Qt::IntersectClip);
    pen.setColor(alb(0.55 * f));
    p.strokePath(corp, pen);
    p.restore();
}

void IconMat::eticheta(
    QPainter &p, const QString &text, QPointF centru, double marime, double latime)
{
    // Shaped at a large size and scaled down, so half-unit sizes are exact;
    // the kern is in final units, so it is rescaled with the size.
    constexpr double kBaza = 100.0;
    QFont font = fontSistem(kBaza, Greutate::Heavy);
    // Also leaves the spacing set in font. For m = 10 it is 2 at the base size, which scales down
    // to 0.2.
    auto laMarimea = [&](double m) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2 * kBaza / m);
        return QFontMetricsF(font).horizontalAdvance(text) * m / kBaza;
    };
    // Shrinking stops at 6 or just under, so a long text can still exceed latime.
    while (laMarimea(marime) > latime && marime > 6)
        marime -= 0.5;
    laMarimea(marime);
    const QFontMetricsF fm(font);
    const double wb = fm.horizontalAdvance(text);
    const double hb = fm.ascent() + fm.descent();

    p.save();
    p.translate(centru);
    p.scale(marime / kBaza, marime / kBaza);
    p.setFont(font);
    p.setPen(alb(0.92));
    // drawText places the baseline, hence the ascent added to the top of the centred box.
    p.drawText(QPointF(-wb / 2, -hb / 2 + fm.ascent()), text);
    p.restore();
}

void IconMat::deseneazaUmplere(QPainter &p)
{
    // NaN compares false with everything, so it needs its own test; the default of -1 means no
    // liquid.
    if (std::isnan(m_umplere) || m_umplere <= 0.003 || m_corpMare.isEmpty())
        return;
    const double nivel = std::min(m_umplere, 1.0);
    const QRectF r = m_cutieMare;
    // A box from 20 to 100 at level 0.25 puts the surface at 80.
    const double y0 = r.bottom() - nivel * r.height();

    p.save();
    p.setClipPath(m_corpMare, Qt::IntersectClip);
    const QRectF lichid(r.left() - 2, y0, r.width() + 4, r.bottom() - y0 + 2);
    QLinearGradient g(lichid.left(), lichid.top(), lichid.left(), lichid.bottom());
    g.setColorAt(0, QColor::fromRgbF(0.3f, 0.85f, 0.45f, 0.55f));
    g.setColorAt(1, QColor::fromRgbF(0.18f, 0.7f, 0.36f, 0.4f));
    p.fillRect(lichid, g);
    p.fillRect(QRectF(r.left() - 2, y0 - 0.6, r.width() + 4, 1.2),
        QColor::fromRgbF(0.55f, 0.95f, 0.65f, 0.7f));
    p.restore();

    // Keeps the outline readable over the liquid.
    p.strokePath(m_corpMare, QPen(alb(0.4), 1));
}
