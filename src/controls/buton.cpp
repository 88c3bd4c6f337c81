/*
 * Paints and drives a button whose look lives in plain fields: the setters store a value and ask
 * for a repaint, and paintEvent draws the layer look, then the symbol, then the title. Mouse
 * events reach QAbstractButton only while m_activ is true, and that base class turns a press and
 * release into clicked(). The cursor depends on m_mana and m_activ together, so both setters
 * recompute it.
 */
#include "controls/buton.h"

#include "controls/cadru.h"
#include "controls/simbol.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

Buton::Buton(QWidget *parinte)
    : QAbstractButton(parinte)
{
    setFocusPolicy(Qt::NoFocus);
    m_titlu.aliniere = Qt::AlignHCenter;
}

Buton::Buton(const QRectF &cadru, QWidget *parinte)
    : Buton(parinte)
{
    Cadru::seteaza(this, cadru);
}

void Buton::seteazaTitlu(const TextAtribuit &t)
{
    m_titlu = t;
    setText(t.text);
    update();
}

// Replaces only the words, so alignment and the other attributes stay; the overload above replaces
// them all, the centring set by the constructor included.
void Buton::seteazaTitlu(const QString &t)
{
    m_titlu.text = t;
    setText(t);
    update();
}

void Buton::seteazaSimbol(const QString &nume, double puncte, Greutate g, const QString &descriere)
{
    m_simbol = nume;
    m_puncteSimbol = puncte;
    m_greutateSimbol = g;
    setAccessibleName(descriere);
    update();
}

void Buton::seteazaCuloareSimbol(const QColor &c)
{
    m_culoareSimbol = c;
    update();
}

void Buton::seteazaActiv(bool a)
{
    m_activ = a;
    actualizeazaCursor();
    update();
}

void Buton::seteazaMana(Mana m)
{
    m_mana = m;
    actualizeazaCursor();
}

void Buton::seteazaAspect(const Aspect &a)
{
    m_aspect = a;
    update();
}

void Buton::seteazaRaza(double r)
{
    m_aspect.raza = r;
    update();
}

void Buton::seteazaFundal(std::optional<QColor> c)
{
    m_aspect.fundal = c;
    update();
}

// A symbol alone decides the size, even when a title is set too. Fractions round up before the
// padding is added: a title of 40.2 x 15.5 gives 41 + 12 = 53 by 16 + 6 = 22.
QSize Buton::sizeHint() const
{
    if (!m_simbol.isEmpty()) {
        const int s = int(std::ceil(laturaSimbol(m_puncteSimbol)));
        return QSize(s, s);
    }
    const QSizeF m = m_titlu.marime();
    return QSize(int(std::ceil(m.width())) + 12, int(std::ceil(m.height())) + 6);
}

void Buton::actualizeazaCursor()
{
    const bool mana = m_mana == Mana::Mereu || (m_mana == Mana::CandActiv && m_activ);
    if (mana)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void Buton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_aspect.deseneaza(p, rect(), Cadru::intors(this));
    if (!m_simbol.isEmpty()) {
        const double s = laturaSimbol(m_puncteSimbol);
        // Converted to QRectF first, because QRect::center() rounds down: for 30 x 20 it gives
        // (14, 9) instead of (15, 10).
        const QRectF cutie(QRectF(rect()).center() - QPointF(s / 2, s / 2), QSizeF(s, s));
        deseneazaSimbol(p, m_simbol, cutie, m_greutateSimbol, m_culoareSimbol);
    }
    if (!m_titlu.text.isEmpty()) {
        // A button centres its one line of title vertically.
        const double h = m_titlu.inaltimeLinie();
        m_titlu.deseneaza(p, QRectF(0, (height() - h) / 2, width(), h));
    }
}

void Buton::mousePressEvent(QMouseEvent *e)
{
    if (!m_activ) {
        e->accept(); // swallowed, not passed to the parent
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void Buton::mouseReleaseEvent(QMouseEvent *e)
{
    // The base class emits clicked() while handling the release, so a button turned inactive since
    // the press sends none.
    if (!m_activ) {
        e->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(e);
}

void Buton::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!m_activ) {
        e->accept();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(e);
}

void Buton::resizeEvent(QResizeEvent *e)
{
    QAbstractButton::resizeEvent(e);
    Cadru::dupaRedimensionare(this, e->oldSize());
}

bool Buton::potriveste(const QKeyEvent *e) const
{
    if (!m_tasta || !e || !m_activ || !isVisible())
        return false;
    // Keypad Enter carries KeypadModifier, so that one bit is let through; Shift+Return fails
    // here.
    if (e->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    // Both sides are normalised, so a button given Key_Enter also answers Return.
    const int k = e->key() == Qt::Key_Enter ? int(Qt::Key_Return) : e->key();
    const int t = m_tasta == Qt::Key_Enter ? int(Qt::Key_Return) : m_tasta;
    return k == t;
}

ButonMana::ButonMana(QWidget *parinte)
    : Buton(parinte)
{
    seteazaMana(Mana::Mereu);
}

ButonMana::ButonMana(const QRectF &cadru, QWidget *parinte)
    : ButonMana(parinte)
{
    Cadru::seteaza(this, cadru);
}
