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
    update();
}

QSizeF Semn::marimePotrivita() const
{
    double w = 0, urcare = 0, coborare = 0;
    for (const TextAtribuit &t : m_rulari) {
        const QFontMetricsF m(t.fontEfectiv());
        w += m.horizontalAdvance(t.text);
        urcare = std::max(urcare, m.ascent());
        coborare = std::max(coborare, m.descent());
    }
    return QSizeF(std::ceil(w), std::ceil(urcare + coborare));
}

void Semn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    double urcare = 0;
    for (const TextAtribuit &t : m_rulari)
        urcare = std::max(urcare, QFontMetricsF(t.fontEfectiv()).ascent());
    double x = 0;
    for (const TextAtribuit &t : m_rulari) {
        const QFont f = t.fontEfectiv();
        p.setFont(f);
        p.setPen(t.culoare);
        p.drawText(QPointF(x, urcare), t.text);
        x += QFontMetricsF(f).horizontalAdvance(t.text);
    }
}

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
