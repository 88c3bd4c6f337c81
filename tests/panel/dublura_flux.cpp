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

// The flow's card and drive signals are the real panel's; its tests have no flow.
void Panou::conecteazaListele() { }

QList<Volum> Panou::listaCuFantoma() const
{
    ++apeluri().listaCuFantoma;
    return raspunsuri().randuri;
}

Panou::Loc Panou::verificaLoc() const
{
    return { raspunsuri().locBlocat, raspunsuri().locText };
}

void Panou::asezaInelStart(bool) { }

void Panou::arataTintaInCamp()
{
    ++apeluri().arataTintaInCamp;
}

void Panou::actualizeazaMascaLista()
{
    ++apeluri().actualizeazaMascaLista;
}

void Panou::opresteNumaratoarea()
{
    ++apeluri().opresteNumaratoarea;
    m_flux.secundePornire = 0;
}

void Panou::apasaStart()
{
    ++apeluri().apasaStart;
}

void Panou::stergeTinta()
{
    ++apeluri().stergeTinta;
}

void Panou::creeaza()
{
    ++apeluri().creeaza;
}

void Panou::apasaPauza()
{
    ++apeluri().apasaPauza;
}

void Panou::apasaStop()
{
    ++apeluri().apasaStop;
}

bool Panou::campIncepeEditarea()
{
    ++apeluri().campIncepeEditarea;
    return true;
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
    opresteNumaratoarea();
    aseaza();
}
