#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "services/volume/volum.h"

// Test-only stand-in for the card import flow's and the application shell's
// operations on the panel: it answers as an empty, idle system would, unless
// a test sets what it answers, and counts the calls it gets.
namespace Dublura {

struct Raspunsuri
{
    QList<Volum> randuri;
    bool locBlocat = false;
    QString locText;
};

struct Apeluri
{
    int aplicaStare = 0;
    int reincarca = 0;
    int listaCuFantoma = 0;
    int arataTintaInCamp = 0;
    int actualizeazaMascaLista = 0;
    int opresteNumaratoarea = 0;
    int apasaStart = 0;
    int stergeTinta = 0;
    int creeaza = 0;
    int apasaPauza = 0;
    int apasaStop = 0;
    int campIncepeEditarea = 0;
    int construiesteSetari = 0;
    int actualizeazaSetari = 0;
    int deschideSetari = 0;
};

Raspunsuri &raspunsuri();
Apeluri &apeluri();
// Back to an empty, idle system with no calls counted.
void reseteaza();

} // namespace Dublura
