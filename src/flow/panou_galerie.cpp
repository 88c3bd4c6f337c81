#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::galerieCard(const QString &) { }
void Panou::galerieDisc(const QString &) { }
