/*
 * Builds the list of destinations in three passes over one reading of the mount table: mounted
 * volumes, labelled file systems attached but not mounted, then network rows. The first pass
 * records the devices it finds mounted, even those it does not list, and the second skips them.
 * Network rows come from a replaceable function kept behind a mutex, or from the default one when
 * none is set. Sorting comes last, so it covers the rows of all three passes.
 */
#include "services/volume/volume_externe.h"

#include "platform/disc_bloc.h"
#include "platform/operatii_volum.h"
#include "platform/spatiu_volum.h"
#include "services/retea/retea_randuri.h"
#include "services/volume/dosare_camera.h"
#include "services/volume/info_volum.h"
#include "services/volume/nume_disc.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_lacatRetea;
RanduriRetea g_retea;

// A volume that carries the root's own display name is hidden too, since the two rows would read
// the same.
bool ascuns(const QString &nume)
{
    return nume.startsWith(QLatin1String("Backups of")) || nume == QLatin1String("Recovery")
        || nume == numeDiscIntern();
}

} // namespace

void folosesteRanduriRetea(RanduriRetea f)
{
    std::lock_guard<std::mutex> l(g_lacatRetea);
    g_retea = std::move(f);
}

QString caleMontarePrezisa(const QString &eticheta)
{
    return OperatiiVolum::caleMontare(eticheta);
}

void sorteazaVolume(QList<Volum> &randuri)
{
    auto inainte = [](const Volum &a, const Volum &b) {
        if (a.intern != b.intern)
            return a.intern;
        if (a.retea != b.retea)
            return !a.retea;
        // Composed first, so that both encodings of "é" compare equal, then as code points: UTF-16
        // order would put characters above U+FFFF before those from U+E000 on. Case counts, so
        // "Zeta" sorts before "alfa".
        const QList<uint> x = a.nume.normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> y = b.nume.normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    };
    std::stable_sort(randuri.begin(), randuri.end(), inainte);
}

QList<Volum> volumeExterne()
{
    QList<Volum> rez;
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    // Without the table, mounted and unmounted devices cannot be told apart, so no rows are given,
    // not even network ones.
    if (tabel.isEmpty())
        return rez;

    // Mounted volumes.
    QSet<QString> montate; // kernel names of every mounted device
    bool radacina = false;
    for (const IntrareMontare &m : tabel) {
        const QString cale = TabelMontari::curata(m.tinta);
        if (cale == QLatin1String("/")) {
            if (radacina)
                continue;
            radacina = true;
            const SpatiuVolum s = SpatiuVolum::citeste(cale);
            Volum v;
            v.nume = numeDiscIntern();
            v.cale = cale;
            v.liber = s.liber;
            v.total = s.total;
            v.montat = true;
            v.intern = true;
            rez.append(v);
            continue;
        }
        if (cale.isEmpty() || !DiscBloc::poateFiDisc(m) || TabelMontari::eDeRetea(m)
            || TabelMontari::eGvfs(m))
            continue;
        const IdentitateVolum id = identitateVolum(m);
        if (!id.gasit) {
            // Still mounted: the attached rows below must not offer it.
            montate.insert(DiscBloc::numePentruMontare(m));
            continue;
        }
        const bool nou = !montate.contains(id.info.dev);
        // Recorded before the filters below, so that an internal volume, a camera card or a hidden
        // name is not offered later as unmounted. A second mount of the same device adds no second
        // row.
        montate.insert(id.info.dev);
        if (!nou || m.radacina != QLatin1String("/") || id.fel != DiscBloc::Fel::extern_)
            continue;
        const QString nume = !id.eticheta.isEmpty() ? id.eticheta : QFileInfo(cale).fileName();
        if (ascuns(nume))
            continue;
        // "fat" matches both "vfat" and "exfat"; with a DCIM folder such a volume is taken for a
        // camera card, a source and not a destination.
        if (id.info.fs.contains(QLatin1String("fat")) && dosareCamera(m, false).dcim)
            continue;
        const SpatiuVolum s = SpatiuVolum::citeste(m);
        Volum v;
        v.nume = nume;
        v.cale = cale;
        v.liber = s.liber;
        v.total = s.total;
        v.montat = true;
        rez.append(v);
    }

    // Attached, not mounted: labelled file systems on external disks.
    static const QStringList sistem = {
        QStringLiteral("EFI"),
        QStringLiteral("Preboot"),
        QStringLiteral("Recovery"),
        QStringLiteral("VM"),
        QStringLiteral("Update"),
    };
    for (const DiscBloc::CuPartitii &c : DiscBloc::discuri()) {
        if (DiscBloc::fel(c.disc) != DiscBloc::Fel::extern_)
            continue;
        // A disk without partitions is itself the candidate, as its file system may sit directly
        // on the device.
        for (const QString &n : c.partitii.isEmpty() ? QStringList{ c.disc } : c.partitii) {
            if (montate.contains(n))
                continue;
            const qint64 marime = DiscBloc::marime(n);
            if (marime <= 0)
                continue;
            const std::optional<IdentitateBloc> id = DiscBloc::identitate(n);
            if (!id || id->tip.isEmpty() || id->eticheta.isEmpty() || sistem.contains(id->eticheta))
                continue;
            // Names must be unique here, because the predicted path is made from the label alone:
            // two unmounted disks labelled "Foto" would share one row key. The first one found
            // keeps the row.
            const bool dejaListat = std::any_of(
                rez.cbegin(), rez.cend(), [&](const Volum &v) { return v.nume == id->eticheta; });
            if (dejaListat)
                continue;
            Volum v;
            v.nume = id->eticheta;
            v.cale = caleMontarePrezisa(id->eticheta);
            // The size is that of the device, and liber stays 0, since free space is read only
            // from mounted volumes.
            v.total = marime;
            v.dev = n;
            rez.append(v);
        }
    }

    RanduriRetea retea;
    {
        std::lock_guard<std::mutex> l(g_lacatRetea);
        // Copied under the lock and called outside it, so slow network work does not hold up
        // folosesteRanduriRetea, and a function that calls it does not deadlock.
        retea = g_retea;
    }
    if (retea)
        retea(rez, tabel);
    else
        adaugaRanduriRetea(rez, tabel);

    sorteazaVolume(rez);
    return rez;
}
