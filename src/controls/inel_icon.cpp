/*
 * Paints a ring around a child icon, with an arc that shows the fill level, or the progress of a
 * backup while a record is present. The setters store their value, pass on to the icon what
 * concerns it and call update(); deseneaza() then decides everything afresh from those fields.
 * During a backup the ring paints its own text in the middle, which is why seteazaBackup() hides
 * the icon there.
 */
#include "controls/inel_icon.h"

#include "controls/cadru.h"
#include "controls/icon_mat.h"
#include "controls/paleta.h"
#include "controls/text_atribuit.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

InelIcon::InelIcon(const QRectF &cadru, QWidget *parent)
    : QWidget(parent)
    , m_icon(new IconMat(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The icon takes 56% of the shorter side: a 100 by 80 frame gives a square of 44.8 at (27.6,
    // 17.6).
    const double latura = 0.56 * std::min(cadru.width(), cadru.height());
    Cadru::seteaza(this, cadru);
    // Flexible margins all round: the icon keeps its size and stays centred.
    Cadru::seteazaMasca(m_icon,
        Cadru::MargineStanga | Cadru::MargineDreapta | Cadru::MargineJos | Cadru::MargineSus);
    Cadru::seteaza(m_icon,
        QRectF((cadru.width() - latura) / 2, (cadru.height() - latura) / 2, latura, latura));
}

void InelIcon::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
}

void InelIcon::seteazaAles(bool ales)
{
    m_ales = ales;
    update();
}

void InelIcon::seteazaFractie(double fractie)
{
    m_fractie = fractie;
    update();
}

void InelIcon::seteazaActiv(bool activ)
{
    m_activ = activ;
    m_icon->seteazaActiv(activ);
    update();
}

void InelIcon::seteazaBackup(const std::optional<Backup> &backup)
{
    m_backup = backup;
    m_icon->setHidden(backup.has_value());
    update();
}

// Rounding down makes 0.999 read 99%, not 100%. NaN and infinity read 0%; the range is not
// clamped, so 1.5 reads 150%.
QString InelIcon::textProcent(double fractie)
{
    // The small epsilon keeps 0.29 (from 29 of 100 files) from reading 28%.
    const double procent = std::isfinite(fractie) ? std::floor(fractie * 100 + 1e-9) : 0.0;
    return QString::number(qint64(procent)) + QLatin1Char('%');
}

void InelIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    deseneaza(p, size());
}

void InelIcon::deseneaza(QPainter &p, const QSizeF &marime) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(marime.width() / 2, marime.height() / 2);
    // The inset leaves room for the stroke, which adds 1.5 outside the circle: a side of 80 gives
    // radius 34 and an outer edge at 35.5 of 40.
    const double r = std::min(marime.width(), marime.height()) / 2 - 6;
    const QRectF cerc(c.x() - r, c.y() - r, 2 * r, 2 * r);

    const QColor pista = m_ales ? ORANGE() : QColor::fromRgbF(1, 1, 1, m_activ ? 0.12f : 0.07f);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pista, 3));
    p.drawEllipse(cerc);

    auto arc = [&](double f, const QColor &culoare) {
        // Written as a negation so that NaN is turned away together with zero and negative values.
        if (!(f > 0))
            return;
        QPen pen(culoare, 3);
        pen.setCapStyle(Qt::RoundCap);
        QPainterPath cale;
        cale.arcMoveTo(cerc, 90);
        // Qt counts angles counter-clockwise, so the sweep is negative: 0.25 gives -90 degrees,
        // from the top to three o'clock.
        cale.arcTo(cerc, 90, -360 * std::min(f, 1.0));
        p.strokePath(cale, pen);
    };

    if (!m_backup) {
        if (m_activ) {
            const double f = m_fractie;
            // The limits belong to the upper band: exactly 0.8 is amber, exactly 0.95 is red.
            const QColor culoare = f < 0.8 ? VERDE()
                : f < 0.95                 ? QColor::fromRgbF(0.98f, 0.76f, 0.22f, 1.0f)
                                           : QColor::fromRgbF(0.95f, 0.33f, 0.28f, 1.0f);
            arc(f, culoare);
        }
    } else {
        const Backup &b = *m_backup;
        arc(b.fractie, b.oprit ? QColor::fromRgbF(1, 1, 1, 0.38f) : ORANGE());
        // Drawn from the top of their boxes: the percentage just above the
        // centre, the count just below it.
        auto linie = [&](const QString &text, double marimeFont, Greutate g, const QColor &culoare,
                         double sus, double inalt) {
            TextAtribuit t;
            t.text = text;
            t.font = fontSistem(marimeFont, g);
            t.culoare = culoare;
            t.aliniere = Qt::AlignHCenter;
            t.cifreFixe = true;
            t.deseneaza(p, QRectF(0, sus, marime.width(), inalt));
        };
        // In a widget 80 high the two boxes span 23 to 43 and 43 to 57, so they meet without
        // overlapping.
        linie(textProcent(b.fractie), 15, Greutate::Semibold, b.oprit ? GRI() : QColor(Qt::white),
            marime.height() - c.y() - 17, 20);
        linie(QString::number(b.facute) + QStringLiteral(" / ") + QString::number(b.total), 9.5,
            Greutate::Medium, GRI(), marime.height() - c.y() + 3, 14);
    }
    p.restore();
}
