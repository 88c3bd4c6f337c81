#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

class QPainter;

// Font weights of the design, lightest to heaviest.
enum class Greutate { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

// The system font at a size in design points (one point is one logical
// pixel): Inter, else DejaVu Sans. A fractional size stays fractional
// (12.5 draws at 12.5 pixels).
QFont fontSistem(double marime, Greutate g = Greutate::Regular);
QFont::Weight greutateQt(Greutate g);
// Sets f's size in design points: a whole size as a pixel size, a
// fractional one through the point size that the display's logical DPI turns
// into exactly that many pixels.
void seteazaMarime(QFont &f, double marime);

// The installed face with that PostScript name ("Inter-Black",
// "Inter-ExtraBold") at a size in design points; nullopt when the system has
// no such face.
std::optional<QFont> fontPostScript(const QString &numePostScript, double marime);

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
    // Fixed line height (the paragraph's minimum and maximum line height);
    // 0 for the font's own. A taller line keeps its extra space above the text.
    double inaltimeFixa = 0;

    bool operator==(const TextAtribuit &o) const;
    bool operator!=(const TextAtribuit &o) const { return !(*this == o); }

    // The font with the kern applied as letter spacing.
    QFont fontEfectiv() const;
    // Size as the design measures an attributed string: the widest line and
    // the height of every line; lines break only at "\n" (and U+2028, U+2029).
    QSizeF marime() const;
    double latime(const QString &s) const;
    double inaltimeLinie() const;

    // Lines to draw in a box latime wide: a new line at every "\n" and, when
    // inveleste, wherever the width runs out; at most maxLinii (0: any), the
    // last one cut by rupere.
    QStringList linii(double latime, bool inveleste, int maxLinii) const;
    // Draws from the top of r.
    void deseneaza(QPainter &p, const QRectF &r, bool inveleste = false, int maxLinii = 1) const;
};

// Runs of text on one line, each with its own font, colour and spacing,
// sharing one baseline: an attributed string of several runs (the word mark).
// Each run's text, font, colour, kern and fixed digits count; shadows, breaks
// and alignment of the runs do not.
struct TextCompus
{
    QList<TextAtribuit> bucati;

    QString text() const;
    // The runs' widths summed; the tallest ascent plus the deepest descent.
    QSizeF marime() const;
    double ascent() const;
    // One line from the left edge of r, its top at r's top.
    void deseneaza(QPainter &p, const QRectF &r) const;
};

// Gaussian blur of an image's pixels (alpha included) with a design blur radius.
QImage estompeaza(const QImage &img, double raza);
// Text shadows are blurred once per text, look and box and then reused; this
// counts the blurs made so far (for tests and benchmarks).
quint64 umbreEstompate();
