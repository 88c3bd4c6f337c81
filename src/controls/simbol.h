#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>

#include "controls/text_atribuit.h"

class QPainter;

// The four system symbols the design names ("pencil", "xmark.circle.fill",
// "gearshape.fill", "eject.fill"), drawn by our own paths. An unknown name
// gives an empty path.
QPainterPath caleSimbol(const QString &nume, const QRectF &cutie, Greutate g = Greutate::Regular);
// Side of the square a symbol of that point size takes.
double laturaSimbol(double puncte);
void deseneazaSimbol(QPainter &p, const QString &nume, const QRectF &cutie, Greutate g,
                     const QColor &culoare);
bool simbolCunoscut(const QString &nume);
