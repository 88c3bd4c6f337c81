#include "controls/inel.h"
#include "controls/strat.h"

#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/paleta.h"
#include "controls/text_atribuit.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// The head turns clockwise once in 2.8 s.
constexpr double kViteza = 900.0 / 7.0;
constexpr double kTimpText = 0.7;
constexpr double kGrosime = 6;
// Each segment reaches this far into the next, so no seam shows between them.
constexpr double kSuprapunere = 0.4;

struct Cerc
{
    QPointF centru;
    double raza;
};

Cerc cercPentru(const QSizeF &marime)
{
    return { QPointF(marime.width() / 2, marime.height() / 2),
        std::min(marime.width(), marime.height()) / 2 - 5 };
}

// Every pixel a stroke of the circle from a0 over lung degrees can touch,
// antialiasing included: the band's ends and the extremes it passes.
QRect cutieArc(const Cerc &k, double a0, double lung)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    auto ia = [&](double grade, double r) {
        const double t = qDegreesToRadians(grade);
        const double x = k.centru.x() + r * std::cos(t);
        const double y = k.centru.y() - r * std::sin(t);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    };
    const double a1 = a0 + lung;
    for (double r : { k.raza - kGrosime / 2, k.raza + kGrosime / 2 }) {
        ia(a0, r);
        ia(a1, r);
    }
    for (double q = std::ceil(a0 / 90) * 90; q < a1; q += 90)
        ia(q, k.raza + kGrosime / 2);
    return QRectF(QPointF(x0, y0), QPointF(x1, y1)).adjusted(-2, -2, 2, 2).toAlignedRect();
}

} // namespace

Inel::Inel(QWidget *parent)
    : QWidget(parent)
    , m_culoare(VERDE())
    , m_ultim(Ceas::curent().acum())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

Inel::Inel(const QRectF &cadru, QWidget *parent)
    : Inel(parent)
{
    Cadru::seteaza(this, cadru);
}

void Inel::seteazaPuncte(bool puncte)
{
    m_puncte = puncte;
    porneste();
}

void Inel::seteazaFractie(double fractie)
{
    m_fractie = fractie;
    porneste();
}

void Inel::seteazaCuloare(const QColor &culoare)
{
    m_culoare = culoare;
    porneste();
}

void Inel::seteazaCuloareText(const QColor &culoare)
{
    m_culoareText = culoare;
    update();
}

void Inel::seteazaText(const QString &text)
{
    const QString vechi = m_text;
    m_text = text;
    if (vechi == text)
        return;
    if (vechi.endsWith(QLatin1Char('%')) && text.endsWith(QLatin1Char('%'))) {
        update();
        return;
    }
    m_textVechi = vechi;
    m_culoareTextVeche = m_culoareText;
    m_amestec = 0;
    porneste();
}

void Inel::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    porneste();
}

bool Inel::areCron() const
{
    return Tact::contine(this);
}

void Inel::porneste()
{
    update();
    if (Tact::contine(this))
        return;
    const double acum = Ceas::curent().acum();
    if (!m_dinAscuns) {
        m_ultim = acum;
    } else if (isVisible()) {
        // It would have kept moving while hidden: catch up in frame-sized
        // steps. Beyond a few seconds every easing has settled; only the
        // comet's turn goes on.
        m_dinAscuns = false;
        const double lipsa = std::max(0.0, acum - m_ultim);
        constexpr double kPasCadru = 1.0 / 60;
        constexpr double kMaxRecuperat = 4.0;
        const double recuperat = std::min(lipsa, kMaxRecuperat);
        for (double t = 0; t < recuperat; t += kPasCadru)
            avanseaza(std::min(kPasCadru, recuperat - t));
        if (m_puncte && lipsa > recuperat) {
            m_cap = std::fmod(m_cap - kViteza * (lipsa - recuperat), 360.0);
            m_ancora = std::fmod(m_ancora, 360.0);
        }
        m_ultim = acum;
    }
    Tact::intra(this, [this] { return cadru(); });
}

