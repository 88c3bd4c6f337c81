// Opening, closing and the resting pill. These bodies reach each end state
// at once; the opening and closing motions replace them.
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"

#include <QTimer>

void Panou::deschide()
{
    const DescriereEcran e = ecranMouse();
    if (idEcran(e) != ecranID)
        mutaPe(e);
    if (Conf::get(QStringLiteral("PRIMA_PORNIRE"), QString()) != QLatin1String("gata"))
        setari = true;
    reincarca();
    if (inLucru)
        restrans = true;
    aseaza();
    deschis = true;
    mouseAFostPe = false;
    pastila = false;
    aplicaStare(citesteStare(STARE()));
    construiesteSemn(19);
    Cadru::seteaza(capsula, QRectF(40, 0, 600, menuH + latH));
    asaza(true);
    continut->seteazaAlpha(1);
    actualizeazaForma();
    win->faCheie();
    programeazaAsteptarea();
}

void Panou::inchide()
{
    if (!deschis)
        return;
    deschis = false;
    opresteNumaratoarea();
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
        setari = false;
    continut->seteazaAlpha(0);
    if (pastilaActiva()) {
        Cadru::seteaza(capsula, QRectF(340 - pastilaW / 2, 0, pastilaW, menuH + 40));
        asaza(false);
        Cadru::seteaza(semn, cadruSemn(pastilaW, false, true));
        pastila = true;
        actualizeazaForma();
        win->show();
        win->raise();
    } else {
        Cadru::seteaza(capsula, QRectF(340 - pastilaW / 2, 0, pastilaW, menuH));
        actualizeazaForma();
        win->hide();
        asaza(false);
    }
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
    continut->seteazaAlpha(0);
    Cadru::seteaza(capsula, QRectF(340 - pastilaW / 2, 0, pastilaW, menuH + 40));
    actualizeazaForma();
    pastila = true;
}

void Panou::comuta()
{
    if (!deschis)
        deschide();
    else if (inLucru && restrans)
        extinde();
    else
        inchide();
}
