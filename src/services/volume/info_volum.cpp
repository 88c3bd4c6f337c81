/*
 * Resolves a mount to the identity of the block device behind it and caches the result for each
 * mount. The probe goes from the mount to the partition name, the whole disk and the kind of disk,
 * and opens the device only if that kind is in use. The cache key and the back-off defined here
 * also serve the camera folder cache, so both caches follow the same mounts and waits. The cache
 * has no lock and must stay on the disk queue.
 */
#include "services/volume/info_volum.h"

#include "services/volume/coada_discuri.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

struct IntrareInfo
{
    IdentitateVolum id;
    double la = 0;
    int incercari = 0;
};

// Confined to the disk queue, like every cache of it.
QHash<QString, IntrareInfo> &cacheInfo()
{
    static QHash<QString, IntrareInfo> c;
    return c;
}

IdentitateVolum sondeaza(const IntrareMontare &m)
{
    // gasit starts false, so each early return that leaves it so is a failed probe, asked again
    // after the back-off.
    IdentitateVolum r;
    const QString dev = DiscBloc::numePentruMontare(m);
    if (dev.isEmpty())
        return r;
    const QString disc = DiscBloc::discIntreg(dev);
    const DiscBloc::Fel fel = DiscBloc::fel(disc);
    // A device nobody here may use is not opened: a probe holds it open, and
    // its owner's detach would wait for us (a loop device then lingers).
    if (fel == DiscBloc::Fel::ignorat) {
        // Counts as answered, so the cache keeps it and the device is not asked about again while
        // mounted; fel keeps its default, ignorat.
        r.gasit = true;
        r.disc = disc;
        r.info.dev = dev;
        return r;
    }
    const std::optional<IdentitateBloc> bloc = DiscBloc::identitate(dev);
    if (!bloc)
        return r;
    r.gasit = true;
    r.disc = disc;
    r.fel = fel;
    r.marime = DiscBloc::marime(dev);
    r.eticheta = bloc->eticheta;
    r.info.dev = dev;
    // The partition's UUID stands in when the file system has none.
    r.info.uuid = !bloc->uuid.isEmpty() ? bloc->uuid : bloc->uuidPartitie;
    // Lower case, because carduriMontate and felCard search it for "fat" and "exfat".
    r.info.fs = bloc->tip.toLower();
    r.info.media = DiscBloc::media(r.disc);
    return r;
}

} // namespace

QString cheieMontare(const IntrareMontare &m)
{
    // For "/media/card" with mount ID 42 and device 2049, the key is the path, the separator
    // character and "42:2049". A new mount on the same path gets another ID, and so another key.
    return m.tinta + QLatin1Char('\x1f') + QString::number(m.id) + QLatin1Char(':')
        + QString::number(m.dev);
}

double asteptareSondare(int incercari)
{
    // 0 gives 5 s and 3 gives 135 s; 4 would give 405 s and is cut to 300.
    return std::min(5.0 * std::pow(3.0, incercari), 300.0);
}

IdentitateVolum identitateVolum(const IntrareMontare &m)
{
    const QString cheie = cheieMontare(m);
    auto &cache = cacheInfo();
    const double acum = ceasDiscuri();
    auto it = cache.find(cheie);
    if (it != cache.end()) {
        if (it->id.gasit || acum - it->la < asteptareSondare(it->incercari))
            return it->id;
    }
    IntrareInfo nou;
    nou.id = sondeaza(m);
    nou.la = acum;
    // Reads the old entry before insert replaces it.
    nou.incercari = it != cache.end() ? it->incercari + 1 : 0;
    cache.insert(cheie, nou);
    return nou.id;
}

InfoVolum infoVolum(const QString &cale)
{
    const QString c = TabelMontari::curata(cale);
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    // The last entry wins: a later mount on the same target hides the earlier.
    for (auto it = tabel.crbegin(); it != tabel.crend(); ++it) {
        // Only an exact mount point matches; a folder inside the volume gives an empty result.
        if (TabelMontari::curata(it->tinta) == c)
            return identitateVolum(*it).info;
    }
    return {};
}

void pastreazaInfo(const QList<IntrareMontare> &tabel)
{
    QSet<QString> chei;
    for (const IntrareMontare &m : tabel)
        chei.insert(cheieMontare(m));
    auto &cache = cacheInfo();
    for (auto it = cache.begin(); it != cache.end();) {
        if (chei.contains(it.key()))
            ++it;
        else
            it = cache.erase(it);
    }
}
