// The layout pass. These bodies do what
// construction and the window need; the full layout work replaces them.
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/cadru.h"
#include "services/date/conf.h"

#include <QLineEdit>

void Panou::asezaAcum()
{
    // What the first pass asks of its neighbours, with nothing else laid out yet.
    const QList<Volum> randuri = listaCuFantoma();
    Q_UNUSED(randuri);
    if (!Conf::citeste().folder.isEmpty() && !(campFolder && campFolder->hasFocus()))
        arataTintaInCamp();
    actualizeazaMascaLista();
}

void Panou::lipesteSemnul()
{
    if (!ancoraSus() && deschis)
        Cadru::seteaza(semn, cadruSemn(600, true, false));
}

void Panou::ascundeButoane(bool ascunde)
{
    bPauzaCont->setHidden(ascunde);
    bStopCont->setHidden(ascunde);
}
