#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::urmaresteTinta() { }
void Panou::numaraFisiere(const QString &) { }
void Panou::tintaSchimbata() { }
