// The drive list: the refresh on the disk queue in the rows' remembered
// order, the backup drive's placeholder, the rows' actions (choose the
// destination, choose the backup drive, mount and unmount) and what the
// backup drive's row says.
#include "flow/flux_import.h"

#include "controls/animatie.h"
#include "controls/ceas.h"
#include "flow/linie_backup.h"
#include "flow/lista_discuri.h"
#include "platform/deschizator.h"
#include "platform/operatii_volum.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/retea/retea.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/mesaje_volum.h"
#include "services/volume/nume_disc.h"
#include "services/volume/volume_externe.h"

namespace {

// A missing BACKUP entry counts as off; only the exact word "da" turns it on.
bool backupPornit()
{
    return Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) == QLatin1String("da");
}

} // namespace

// Requests made while a drive scan runs collapse into a single rerun, started after the running
// scan's result is applied. The flag is cleared before the rerun, so a request arriving during
// that one is noted afresh. The cards are asked for on every call, even when the drive scan has to
// wait.
void FluxImport::reincarca()
{
    actualizeazaCarduri(true);
    if (scanVolume) {
        rescanVolume = true;
        return;
    }
    scanVolume = true;
    std::function<QList<Volum>()> lucru
        = scaneazaVolume ? scaneazaVolume : std::function<QList<Volum>()>(&volumeExterne);
    peCoadaDiscuri<QList<Volum>>(this, std::move(lucru), [this](QList<Volum> gasite) {
        scanVolume = false;
        volume = ::ordoneaza(gasite, ordine);
        Q_EMIT discuriCitite();
        if (rescanVolume) {
            rescanVolume = false;
            reincarca();
        }
    });
}

QList<Volum> FluxImport::listaCuFantoma() const
{
    if (!backupPornit())
        return volume;
    return cuFantoma(volume, true, Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()),
        Backup::shared().stare().fisiereRamase);
}

// The pointer leads into the volume list, which the next finished scan replaces: use it at once
// and do not store it.
const Volum *FluxImport::volumLa(const QString &cale) const
{
    for (const Volum &v : volume)
        if (v.cale == cale)
            return &v;
    return nullptr;
}

void FluxImport::potrivesteAles()
{
    if (ales.isEmpty() || !volumLa(ales))
        ales = Conf::citeste().drive;
}

QString FluxImport::linieCautareRetea() const
{
    return retea().mesajCautare();
}

QString FluxImport::linieTinta() const
{
    const Volum *v = volumLa(ales);
    const Conf::Tinta t = Conf::citeste();
    // The configured drive that potrivesteAles falls back to may be unlisted too, so the name is
    // then derived from its path.
    QString text = v ? v->nume : numeDisc(ales);
    if (!t.folder.isEmpty())
        text += QStringLiteral("  ›  ") + t.folder;
    return text;
}

void FluxImport::alegeHard(const QString &id)
{
    if (!id.isEmpty())
        ales = id;
    // One drive cannot be both destination and backup: choosing the backup drive as destination
    // clears its backup role. An empty id keeps the current choice but still makes this check.
    if (ales == Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()))
        Conf::set(QStringLiteral("BACKUP_DRIVE"), QString());
    // An empty text clears the line left by an earlier action.
    Q_EMIT confirmat({ QString(), TonConfirmare::Pastrat });
    reincarca();
}

void FluxImport::alegeRezerva(const QString &id)
{
    QString disc = id;
    // A second click on the backup drive's pill gives it up.
    if (disc == Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()))
        disc.clear();
    // Stored before the signal and the backup start, so whatever reads the configuration from
    // there on finds the new choice.
    Conf::set(QStringLiteral("BACKUP_DRIVE"), disc);
    reincarca();
    Q_EMIT rezervaSchimbata();
    Backup::shared().porneste();
}

// The identifier is a two-character action prefix and its target: "U|/media/x" unmounts /media/x,
// "M|" mounts what follows. Server addresses return false even though a connection was asked for,
// since no answer will come back to the row's button.
bool FluxImport::comutaMontare(const QString &id)
{
    if (id.isEmpty())
        return false;
    // Tested before the plain "M|" branch below, which would match these addresses as well.
    if (id.startsWith(QLatin1String("M|smb://")) || id.startsWith(QLatin1String("M|afp://"))) {
        conectareInCurs = Ceas::curent().acum();
        Q_EMIT conectareCeruta();
        const std::optional<QUrl> adresa = adresaServer(id.mid(2));
        if (!adresa)
            return false;
        // The short delay lets the panel close on conectareCeruta before the system opens the
        // address.
        amana(0.3, this, [u = *adresa] { Deschizator::deschide(u); });
        return false;
    }
    // The answer can arrive after this object is destroyed; the guarded pointer then reads null
    // and the answer is dropped.
    QPointer<FluxImport> eu(this);
    auto dupa = [eu](const RezultatOperatie &r) {
        if (!eu)
            return;
        // A busy volume is the one failure the user can mend: say who holds it.
        if (!r.ok && r.esec == EsecOperatie::Ocupat)
            Q_EMIT eu->confirmat({ mesajOperatie(r), TonConfirmare::Rosu });
        // Read again after failures too, so the rows show the drives as they are now.
        eu->reincarca();
    };
    if (id.startsWith(QLatin1String("U|"))) {
        const QString cale = id.mid(2);
        if (importScriePe(cale)) {
            QString nume = numeDisc(cale);
            for (const Volum &v : volume)
                if (v.cale == cale)
                    nume = v.nume;
            Q_EMIT confirmat({ QStringLiteral("Nu pot demonta ") + nume
                    + QStringLiteral(" cât timp importul scrie pe el."),
                TonConfirmare::Rosu });
            return false;
        }
        // A backup run copying onto it lets go first.
        Backup::shared().elibereaza(cale, [eu, cale, dupa] {
            // Unmounting starts only from this callback, once the backup has let go, and not at
            // all if the flow is gone by then.
            if (eu)
                OperatiiVolum::demonteaza(cale, eu, dupa);
        });
        // True means the request is under way, not that it succeeded; the outcome arrives through
        // dupa.
        return true;
    }
    if (id.startsWith(QLatin1String("M|"))) {
        OperatiiVolum::monteaza(id.mid(2), this, dupa);
        return true;
    }
    return false;
}

LinieBackup FluxImport::linieBackup() const
{
    // The leading :: reaches the free function; the bare name would find this method instead.
    return ::linieBackup(Backup::shared().stare(), backupPornit());
}
