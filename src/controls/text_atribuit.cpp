/*
 * Measures, breaks and paints styled text in design units, including sizes that are not whole
 * pixels. desenPentru turns a text's font into one at a whole pixel size plus a factor k, and both
 * measuring and painting use it, so widths agree with what is drawn. For a block, linii picks the
 * string of each line and deseneazaToate places them, over a blurred shadow that umbraDe makes
 * with estompeaza and caches. TextCompus instead sets differently styled pieces side by side on a
 * shared baseline.
 */
#include "controls/text_atribuit.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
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
    // Reached only by a value outside the listed ones, such as one made by a cast.
    return QFont::Normal;
}

QFont fontSistem(double marime, Greutate g)
{
    QFont f;
    // Families are tried in order, so the second serves where the first is not installed.
    f.setFamilies({ QStringLiteral("Inter"), QStringLiteral("DejaVu Sans") });
    seteazaMarime(f, marime);
    f.setWeight(greutateQt(g));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

namespace {

// The logical DPI that fonts are resolved against.
double dpiFont()
{
    // Without a screen, or with an unusable reading, 96 is assumed. seteazaMarime and desenPentru
    // must use the same figure, or sizes would not survive the trip through points.
    const QScreen *s = QGuiApplication::primaryScreen();
    const double dpi = s ? std::round(s->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

void seteazaMarime(QFont &f, double marime)
{
    // QFont refuses sizes of zero or less, so anything below 1 becomes 1.
    marime = std::max(1.0, marime);
    const double intreg = std::round(marime);
    // Pixel sizes: a Qt point is 4/3 of a design point at 96 DPI.
    if (std::abs(marime - intreg) < 1e-6) {
        // Setting pixels leaves the font without a point size, and the other way round;
        // desenPentru tells the two cases apart by this. At 96 DPI a size of 13.5 is stored as
        // 10.125 points and read back as 13.5.
        f.setPixelSize(int(intreg));
        return;
    }
    // QFont takes only whole pixel sizes: the exact size is kept as a point
    // size, which text drawing here turns back into pixels (see Desen).
    f.setPointSizeF(marime * 72.0 / dpiFont());
}

bool TextAtribuit::operator==(const TextAtribuit &o) const
{
    auto umbraEgala = [](const std::optional<Umbra> &a, const std::optional<Umbra> &b) {
        if (bool(a) != bool(b))
            return false;
        // Both sides agree on having a shadow by now, so b may be read whenever a is set.
        return !a
            || (a->culoare == b->culoare && a->raza == b->raza && a->deplasare == b->deplasare);
    };
    return text == o.text && font == o.font && culoare == o.culoare && kern == o.kern
        && aliniere == o.aliniere && rupere == o.rupere && umbraEgala(umbra, o.umbra)
        && cifreFixe == o.cifreFixe && inaltimeFixa == o.inaltimeFixa;
}

QFont TextAtribuit::fontEfectiv() const
{
    QFont f = font;
    // Spacing in design units, without the factor k that desenPentru applies.
    f.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    return f;
}

namespace {

// How a text's font is really drawn. Qt loads faces at whole pixel sizes
// only and rounds any other size, so a fractional size s is drawn k times
// larger (k s whole) under a 1/k scale, and measured the same way; the glyphs
// are then rasterised at s itself.
struct Desen
{
    QFont baza; // without letter spacing
    QFont font; // with it
    double k = 1;
};

Desen desenPentru(const TextAtribuit &t)
{
    Desen d;
    d.baza = t.font;
    // No pixel size means the font was sized in points, the only case that can be fractional.
    if (t.font.pixelSize() <= 0) {
        const double s = t.font.pointSizeF() * dpiFont() / 72.0;
        if (s > 0 && std::abs(s - std::round(s)) > 1e-3) {
            // Fallback when no smaller factor gives a whole size: 13.37 becomes 214 pixels at k =
            // 16, drawn as 13.375. The loop takes the smallest exact factor: 13.5 gives k = 2 and
            // 27 pixels, 13.3 gives k = 10 and 133.
            int k = 16;
            for (int i = 2; i < 16; ++i)
                if (std::abs(i * s - std::round(i * s)) < 1e-3) {
                    k = i;
                    break;
                }
            d.k = k;
            d.baza.setPixelSize(int(std::lround(k * s)));
        }
    }
    d.font = d.baza;
    // Scaled up with the font, because the painter's 1/k scale shrinks the spacing as well.
    d.font.setLetterSpacing(QFont::AbsoluteSpacing, t.kern * d.k);
    return d;
}

double latimeCifra(const QFontMetricsF &fm)
{
    // The widest of the ten digits sets the cell, so a changing number keeps its width.
    double m = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        m = std::max(m, fm.horizontalAdvance(QChar(c)));
    return m;
}

} // namespace

double TextAtribuit::latime(const QString &s) const
{
    const Desen d = desenPentru(*this);
    if (!cifreFixe)
        return QFontMetricsF(d.font).horizontalAdvance(s) / d.k;
    // Characters are added up one by one, exactly as deseneazaLinie advances with fixed digits.
    // kern is already in design units, so it stays outside the division, and it also follows the
    // last character.
    const QFontMetricsF fm(d.baza);
    const double cifra = latimeCifra(fm);
    double w = 0;
    for (QChar c : s)
        w += (c.isDigit() ? cifra : fm.horizontalAdvance(c)) / d.k + kern;
    return w;
}

double TextAtribuit::inaltimeLinie() const
{
    // A fixed height wins over the font's own line spacing.
    if (inaltimeFixa > 0)
        return inaltimeFixa;
    const Desen d = desenPentru(*this);
    return QFontMetricsF(d.baza).lineSpacing() / d.k;
}

namespace {

bool rupeLinia(QChar c)
{
    return c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The text's lines as its breaks give them ("\r\n" counts once).
QStringList paragrafe(const QString &text)
{
    QStringList r;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Skips the first half of "\r\n", so that the "\n" ends the line; a lone "\r" breaks by
        // itself.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        if (rupeLinia(c) || c == u'\r') {
            r << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even when empty: "a\r\nb\n" gives "a", "b" and "", and an empty text
    // gives one empty line.
    r << cur;
    return r;
}

} // namespace

QSizeF TextAtribuit::marime() const
{
    // Size without wrapping: the widest line by the number of lines, so an empty text still has
    // the height of one.
    const QStringList ps = paragrafe(text);
    double w = 0;
    for (const QString &p : ps)
        w = std::max(w, latime(p));
    return QSizeF(w, inaltimeLinie() * ps.size());
}

namespace {

const QString kElipsa = QStringLiteral("\u2026");

// Longest cut of s (by rupere) that fits in w.
QString taie(const TextAtribuit &t, const QString &s, double w, Rupere r)
{
    // The small tolerance keeps rounding from cutting a text in a box made to its own measured
    // width.
    if (t.latime(s) <= w + 0.01)
        return s;
    if (r != Rupere::TrunchiereSfarsit && r != Rupere::TrunchiereInceput
        && r != Rupere::TrunchiereMijloc)
        return s; // clipped when drawn
    // The text with n of its characters kept. In the middle form the odd one goes to the left: n =
    // 5 keeps 3 at the start and 2 at the end.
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
    // Binary search for the largest n that fits. It starts below the full length, which has just
    // failed, and rounding m up makes each step shrink the range; rounding down would loop forever
    // at sus = jos + 1.
    int jos = 0, sus = int(s.size()) - 1;
    while (jos < sus) {
        const int m = (jos + sus + 1) / 2;
        if (t.latime(forma(m)) <= w + 0.01)
            jos = m;
        else
            sus = m - 1;
    }
    // When nothing fits beside it, the ellipsis is returned alone, even if it is wider than w.
    return forma(jos);
}

} // namespace

QStringList TextAtribuit::linii(double w, bool inveleste, int maxLinii) const
{
    if (!inveleste) {
        // Each line is cut on its own.
        QStringList r;
        for (const QString &p : paragrafe(text)) {
            // A limit of zero or less means no limit. Lines past it are dropped without an
            // ellipsis.
            if (maxLinii > 0 && r.size() == maxLinii)
                break;
            r << taie(*this, p, w, rupere);
        }
        return r;
    }
    // The layout breaks at line separators only.
    QString deAsezat = text;
    // Replaced one for one, so positions in the layout's string are also valid in text, from which
    // the lines are later taken.
    for (QChar &c : deAsezat)
        if (c == u'\n' || c == u'\r')
            c = QChar::LineSeparator;
    const Desen d = desenPentru(*this);
    QTextLayout l(deAsezat, d.font);
    QTextOption o;
    // Other modes break inside a word only when it is too long for a line.
    o.setWrapMode(rupere == Rupere::Caractere ? QTextOption::WrapAnywhere
                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    l.setTextOption(o);
    l.beginLayout();
    QList<QPair<int, int>> bucati;
    for (;;) {
        QTextLine ln = l.createLine();
        if (!ln.isValid())
            break;
        // The layout uses the enlarged font, so the width grows with it: 100 at k = 2 allows 200.
        ln.setLineWidth(std::max(1.0, w) * d.k);
        bucati.append({ ln.textStart(), ln.textLength() });
    }
    l.endLayout();
    QStringList r;
    for (int i = 0; i < bucati.size(); ++i) {
        if (maxLinii > 0 && i == maxLinii - 1 && bucati.size() > maxLinii) {
            // The last allowed line holds the rest of the text, cut at its end.
            const QString rest = text.mid(bucati[i].first).simplified();
            // The plain wrapping modes end with the last line as laid out. The truncating ones put
            // the ellipsis at the end, even those that name the start or the middle, because
            // earlier lines already show what comes before.
            const Rupere cum = rupere == Rupere::Cuvinte || rupere == Rupere::Caractere
                ? Rupere::Taiere
                : rupere;
            r << (cum == Rupere::Taiere ? text.mid(bucati[i].first, bucati[i].second).trimmed()
                                        : taie(*this, rest, w, Rupere::TrunchiereSfarsit));
            break;
        }
        r << text.mid(bucati[i].first, bucati[i].second).trimmed();
    }
    // Callers get at least one line, even if the layout made none.
    if (r.isEmpty())
        r << QString();
    return r;
}

namespace {

// Draws one line with its baseline at baza (design units).
void deseneazaLinie(
    QPainter &p, const TextAtribuit &t, const Desen &d, const QPointF &baza, const QString &s)
{
    p.save();
    // Coordinates in the drawn font's units.
    p.scale(1 / d.k, 1 / d.k);
    const QPointF b = baza * d.k;
    // Drawn in one call, the string keeps the font's kerning and ligatures; with fixed digits each
    // character is placed separately.
    if (!t.cifreFixe) {
        p.setFont(d.font);
        p.drawText(b, s);
        p.restore();
        return;
    }
    p.setFont(d.baza);
    const QFontMetricsF fm(d.baza);
    const double cifra = latimeCifra(fm);
    const double kern = t.kern * d.k;
    double x = b.x();
    for (QChar c : s) {
        const double a = fm.horizontalAdvance(c);
        if (c.isDigit()) {
            // Centres a narrow digit in its cell: with a cell of 10 and an advance of 6 it starts
            // 2 to the right.
            p.drawText(QPointF(x + (cifra - a) / 2, b.y()), QString(c));
            x += cifra + kern;
        } else {
            p.drawText(QPointF(x, b.y()), QString(c));
            x += a + kern;
        }
    }
    p.restore();
}

void deseneazaToate(
    QPainter &p, const TextAtribuit &t, const QRectF &r, const QStringList &ls, const QColor &c)
{
    const Desen d = desenPentru(t);
    const QFontMetricsF fm(d.font);
    // With an ascent of 12, a line spacing of 15 and a fixed height of 20, the baseline lies at 12
    // + 5 = 17 from the line's top.
    const double h = t.inaltimeLinie();
    // A line taller than the font's keeps the extra above the text.
    const double baza = fm.ascent() / d.k + (h - fm.lineSpacing() / d.k);
    p.setPen(c);
    for (int i = 0; i < ls.size(); ++i) {
        // Measured per line, since each is aligned on its own within r.
        const double w = t.latime(ls[i]);
        double x = r.left();
        if (t.aliniere & Qt::AlignHCenter)
            x += (r.width() - w) / 2;
        else if (t.aliniere & Qt::AlignRight)
            x += r.width() - w;
        deseneazaLinie(p, t, d, QPointF(x, r.top() + i * h + baza), ls[i]);
    }
}

} // namespace

namespace {

quint64 g_estompari = 0;

// The blurred shadow of these lines in a box of that size, made once and
// reused while the text, its look and the box stay the same.
QImage umbraDe(const TextAtribuit &t, const QStringList &ls, const QSizeF &cutie, int marg)
{
    // Costs are image bytes, so the limit is 8 MiB in total.
    static QCache<QString, QImage> cache(8 << 20);
    const QSize m = cutie.toSize() + QSize(2 * marg, 2 * marg);
    // The separators keep lines "ab", "c" apart from "a", "bc". The shadow's offset and the text's
    // own colour are left out of the key because they do not change this image; marg follows from
    // the radius. Any new field that alters the shadow must be added here.
    const QString cheie = ls.join(QChar(0x1)) + QChar(0x2) + t.font.key()
        + QStringLiteral("|%1|%2|%3|%4|%5x%6|%7|%8")
              .arg(t.kern, 0, 'g', 10)
              .arg(int(t.cifreFixe))
              .arg(int(t.aliniere))
              .arg(t.inaltimeFixa, 0, 'g', 10)
              .arg(cutie.width(), 0, 'g', 10)
              .arg(cutie.height(), 0, 'g', 10)
              .arg(t.umbra->culoare.rgba64().toArgb32(), 0, 16)
              .arg(t.umbra->raza, 0, 'g', 10);
    if (const QImage *gasit = cache.object(cheie))
        return *gasit;
    QImage img(m, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter q(&img);
        q.setRenderHint(QPainter::TextAntialiasing);
        // Drawn in the shadow's colour, inset by marg so the blur has room to spread.
        deseneazaToate(q, t, QRectF(QPointF(marg, marg), cutie), ls, t.umbra->culoare);
    }
    img = estompeaza(img, t.umbra->raza);
    // Counts blurs really made; a cache hit returns earlier.
    ++g_estompari;
    const qsizetype cost = img.sizeInBytes();
    // The cache owns what it is given and deletes it at once if it costs more than the limit, so
    // it gets a separate copy and img is returned.
    auto *copie = new QImage(img);
    cache.insert(cheie, copie, cost);
    return img;
}

} // namespace

quint64 umbreEstompate()
{
    return g_estompari;
}

void TextAtribuit::deseneaza(QPainter &p, const QRectF &r, bool inveleste, int maxLinii) const
{
    if (text.isEmpty())
        return;
    const QStringList ls = linii(r.width(), inveleste, maxLinii);
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    if (umbra && umbra->culoare.alpha() > 0) {
        // Wider than the blur's reach of 1.5 times the radius: a radius of 3 gives a margin of 8
        // for a reach of 5.
        const int marg = int(std::ceil(umbra->raza * 2)) + 2;
        const QImage img = umbraDe(*this, ls, r.size(), marg);
        // The vertical offset is subtracted, so a positive one moves the shadow up.
        p.drawImage(
            QPointF(r.left() - marg + umbra->deplasare.x(), r.top() - marg - umbra->deplasare.y()),
            img);
    }
    deseneazaToate(p, *this, r, ls, culoare);
    p.restore();
}

QString TextCompus::text() const
{
    QString t;
    for (const TextAtribuit &b : bucati)
        t += b.text;
    return t;
}

double TextCompus::ascent() const
{
    // The tallest ascent sets the baseline that deseneaza uses for every piece.
    double a = 0;
    for (const TextAtribuit &b : bucati) {
        const Desen d = desenPentru(b);
        a = std::max(a, QFontMetricsF(d.baza).ascent() / d.k);
    }
    return a;
}

QSizeF TextCompus::marime() const
{
    // Parts above and below the baseline are maximised separately: 12 + 3 beside 10 + 5 needs 12 +
    // 5 = 17, more than either piece alone.
    double w = 0, a = 0, jos = 0;
    for (const TextAtribuit &b : bucati) {
        const Desen d = desenPentru(b);
        const QFontMetricsF fm(d.baza);
        w += b.latime(b.text);
        a = std::max(a, fm.ascent() / d.k);
        jos = std::max(jos, (fm.lineSpacing() - fm.ascent()) / d.k);
    }
    return QSizeF(w, a + jos);
}

void TextCompus::deseneaza(QPainter &p, const QRectF &r) const
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    // Only the top left corner of r matters: pieces run on from there without wrapping, alignment
    // or shadow.
    const double baza = r.top() + ascent();
    double x = r.left();
    for (const TextAtribuit &b : bucati) {
        if (b.text.isEmpty())
            continue;
        p.setPen(b.culoare);
        deseneazaLinie(p, b, desenPentru(b), QPointF(x, baza), b.text);
        x += b.latime(b.text);
    }
    p.restore();
}

QImage estompeaza(const QImage &sursa, double raza)
{
    // Premultiplied, so that the colour of transparent pixels does not bleed into the result.
    QImage img = sursa.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The radius counts as two standard deviations. Below a tiny sigma the image comes back merely
    // converted.
    const double sigma = raza / 2;
    if (sigma <= 0.1)
        return img;
    // Weights reach three sigmas each way: a radius of 4 gives sigma 2, n = 6 and 13 weights.
    const int n = int(std::ceil(3 * sigma));
    std::vector<double> k(2 * n + 1);
    double suma = 0;
    for (int i = -n; i <= n; ++i)
        suma += k[i + n] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that sum to 1 leave evenly filled areas unchanged.
    for (double &v : k)
        v /= suma;
    const int w = img.width(), h = img.height();
    // A Gaussian splits into a horizontal and a vertical pass, which costs far less than a square
    // kernel. The first pass is kept in doubles, so rounding happens once, at the end.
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
                    // Pixels beyond the edge count as transparent, so content touching the border
                    // fades there.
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
            // A premultiplied colour may not exceed its alpha, which separate rounding could
            // cause, so each channel is capped.
            rand[x] = qRgba(std::min(b(v[1]), a), std::min(b(v[2]), a), std::min(b(v[3]), a), a);
        }
    }
    return img;
}
