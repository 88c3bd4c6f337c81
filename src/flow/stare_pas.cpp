// The flow's side of a status pass: the engine's status through the rules
// (stare_import.cpp) into the run's flags, and what a finish taken starts.
// The panel shows the result (src/panel/vederi/stare.cpp).
#include "flow/flux_import.h"

#include "controls/animatie.h"
#include "controls/ceas.h"
#include "platform/disc_bloc.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"

RezultatImport FluxImport::aplicaStare(const StareImport &citita, bool setari, bool panouLiber)
{
    // A copy: the pass may ask the reader again.
    const QHash<QString, QString> stare = citita.campuri;
    IntrareImport in;
    in.stare = stare;
    in.modificatLa = citita.modificatLa;
    in.motorIesitLa = motorIesitLa;
    in.motorulNostru = motorulNostru;
    in.acum = CeasPerete::curent().acum();
    in.carduri = carduri;
    in.cardAles = cardAles;
    // The configuration is read only where a rule needs it.
    in.primaPornireGata
        = !setari || Conf::get(QStringLiteral("PRIMA_PORNIRE"), QString()) == u"gata";
    in.folderSetat = !carduri.isEmpty() && !Conf::citeste().folder.isEmpty();
    in.panouLiber = panouLiber;
    in.discIntreg = [](const QString &dev) { return DiscBloc::discIntreg(dev); };
    in.setari = setari;
    const bool vaLucra = stareDeLucru(stare.value(QStringLiteral("state")));
    if (!vaLucra && !finisat && !setari)
        in.mesaj = citesteStare(MESAJ());

    // The rules update the run flags in place.
    const RezultatImport r = aplicaStareImport(in, *this);
    motorLucreaza = r.motorLucreaza;
    return r;
}

void FluxImport::iaFinalul()
{
    finisat = true;
    numaraDinNou();
    urmaresteTinta();
    amana(1.0, this, [] { Backup::shared().porneste(); });
    if (Conf::get(QStringLiteral("GHID_FINAL"), QString()) != u"gata")
        Conf::set(QStringLiteral("GHID_FINAL"), QStringLiteral("aratat"));
}