// Behind a fully transparent layer (the panel's content while only its pill
// shows) nothing of the ring reaches the screen: it rests like a hidden one
// and catches up at its next paint.
static bool subStratTransparent(const QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (const Strat *s = Strat::existent(w); s && s->prezentare(Strat::Opacitate) <= 0)
            return true;
    return false;
}

bool Inel::cadru()
{
    if (!isVisible() || subStratTransparent(this)) {
        m_dinAscuns = !asezat();
        return false;
    }
    pas();
    return !asezat();
}

bool Inel::asezat() const
{
    if (m_puncte || m_amestec < 1)
        return false;
    const double p = m_fractie > 0 ? std::min(m_fractie, 1.0) : 0.0;
    const QColor t = m_culoare.toRgb();
    // Closer than anything a pixel can show.
    constexpr double kCuloare = 1.0 / 2000;
    return m_umpleaInainte && std::abs(m_progresAfisat - p) < 1e-5
        && std::abs(m_lung - std::max(0.5, m_progresAfisat * 360)) < 0.005
        && std::abs(1 - m_plin) < 1e-4 && std::abs(t.redF() - m_cR) < kCuloare
        && std::abs(t.greenF() - m_cG) < kCuloare && std::abs(t.blueF() - m_cB) < kCuloare
        && std::abs(t.alphaF() - m_cA) < kCuloare;
}

void Inel::pas()
{
    const double acum = Ceas::curent().acum();
    // A stalled main thread advances the animation by at most 0.05 s.
    const double dt = std::min(acum - m_ultim, 0.05);
    m_ultim = acum;
    const bool textFix = m_amestec >= 1;
    const QRegion inainte = textFix ? zonaArc() : QRegion();
    avanseaza(dt);
    if (!isVisible())
        return;
    // Only the arc moves while the text stands: what it covered and covers
    // now is all that changes, and all that the views beneath repaint.
    if (textFix)
        update(inainte | zonaArc());
    else
        update();
}

QRegion Inel::zonaArc() const
{
    const Cerc k = cercPentru(size());
    // In pieces of at most 15 degrees, so the region hugs the band.
    const double total = m_lung + kSuprapunere;
    const int bucati = std::max(1, int(std::ceil(total / 15)));
    QRegion z;
    for (int i = 0; i < bucati; ++i)
        z += cutieArc(k, m_cap + i * total / bucati, total / bucati);
    return z & rect();
}

void Inel::avanseaza(double dt)
{
    const double tau = (m_puncte && m_plin > 0.05) ? 1.6 : 0.5;
    const double e = 1 - std::pow(0.001, dt / tau);
    double tinta;
    if (m_puncte) {
        // The comet leaves from the clockwise end of the arc just shown.
        if (m_umpleaInainte)
            m_cap = m_ancora - m_progresAfisat * 360;
        m_umpleaInainte = false;
        m_cap -= kViteza * dt;
        m_lung += (70 - m_lung) * e;
        tinta = 0;
    } else {
        // The arc is anchored where the comet's head stood.
        if (!m_umpleaInainte) {
            m_ancora = m_cap;
            m_progresAfisat = 0;
        }
        m_umpleaInainte = true;
        const double p = m_fractie > 0 ? std::min(m_fractie, 1.0) : 0.0;
        m_progresAfisat += (p - m_progresAfisat) * e;
        m_lung += (std::max(0.5, m_progresAfisat * 360) - m_lung) * e;
        m_cap = m_ancora - m_lung;
        tinta = 1;
    }
    m_plin += (tinta - m_plin) * e;
    if (std::abs(m_cap) > 3600) {
        m_cap = std::fmod(m_cap, 360.0);
        m_ancora = std::fmod(m_ancora, 360.0);
    }

    const QColor t = m_culoare.toRgb();
    const double c = 1 - std::pow(0.001, dt / 1.6);
    m_cR += (t.redF() - m_cR) * c;
    m_cG += (t.greenF() - m_cG) * c;
    m_cB += (t.blueF() - m_cB) * c;
    m_cA += (t.alphaF() - m_cA) * c;

    if (m_amestec < 1)
        m_amestec = std::min(1.0, m_amestec + dt / kTimpText);
}

