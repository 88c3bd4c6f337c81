#pragma once

#include <QColor>

// The three colours every window shares.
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
