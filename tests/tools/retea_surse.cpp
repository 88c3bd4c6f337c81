// Test tool: the network answers for mounted paths, from the command line.
//   retea_surse cale CALE   -> "1<TAB>sursa" or "0<TAB>-" (eVolumDeRetea, sursaRetea)
//   retea_surse randuri     -> "share<TAB>nume<TAB>cale" per mounted share row of
//                              the destination list, then "conectat<TAB>server"
#include "services/retea/retea_randuri.h"
#include "services/retea/share.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/volume_externe.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream out(stdout);
    if (a.value(1) == QLatin1String("cale") && a.size() > 2) {
        const std::optional<QString> s = sursaRetea(a.at(2));
        out << (eVolumDeRetea(a.at(2)) ? 1 : 0) << '\t' << s.value_or(QStringLiteral("-")) << '\n';
        return 0;
    }
    if (a.value(1) == QLatin1String("randuri")) {
        QList<Volum> v;
        coadaDiscuri().asteapta([&] { v = volumeExterne(); });
        for (const Volum &r : v)
            if (r.share)
                out << "share\t" << r.nume << '\t' << r.cale << '\t' << (r.montat ? 1 : 0) << '\n';
        QStringList conectate = servereConectate().values();
        std::sort(conectate.begin(), conectate.end());
        for (const QString &s : conectate)
            out << "conectat\t" << s << '\n';
        return 0;
    }
    std::fprintf(stderr, "usage: retea_surse cale CALE | randuri\n");
    return 2;
}
