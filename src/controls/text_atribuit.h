#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

class QPainter;

// Font weights of the design, lightest to heaviest.
enum class Greutate { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

// The system font at a size in design points (one point is one logical
// pixel): Inter, else DejaVu Sans.
QFont fontSistem(double marime, Greutate g = Greutate::Regular);
QFont::Weight greutateQt(Greutate g);

struct Umbra
{
    QColor culoare = QColor(0, 0, 0, 153);
    double raza = 2;
    // Design offset: positive y is upwards, so (0, -1) falls below the text.
    QPointF deplasare = QPointF(0, -1);
};

// How text that does not fit is cut.
enum class Rupere {
    Cuvinte,
    Caractere,
    Taiere,
    TrunchiereInceput,
    TrunchiereSfarsit,
    TrunchiereMijloc
};

// Text with its look: the attributed strings of the design. The text is only
// ever drawn as plain characters.
struct TextAtribuit
{
    QString text;
    QFont font = fontSistem(13);
    QColor culoare = Qt::white;
    double kern = 0;
    Qt::Alignment aliniere = Qt::AlignLeft;
    Rupere rupere = Rupere::Cuvinte;
    std::optional<Umbra> umbra;
    // Each digit takes the width of the widest digit, so counts do not jitter.
    bool cifreFixe = false;

    bool operator==(const TextAtribuit &o) const;
    bool operator!=(const TextAtribuit &o) const { return !(*this == o); }

    // The font with the kern applied as letter spacing.
    QFont fontEfectiv() const;
    // One-line size, as the design measures an attributed string.
    QSizeF marime() const;
    double latime(const QString &s) const;
    double inaltimeLinie() const;

    // Lines to draw in a box latime wide: wrapping when inveleste, at most
    // maxLinii (0: any), the last one cut by rupere.
    QStringList linii(double latime, bool inveleste, int maxLinii) const;
    // Draws from the top of r.
    void deseneaza(QPainter &p, const QRectF &r, bool inveleste = false, int maxLinii = 1) const;
};

// Gaussian blur of an image's pixels (alpha included) with a design blur radius.
QImage estompeaza(const QImage &img, double raza);

// A face looked up by its PostScript name ("Inter-Black"), at a size in
// design points; nothing when no installed face has that name.
std::optional<QFont> fontPostScript(const QString &numePostScript, double marime);
