/*
 * Builds the logo as a row of separately styled text runs and draws them on one baseline.
 * textSemn() makes the runs for a given size, construiesteSemn() hands them to the widget and then
 * sizes the widget to fit. The runs are measured when they are set and the size is cached, so a
 * new set of runs needs a new widget size. Measuring and painting share the same ascent rule,
 * which keeps the two in agreement.
 */
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/cadru.h"
#include "controls/paleta.h"

#include <QFontMetricsF>
#include <QPainter>

Semn::Semn(QWidget *parinte)
    : QWidget(parinte)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void Semn::seteazaRulari(const QList<TextAtribuit> &r)
{
    m_rulari = r;
    m_marime = masoara();
    update();
}

namespace {

// Above the baseline, in design points: the font's share of its line,
// scaled to the line height that the text draws with (fractional sizes kept).
double urcare(const TextAtribuit &t)
{
    const QFontMetricsF m(t.font);
    // With an ascent of 15, a line spacing of 20 and a line height of 24, 18 lies above the
    // baseline. A font that reports no line spacing gives 0 instead of a division by zero.
    return m.lineSpacing() > 0 ? t.inaltimeLinie() * m.ascent() / m.lineSpacing() : 0;
}

} // namespace

QSizeF Semn::marimePotrivita() const
{
    return m_marime;
}

// The largest parts above and below the baseline may come from different runs: 18 + 6 beside 16 +
// 9 needs 18 + 9 = 27, more than either run alone. Rounding up keeps fractions from being cut off.
QSizeF Semn::masoara() const
{
    double w = 0, sus = 0, jos = 0;
    for (const TextAtribuit &t : m_rulari) {
        w += t.latime(t.text);
        sus = std::max(sus, urcare(t));
        jos = std::max(jos, t.inaltimeLinie() - urcare(t));
    }
    return QSizeF(std::ceil(w), std::ceil(sus + jos));
}

void Semn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    double sus = 0;
    for (const TextAtribuit &t : m_rulari)
        sus = std::max(sus, urcare(t));
    // One baseline for all runs.
    double x = 0;
    for (const TextAtribuit &t : m_rulari) {
        const double w = t.latime(t.text);
        // Runs with 18 and 16 above the baseline start at 0 and 2, so both baselines fall at 18.
        // The extra 1 widens only the drawing rectangle; x advances by the measured width.
        t.deseneaza(p, QRectF(x, sus - urcare(t), w + 1, t.inaltimeLinie()));
        x += w;
    }
}

// The first name that yields a font wins, so the list runs from preferred to acceptable.
QFont fontInter(const QStringList &nume, double marime, Greutate g)
{
    for (const QString &n : nume)
        if (std::optional<QFont> f = fontPostScript(n, marime))
            return *f;
    return fontSistem(marime, g);
}

QList<TextAtribuit> textSemn(double s)
{
    const QFont a = fontInter({ QStringLiteral("Inter28pt-Black"), QStringLiteral("Inter-Black"),
                                  QStringLiteral("Inter28pt-ExtraBold") },
        s, Greutate::Black);
    const QFontMetricsF m(a);
    // The lowercase runs are enlarged until their x-height comes near the capitals' height. A cap
    // height of 14 over an x-height of 10 gives 1.4, so s = 19 becomes 26.6. The ratio is measured
    // on the capitals' font; without an x-height it stays 1.
    const double raport = m.xHeight() > 0 ? m.capHeight() / m.xHeight() : 1;
    const QFont b
        = fontInter({ QStringLiteral("Inter28pt-ExtraBold"), QStringLiteral("Inter-ExtraBold"),
                        QStringLiteral("Inter28pt-Bold") },
            s * raport, Greutate::Heavy);

    auto rulare = [](const QString &text, const QFont &f, const QColor &c, double kern) {
        TextAtribuit t;
        t.text = text;
        t.font = f;
        t.culoare = c;
        t.kern = kern;
        t.rupere = Rupere::Taiere;
        return t;
    };
    return { rulare(QStringLiteral("d"), b, ORANGE(), 0),
        rulare(QStringLiteral("r"), b, ORANGE(), 2.2),
        rulare(QStringLiteral("AVONA"), a, Qt::white, 2.2) };
}

void Panou::construiesteSemn(double marime)
{
    semn->seteazaRulari(textSemn(marime));
    Cadru::seteazaMarime(semn, semn->marimePotrivita());
}
