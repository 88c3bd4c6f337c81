// The panel's motions: opening from the pill and from hidden, closing, a
// card entering and leaving, and the slow collapse after a finished import.
#include "scene.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "panel/panou.h"
#include "services/date/conf.h"

#include <QCoreApplication>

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
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    p.arataPastila();
    lasaSaSeTermine(0.6);
}

void deschisAsezat(Panou &p, double latH)
{
    pastilaAsezata(p);
    p.latH = latH;
    p.deschide();
    lasaSaSeTermine(2.0);
}

// The card block shown, painted so its fade is visible.
void blocCardVizibil(Panou &p)
{
    Cadru::seteaza(p.blocCard, QRectF(30, 110, 540, 90));
    p.blocCard->show();
    p.stareMare->seteazaText(QStringLiteral("Card nou"));
    p.stareMic2->seteazaText(QStringLiteral("64 GB de date"));
}

Panou::TexteVechi texte(Panou &p)
{
    return { p.urma(p.stareMare), p.urma(p.stareMic), p.urma(p.stareMic2) };
}

const bool deschidere = inregistreazaScena({
    QStringLiteral("deschidere"),
    [](Panou &p) { pastilaAsezata(p); },
    [](Panou &p) {
        p.deschide();
        p.setari = false;
    },
});

const bool deschidereAscuns = inregistreazaScena({
    QStringLiteral("deschidere-ascuns"),
    [](Panou &) { Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")); },
    [](Panou &p) {
        p.deschide();
        p.setari = false;
    },
});

const bool inchidere = inregistreazaScena({
    QStringLiteral("inchidere"),
    [](Panou &p) { deschisAsezat(p, 400); },
    [](Panou &p) { p.inchide(); },
});

const bool cardIntra = inregistreazaScena({
    QStringLiteral("card-intra"),
    [](Panou &p) { deschisAsezat(p, 260); },
    [](Panou &p) {
        const Panou::TexteVechi vechi = texte(p);
        blocCardVizibil(p);
        p.latH = 480;
        p.coregrafieCard(true, p.menuH + p.latH, vechi);
    },
});

const bool cardIese = inregistreazaScena({
    QStringLiteral("card-iese"),
    [](Panou &p) {
        deschisAsezat(p, 480);
        blocCardVizibil(p);
    },
    [](Panou &p) {
        const Panou::TexteVechi vechi = texte(p);
        const QPixmap inainte = Strat::poza(p.blocJos);
        p.blocCard->hide();
        p.latH = 260;
        p.coregrafieCard(false, p.menuH + p.latH, vechi, inainte);
    },
});

const bool restrangere = inregistreazaScena({
    QStringLiteral("restrangere"),
    [](Panou &p) {
        deschisAsezat(p, 480);
        blocCardVizibil(p);
    },
    [](Panou &p) {
        p.finisat = true;
        p.cardTocmaiAscuns = true;
        p.latH = 260;
        p.aseaza();
    },
});

} // namespace
