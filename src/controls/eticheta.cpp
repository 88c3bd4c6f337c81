/*
 * Draws two kinds of text label. The first keeps plain text and separate look settings and builds
 * from them the attributed text that sizing and painting use; its setters store a value, then
 * either rebuild the whole or, when attributed text was set directly, patch that one attribute.
 * The second holds a ready multi-run text and places it itself when painting. Both keep the same
 * side margin in the size hint and in the painted area, so the two must change together.
 */
#include "controls/eticheta.h"

#include "controls/cadru.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {
// A text field's cell keeps its text 2 pt in from either side.
constexpr double kMargine = 2;
}

EtichetaSpatiata::EtichetaSpatiata(QWidget *parinte)
    : QWidget(parinte)
{
    reface();
}

EtichetaSpatiata *EtichetaSpatiata::cuInvelire(QWidget *parinte)
{
    auto *e = new EtichetaSpatiata(parinte);
    e->m_inveleste = true;
    e->m_rupere = Rupere::Cuvinte;
    // The constructor has already built the shown text with the default line break, so it is built
    // again to pick up the word wrap.
    e->reface();
    return e;
}

void EtichetaSpatiata::seteazaText(const QString &t)
{
    m_text = t;
    // Cleared before the rebuild, so later look changes rebuild from the stored settings instead
    // of patching.
    m_direct = false;
    reface();
}

void EtichetaSpatiata::schimbaAspect(const std::function<void(TextAtribuit &)> &f)
{
    if (!m_direct) {
        reface();
        return;
    }
    // Text set directly keeps its other attributes.
    f(m_atribuit);
    updateGeometry();
    update();
}

bool EtichetaSpatiata::schimbaText(const QString &t)
{
    // Only characters are compared: equal text also leaves directly set attributes in place.
    if (t == m_text)
        return false;
    seteazaText(t);
    return true;
}

void EtichetaSpatiata::seteazaCuloare(std::optional<QColor> c)
{
    // Stored even while directly set text is shown, since the next text change rebuilds from it.
    // The fallback for no colour must match the one in reface.
    m_culoare = c;
    schimbaAspect([&](TextAtribuit &t) { t.culoare = c ? *c : QColor(Qt::white); });
}

void EtichetaSpatiata::seteazaFont(std::optional<QFont> f)
{
    m_font = f;
    schimbaAspect([&](TextAtribuit &t) { t.font = f ? *f : fontSistem(13); });
}

void EtichetaSpatiata::seteazaAliniere(Qt::Alignment a)
{
    m_aliniere = a;
    schimbaAspect([&](TextAtribuit &t) { t.aliniere = a; });
}

void EtichetaSpatiata::seteazaSpatiere(double s)
{
    m_spatiere = s;
    schimbaAspect([&](TextAtribuit &t) { t.kern = s; });
}

void EtichetaSpatiata::seteazaCifreFixe(bool c)
{
    m_cifreFixe = c;
    schimbaAspect([&](TextAtribuit &t) { t.cifreFixe = c; });
}

void EtichetaSpatiata::seteazaInaltimeLinie(double px)
{
    // A negative height becomes 0, which means the font's own.
    m_inaltimeLinie = std::max(0.0, px);
    schimbaAspect([&](TextAtribuit &t) { t.inaltimeFixa = m_inaltimeLinie; });
}

void EtichetaSpatiata::seteazaMaxLinii(int n)
{
    // Handed over at each paint and not part of the attributed text, so a repaint is enough.
    m_maxLinii = n;
    update();
}

void EtichetaSpatiata::seteazaInveleste(bool i)
{
    m_inveleste = i;
    update();
}

