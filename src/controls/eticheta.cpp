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
    e->reface();
    return e;
}

void EtichetaSpatiata::seteazaText(const QString &t)
{
    m_text = t;
    reface();
}

bool EtichetaSpatiata::schimbaText(const QString &t)
{
    if (t == m_text)
        return false;
    seteazaText(t);
    return true;
}

void EtichetaSpatiata::seteazaCuloare(std::optional<QColor> c)
{
    m_culoare = c;
    reface();
}

void EtichetaSpatiata::seteazaFont(std::optional<QFont> f)
{
    m_font = f;
    reface();
}

void EtichetaSpatiata::seteazaAliniere(Qt::Alignment a)
{
    m_aliniere = a;
    reface();
}

void EtichetaSpatiata::seteazaSpatiere(double s)
{
    m_spatiere = s;
    reface();
}

void EtichetaSpatiata::seteazaCifreFixe(bool c)
{
    m_cifreFixe = c;
    reface();
}

void EtichetaSpatiata::seteazaInaltimeLinie(double px)
{
    m_inaltimeLinie = std::max(0.0, px);
    reface();
}

void EtichetaSpatiata::seteazaMaxLinii(int n)
{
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
    setFocusPolicy(s ? Qt::ClickFocus : Qt::NoFocus);
    if (s)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void EtichetaSpatiata::seteazaAtribuit(const TextAtribuit &t)
{
    m_atribuit = t;
    m_atribuit.cifreFixe = t.cifreFixe || m_cifreFixe;
    m_text = t.text;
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
    m_atribuit.cifreFixe = t.cifreFixe || m_cifreFixe;
    m_text = t.text;
    update();
}

QSize EtichetaSpatiata::sizeHint() const
{
    const QSizeF m = m_atribuit.marime();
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
    e->seteazaRupere(Rupere::TrunchiereSfarsit);
    e->seteazaText(text);
    return e;
}
