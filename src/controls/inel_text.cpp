/*
 * Measures and draws one line of text in pieces, digits in equal cells and the rest at its natural
 * width. Both masoara() and deseneaza() split the line with bucati() and add up widths in units of
 * the 100-pixel base font, so the width used for alignment is the width drawn.
 */
#include "controls/inel_text.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

QFont TextInel::font(int pixeli, QFont::Weight greutate)
{
    QFont f;
    f.setFamilies({ QStringLiteral("Inter"), QStringLiteral("DejaVu Sans") });
    f.setPixelSize(pixeli);
    f.setWeight(greutate);
    // Hinting would snap glyphs to the unscaled pixel grid and break the
    // linear scaling the drawing relies on.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextInel::TextInel(double marime, QFont::Weight greutate)
    : m_font(font(int(kBaza), greutate))
    , m_scara(marime / kBaza)
    , m_celula(0)
{
    // The cell is as wide as the widest digit, in base-font units; m_scara brings it to size,
    // 0.095 for a size of 9.5.
    const QFontMetricsF fm(m_font);
    for (char c = '0'; c <= '9'; ++c)
        m_celula = std::max(m_celula, fm.horizontalAdvance(QLatin1Char(c)));
}

namespace {

bool eCifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Calls f(bucata, esteCifra) for each run of non-digits and for each digit.
template <typename F>
void bucati(const QString &text, F f)
{
    // The text "a 10%" arrives as "a ", "1", "0", "%". start marks where the pending run begins,
    // so nothing is passed on between two adjacent digits.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!eCifra(text[i]))
            continue;
        if (i > start)
            f(text.mid(start, i - start), false);
        f(text.mid(i, 1), true);
        start = i + 1;
    }
    if (start < text.size())
        f(text.mid(start), false);
}

} // namespace

QSizeF TextInel::masoara(const QString &text) const
{
    // Empty text has zero width but the full line height.
    const QFontMetricsF fm(m_font);
    double w = 0;
    bucati(text,
        [&](const QString &b, bool cifra) { w += cifra ? m_celula : fm.horizontalAdvance(b); });
    return QSizeF(w * m_scara, (fm.ascent() + fm.descent()) * m_scara);
}

void TextInel::deseneaza(QPainter &p, const QRectF &cutie, Qt::Alignment aliniere,
    const QString &text, const QColor &culoare) const
{
    if (text.isEmpty())
        return;
    const QSizeF m = masoara(text);
    double x = cutie.left();
    if (aliniere & Qt::AlignHCenter)
        x = cutie.center().x() - m.width() / 2;
    else if (aliniere & Qt::AlignRight)
        x = cutie.right() - m.width();
    double y = cutie.top();
    if (aliniere & Qt::AlignVCenter)
        y = cutie.center().y() - m.height() / 2;
    else if (aliniere & Qt::AlignBottom)
        y = cutie.bottom() - m.height();

    const QFontMetricsF fm(m_font);
    p.save();
    // Translating before scaling keeps x and y in the caller's units, while all that follows is in
    // base-font units.
    p.translate(x, y);
    p.scale(m_scara, m_scara);
    p.setFont(m_font);
    p.setPen(culoare);
    double cx = 0;
    bucati(text, [&](const QString &b, bool cifra) {
        if (cifra) {
            const double w = fm.horizontalAdvance(b);
            // drawText() takes the baseline, hence the ascent. A digit 50 wide in a cell of 60
            // starts 5 further right, and cx still moves by the whole cell, as in masoara().
            p.drawText(QPointF(cx + (m_celula - w) / 2, fm.ascent()), b);
            cx += m_celula;
        } else {
            p.drawText(QPointF(cx, fm.ascent()), b);
            cx += fm.horizontalAdvance(b);
        }
    });
    p.restore();
}
