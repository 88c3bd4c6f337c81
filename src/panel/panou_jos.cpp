// The lower block (card list, drive list, folder row, footer) and the rows of
// the settings, placed from the heights the pass computed.
#include "panel/asezare_aplica.h"
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/vedere.h"
#include "services/date/conf.h"

#include <QLineEdit>
#include <QScrollArea>

// Computes the frames first with cadreJos() and then applies them, so no placement depends on a
// view already moved. Frames held as optionals are read only under the condition that shows their
// views.
void Panou::asezaJos(const Inaltimi &i)
{
    const CadreJos f = cadreJos(
        intrareJos(i, setari, int(m_flux.carduri.size()), cardH(), semn->marimePotrivita()));

    const VederiSetari *vs = vederiSetari();
    // Null when the panel hosts no settings pane; the settings branch below is then skipped.
    Vedere *blocSetari = vs ? vs->bloc : nullptr;
    puneAscuns(blocSetari, !f.setariVizibile);
    // The folder row and the settings share the lower block, so these four views are hidden
    // exactly while the settings are open.
    for (QWidget *v :
        std::initializer_list<QWidget *>{ tFolder, campCont, creeazaCont, confirmare })
        puneAscuns(v, setari);

    if (setari && blocSetari) {
        // The pane refreshes its own views before they are placed, so the frames go onto
        // up-to-date contents.
        actualizeazaSetari();
        puneCadru(blocSetari, *f.blocSetari);
        asezaRanduriSetari();
    }

    puneAscuns(blocCard, !f.cardVizibil);
    puneCadru(blocCard, f.blocCard);
    puneCadru(tCard, f.tCard);

    puneAscuns(tHard, !f.listaVizibila);
    puneAscuns(derulareHard, !f.listaVizibila);
    puneAscuns(sep1, !f.listaVizibila);
    // With the list hidden its bands are made transparent too; they are not among the views hidden
    // just above.
    if (derulareHard && derulareHard->isHidden())
        for (QWidget *b : benziLista)
            puneAlpha(b, 0);
    if (f.listaVizibila) {
        puneCadru(tHard, *f.tHard);
        puneCadru(derulareHard, *f.derulareHard);
        puneCadru(docHard, *f.docHard);
        puneCadru(listaHard, *f.listaHard);
        actualizeazaMascaLista();
        puneCadru(sep1, *f.sep1);
    }
    // The compact layout puts full opacity back on views that an earlier fade may have left
    // dimmed.
    if (i.compact)
        for (QWidget *v : std::initializer_list<QWidget *>{ tHard, derulareHard, sep1, blocCard })
            puneAlpha(v, 1);

    // The saved destination shows in the field unless the user is typing
    // something else there.
    if (campFolder && win->focusWidget() != campFolder
        && (campFolder->text().isEmpty() || campArataTinta) && !Conf::citeste().folder.isEmpty())
        arataTintaInCamp();

    // With the settings open these views are hidden, so their frames are neither needed nor read.
    if (!setari) {
        puneCadru(tFolder, *f.tFolder);
        puneCadru(campCont, *f.campCont);
        puneCadru(creeazaCont, *f.creeazaCont);
        puneCadru(confirmare, *f.confirmare);
    }

    puneAscuns(txtSetari, !f.butoaneSetari);
    puneAscuns(btnSetari, !f.butoaneSetari);
    puneCadru(sep2, f.sep2);
    // The footer's labels are optional; a missing one is skipped and the rest keep their places.
    if (stVer) {
        puneAliniere(stVer, Qt::AlignLeft);
        puneCadru(stVer, f.stVer);
    }
    if (stCopy) {
        puneAliniere(stCopy, Qt::AlignLeft);
        puneCadru(stCopy, f.stCopy);
    }
    puneCadru(btnSetari, f.btnSetari);
    puneCadru(txtSetari, f.txtSetari);
}

// Places the hosted pane's views at fixed frames that do not depend on the computed heights. The
// titles and mode pills are lists that may be shorter than expected, so both loops also stop at
// the list's size; at most three pills are placed.
void Panou::asezaRanduriSetari()
{
    const VederiSetari *vs = vederiSetari();
    if (!vs)
        return;
    // Row titles in the order they were added; the other views by row.
    for (int r = 0; r < RANDURI_SETARI && r < vs->titluri.size(); ++r)
        puneCadru(vs->titluri[r], randSetari(r).titlu);
    for (int r = 0; r < RANDURI_SETARI; ++r) {
        puneCadru(vs->randuri[r].first, randSetari(r).stare);
        puneCadru(vs->randuri[r].second, randSetari(r).control);
    }
    for (int p = 0; p < vs->pastileMod.size() && p < 3; ++p)
        puneCadru(vs->pastileMod[p], pastilaMod(p));
    puneCadru(vs->separator, cadruSepSetari());
    puneCadru(vs->linieLegala, cadruDocs());
    puneCadru(vs->gata, cadruGata());
}
