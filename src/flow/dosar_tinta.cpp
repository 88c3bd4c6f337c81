/*
 * Makes a destination folder on a drive that is present, runs slow folder work under a time limit,
 * and tells whether a path lies under one of several mounted roots. The path test first brings
 * both sides to canonical form, the path through its deepest existing part and each root through
 * its parent, then compares whole path components. Nothing is kept between calls except a counter
 * that numbers the keyless timed jobs.
 */
#include "flow/dosar_tinta.h"

#include "platform/descriptor.h"
#include "platform/limita_timp.h"
#include "platform/tabel_montari.h"
#include "services/retea/share.h"
#include "services/volume/dosar_sigur.h"
#include "services/volume/nume_disc.h"
#include "services/volume/prezenta.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <string>

namespace DosarTinta {

QString creeaza(const QString &drive, const QStringList &parti)
{
    if (!hardPrezent(drive))
        return TEXT_ABSENT;
    return DosarSigur::deschide(drive, parti, true);
}

void cuLimita(std::function<QString()> lucru, int limitaMs, const QString &tarziu, QObject *context,
    std::function<void(const QString &)> gata, std::string cheie)
{
    // Without a key of its own, every call is its own.
    static std::atomic<unsigned long long> numar{ 0 };
    // Numbered keys such as dosar:1 and dosar:2 keep one stuck keyless call from making the next
    // be answered late at once.
    if (cheie.empty())
        cheie = "dosar:" + std::to_string(++numar);
    inLimitaAsincron<QString>(cheie, limitaMs, context, std::move(lucru),
        [tarziu, gata = std::move(gata)](
            std::optional<QString> motiv) { gata(motiv ? *motiv : tarziu); });
}

QString canonic(const QString &cale)
{
    // The deepest part that exists is resolved; the rest is appended as given.
    QString rest;
    QString c = TabelMontari::curata(cale);
    while (!c.isEmpty()) {
        const QString r = QFileInfo(c).canonicalFilePath();
        // With /mnt/d a link to /data and x missing, /mnt/d/x fails first, rest becomes /x, then
        // /mnt/d resolves and the result is /data/x. A resolved "/" is dropped so the join does
        // not begin with two slashes.
        if (!r.isEmpty())
            return rest.isEmpty() ? r : (r == QLatin1String("/") ? QString() : r) + rest;
        const qsizetype sl = c.lastIndexOf(QLatin1Char('/'));
        if (sl < 0)
            break;
        rest = c.mid(sl) + rest;
        c = sl == 0 ? QStringLiteral("/") : c.left(sl);
        // Cutting "/" gives "/" again, so without this exit an unresolvable root would loop
        // forever.
        if (c == QLatin1String("/") && QFileInfo(c).canonicalFilePath().isEmpty())
            break;
    }
    return TabelMontari::curata(cale);
}

QString canonicRadacina(const QString &radacina)
{
    const QString c = TabelMontari::curata(radacina);
    if (c.isEmpty() || c == QLatin1String("/"))
        return c;
    const qsizetype sl = c.lastIndexOf(QLatin1Char('/'));
    const QString parinte = canonic(sl <= 0 ? QStringLiteral("/") : c.left(sl));
    return (parinte == QLatin1String("/") ? QString() : parinte) + c.mid(sl);
}

bool subUnaDin(const QString &cale, const QStringList &radacini)
{
    const QString c = canonic(cale);
    if (c.isEmpty())
        return false;
    for (const QString &r0 : radacini) {
        const QString r = canonicRadacina(r0);
        if (r.isEmpty())
            continue;
        // The added slash keeps /media/ab from counting as inside /media/a; "/" needs its own
        // test, because "//" would match no canonical path.
        if (c == r || r == QLatin1String("/") || c.startsWith(r + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace DosarTinta
