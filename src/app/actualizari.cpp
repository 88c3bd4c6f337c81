#include "app/actualizari.h"

// Placeholder definitions, replaced as the feature is written.
void Actualizari::porneste() { }
bool Actualizari::activ()
{
    return false;
}
void Actualizari::cautaAcum() { }
