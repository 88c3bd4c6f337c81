/*
 * Checks for camera folders at the top of a volume and remembers the answer for each mount. The
 * overload taking a path finds its mount in the table and hands it to the overload taking a mount,
 * which answers from the cache or probes. The cache has no lock and relies on the disk queue
 * running one job at a time.
 */
#include "services/volume/dosare_camera.h"

#include "services/volume/coada_discuri.h"
#include "services/volume/info_volum.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

namespace {

struct IntrareDosare
{
    DosareCamera d;
    // The ceasDiscuri time of the last probe, in seconds.
    double la = 0;
    // Repeat probes so far, 0 after the first; it selects the next wait.
    int incercari = 0;
};

QHash<QString, IntrareDosare> &cacheDosare()
{
    static QHash<QString, IntrareDosare> c;
    return c;
}

bool exista(const QString &cale)
{
    struct stat st
    {
    };
    // A failure of whatever kind counts as absent, and a plain file of that name counts as
    // present.
    return ::stat(QFile::encodeName(cale).constData(), &st) == 0;
}

DosareCamera sondeaza(const QString &cale)
{
    DosareCamera d;
    d.dcim = exista(cale + QStringLiteral("/DCIM"));
    for (const char *alt : { "/PRIVATE", "/CLIP", "/MP_ROOT" }) {
        if (exista(cale + QLatin1String(alt))) {
            d.alt = true;
            break;
        }
    }
    return d;
}

} // namespace

DosareCamera dosareCamera(const IntrareMontare &m, bool deRetea)
{
    if (deRetea)
        return {};
    const QString cheie = cheieMontare(m);
    auto &cache = cacheDosare();
    const double acum = ceasDiscuri();
    auto it = cache.find(cheie);
    if (it != cache.end()) {
        // After a first empty probe at 100 s, a call at 103 s gets the cached answer, while one at
        // 106 s probes again and raises the next wait to 15 s.
        if (it->d.dcim || it->d.alt || acum - it->la < asteptareSondare(it->incercari))
            return it->d;
    }
    IntrareDosare nou;
    nou.d = sondeaza(m.tinta);
    nou.la = acum;
    nou.incercari = it != cache.end() ? it->incercari + 1 : 0;
    cache.insert(cheie, nou);
    return nou.d;
}

DosareCamera dosareCamera(const QString &cale)
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const QString radacina = TabelMontari::radacinaPentru(cale, tabel);
    if (radacina.isEmpty())
        return {};
    // Searched from the end, because the later of two mounts on one target is the visible one.
    for (auto it = tabel.crbegin(); it != tabel.crend(); ++it) {
        if (TabelMontari::curata(it->tinta) != radacina)
            continue;
        const bool retea = TabelMontari::eDeRetea(*it) || TabelMontari::eGvfs(*it);
        IntrareMontare m = *it;
        // The probe looks under the path asked for, not the mount point. The cache key contains
        // this target, so a deeper folder gets an entry of its own.
        m.tinta = TabelMontari::curata(cale);
        return dosareCamera(m, retea);
    }
    // A GVfs share folder is a root without a mount of its own.
    return {};
}

void pastreazaDosare(const QList<IntrareMontare> &tabel)
{
    QSet<QString> chei;
    for (const IntrareMontare &m : tabel)
        chei.insert(cheieMontare(m));
    auto &cache = cacheDosare();
    // erase already returns the next entry, so the iterator advances only past entries that stay.
    for (auto it = cache.begin(); it != cache.end();) {
        if (chei.contains(it.key()))
            ++it;
        else
            it = cache.erase(it);
    }
}
