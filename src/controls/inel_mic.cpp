/*
 * Draws a faint full circle and over it a coloured arc for the fraction, without animation: each
 * setter stores its value and asks for a repaint.
 */
#include "controls/inel_mic.h"

#include "controls/cadru.h"
#include "controls/paleta.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

InelMic::InelMic(QWidget *parent)
    : QWidget(parent)
    , m_culoare(ORANGE())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

// Delegates first, so the colour and the translucent background are set up in one place.
InelMic::InelMic(const QRectF &cadru, QWidget *parent)
    : InelMic(parent)
{
    Cadru::seteaza(this, cadru);
}

void InelMic::seteazaFractie(double fractie)
{
    m_fractie = fractie;
    update();
}

void InelMic::seteazaCuloare(const QColor &culoare)
{
    m_culoare = culoare;
    update();
}

void InelMic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    deseneaza(p, size());
}

void InelMic::deseneaza(QPainter &p, const QSizeF &marime) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(marime.width() / 2, marime.height() / 2);
    // A side of 20 gives radius 8; the stroke then reaches 9.25, inside the half side of 10.
    const double r = std::min(marime.width(), marime.height()) / 2 - 2;
    const QRectF cerc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.14f), 2.5));
    p.drawEllipse(cerc);
    // Zero, negative and NaN fractions leave just the track.
    if (m_fractie > 0) {
        QPen pen(m_culoare, 2.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // From the top, clockwise: a negative sweep in Qt's counter-clockwise degrees.
        QPainterPath arc;
        arc.arcMoveTo(cerc, 90);
        arc.arcTo(cerc, 90, -360 * std::min(m_fractie, 1.0));
        p.drawPath(arc);
    }
    p.restore();
}
