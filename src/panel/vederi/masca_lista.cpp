// The fade bands over the drive list's ends, shown while rows lie past them.
#include "panel/panou.h"

#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/vedere.h"

#include <QScrollArea>
#include <QScrollBar>

void Panou::actualizeazaMascaLista()
{
    if (!derulareHard || !docHard || benziLista.size() < 2)
        return;
    const QRectF f = Cadru::cadru(derulareHard);
    if (f.height() <= 0)
        return;
    // Design y runs upwards: band 0 covers the list's top end, band 1 its bottom end.
    Cadru::seteaza(benziLista[0], QRectF(f.x(), f.y() + f.height() - 44, f.width(), 44));
    Cadru::seteaza(benziLista[1], QRectF(f.x(), f.y(), f.width(), 44));
    if (derulareHard->isHidden()) {
        seteazaAlphaDe(benziLista[0], 0);
        seteazaAlphaDe(benziLista[1], 0);
        return;
    }
    // With 700 of rows in a 400 high view, offset 0 leaves 300 below, so only the bottom band
    // shows; at offset 300 only the top one does.
    const double s = derulareHard->verticalScrollBar()->value();
    const double h = Cadru::cadru(docHard).height();
    seteazaAlphaDe(benziLista[0], s > 1 ? 1 : 0);
    seteazaAlphaDe(benziLista[1], h - f.height() - s > 1 ? 1 : 0);
}
