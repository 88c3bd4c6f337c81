#pragma once

// Pixel checks for the scene tool's screen captures: each failed check is
// printed and counted, so one run lists everything that is off.
#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdio>
#include <cstdlib>

namespace captura {

// The scene tool's backdrop.
inline const QColor fundal(0xB0, 0xC4, 0xDE);
inline int esecuri = 0;

inline void culoare(const QImage &img, int x, int y, const QColor &asteptat, const char *ce)
{
    const QColor c = img.pixelColor(x, y);
    if (std::abs(c.red() - asteptat.red()) > 2 || std::abs(c.green() - asteptat.green()) > 2
        || std::abs(c.blue() - asteptat.blue()) > 2) {
        std::fprintf(stderr, "%s la (%d, %d): %s, astept %s\n", ce, x, y, qPrintable(c.name()),
            qPrintable(asteptat.name()));
        ++esecuri;
    }
}

// A black capsule of that visible rectangle, rounded at the bottom, on the backdrop.
inline void capsula(const QImage &img, const QRect &r)
{
    culoare(img, r.left() + 2, r.top() + 2, Qt::black, "capsula, sus la stanga");
    culoare(img, r.right() - 2, r.top() + 2, Qt::black, "capsula, sus la dreapta");
    culoare(img, r.left() + 16, r.bottom() - 1, Qt::black, "capsula, jos");
    culoare(img, r.left(), r.bottom(), fundal, "coltul rotunjit din stanga");
    culoare(img, r.right(), r.bottom(), fundal, "coltul rotunjit din dreapta");
    culoare(img, r.left() - 2, r.top() + 2, fundal, "langa capsula, stanga");
    culoare(img, r.right() + 2, r.top() + 2, fundal, "langa capsula, dreapta");
    culoare(img, r.center().x(), r.bottom() + 2, fundal, "sub capsula");
}

} // namespace captura
