/*
 * Paints a linear gradient over what the base view has already drawn. The setters store their
 * value and ask for a repaint; colours, locations and points are combined only when painting, so
 * they may be set in any order.
 */
#include "controls/gradient.h"

#include "controls/cadru.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

Gradient::Gradient(QWidget *parinte)
    : Vedere(parinte)
{ }

Gradient::Gradient(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{ }

void Gradient::seteazaCulori(const QList<QColor> &c)
{
    m_culori = c;
    update();
}

void Gradient::seteazaLocatii(const QList<double> &l)
{
    m_locatii = l;
    update();
}

void Gradient::seteazaPuncte(QPointF start, QPointF sfarsit)
{
    m_start = start;
    m_sfarsit = sfarsit;
    update();
}

void Gradient::paintEvent(QPaintEvent *e)
{
    Vedere::paintEvent(e);
    if (m_culori.isEmpty())
        return;
    const QRectF r = rect();
    // Maps unit coordinates to the widget: in a 200 x 100 view, (0.5, 1) becomes (100, 100).
    auto punct = [&r](QPointF u) {
        return QPointF(r.left() + u.x() * r.width(), r.top() + u.y() * r.height());
    };
    QLinearGradient g(punct(m_start), punct(m_sfarsit));
    const bool cuLocatii = m_locatii.size() == m_culori.size();
    const int n = int(m_culori.size());
    for (int i = 0; i < n; ++i) {
        // Three colours without locations land at 0, 0.5 and 1. A single colour is handled apart,
        // because n - 1 would divide by zero.
        const double loc = cuLocatii ? std::clamp(m_locatii[i], 0.0, 1.0)
            : n == 1                 ? 0.0
                                     : double(i) / (n - 1);
        g.setColorAt(loc, m_culori[i]);
    }
    // Beyond the points the end colours continue.
    g.setSpread(QGradient::PadSpread);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (aspect().raza > 0)
        p.fillPath(aspect().forma(r, Cadru::intors(this)), g);
    else
        p.fillRect(r, g);
}
