#pragma once

// Pixel checks for the scene tool's screen captures: each failed check is
// printed and counted, so one run lists everything that is off.
#include <QColor>
#include <QImage>
#include <QRect>
#include <cmath>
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

// The outline of a capsule hanging from the top edge, pixel by pixel: black
// along its whole top row and down both sides (square against the top edge),
// its two bottom corners rounded with radius raza and nothing else rounded,
// the backdrop right around it. A second band or a corner drawn elsewhere
// breaks one of these lines. Returns how many pixels are off.
inline int contur(
    const QImage &img, const QRect &r, int raza, const char *ce, const QColor &spate = fundal)
{
    int gresite = 0;
    auto vezi = [&](int x, int y, const QColor &asteptat, const char *unde) {
        const QColor c = img.pixelColor(x, y);
        if (std::abs(c.red() - asteptat.red()) <= 2 && std::abs(c.green() - asteptat.green()) <= 2
            && std::abs(c.blue() - asteptat.blue()) <= 2)
            return;
        if (gresite++ < 8)
            std::fprintf(stderr, "%s, %s la (%d, %d): %s, astept %s\n", ce, unde, x, y,
                qPrintable(c.name()), qPrintable(asteptat.name()));
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        vezi(x, r.top(), Qt::black, "marginea de sus");
        if (x >= r.left() + raza && x <= r.right() - raza)
            vezi(x, r.bottom(), Qt::black, "marginea de jos");
        vezi(x, r.bottom() + 1, spate, "sub capsula");
    }
    for (int y = r.top(); y <= r.bottom(); ++y) {
        if (y <= r.bottom() - raza) {
            vezi(r.left(), y, Qt::black, "marginea din stanga");
            vezi(r.right(), y, Qt::black, "marginea din dreapta");
        }
        vezi(r.left() - 1, y, spate, "langa capsula, stanga");
        vezi(r.right() + 1, y, spate, "langa capsula, dreapta");
    }
    // The corner squares: clearly outside the arc the backdrop, clearly inside black.
    const QPointF centre[] = { QPointF(r.left() + raza, r.bottom() + 1 - raza),
        QPointF(r.right() + 1 - raza, r.bottom() + 1 - raza) };
    for (int i = 0; i < 2; ++i)
        for (int dy = 0; dy < raza; ++dy)
            for (int dx = 0; dx < raza; ++dx) {
                const int x = i == 0 ? r.left() + dx : r.right() - dx;
                const int y = r.bottom() - dy;
                const double d = std::hypot(x + 0.5 - centre[i].x(), y + 0.5 - centre[i].y());
                if (d > raza + 1)
                    vezi(x, y, spate, "afara din coltul rotunjit");
                else if (d < raza - 1.5)
                    vezi(x, y, Qt::black, "in coltul rotunjit");
            }
    if (gresite) {
        std::fprintf(stderr, "%s: %d pixeli gresiti pe contur\n", ce, gresite);
        ++esecuri;
    }
    return gresite;
}

} // namespace captura
