// Whether the destination can take the selected card (free space on it and on
// the backup drive), and whether it is reachable at all, remounting a
// remembered share when it is not.
#include "flow/flux_import.h"

#include "controls/ceas.h"
#include "controls/formate.h"
#include "flow/numarare.h"
#include "platform/spatiu_volum.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/retea/share.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/nume_disc.h"
#include "services/volume/prezenta.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// The network source remembered for a card key in tinte-card.json, read
// afresh. A file that is not an object of objects of strings counts as empty.
std::optional<QString> sursaMemorata(const QString &cheie)
{
    bool ok = false;
    const QString text = citesteUtf8(caleDate(u"/tinte-card.json"), &ok);
    if (!ok)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject tot = doc.object();
    for (auto i = tot.begin(); i != tot.end(); ++i) {
        if (!i.value().isObject())
            return std::nullopt;
        const QJsonObject membru = i.value().toObject();
        for (auto j = membru.begin(); j != membru.end(); ++j)
            if (!j.value().isString())
                return std::nullopt;
    }
    const QJsonObject membru = tot.value(cheie).toObject();
    if (!membru.contains(u"sursa"))
        return std::nullopt;
    return membru.value(u"sursa").toString();
}

// A remembered source that a remount can try: any that reads as an address.
bool seRemonteaza(const std::optional<QString> &sursa)
{
    return sursa && !sursa->isEmpty() && QUrl(*sursa, QUrl::StrictMode).isValid();
}

qint64 adunat(qint64 a, qint64 b)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    a = std::max<qint64>(a, 0);
    b = std::max<qint64>(b, 0);
    return a > max - b ? max : a + b;
}

QString marime(qint64 n)
{
    return gbD(double(std::max<qint64>(n, 0)));
}

} // namespace

FluxImport::Loc FluxImport::verificaLoc() const
{
    if (carduri.isEmpty())
        return {};
    const std::optional<Card> ales = cardSelectat();
    const Card &card = ales ? *ales : carduri.first();
    const Conf::Tinta t = Conf::citeste();
    if (t.folder.isEmpty())
        return {};
    // A drive that is gone, with no remembered share to bring it back, is
    // one START cannot reach: it says so instead of doing nothing.
    const QString cale = t.drive.isEmpty() ? QStringLiteral("/") : t.drive;
    const bool prezent = prezentaHard ? prezentaHard(cale) : hardPrezent(cale);
    if (!prezent && !(ales && seRemonteaza(sursaMemorata(ales->uuid))))
        return { true,
            QStringLiteral("Hardul ") + numeDisc(t.drive)
                + QStringLiteral(" nu e conectat. Conectează-l ca să pornești.") };
    const auto numar = dejaInTinta.constFind(card.cale);
    if (numar == dejaInTinta.cend() || numar->tinta != tintaCompusa(t.drive, t.folder))
        return {};
    const qint64 bytes = numar->bytes;
    if (bytes < 1)
        return {};

    // A share still to be remounted is not judged here. Measured where the
    // files will go, since the folder may lie on another file system than
    // the drive's root (a separate /home under "/").
    if (prezent) {
        const SpatiuVolum s = SpatiuVolum::laDosar(cale + u'/' + t.folder);
        // Late is not "full": the user is told which it is.
        if (!s.laTimp)
            return { true, numeDisc(t.drive) + QStringLiteral(" nu răspunde.") };
        const qint64 liber = s.liber;
        if (liber < adunat(bytes, Backup::rezerva))
            return { true,
                QStringLiteral("Nu încape pe ") + numeDisc(t.drive) + QStringLiteral(": de copiat ")
                    + marime(bytes) + QStringLiteral(", liber ") + marime(liber - Backup::rezerva)
                    + u'.' };
    }

    if (Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) != u"da")
        return {};
    const QString b = Conf::get(QStringLiteral("BACKUP_DRIVE"), QString());
    if (b.isEmpty() || b == t.drive)
        return {};
    const bool montat = std::any_of(
        volume.cbegin(), volume.cend(), [&](const Volum &v) { return v.montat && v.cale == b; });
    if (!montat)
        return {};
    const qint64 nevoie = adunat(Backup::shared().stare().octetiRamasi, bytes);
    const SpatiuVolum sB = SpatiuVolum::laDosar(b);
    if (!sB.laTimp)
        return { false,
            QStringLiteral("Backupul ") + numeDisc(b) + QStringLiteral(" nu răspunde.") };
    const qint64 liberB = sB.liber;
    if (liberB < adunat(nevoie, Backup::rezerva))
        return { false,
            QStringLiteral("Backupul nu încape pe ") + numeDisc(b) + QStringLiteral(": de copiat ")
                + marime(nevoie) + QStringLiteral(", liber ") + marime(liberB - Backup::rezerva)
                + u'.' };
    return {};
}

void FluxImport::asiguraTinta(std::function<void(bool)> apoi)
{
    const QString drive = Conf::citeste().drive;
    if (drive.isEmpty()) {
        apoi(false);
        return;
    }
    std::optional<QString> sursa;
    if (const std::optional<Card> card = cardSelectat())
        sursa = sursaMemorata(card->uuid);
    if (sursa && sursa->isEmpty())
        sursa.reset();

    peCoadaDiscuri<bool>(
        this, [drive] { return hardAccesibil(drive); },
        [this, sursa, apoi = std::move(apoi)](bool ok) {
            if (ok) {
                apoi(true);
                return;
            }
            if (!sursa) {
                apoi(false);
                return;
            }
            if (!seRemonteaza(sursa) || montareInCurs) {
                apoi(false);
                return;
            }
            const QUrl url(*sursa, QUrl::StrictMode);
            montareInCurs = true;
            const QString host = url.host().isEmpty() ? QStringLiteral("server") : url.host();
            Q_EMIT conectareIncepe(host);
            QPointer<FluxImport> eu(this);
            // A refused address answers before monteazaShare returns: the
            // state above is set first.
            monteazaShare(
                url, false, [eu, url, host, apoi](bool montat, const QString &faraServiciu) {
                    if (!eu)
                        return;
                    if (montat) {
                        eu->montareInCurs = false;
                        Q_EMIT eu->conectareReusita();
                        apoi(true);
                        return;
                    }
                    // No dialog can stand in for a missing desktop service.
                    if (!faraServiciu.isEmpty()) {
                        eu->montareInCurs = false;
                        Q_EMIT eu->conectareEsuata(faraServiciu);
                        apoi(false);
                        return;
                    }
                    // The system's dialog may need the screen: the panel steps
                    // aside, and the shell reopens it when the share mounts.
                    eu->conectareInCurs = Ceas::curent().acum();
                    Q_EMIT eu->conectareLaSistem();
                    monteazaShare(
                        url, true, [eu, host, apoi](bool montat, const QString &faraServiciu) {
                            if (!eu)
                                return;
                            eu->montareInCurs = false;
                            if (montat) {
                                Q_EMIT eu->conectareReusita();
                                apoi(true);
                                return;
                            }
                            eu->conectareInCurs.reset();
                            Q_EMIT eu->conectareEsuata(!faraServiciu.isEmpty()
                                    ? faraServiciu
                                    : QStringLiteral("Nu m-am putut conecta la ") + host
                                        + QStringLiteral(
                                            ". Conectează-te din managerul de fișiere și "
                                            "apasă START."));
                            apoi(false);
                        });
                });
        });
}
