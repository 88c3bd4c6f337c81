#include "services/volume/prezenta.h"

#include "platform/tabel_montari.h"

bool hardPrezent(const QString &drive)
{
    const QString c = TabelMontari::curata(drive);
    if (c.isEmpty())
        return false;
    return c == QStringLiteral("/") || TabelMontari::eRadacina(c);
}
