#include "flow/loc_galerie.h"

#include <algorithm>

QRectF locGalerie(const QRectF &panou, const QRectF &vizibil, double rezervaSus, double h,
    const std::optional<QRectF> &ancora)
{
    constexpr double w = 604;
    // QRectF's bottom() is the larger y: the top edge in y-up coordinates.
    double x = panou.center().x() - w / 2;
    double y = panou.bottom() - rezervaSus - h - 160;
    if (ancora) {
        x = ancora->center().x();
        y = ancora->center().y() - h;
    }
    x = std::max(x, vizibil.left() + 8);
    x = std::min(x, vizibil.right() - w - 8);
    y = std::max(y, vizibil.top() + 8);
    return QRectF(x, y, w, h);
}
