#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::arataTintaInCamp() { }
void Panou::stergeTinta() { }
void Panou::creeaza() { }
bool Panou::campIncepeEditarea()
{
    return true;
}
void Panou::memoreazaTinta(const QString &, const QString &) { }
void Panou::aplicaTintaCardului() { }
void Panou::stingeConfirmarea() { }
