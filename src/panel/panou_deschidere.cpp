// Opening, closing and the resting pill, with their timed motions.
//
// Every opening and closing bumps a generation; each of their delayed steps
// and completions runs only while its generation is still the newest, so a
// step of an older motion never replays over a newer one.
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/vedere.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"

namespace {

// The opening's entry curve and the closing's curve.
Curba intrare()
{
    return bezier(0.16, 1, 0.3, 1);
}
Curba strangere()
{
    return bezier(0.4, 0, 0.2, 1);
}

Grup arcul()
{
    const double d = Panou::durataArcul();
    return Grup(d, arc(300, 26, 0, d));
}

Grup arcLovit()
{
    const double d = Panou::durataArcLovit();
    return Grup(d, arc(170, 17, 2, d));
}

// Every layer animation of the view and its running frame animation.
void opresteTot(QWidget *w)
{
    if (Animatie *a = animatiaDe(w, QStringLiteral("frame")))
        a->opreste();
    if (Strat *s = Strat::existent(w))
        for (const QString &k : s->chei())
            s->elimina(k);
}

} // namespace

double Panou::durataArcul()
{
    static const double d = durataArc(300, 26, 0);
    return d;
}

double Panou::durataArcLovit()
{
    static const double d = durataArc(170, 17, 2);
    return d;
}

void Panou::deschide()
{
    const quint64 gen = ++m_generatie;
    const quint64 deschidere = ++m_deschideri;
    // A close's height animation left running would resize the capsule
    // under the opening's springs.
    terminaInaltimea();

    inDeschidere = true;
    // Only a newer opening keeps the flag: a close in between must not
    // leave it set for good.
    amana(1.3, this, [this, deschidere] {
        if (deschidere == m_deschideri)
            inDeschidere = false;
    });
    const DescriereEcran e = ecranMouse();
    if (idEcran(e) != ecranID)
        mutaPe(e);
    if (Conf::get(QStringLiteral("PRIMA_PORNIRE"), QString()) != QLatin1String("gata"))
        seteazaSetari(true);
    m_flux.reincarca();
    if (m_flux.inLucru)
        restrans = true;
    aseaza();
    deschis = true;
    mouseAFostPe = false;
    amana(1.2, this, [this, gen] {
        if (gen != m_generatie)
            return;
        programeazaAsteptarea();
    });
    aplicaStare(m_flux.stareCitita());

    asaza(false);
    win->faCheie();
    win->show();
    win->raise();

    const double x = 340 - pastilaW / 2;
    opresteTot(capsula);
    Cadru::seteaza(capsula, QRectF(x, 0, pastilaW, menuH));
    seteazaAlphaDe(capsula, 1);
    seteazaAlphaDe(semn, 1);
    gradient = QRectF(0, 0, pastilaW, menuH + pastilaH);

    const bool dinPastila = pastila;
    pastila = false;
    construiesteSemn(19);
    double X;
    if (dinPastila) {
        Cadru::seteaza(capsula, QRectF(x, 0, pastilaW, menuH + repausH));
        Cadru::seteaza(semn, cadruSemn(pastilaW, false, false));
        Grup(0.25, intrare()).cadru(capsula, QRectF(x, 0, pastilaW, menuH + pastilaH)).porneste();
        X = -0.12;
    } else {
        Grup(0.45, intrare()).cadru(capsula, QRectF(x, 0, pastilaW, menuH + pastilaH)).porneste();
        X = 1.0;
    }

    // The drop to full height, with a visible bounce.
    amana(0.32 + X, this, [this, gen, x] {
        if (gen != m_generatie || !deschis)
            return;
        arcLovit().cadru(capsula, QRectF(x, 0, pastilaW, menuH + latH)).porneste();
    });
    // The widen, and the logo to its open place.
    amana(0.625 + X, this, [this, gen] {
        if (gen != m_generatie || !deschis)
            return;
        arcul().cadru(capsula, QRectF(40, 0, latW, menuH + latH)).porneste();
        m_arculPeSemn = true;
        arcul().cadru(semn, cadruSemn(latW, true, false)).porneste();
        capsula->seteazaRaza(razaColt);
    });
    // The content.
    amana(0.745 + X, this, [this, gen] {
        if (gen != m_generatie || !deschis)
            return;
        asaza(true);
        Grup(0.3, easeOut()).alpha(continut, 1).porneste();
        if (QWidget *f = win->focusWidget())
            f->clearFocus();
    });
}