QColor Inel::culoareAfisata() const
{
    return QColor::fromRgbF(float(m_cR), float(m_cG), float(m_cB), float(m_cA));
}

void Inel::paintEvent(QPaintEvent *e)
{
    if (m_dinAscuns && !Tact::contine(this))
        QMetaObject::invokeMethod(this, &Inel::porneste, Qt::QueuedConnection);
    QPainter p(this);
    deseneaza(p, size(), &e->region());
}

void Inel::deseneaza(QPainter &p, const QSizeF &marime, const QRegion *zona) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const Cerc k = cercPentru(marime);
    const QPointF c = k.centru;
    const double r = k.raza;

    const QRectF cerc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // The disc and the track never change for a size: drawn once (stroking
    // the wide antialiased track costs more than all the rest of a frame).
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize fundal = (marime * dpr).toSize();
    if (m_fundal.size() != fundal || m_fundal.devicePixelRatio() != dpr) {
        m_fundal = QImage(fundal, QImage::Format_ARGB32_Premultiplied);
        m_fundal.setDevicePixelRatio(dpr);
        m_fundal.fill(Qt::transparent);
        QPainter f(&m_fundal);
        f.setRenderHint(QPainter::Antialiasing);
        f.setPen(Qt::NoPen);
        f.setBrush(Qt::black);
        f.drawEllipse(c, r + 3, r + 3);
        f.setBrush(Qt::NoBrush);
        f.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.12f), 6));
        f.drawEllipse(cerc);
    }
    p.drawImage(QPointF(0, 0), m_fundal);

    // Short segments, each with its own opacity: the comet's tail fades.
    const int n = std::max(2, int(m_lung / 3.5));
    const double s = m_lung / n;
    QPainterPath seg;
    QPen pen(Qt::NoBrush, kGrosime, Qt::SolidLine, Qt::FlatCap);
    for (int i = 0; i < n; ++i) {
        // Qt arcs count degrees counter-clockwise from the right, as the ring does.
        const double start = m_cap + i * s;
        if (zona && !zona->intersects(cutieArc(k, start, s + kSuprapunere)))
            continue;
        const double t = double(i) / (n - 1);
        const double profil = t < 0.15 ? t / 0.15 : std::pow(1 - (t - 0.15) / 0.85, 1.4);
        const double alfa = ((1 - m_plin) * profil + m_plin) * m_cA;
        seg.clear();
        seg.arcMoveTo(cerc, start);
        seg.arcTo(cerc, start, s + kSuprapunere);
        pen.setColor(QColor::fromRgbF(
            float(m_cR), float(m_cG), float(m_cB), float(std::clamp(alfa, 0.0, 1.0))));
        p.strokePath(seg, pen);
    }

    deseneazaText(p, c, m_textVechi, m_culoareTextVeche, 1 - m_amestec, zona);
    deseneazaText(p, c, m_text, m_culoareText, m_amestec, zona);
    p.restore();
}

void Inel::deseneazaText(QPainter &p, const QPointF &centru, const QString &text,
    const QColor &culoare, double factor, const QRegion *zona) const
{
    if (text.isEmpty() || factor <= 0.01)
        return;
    TextAtribuit t;
    t.text = text;
    t.font = fontSistem(19, Greutate::Semibold);
    t.culoare = culoare;
    t.culoare.setAlphaF(float(culoare.alphaF() * factor));
    t.aliniere = Qt::AlignHCenter;
    // A percentage must not shift sideways as its digits change.
    t.cifreFixe = true;
    // Measuring lays the text out: once per text and font.
    if (m_masurat.text != t.text || m_masurat.font != t.font) {
        m_masurat = t;
        m_marimeText = t.marime();
    }
    const QSizeF m = m_marimeText;
    const QRectF cutie(centru - QPointF(m.width() / 2, m.height() / 2), m);
    // Glyphs may reach a little past their advances and line.
    const double ies = t.font.pixelSize() > 0 ? t.font.pixelSize() / 4.0 : m.height() / 4;
    if (zona && !zona->intersects(cutie.adjusted(-ies, -ies, ies, ies).toAlignedRect()))
        return;
    t.deseneaza(p, cutie);
}
