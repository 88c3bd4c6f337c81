#pragma once

#include <QRectF>

#include <optional>

// Where the gallery of height h goes, in screen coordinates with y up: centred
// under the notch with its top 160 below the screen's top, or with its top-left
// corner at the centre of the pencil it hangs from; kept 8 inside the visible
// frame on the left, right and bottom (never pushed down from the top).
// panou: the panel window's frame; vizibil: its screen's visible frame.
QRectF locGalerie(const QRectF &panou, const QRectF &vizibil, double rezervaSus, double h,
    const std::optional<QRectF> &ancora);
