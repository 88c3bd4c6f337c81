#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::asezaInelStart(bool) { }
void Panou::opresteNumaratoarea()
{
    secundePornire = 0;
}
void Panou::apasaStart() { }
void Panou::apasaPauza() { }
void Panou::apasaStop() { }
bool Panou::inPornire() const
{
    return pornitLa && pornitLa->msecsTo(QDateTime::currentDateTimeUtc()) < 20000;
}
void Panou::pornesteNumaratoarea(const QString &) { }
