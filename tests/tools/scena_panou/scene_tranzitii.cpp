// The panel's motions: opening from the pill and from hidden, closing, a
// card entering and leaving, and the slow collapse after a finished import.
#include "../../panel/sonda_panou.h"
#include "scene.h"

#include "controls/animatie.h"
#include "controls/ceas.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

// Lets the motions started so far run out on the tool's clock.
void lasaSaSeTermine(double secunde)
{
    auto *ceas = dynamic_cast<CeasManual *>(&Ceas::curent());
    if (!ceas)
        return;
    for (int i = 0; i < int(secunde * 60); ++i) {
        ceas->avanseaza(1.0 / 60);
        Animatie::pas();
        QCoreApplication::processEvents();
    }
}

void pastilaAsezata(Panou &p)
{
    // A fresh home opens on the welcome settings; these scenes start past them.
    asiguraDate();
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
    p.seteazaSetari(false);
    p.arataPastila();
    lasaSaSeTermine(0.6);
}

void deschisAsezat(Panou &p)
{
    pastilaAsezata(p);
    p.deschide();
    lasaSaSeTermine(2.0);
}

// One card mounted on an empty folder, laid out by the next pass.
void cardMontat(Panou &p)
{
    static QTemporaryDir montare;
    Card c;
    c.nume = QStringLiteral("CARD");
    c.cale = montare.path();
    c.uuid = QStringLiteral("1234-ABCD");
    c.total = 64LL * 1000 * 1000 * 1000;
    c.fs = QStringLiteral("exfat");
    p.flux().carduri = { c };
}

// The open panel showing that card, settled.
void cardAsezat(Panou &p)
{
    deschisAsezat(p);
    cardMontat(p);
    p.aseaza();
    lasaSaSeTermine(2.0);
}

const bool deschidere = inregistreazaScena({
    QStringLiteral("deschidere"),
    [](Panou &p) { pastilaAsezata(p); },
    [](Panou &p) {
        p.deschide();
        p.seteazaSetari(false);
    },
});

const bool deschidereAscuns = inregistreazaScena({
    QStringLiteral("deschidere-ascuns"),
    [](Panou &) {
        asiguraDate();
        Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    },
    [](Panou &p) {
        p.deschide();
        p.seteazaSetari(false);
    },
});

const bool inchidere = inregistreazaScena({
    QStringLiteral("inchidere"),
    [](Panou &p) { deschisAsezat(p); },
    [](Panou &p) { p.inchide(); },
});

const bool cardIntra = inregistreazaScena({
    QStringLiteral("card-intra"),
    [](Panou &p) { deschisAsezat(p); },
    [](Panou &p) {
        cardMontat(p);
        p.aseaza();
    },
});

const bool cardIese = inregistreazaScena({
    QStringLiteral("card-iese"),
    [](Panou &p) { cardAsezat(p); },
    [](Panou &p) {
        p.flux().carduri.clear();
        p.aseaza();
    },
});

const bool restrangere = inregistreazaScena({
    QStringLiteral("restrangere"),
    [](Panou &p) { cardAsezat(p); },
    [](Panou &p) {
        p.flux().carduri.clear();
        p.flux().finisat = true;
        SondaPanou(p).cardTocmaiAscuns = true;
        p.aseaza();
    },
});

} // namespace
