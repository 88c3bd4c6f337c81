/*
 * Widgets that react to the pointer through one shared tracker. Each constructor registers a
 * callback that receives true on entry and false on exit, and the callback starts an animation or
 * forwards the event.
 */
#include "controls/hover.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/strat.h"
#include "controls/urmarire.h"

Hover::Hover(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{
    // The factor is read when the pointer enters, so a new value applies from the next entry.
    Urmarire::instanta().inregistreaza(this, [this](bool in) { scaleaza(in ? factor : 1.0); });
}

Curba Hover::curba()
{
    static const Curba c = bezier(0.2, 0.9, 0.3, 1.0);
    return c;
}

void Hover::scaleaza(double s)
{
    Strat::din(this)->animeazaSpre(QStringLiteral("hover"), Strat::Scara, s, kDurata, curba());
}

HoverRand::HoverRand(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Urmarire::instanta().inregistreaza(this, [this](bool in) {
        // Null until the owner assigns a pencil, and null again once that button is deleted.
        if (!creion)
            return;
        if (in)
            Grup(0.15).alpha(creion, 1.0).porneste();
        else
            Grup(0.2).alpha(creion, 0.0).porneste();
    });
}

Creion::Creion(const QRectF &cadru, QWidget *parinte)
    : Buton(cadru, parinte)
{
    seteazaAlphaDe(this, 0);
    seteazaSimbol(QStringLiteral("pencil"), 14, Greutate::Semibold, QStringLiteral("Editează"));
    seteazaCuloareSimbol(QColor::fromRgbF(1, 1, 1, 0.85f));
    setToolTip(QStringLiteral("Editează cardul: tipul și numele"));
    seteazaMana(Mana::Mereu);
    Urmarire::instanta().inregistreaza(this, [this](bool in) {
        if (in)
            creste();
        else
            scade();
    });
}

void Creion::creste()
{
    // While the pencil is at most half visible it does not react, so a hidden one stays at its
    // size.
    if (alphaDe(this) <= 0.5)
        return;
    // Taken once, at the first growth. Reading it again on a quick re-entry could take a
    // half-shrunk frame as the base, and the button would creep larger.
    if (!m_cadruBaza)
        m_cadruBaza = Cadru::cadru(this);
    const QRectF b = *m_cadruBaza;
    const double de = aspect().raza;
    // Half the grown width keeps a square button round: 24 wide grows to 32, with radius 16.
    const double la = (b.width() + 8) / 2;
    Grup(0.15)
        .cadru(this, b.adjusted(-4, -4, 4, 4))
        .valoare(this, QStringLiteral("cornerRadius"),
            [this, de, la](double p) { seteazaRaza(de + (la - de) * p); })
        .porneste();
}

void Creion::scade()
{
    if (!m_cadruBaza)
        return;
    const QRectF b = *m_cadruBaza;
    // Starts from the radius on screen, so leaving in the middle of the growth does not jump.
    const double de = aspect().raza;
    const double la = b.width() / 2;
    Grup(0.15)
        .cadru(this, b)
        .valoare(this, QStringLiteral("cornerRadius"),
            [this, de, la](double p) { seteazaRaza(de + (la - de) * p); })
        .porneste();
}

Capsula::Capsula(const QRectF &cadru, QWidget *parinte)
    : Vedere(cadru, parinte)
{
    Urmarire::instanta().inregistreaza(this, [this](bool in) {
        if (in && laIntrare)
            laIntrare();
        else if (!in && laIesire)
            laIesire();
    });
}
