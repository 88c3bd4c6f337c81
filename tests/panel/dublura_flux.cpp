// The card import flow's and the application shell's side of the panel, for
// panel tests and tools. The program links the real ones instead.
#include "dublura_flux.h"

#include "controls/cadru.h"
#include "controls/vedere.h"
#include "panel/panou.h"

namespace Dublura {

Raspunsuri &raspunsuri()
{
    static Raspunsuri r;
    return r;
}

Apeluri &apeluri()
{
    static Apeluri a;
    return a;
}

void reseteaza()
{
    raspunsuri() = Raspunsuri();
    apeluri() = Apeluri();
}

} // namespace Dublura

using Dublura::apeluri;
using Dublura::raspunsuri;

void Panou::aplicaStare(const StareImport &)
{
    ++apeluri().aplicaStare;
}

void Panou::reincarca()
{
    ++apeluri().reincarca;
}

void Panou::actualizeazaCarduri(bool) { }

QList<Volum> Panou::listaCuFantoma() const
{
    ++apeluri().listaCuFantoma;
    return raspunsuri().randuri;
}

void Panou::actualizeazaMascaLista()
{
    ++apeluri().actualizeazaMascaLista;
}

void Panou::verificaScoatereaFizica() { }

bool Panou::cardFizicPrezent() const
{
    return raspunsuri().cardFizic;
}

void Panou::construiesteSetari()
{
    ++apeluri().construiesteSetari;
    // The settings block as the shell adds it: 600 x 727, hidden, last in the lower block.
    blocSetari = new Vedere(QRectF(0, 0, 600, 727));
    blocSetari->hide();
    Cadru::adauga(blocJos, blocSetari);
}

void Panou::actualizeazaSetari()
{
    ++apeluri().actualizeazaSetari;
}

void Panou::deschideSetari()
{
    ++apeluri().deschideSetari;
    setari = true;
    m_flux.opresteNumaratoarea();
    aseaza();
}
