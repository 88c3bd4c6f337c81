// The transfer icons fold into the ring when a transfer stops showing and
// grow back out of it when one comes into view.
#include "panel/asezare_calcul.h"
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/strat.h"
#include "panel/asezare_aplica.h"

void Panou::strangeIconite()
{
    // While this is set, the layout keeps the icons visible and starts no second fold.
    iconiteSeStrang = true;
    const QRectF r = Cadru::cadru(inel);
    for (IconMat *ic : { icHard, icTinta }) {
        Strat::Descriere d;
        d.pasi = { { Strat::Scara, 1, SCARA_IN_INEL },
            { Strat::TranslatieX, 0, dxSpreInel(r, Cadru::cadru(ic)) },
            { Strat::Opacitate, 1, 0 } };
        d.durata = T_STRANGERE;
        d.umplere = Strat::Dupa;
        // The icons stay small and transparent until the cleanup below removes the animation;
        // without this they could flash back at full size.
        d.eliminaLaFinal = false;
        Strat::din(ic)->adauga(QStringLiteral("iconita"), d);
    }
    amana(T_CURATARE_ICONITE, this, [this] {
        iconiteSeStrang = false;
        for (IconMat *ic : { icHard, icTinta }) {
            // A transfer may have come into view during the fold, and then the icons must stay
            // shown.
            ic->setHidden(!transferVizibil);
            Strat::din(ic)->elimina(QStringLiteral("iconita"));
        }
    });
}

void Panou::iconiteCopiere(bool aratate, double dupa)
{
    // Icons that were already showing do not grow again, and a running fold keeps its animation,
    // which uses the same key.
    if (aratate || icHard->isHidden() || iconiteSeStrang)
        return;
    const QRectF r = Cadru::cadru(inel);
    for (IconMat *ic : { icHard, icTinta }) {
        Strat::Descriere d;
        d.pasi = { { Strat::Scara, SCARA_IN_INEL, 1 },
            { Strat::TranslatieX, dxSpreInel(r, Cadru::cadru(ic)), 0 },
            { Strat::Opacitate, 0, 1 } };
        d.durata = T_STRANGERE;
        d.inceput = Ceas::curent().acum() + dupa;
        // Holds the first step during the delay of dupa, so the icons do not appear at full size
        // before they grow.
        d.umplere = Strat::Inainte;
        Strat::din(ic)->adauga(QStringLiteral("iconita"), d);
    }
}
