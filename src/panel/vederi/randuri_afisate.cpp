// The drive rows the layout pass counts, and the refresh of cards and
// drives, both the flow's. On their own: the panel's tests put stand-ins in
// their place.
#include "panel/panou.h"

QList<Volum> Panou::listaCuFantoma() const
{
    return m_flux.listaCuFantoma();
}

void Panou::reincarca()
{
    m_flux.reincarca();
}
