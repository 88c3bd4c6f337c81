/*
 * Walks the mount table, keeps the volumes that look like camera cards and guesses the medium of
 * each. Tests that need only the table line come first, then the volume's identity, and the look
 * for camera folders after that, so a volume is dropped before more is asked of it. The guess from
 * felCard yields to a medium remembered under the card's key.
 */
#include "services/volume/carduri.h"

#include "platform/spatiu_volum.h"
#include "platform/tabel_montari.h"
#include "services/date/memorie.h"
#include "services/volume/dosare_camera.h"
#include "services/volume/info_volum.h"

#include <QFileInfo>
#include <QSet>

Suport felCard(const QString &media, const QString &fs, double total, bool dcim)
{
    // Order matters: "microsd" also contains "sd", and "compactflash" also contains "flash", so
    // the narrower words are tried first.
    const QString m = media.toLower();
    if (m.contains(QLatin1String("cfexpress")) || m.contains(QLatin1String("cfe")))
        return Suport::cfexpress;
    if (m.contains(QLatin1String("compact")) || m.contains(QLatin1String(" cf")))
        return Suport::cf;
    if (m.contains(QLatin1String("micro")))
        return Suport::microSD;
    if (m.contains(QLatin1String("sd")) || m.contains(QLatin1String("secure digital")))
        return Suport::sd;
    if (!dcim && (m.contains(QLatin1String("usb")) || m.contains(QLatin1String("flash"))))
        return Suport::usb;
    // With no telling word the size decides: exFAT of 256 GB counts as CFexpress and of 128 GB as
    // SD; with other file systems 2 GB means CF and 32 GB SD.
    if (fs.contains(QLatin1String("exfat")))
        return total >= 250000000000.0 ? Suport::cfexpress : Suport::sd;
    return total <= 2100000000.0 ? Suport::cf : Suport::sd;
}

QString numeCard(const QString &eticheta, const QString &cale)
{
    return !eticheta.isEmpty() ? eticheta : QFileInfo(cale).fileName();
}

QList<Card> carduriMontate()
{
    QList<Card> rez;
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    if (tabel.isEmpty())
        return rez;
    pastreazaInfo(tabel);
    pastreazaDosare(tabel);

    // Read afresh: the gallery may have changed a card's medium since.
    const QHash<QString, QString> tipuri = TipMemorat::citeste();
    QSet<QString> vazute;
    for (const IntrareMontare &m : tabel) {
        const QString cale = TabelMontari::curata(m.tinta);
        // A bind mount shows a folder of a volume already listed.
        if (cale.isEmpty() || cale == QLatin1String("/") || m.radacina != QLatin1String("/"))
            continue;
        if (!DiscBloc::poateFiDisc(m) || TabelMontari::eDeRetea(m) || TabelMontari::eGvfs(m))
            continue;
        const IdentitateVolum id = identitateVolum(m);
        if (!id.gasit || id.fel == DiscBloc::Fel::ignorat || vazute.contains(id.info.dev))
            continue;
        if (!id.info.fs.contains(QLatin1String("fat")))
            continue;
        const DosareCamera d = dosareCamera(m, false);
        if (!d.dcim && !(d.alt && id.fel == DiscBloc::Fel::extern_))
            continue;
        // Recorded only once accepted, so a mount that failed a test does not hide a later mount
        // of the same device.
        vazute.insert(id.info.dev);

        const SpatiuVolum s = SpatiuVolum::citeste(m);
        // Some FUSE drivers report no sizes; the partition's own size still
        // tells a 256 GB card from a 2 GB one.
        const double t = s.total > 0 ? double(s.total) : double(id.marime);
        Card c;
        c.nume = numeCard(id.eticheta, cale);
        c.cale = cale;
        c.liber = s.liber;
        c.total = s.total;
        c.tip = felCard(id.info.media, id.info.fs, t, d.dcim);
        c.dev = id.info.dev;
        // Without a UUID the name is the key, and the remembered medium is looked up by it.
        c.uuid = !id.info.uuid.isEmpty() ? id.info.uuid : c.nume;
        c.fs = id.info.fs;
        if (const auto t = tipuri.constFind(c.uuid); t != tipuri.cend())
            c.tip = TipMemorat::tip(*t);
        rez.append(c);
    }
    return rez;
}
