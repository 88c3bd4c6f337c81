#include "app/delegat.h"

Delegat::Delegat() = default;
Delegat::~Delegat() = default;

Delegat &Delegat::unic()
{
    static Delegat *d = new Delegat;
    return *d;
}
