// Display changes and the mirror pills. These bodies keep the panel on a
// connected display; the mirror feed replaces them.
#include "panel/panou.h"

void Panou::ecraneSchimbate()
{
    // A new primary screen shifts every y-up coordinate, so the panel is
    // placed again also on its own display.
    const std::optional<DescriereEcran> e = ecranAles();
    mutaPe(e ? *e : ecranIntern());
}

void Panou::actualizeazaOglinzi() { }
