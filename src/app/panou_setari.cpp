#include "panel/panou.h"

#include "controls/cadru.h"
#include "controls/vedere.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::construiesteSetari()
{
    blocSetari = new Vedere(QRectF(0, 0, 600, 727));
    blocSetari->hide();
    Cadru::adauga(blocJos, blocSetari);
}
void Panou::actualizeazaSetari() { }
void Panou::deschideSetari()
{
    setari = true;
    opresteNumaratoarea();
    aseaza();
}
