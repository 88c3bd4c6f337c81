// The kind and name gallery over the open panel: for the card "EOS_R5" (six
// kinds and the name field) and for the drive "1TB" (ten kinds).
#include "scene.h"

#include "controls/animatie.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/memorie.h"

#include <QFile>

namespace {

const QString CALE_CARD = QStringLiteral("/media/fotograf/EOS_R5");

void pregateste(Panou &p)
{
    asiguraDate();
    QFile::remove(CONF());
    QFile::remove(IconAles::cale());
    Conf::scrie(QStringLiteral("/media/fotograf/1TB"), QStringLiteral("Foto/2026/Nunta"));
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
    Card c;
    c.nume = QStringLiteral("EOS_R5");
    c.cale = CALE_CARD;
    c.total = 64'000'000'000;
    c.liber = 16'200'000'000;
    c.dev = QStringLiteral("mmcblk0p1");
    c.fs = QStringLiteral("exfat");
    c.uuid = QStringLiteral("4A1B-22C3");
    p.flux().carduri = { c };
    p.flux().cardAles = CALE_CARD;
}

// The tool raises the panel after the scene starts; the panel's own tick then
// puts the gallery back over it, as it does every half second.
void tic(Panou &p)
{
    amana(0.1, &p, [&p] { p.actualizeazaOglinzi(); });
}

const bool inregistrate = [] {
    inregistreazaScena({ QStringLiteral("galerie"), pregateste, [](Panou &p) {
                            p.deschide();
                            p.galerieCard(CALE_CARD);
                            tic(p);
                        } });
    inregistreazaScena({ QStringLiteral("galerie-disc"), pregateste, [](Panou &p) {
                            p.deschide();
                            p.galerieDisc(QStringLiteral("1TB"));
                            tic(p);
                        } });
    return true;
}();

} // namespace
