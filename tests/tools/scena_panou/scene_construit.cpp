// The panel as construction leaves it: the resting pill, and the open panel.
#include "../../panel/sonda_panou.h"
#include "scene.h"

#include "controls/cadru.h"
#include "controls/hover.h"
#include "panel/panou.h"

namespace {

const bool pastila = inregistreazaScena({
    QStringLiteral("pastila"),
    [](Panou &) {},
    [](Panou &p) { p.arataPastila(); },
});

const bool construit = inregistreazaScena({
    QStringLiteral("construit"),
    [](Panou &) {},
    [](Panou &p) {
        p.deschide();
        // The first opening would show the settings; this is the normal content.
        p.seteazaSetari(false);
        p.aseaza();
        // At the height of that layout, as its transition leaves it.
        Cadru::seteaza(
            SondaPanou(p).capsula, QRectF(40, 0, 600, SondaPanou(p).menuH + SondaPanou(p).latH));
        p.asaza(true);
        p.asezaAcum();
    },
});

} // namespace
