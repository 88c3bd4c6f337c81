// The panel as construction leaves it: the resting pill, and the open panel.
#include "scene.h"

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
        p.setari = false;
        p.aseaza();
    },
});

} // namespace
