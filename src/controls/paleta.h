#pragma once

#include <QColor>

// The colours every window shares.

// White at opacity a: the panel's text, strokes and glass on black.
inline QColor alb(double a)
{
    return QColor::fromRgbF(1, 1, 1, float(a));
}
inline const QColor &ORANGE()
{
    static const QColor c = QColor::fromRgbF(0.953f, 0.565f, 0.125f, 1.0f);
    return c;
}

inline const QColor &GRI()
{
    static const QColor c = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.62f);
    return c;
}

inline const QColor &VERDE()
{
    static const QColor c = QColor::fromRgbF(0.2f, 0.78f, 0.35f, 1.0f);
    return c;
}

// Warnings (a destination short of space, a card with nothing to verify).
inline const QColor &AMBER()
{
    static const QColor c = QColor::fromRgbF(0.98f, 0.76f, 0.22f, 1.0f);
    return c;
}

// Refusals and failures.
inline const QColor &ROSU()
{
    static const QColor c = QColor::fromRgbF(0.95f, 0.33f, 0.28f, 1.0f);
    return c;
}
