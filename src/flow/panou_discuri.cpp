#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::reincarca() { }
QList<Volum> Panou::listaCuFantoma() const
{
    return volume;
}
void Panou::actualizeazaMascaLista() { }
