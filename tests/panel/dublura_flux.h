#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "services/volume/volum.h"

// Test-only stand-in for the card import flow's operations on the panel: it
// answers as an empty, idle system would, unless a test sets what it
// answers, and counts the calls it gets.
namespace Dublura {

struct Raspunsuri
{
    QList<Volum> randuri;
};

struct Apeluri
{
    int aplicaStare = 0;
    int reincarca = 0;
    int listaCuFantoma = 0;
    int actualizeazaMascaLista = 0;
};

Raspunsuri &raspunsuri();
Apeluri &apeluri();
// Back to an empty, idle system with no calls counted.
void reseteaza();

} // namespace Dublura
