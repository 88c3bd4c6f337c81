#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QColor;
class QPainter;

// One line of text in the system font at a fractional pixel size, with every
// digit in a cell of the same width: Qt 6.4 cannot ask a font for tabular
// figures, and a percentage must not shift sideways when its digits change.
class TextInel
{
public:
    TextInel(double marime, QFont::Weight greutate);

    // The system font (Inter, else DejaVu Sans) at a pixel size, unhinted so
    // that it scales linearly under a painter transform.
    static QFont font(int pixeli, QFont::Weight greutate);

    QSizeF masoara(const QString &text) const;
    // Lays the line out inside cutie by aliniere (horizontal and vertical flags).
    void deseneaza(QPainter &p, const QRectF &cutie, Qt::Alignment aliniere, const QString &text,
        const QColor &culoare) const;

private:
    // Glyphs are shaped at a fixed large size and scaled, so sizes such as 9.5
    // are exact and measurements scale linearly.
    static constexpr double kBaza = 100.0;

    QFont m_font;
    double m_scara;
    double m_celula;
};
