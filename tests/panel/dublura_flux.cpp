// The card import flow's side of the panel, for panel tests and tools. The
// program links the real one instead.
#include "dublura_flux.h"

#include "panel/panou.h"

namespace Dublura {

Raspunsuri &raspunsuri()
{
    // Built on the first call, and handed out by reference, so what a test writes here is what the
    // panel's next call reads.
    static Raspunsuri r;
    return r;
}

Apeluri &apeluri()
{
    static Apeluri a;
    return a;
}

// Assigns fresh values into the same two objects, so references taken earlier stay valid and see
// the defaults.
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
    // Countable from a const method because the counter lives outside the panel.
    ++apeluri().listaCuFantoma;
    return raspunsuri().randuri;
}

void Panou::actualizeazaMascaLista()
{
    ++apeluri().actualizeazaMascaLista;
}
