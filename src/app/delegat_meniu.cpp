#include "app/delegat.h"

// Placeholder definitions, replaced as the feature is written.
void Delegat::construiesteMeniul() { }
void Delegat::despre() { }
void Delegat::cautaActualizari() { }
void Delegat::setariDinMeniu() { }
void Delegat::deschideDocument(const QString &) { }
void Delegat::scrieEmail() { }
void Delegat::paginaDravona() { }
