#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::aplicaStare(const QHash<QString, QString> &) { }
void Panou::verificaScoatereaFizica() { }
bool Panou::cardFizicPrezent() const
{
    return false;
}
void Panou::actualizeazaNivel(double) { }