void EtichetaSpatiata::seteazaSelectabil(bool s)
{
    m_selectabil = s;
    // Key events need focus, so without this a click could not lead to a copy.
    setFocusPolicy(s ? Qt::ClickFocus : Qt::NoFocus);
    if (s)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void EtichetaSpatiata::seteazaAtribuit(const TextAtribuit &t)
{
    m_atribuit = t;
    // The label's own setting can only add fixed digits here, not remove them.
    m_atribuit.cifreFixe = t.cifreFixe || m_cifreFixe;
    m_text = t.text;
    m_direct = true;
    updateGeometry();
    update();
}

void EtichetaSpatiata::reface()
{
    TextAtribuit t;
    t.text = m_text;
    t.font = m_font ? *m_font : fontSistem(13);
    t.culoare = m_culoare ? *m_culoare : QColor(Qt::white);
    t.kern = m_spatiere;
    t.aliniere = m_aliniere;
    t.rupere = m_rupere;
    t.cifreFixe = m_cifreFixe;
    t.inaltimeFixa = m_inaltimeLinie;
    m_atribuit = t;
    update();
}

QSize EtichetaSpatiata::sizeHint() const
{
    const QSizeF m = m_atribuit.marime();
    // Rounded up so a fraction of a pixel is not cut: a text 30.2 wide gives 34.2 with both
    // margins, so 35.
    return QSize(int(std::ceil(m.width() + 2 * kMargine)), int(std::ceil(m.height())));
}

void EtichetaSpatiata::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    // Without wrapping, every line of the text that fits shows, each cut on its own.
    m_atribuit.deseneaza(
        p, QRectF(rect()).adjusted(kMargine, 0, -kMargine, 0), m_inveleste, m_maxLinii);
}

void EtichetaSpatiata::keyPressEvent(QKeyEvent *e)
{
    if (m_selectabil && e->matches(QKeySequence::Copy)) {
        // Copies the whole text, as there is no partial selection.
        QGuiApplication::clipboard()->setText(m_text);
        return;
    }
    QWidget::keyPressEvent(e);
}

void EtichetaSpatiata::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
}

EtichetaSpatiata *eticheta(
    const QString &text, double marime, Greutate greutate, const QColor &culoare, QWidget *parinte)
{
    auto *e = new EtichetaSpatiata(parinte);
    e->seteazaFont(fontSistem(marime, greutate));
    e->seteazaCuloare(culoare);
    e->seteazaSpatiere(marime >= 20 ? 0.5 : marime >= 15 ? 0.35 : 0.3);
    // Only stored by its setter; the rebuild in seteazaText below applies it, so it must come
    // first.
    e->seteazaRupere(Rupere::TrunchiereSfarsit);
    e->seteazaText(text);
    return e;
}

EtichetaCompusa::EtichetaCompusa(QWidget *parinte)
    : QWidget(parinte)
{ }

void EtichetaCompusa::seteazaText(const TextCompus &t)
{
    m_text = t;
    updateGeometry();
    update();
}

void EtichetaCompusa::seteazaAliniere(Qt::Alignment a)
{
    m_aliniere = a;
    update();
}

QSize EtichetaCompusa::sizeHint() const
{
    const QSizeF m = m_text.marime();
    return QSize(int(std::ceil(m.width() + 2 * kMargine)), int(std::ceil(m.height())));
}

void EtichetaCompusa::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(rect());
    const QRectF r = QRectF(rect()).adjusted(kMargine, 0, -kMargine, 0);
    // The text's natural width, not the frame's. In a widget 100 wide, a text of 40 starts at 2 +
    // (96 - 40) / 2 = 30 when centred and at 58 when right-aligned. A text wider than the area
    // gets a negative shift, so centred it is clipped at both ends.
    const double w = m_text.marime().width();
    double x = r.left();
    if (m_aliniere & Qt::AlignHCenter)
        x += (r.width() - w) / 2;
    else if (m_aliniere & Qt::AlignRight)
        x += r.width() - w;
    m_text.deseneaza(p, QRectF(x, r.top(), w, r.height()));
}

void EtichetaCompusa::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
}
