// Test tool: the volume services from the command line, so shell tests can
// look at them (and at what they start) from outside.
//   volume carduri   -> one line per card: nume cale liber total tip dev uuid fs
//   volume externe   -> one line per row: nume cale liber total montat dev intern
//   volume disc NUME -> whole disk, medium present, kind, media
//   volume monteaza DEV | demonteaza CALE | scoate CALE | redenumeste CALE NUME
//                    -> the sentence the panel shows ("" on success); exit 1
//                       on a failure
// Fields are separated by tabs.
#include "platform/disc_bloc.h"
#include "platform/operatii_volum.h"
#include "services/volume/carduri.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/mesaje_volum.h"
#include "services/volume/volume_externe.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream out(stdout);
    const QString cmd = a.value(1);
    if (cmd == QLatin1String("carduri")) {
        QList<Card> carduri;
        coadaDiscuri().asteapta([&] { carduri = carduriMontate(); });
        for (const Card &c : carduri)
            out << c.nume << '\t' << c.cale << '\t' << c.liber << '\t' << c.total << '\t'
                << FelIcon(felDin(c.tip)).rawValue() << '\t' << c.dev << '\t' << c.uuid << '\t'
                << c.fs << '\n';
        return 0;
    }
    if (cmd == QLatin1String("externe")) {
        QList<Volum> v;
        coadaDiscuri().asteapta([&] { v = volumeExterne(); });
        for (const Volum &r : v)
            out << r.nume << '\t' << r.cale << '\t' << r.liber << '\t' << r.total << '\t'
                << (r.montat ? 1 : 0) << '\t' << r.dev << '\t' << (r.intern ? 1 : 0) << '\n';
        return 0;
    }
    if (cmd == QLatin1String("disc") && a.size() > 2) {
        const QString d = DiscBloc::discIntreg(a.at(2));
        const auto fel = DiscBloc::fel(d);
        out << d << '\t' << (DiscBloc::mediuPrezent(d) ? 1 : 0) << '\t'
            << (fel == DiscBloc::Fel::extern_         ? "extern"
                       : fel == DiscBloc::Fel::intern ? "intern"
                                                      : "ignorat")
            << '\t' << DiscBloc::media(d) << '\n';
        return 0;
    }
    if (a.size() > 2) {
        std::optional<RezultatOperatie> r;
        if (cmd == QLatin1String("monteaza"))
            r = OperatiiVolum::monteazaAcum(a.at(2));
        else if (cmd == QLatin1String("demonteaza"))
            r = OperatiiVolum::demonteazaAcum(a.at(2));
        else if (cmd == QLatin1String("scoate"))
            r = OperatiiVolum::scoateAcum(a.at(2));
        else if (cmd == QLatin1String("redenumeste") && a.size() > 3)
            r = OperatiiVolum::redenumesteAcum(a.at(2), a.at(3));
        if (r) {
            out << mesajOperatie(*r) << '\n';
            return r->ok ? 0 : 1;
        }
    }
    std::fprintf(stderr,
        "usage: volume carduri | externe | disc NAME | monteaza DEV | demonteaza PATH"
        " | scoate PATH | redenumeste PATH NAME\n");
    return 2;
}