void Panou::inchide()
{
    if (!deschis)
        return;
    const quint64 gen = ++m_generatie;
    deschis = false;
    // A running height animation would keep setting an open-sized capsule
    // over the close's springs: it ends at its target now.
    terminaInaltimea();
    m_flux.opresteNumaratoarea();
    // Closing the panel answers a held failure: it is not shown again.
    if (m_flux.finalTinut())
        m_flux.renuntaLaFinal();
    if (cronAsteptare) {
        cronAsteptare->stop();
        cronAsteptare->deleteLater();
        cronAsteptare = nullptr;
    }
    if (nivelInalt) {
        win->seteazaNivel(*nivelInalt);
        nivelInalt.reset();
    }
    if (Conf::get(QStringLiteral("GHID_FINAL"), QString()) == QLatin1String("aratat"))
        Conf::set(QStringLiteral("GHID_FINAL"), QStringLiteral("gata"));
    if (setari && Conf::get(QStringLiteral("PRIMA_PORNIRE"), QString()) == QLatin1String("gata"))
        seteazaSetari(false);
    Grup(0.12, liniar()).alpha(continut, 0).porneste();

    const double x = 340 - pastilaW / 2;
    // Narrow to the pill's width at full height.
    amana(0.06, this, [this, gen, x] {
        if (gen != m_generatie)
            return;
        capsula->seteazaRaza(razaColt);
        arcul().cadru(capsula, QRectF(x, 0, pastilaW, menuH + latH)).porneste();
        QRectF s = Cadru::model(semn);
        s.moveTopLeft(QPointF((pastilaW - semn->marimePotrivita().width()) / 2, 24));
        if (m_arculPeSemn)
            arcul().cadru(semn, s).porneste();
        else
            Grup(0.25, easeInOut()).cadru(semn, s).porneste();
    });
    amana(0.34, this, [this, gen, x] {
        if (gen != m_generatie)
            return;
        Grup(0.35, strangere()).cadru(capsula, QRectF(x, 0, pastilaW, menuH + pastilaH)).porneste();
    });
    amana(0.7, this, [this, gen, x] {
        if (gen != m_generatie || deschis)
            return;
        const bool cuPastila = pastilaActiva();
        if (cuPastila)
            construiesteSemn(19);
        Grup g(0.3, strangere());
        g.cadru(capsula, QRectF(x, 0, pastilaW, menuH + (cuPastila ? repausH : 0)));
        if (cuPastila) {
            const QRectF s = cadruSemn(pastilaW, false, true);
            if (m_arculPeSemn)
                arcul().cadru(semn, s).porneste();
            else
                g.cadru(semn, s);
        }
        g.porneste([this, gen, cuPastila] {
            if (gen != m_generatie || deschis)
                return;
            if (cuPastila) {
                pastila = true;
                win->show();
                win->raise();
            } else {
                win->hide();
                asaza(false);
            }
        });
    });
}

void Panou::arataPastila()
{
    if (deschis || pastila || !pastilaActiva())
        return;
    asaza(false);
    win->show();
    win->raise();
    construiesteSemn(19);
    Cadru::seteaza(semn, cadruSemn(pastilaW, false, true));
    seteazaAlphaDe(semn, 1);
    seteazaAlphaDe(continut, 0);
    const double x = 340 - pastilaW / 2;
    opresteTot(capsula);
    Cadru::seteaza(capsula, QRectF(x, 0, pastilaW, menuH));
    gradient = QRectF(0, 0, pastilaW, menuH + pastilaH);
    Grup(0.45, intrare()).cadru(capsula, QRectF(x, 0, pastilaW, menuH + repausH)).porneste();
    pastila = true;
}

void Panou::comuta()
{
    if (!deschis)
        deschide();
    else if (m_flux.inLucru && restrans)
        extinde();
    else
        inchide();
}
