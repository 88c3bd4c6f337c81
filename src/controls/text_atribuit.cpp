#include "controls/text_atribuit.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

QFont::Weight greutateQt(Greutate g)
{
    switch (g) {
    case Greutate::UltraLight:
        return QFont::ExtraLight;
    case Greutate::Thin:
        return QFont::Thin;
    case Greutate::Light:
        return QFont::Light;
    case Greutate::Regular:
        return QFont::Normal;
    case Greutate::Medium:
        return QFont::Medium;
    case Greutate::Semibold:
        return QFont::DemiBold;
    case Greutate::Bold:
        return QFont::Bold;
    case Greutate::Heavy:
        return QFont::ExtraBold;
    case Greutate::Black:
        return QFont::Black;
    }
    return QFont::Normal;
}

QFont fontSistem(double marime, Greutate g)
{
    QFont f;
    f.setFamilies({ QStringLiteral("Inter"), QStringLiteral("DejaVu Sans") });
    // Pixel sizes: a Qt point is 4/3 of a design point at 96 DPI.
    f.setPixelSize(std::max(1, int(std::lround(marime))));
    f.setWeight(greutateQt(g));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

bool TextAtribuit::operator==(const TextAtribuit &o) const
{
    auto umbraEgala = [](const std::optional<Umbra> &a, const std::optional<Umbra> &b) {
        if (bool(a) != bool(b))
            return false;
        return !a
            || (a->culoare == b->culoare && a->raza == b->raza && a->deplasare == b->deplasare);
    };
    return text == o.text && font == o.font && culoare == o.culoare && kern == o.kern
        && aliniere == o.aliniere && rupere == o.rupere && umbraEgala(umbra, o.umbra)
        && cifreFixe == o.cifreFixe;
}

QFont TextAtribuit::fontEfectiv() const
{
    QFont f = font;
    f.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    return f;
}

namespace {

double latimeCifra(const QFontMetricsF &fm)
{
    double m = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        m = std::max(m, fm.horizontalAdvance(QChar(c)));
    return m;
}

} // namespace

double TextAtribuit::latime(const QString &s) const
{
    if (!cifreFixe)
        return QFontMetricsF(fontEfectiv()).horizontalAdvance(s);
    const QFontMetricsF fm(font);
    const double cifra = latimeCifra(fm);
    double w = 0;
    for (QChar c : s)
        w += (c.isDigit() ? cifra : fm.horizontalAdvance(c)) + kern;
    return w;
}

double TextAtribuit::inaltimeLinie() const
{
    return QFontMetricsF(font).lineSpacing();
}

QSizeF TextAtribuit::marime() const
{
    return QSizeF(latime(text), inaltimeLinie());
}

namespace {

const QString kElipsa = QStringLiteral("\u2026");

// Longest cut of s (by rupere) that fits in w.
QString taie(const TextAtribuit &t, const QString &s, double w, Rupere r)
{
    if (t.latime(s) <= w + 0.01)
        return s;
    if (r != Rupere::TrunchiereSfarsit && r != Rupere::TrunchiereInceput
        && r != Rupere::TrunchiereMijloc)
        return s; // clipped when drawn
    auto forma = [&](int n) {
        switch (r) {
        case Rupere::TrunchiereInceput:
            return kElipsa + s.right(n);
        case Rupere::TrunchiereMijloc:
            return s.left((n + 1) / 2) + kElipsa + s.right(n / 2);
        default:
            return s.left(n).trimmed() + kElipsa;
        }
    };
    int jos = 0, sus = int(s.size()) - 1;
    while (jos < sus) {
        const int m = (jos + sus + 1) / 2;
        if (t.latime(forma(m)) <= w + 0.01)
            jos = m;
        else
            sus = m - 1;
    }
    return forma(jos);
}

} // namespace

QStringList TextAtribuit::linii(double w, bool inveleste, int maxLinii) const
{
    if (!inveleste)
        return { taie(*this, text, w, rupere) };
    QTextLayout l(text, fontEfectiv());
    QTextOption o;
    o.setWrapMode(rupere == Rupere::Caractere ? QTextOption::WrapAnywhere
                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.setTextOption(o);
    l.beginLayout();
    QList<QPair<int, int>> bucati;
    for (;;) {
        QTextLine ln = l.createLine();
        if (!ln.isValid())
            break;
        ln.setLineWidth(std::max(1.0, w));
        bucati.append({ ln.textStart(), ln.textLength() });
    }
    l.endLayout();
    QStringList r;
    for (int i = 0; i < bucati.size(); ++i) {
        if (maxLinii > 0 && i == maxLinii - 1 && bucati.size() > maxLinii) {
            // The last allowed line holds the rest of the text, cut at its end.
            const QString rest = text.mid(bucati[i].first).simplified();
            const Rupere cum = rupere == Rupere::Cuvinte || rupere == Rupere::Caractere
                ? Rupere::Taiere
                : rupere;
            r << (cum == Rupere::Taiere ? text.mid(bucati[i].first, bucati[i].second).trimmed()
                                        : taie(*this, rest, w, Rupere::TrunchiereSfarsit));
            break;
        }
        r << text.mid(bucati[i].first, bucati[i].second).trimmed();
    }
    if (r.isEmpty())
        r << QString();
    return r;
}

namespace {

void deseneazaLinie(QPainter &p, const TextAtribuit &t, const QPointF &baza, const QString &s)
{
    if (!t.cifreFixe) {
        p.setFont(t.fontEfectiv());
        p.drawText(baza, s);
        return;
    }
    p.setFont(t.font);
    const QFontMetricsF fm(t.font);
    const double cifra = latimeCifra(fm);
    double x = baza.x();
    for (QChar c : s) {
        const double a = fm.horizontalAdvance(c);
        if (c.isDigit()) {
            p.drawText(QPointF(x + (cifra - a) / 2, baza.y()), QString(c));
            x += cifra + t.kern;
        } else {
            p.drawText(QPointF(x, baza.y()), QString(c));
            x += a + t.kern;
        }
    }
}

void deseneazaToate(
    QPainter &p, const TextAtribuit &t, const QRectF &r, const QStringList &ls, const QColor &c)
{
    const QFontMetricsF fm(t.fontEfectiv());
    const double h = t.inaltimeLinie();
    p.setPen(c);
    for (int i = 0; i < ls.size(); ++i) {
        const double w = t.latime(ls[i]);
        double x = r.left();
        if (t.aliniere & Qt::AlignHCenter)
            x += (r.width() - w) / 2;
        else if (t.aliniere & Qt::AlignRight)
            x += r.width() - w;
        deseneazaLinie(p, t, QPointF(x, r.top() + i * h + fm.ascent()), ls[i]);
    }
}

} // namespace

void TextAtribuit::deseneaza(QPainter &p, const QRectF &r, bool inveleste, int maxLinii) const
{
    if (text.isEmpty())
        return;
    const QStringList ls = linii(r.width(), inveleste, maxLinii);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    if (umbra && umbra->culoare.alpha() > 0) {
        const int marg = int(std::ceil(umbra->raza * 2)) + 2;
        QImage img(
            r.size().toSize() + QSize(2 * marg, 2 * marg), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter q(&img);
            q.setRenderHint(QPainter::TextAntialiasing);
            QColor c = umbra->culoare;
            deseneazaToate(q, *this, QRectF(QPointF(marg, marg), r.size()), ls, c);
        }
        img = estompeaza(img, umbra->raza);
        p.drawImage(
            QPointF(r.left() - marg + umbra->deplasare.x(), r.top() - marg - umbra->deplasare.y()),
            img);
    }
    deseneazaToate(p, *this, r, ls, culoare);
    p.restore();
}

QImage estompeaza(const QImage &sursa, double raza)
{
    QImage img = sursa.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double sigma = raza / 2;
    if (sigma <= 0.1)
        return img;
    const int n = int(std::ceil(3 * sigma));
    std::vector<double> k(2 * n + 1);
    double suma = 0;
    for (int i = -n; i <= n; ++i)
        suma += k[i + n] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double &v : k)
        v /= suma;
    const int w = img.width(), h = img.height();
    std::vector<double> tmp(size_t(w) * h * 4);
    auto canal = [](QRgb px, int c) {
        return c == 0 ? qAlpha(px) : c == 1 ? qRed(px) : c == 2 ? qGreen(px) : qBlue(px);
    };
    for (int y = 0; y < h; ++y) {
        const QRgb *rand = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double v = 0;
                for (int i = -n; i <= n; ++i) {
                    const int xx = x + i;
                    if (xx >= 0 && xx < w)
                        v += k[i + n] * canal(rand[xx], c);
                }
                tmp[(size_t(y) * w + x) * 4 + c] = v;
            }
    }
    for (int y = 0; y < h; ++y) {
        QRgb *rand = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double v[4] = { 0, 0, 0, 0 };
            for (int i = -n; i <= n; ++i) {
                const int yy = y + i;
                if (yy < 0 || yy >= h)
                    continue;
                for (int c = 0; c < 4; ++c)
                    v[c] += k[i + n] * tmp[(size_t(yy) * w + x) * 4 + c];
            }
            auto b = [](double d) { return std::clamp(int(std::lround(d)), 0, 255); };
            const int a = b(v[0]);
            rand[x] = qRgba(std::min(b(v[1]), a), std::min(b(v[2]), a), std::min(b(v[3]), a), a);
        }
    }
    return img;
}

std::optional<QFont> fontPostScript(const QString &numePostScript, double marime)
{
    // Family and style joined as PostScript names are: spaces dropped, a
    // hyphen between ("Inter" + "Extra Bold" -> "Inter-ExtraBold").
    auto faraSpatii = [](QString s) { return s.remove(QLatin1Char(' ')); };
    for (const QString &familie : QFontDatabase::families()) {
        for (const QString &stil : QFontDatabase::styles(familie)) {
            if (faraSpatii(familie) + QLatin1Char('-') + faraSpatii(stil) != numePostScript)
                continue;
            QFont f = QFontDatabase::font(familie, stil, 12);
            // A point size keeps the fraction; at 96 DPI a design point is 0.75 pt.
            f.setPointSizeF(marime * 0.75);
            f.setStyleStrategy(QFont::PreferAntialias);
            return f;
        }
    }
    return std::nullopt;
}
