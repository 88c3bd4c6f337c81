#include "services/volume/nume_disc.h"

#include "platform/disc_bloc.h"
#include "platform/tabel_montari.h"

#include <QStringList>

QString numeDiscIntern()
{
    // The root's label is read once; probing the disk on every redraw would
    // cost a device open each time.
    static const QString nume = [] {
        const QList<IntrareMontare> tabel = TabelMontari::citeste();
        for (auto it = tabel.crbegin(); it != tabel.crend(); ++it) {
            if (it->tinta != QLatin1String("/"))
                continue;
            const QString dev = DiscBloc::numePentruMontare(*it);
            if (const auto id = DiscBloc::identitate(dev); id && !id->eticheta.isEmpty())
                return id->eticheta;
            break;
        }
        return QStringLiteral("Disc intern");
    }();
    return nume;
}

QString numeDisc(const QString &cale)
{
    const QStringList bucati = cale.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.isEmpty())
        return cale.isEmpty() || cale.startsWith(QLatin1Char('/')) ? numeDiscIntern() : cale;
    return bucati.last();
}

QString caleScurta(const QString &cale)
{
    const QStringList bucati = cale.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.size() < 3)
        return cale;
    return bucati.first() + QStringLiteral("/\u2026/") + bucati.last();
}
