// The drive list: the chosen drive "1TB" (mounted), "Arhiva" attached but not
// mounted, the absent backup drive "Oglinda" that files still wait for, and
// the share "Foto-NAS" under the network header.
#include "../../panel/sonda_panou.h"
#include "scene.h"

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/hover.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"

#include <QFile>

namespace {

const QString DRIVE = QStringLiteral("/media/fotograf/1TB");

void configurare()
{
    asiguraDate();
    QFile::remove(CONF());
    Conf::scrie(DRIVE, QStringLiteral("Foto/2026/Nunta"));
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
    Conf::set(QStringLiteral("BACKUP"), QStringLiteral("da"));
    Conf::set(QStringLiteral("BACKUP_DRIVE"), QStringLiteral("/media/fotograf/Oglinda"));
}

QList<Volum> discuri()
{
    Volum tb;
    tb.nume = QStringLiteral("1TB");
    tb.cale = DRIVE;
    tb.montat = true;
    tb.total = 1'000'000'000'000;
    tb.liber = 612'000'000'000;
    Volum arhiva;
    arhiva.nume = QStringLiteral("Arhiva");
    arhiva.cale = QStringLiteral("/media/fotograf/Arhiva");
    arhiva.dev = QStringLiteral("sdc1");
    arhiva.total = 4'000'000'000'000;
    // What the list adds for the absent backup drive while files wait for it.
    Volum oglinda;
    oglinda.nume = QStringLiteral("Oglinda");
    oglinda.cale = QStringLiteral("/media/fotograf/Oglinda");
    Volum nas;
    nas.nume = QStringLiteral("Foto-NAS");
    nas.cale = QStringLiteral("/run/user/1000/gvfs/smb-share:server=nas,share=Foto-NAS");
    nas.montat = nas.share = true;
    nas.total = 8'000'000'000'000;
    nas.liber = 2'400'000'000'000;
    return { tb, arhiva, oglinda, nas };
}

const bool lista = inregistreazaScena({
    QStringLiteral("lista-discuri"),
    [](Panou &p) {
        configurare();
        p.flux().volume = discuri();
    },
    [](Panou &p) {
        p.deschide();
        p.seteazaSetari(false);
        p.refaLista(true);
        Cadru::seteaza(
            SondaPanou(p).capsula, QRectF(40, 0, 600, SondaPanou(p).menuH + SondaPanou(p).latH));
        p.asaza(true);
        p.asezaAcum();
    },
});

} // namespace
