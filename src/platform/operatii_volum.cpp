/*
 * Mounts, unmounts, ejects and relabels volumes, trying udisks first and falling back to system
 * programs when it is absent or declines the job. The asynchronous forms queue the matching Acum
 * form on one shared worker and post its result to the main thread. An Acum form reads the mount
 * table afresh, checks its input, asks udisks, and then runs the direct helpers, whose failures
 * pass through faraUdisks. The direct helpers judge the outcome by the mount table or by the label
 * read back, since an exit code alone does not prove it. Lookups in the mount table return
 * pointers into the list, so that list has to outlive them.
 */
#include "platform/operatii_volum.h"

#include "platform/coada_seriala.h"
#include "platform/disc_bloc.h"
#include "platform/operatii_udisks.h"
#include "platform/program.h"
#include "platform/tabel_montari.h"
#include "platform/utilizator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>

#include <pwd.h>
#include <unistd.h>

namespace {

// The queue is allocated once, on first use, and never deleted, so static destruction at exit
// cannot tear it down under a running operation.
CoadaSeriala &coadaOperatii()
{
    static CoadaSeriala *c = new CoadaSeriala("dravona-montari");
    return *c;
}

// Runs lucru on the queue, then posts the result to the application object so that gata runs on
// its thread. The work is done even if context has died meanwhile; only the callback is dropped.
void peFir(QObject *context, std::function<RezultatOperatie()> lucru, OperatiiVolum::Gata gata)
{
    QPointer<QObject> ctx(context);
    coadaOperatii().adauga([ctx, lucru = std::move(lucru), gata = std::move(gata)] {
        const RezultatOperatie r = lucru();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [ctx, gata, r] {
                // Tested here, in the posted call, and not on the worker: a context living on the
                // main thread cannot be destroyed between this test and the call, whereas a test
                // on the worker could be out of date by the time gata runs.
                if (ctx && gata)
                    gata(r);
            },
            Qt::QueuedConnection);
    });
}

// ok keeps its default of false, so a result built here is a failure without saying so; callers
// add the facts particular to the kind, such as dosar, tip or maxim.
RezultatOperatie esec(Operatie operatie, EsecOperatie de, const QString &disc = QString())
{
    RezultatOperatie r;
    r.operatie = operatie;
    r.esec = de;
    r.disc = disc;
    return r;
}

// A program that failed, or is not there.
RezultatOperatie esecProgram(Operatie operatie, const QString &disc, const IesireProgram &p)
{
    RezultatOperatie r = esec(operatie, EsecOperatie::Program, disc);
    // A program that never started has no message of its own, so detaliu is filled only when it
    // ran.
    r.programLipsa = !p.pornit;
    if (p.pornit)
        r.detaliu = p.mesaj();
    return r;
}

// "sdb1" or "/dev/sdb1" -> "sdb1", only for a block device the kernel lists.
QString numeDev(const QString &dev)
{
    QString n = dev.startsWith(QLatin1String("/dev/")) ? dev.mid(5) : dev;
    // An empty name is the refusal that callers test for; it also keeps a string that is no block
    // device from being joined to "/dev/" later.
    return DiscBloc::devPentru(n) != 0 ? n : QString();
}

// Searches from the end because a later mount on the same folder hides the earlier one: with ids
// 40 and 57 both on one target, 57 is returned. The pointer refers into tabel, so the caller must
// hold the list in a variable and not pass a temporary. Null when nothing is mounted there.
const IntrareMontare *montareLa(const QList<IntrareMontare> &tabel, const QString &cale)
{
    const QString c = TabelMontari::curata(cale);
    for (auto it = tabel.crbegin(); it != tabel.crend(); ++it) {
        if (TabelMontari::curata(it->tinta) == c)
            return &*it;
    }
    return nullptr;
}

QString numeAfisat(const QString &cale)
{
    const QString n = QFileInfo(cale).fileName();
    // "/media/u/USB" gives "USB"; the root "/" has no last component and is shown whole.
    return n.isEmpty() ? cale : n;
}

// The holders are looked up after the failure, so procese may be empty if they have let go by
// then.
RezultatOperatie ocupat(Operatie operatie, const QString &cale)
{
    RezultatOperatie r = esec(operatie, EsecOperatie::Ocupat, numeAfisat(cale));
    r.procese = OperatiiVolum::proceseCare(cale);
    return r;
}

// Recognises a busy volume by the program's words, on either stream and in any case, as in "target
// is busy".
bool pareOcupat(const IesireProgram &p)
{
    const QByteArray t = (p.erori + p.iesire).toLower();
    return t.contains("busy") || t.contains("in use");
}

RezultatOperatie demonteazaDirect(const IntrareMontare &m)
{
    const QString cale = m.tinta;
    IesireProgram p = IesireProgram::ruleaza(QStringLiteral("umount"), { cale });
    // An ordinary user may only let go of a FUSE mount through fusermount.
    if (!p.reusit() && !pareOcupat(p) && m.fstype.startsWith(QLatin1String("fuse"))) {
        // Only the first of the two that is installed gets run. Its result replaces umount's, so a
        // failure reported below carries its message.
        for (const char *fm : { "fusermount3", "fusermount" }) {
            if (!IesireProgram::gaseste(QLatin1String(fm)).isEmpty()) {
                p = IesireProgram::ruleaza(QLatin1String(fm), { QStringLiteral("-u"), cale });
                break;
            }
        }
    }
    // The table read after the attempt decides, not the exit code. The id matters when mounts are
    // stacked: if 57 was unmounted and 40 now shows at the same path, the ids differ and the
    // unmount counts as done.
    const QList<IntrareMontare> dupa = TabelMontari::citeste();
    const IntrareMontare *ramas = montareLa(dupa, cale);
    if (ramas && ramas->id == m.id) {
        // When the message does not mention a busy volume, the process scan gets a second say
        // before the failure is put down to the program.
        if (pareOcupat(p) || !OperatiiVolum::proceseCare(cale).isEmpty())
            return ocupat(Operatie::Demontare, cale);
        return esecProgram(Operatie::Demontare, numeAfisat(cale), p);
    }
    // The folder made for the mount goes with it, as udisks does; rmdir only
    // ever removes an empty one.
    const QString media = QFileInfo(OperatiiVolum::caleMontare(QStringLiteral("x"))).path();
    // caleMontare("x") is "/media/<user>/x", so media is "/media/<user>"; a mount point elsewhere,
    // such as "/mnt/card", keeps its folder.
    if (QFileInfo(cale).path() == media)
        ::rmdir(QFile::encodeName(cale).constData());
    return reusita();
}

// Without tintaCeruta it picks a folder from the label or, failing that, the device name. With it,
// exactly that folder is used and no number is added, which is how a relabelled card returns to
// its old place.
RezultatOperatie monteazaDirect(const QString &nume, const QString &tintaCeruta = QString())
{
    const std::optional<IdentitateBloc> id = DiscBloc::identitate(nume);
    if (!id || id->tip.isEmpty())
        return esec(Operatie::Montare, EsecOperatie::FaraSistemFisiere, nume);
    const QString nod = QStringLiteral("/dev/") + nume;
    const QString afisat = !id->eticheta.isEmpty() ? id->eticheta : nume;
    const QString baza = OperatiiVolum::caleMontare(!id->eticheta.isEmpty() ? id->eticheta : nume);
    QString tinta = tintaCeruta.isEmpty() ? baza : tintaCeruta;
    // A folder in use or left with files gets a number after it, as udisks does.
    for (int i = 1; i < 100 && tintaCeruta.isEmpty(); ++i) {
        // A folder is taken if it does not exist, or if it is empty and nothing is mounted on it.
        // Hidden and special entries count as content, because the mount would cover them.
        const QDir d(tinta);
        if (!d.exists()
            || (!TabelMontari::eRadacina(tinta)
                && d.isEmpty(
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)))
            break;
        // The number is added to baza, not to the last attempt, so the names run USB, USB1, USB2
        // and not USB12.
        tinta = baza + QString::number(i);
    }
    // Must be read before mkpath, which also succeeds on a folder that was already there. It
    // limits the clean-up after a failed mount to a folder created by this call.
    const bool facut = !QFileInfo::exists(tinta);
    if (!QDir().mkpath(tinta)) {
        RezultatOperatie r = esec(Operatie::Montare, EsecOperatie::DosarMontare, afisat);
        r.dosar = tinta;
        return r;
    }

    IesireProgram p;
    if (id->tip == QLatin1String("exfat")) {
        // fsname puts the device node in the mount table as the source; without it a FUSE mount
        // would not name its device there.
        p = IesireProgram::ruleaza(QStringLiteral("mount.exfat-fuse"),
            { QStringLiteral("-o"), QStringLiteral("fsname=") + nod, nod, tinta });
    } else {
        p = IesireProgram::ruleaza(
            QStringLiteral("mount"), { QStringLiteral("-t"), id->tip, nod, tinta });
        // Kernels without FAT support still read it through FUSE.
        if (!p.reusit() && id->tip == QLatin1String("vfat")
            && !IesireProgram::gaseste(QStringLiteral("fusefat")).isEmpty())
            p = IesireProgram::ruleaza(QStringLiteral("fusefat"),
                { QStringLiteral("-o"),
                    QStringLiteral("rw+,fsname=") + nod + QStringLiteral(",subtype=vfat"), nod,
                    tinta });
    }
    // Success needs both a good exit and a real mount at tinta. If the FUSE fallback ran, p is its
    // result, and its message is the one reported.
    if (!p.reusit() || !TabelMontari::eRadacina(tinta)) {
        if (facut)
            ::rmdir(QFile::encodeName(tinta).constData());
        return esecProgram(Operatie::Montare, afisat, p);
    }
    return reusita(tinta);
}

// Without udisks only root may mount, unmount, eject or relabel: an ordinary
// user's failure through the programs is that, whatever they said (a mount
// folder under /media it may not make, "must be superuser").
// nod: the device, when it is one an ordinary user may not even read (its
// file system then looks absent).
RezultatOperatie faraUdisks(RezultatOperatie r, const QString &nod = QString())
{
    if (r.ok || ::geteuid() == 0)
        return r;
    // A missing program keeps its own failure, since root would not help there, and so does a busy
    // volume. A missing file system is put down to rights only when the node was given and this
    // user cannot read it.
    const bool refuzat = (r.esec == EsecOperatie::Program && !r.programLipsa)
        || r.esec == EsecOperatie::DosarMontare
        || (r.esec == EsecOperatie::FaraSistemFisiere && !nod.isEmpty()
            && ::access(QFile::encodeName(nod).constData(), R_OK) != 0);
    // Only where udisks is really absent: one that declined the job (a kind
    // it cannot mount) leaves the programs' own failure.
    if (refuzat && !OperatiiVolum::cuUdisks())
        r.esec = EsecOperatie::FaraUdisks;
    return r;
}

QString eticheta(const QString &nume)
{
    const auto id = DiscBloc::identitate(nume);
    // Empty both for a volume without a label and for one that cannot be identified.
    return id ? id->eticheta : QString();
}

IesireProgram scrieEticheta(const QString &dev, const QString &tip, const QString &nou)
{
    const QString nod = QStringLiteral("/dev/") + dev;
    // The label always travels as an option's argument or after "--": a
    // name like "-V" must not be read as an option (and "succeed" at printing
    // a version).
    if (tip == QLatin1String("exfat"))
        return IesireProgram::ruleaza(
            QStringLiteral("tune.exfat"), { QStringLiteral("-L"), nou, nod });
    if (tip == QLatin1String("vfat"))
        return IesireProgram::ruleaza(
            QStringLiteral("fatlabel"), { QStringLiteral("--"), nod, nou });
    // Reached for the ext kinds: redenumesteAcum lets no other kind past its last check.
    return IesireProgram::ruleaza(QStringLiteral("e2label"), { nod, nou });
}

// FAT labels may be stored in capitals, so "Photos" read back as "PHOTOS" still counts as written;
// the other kinds must match exactly.
bool etichetaEste(const QString &dev, const QString &tip, const QString &nou)
{
    const QString citit = eticheta(dev);
    return tip == QLatin1String("vfat") ? citit.compare(nou, Qt::CaseInsensitive) == 0
                                        : citit == nou;
}

RezultatOperatie redenumesteDirect(
    const QString &dev, const QString &tip, const QString &nou, const IntrareMontare *montare)
{
    // A card file system is labelled only while unmounted: a FUSE driver that
    // still has it open may write its cached boot sector or root folder back
    // over the new label, and the kernel's FAT driver keeps its own copy. So
    // the card goes down, is labelled and comes back at the same place, also
    // when the label was refused (it is the card the user is working with).
    const bool card = tip == QLatin1String("exfat") || tip == QLatin1String("vfat");
    // In-place labelling covers a volume that is not mounted and a file system that is not a
    // card's; the result then carries the current mount point, or an empty path.
    if (!montare || !card) {
        const IesireProgram p = scrieEticheta(dev, tip, nou);
        // Only the label read back from the disk counts as success.
        if (p.reusit() && etichetaEste(dev, tip, nou))
            return reusita(montare ? montare->tinta : QString());
        if (p.reusit())
            return esec(Operatie::Redenumire, EsecOperatie::NumeNeschimbat, nou);
        return esecProgram(Operatie::Redenumire, nou, p);
    }
    const IntrareMontare m = *montare;
    const RezultatOperatie jos = demonteazaDirect(m);
    // Nothing has been written yet, so a busy card keeps its old label and stays mounted. The
    // result returned is that of the unmount, with operatie set to Demontare.
    if (!jos.ok)
        return jos;
    const IesireProgram p = scrieEticheta(dev, tip, nou);
    // Read back while the card is still down, so that no mounted driver takes part in the answer.
    const bool scris = p.reusit() && etichetaEste(dev, tip, nou);
    // Done whether or not the label was written. The unmount may have removed the mount folder,
    // and monteazaDirect makes it again.
    const RezultatOperatie sus = monteazaDirect(dev, m.tinta);
    if (!sus.ok) {
        // A label that was not written is reported ahead of the failed remount;
        // NeremontatDupaRedenumire therefore implies that the new label is on the disk.
        if (!scris)
            return p.reusit() ? esec(Operatie::Redenumire, EsecOperatie::NumeNeschimbat, nou)
                              : esecProgram(Operatie::Redenumire, nou, p);
        RezultatOperatie r
            = esec(Operatie::Redenumire, EsecOperatie::NeremontatDupaRedenumire, nou);
        r.cauza = std::make_shared<const RezultatOperatie>(sus);
        return r;
    }
    if (scris)
        return reusita(sus.cale);
    if (p.reusit())
        return esec(Operatie::Redenumire, EsecOperatie::NumeNeschimbat, nou);
    return esecProgram(Operatie::Redenumire, nou, p);
}

} // namespace

bool OperatiiVolum::cuUdisks()
{
    return OperatiiUdisks::disponibil();
}

int OperatiiVolum::lungimeEticheta(const QString &fs)
{
    static const QMap<QString, int> lungimi = {
        { QStringLiteral("exfat"), 11 },
        { QStringLiteral("vfat"), 11 },
        { QStringLiteral("ext2"), 16 },
        { QStringLiteral("ext3"), 16 },
        { QStringLiteral("ext4"), 16 },
        { QStringLiteral("ntfs"), 128 },
        { QStringLiteral("btrfs"), 255 },
        { QStringLiteral("xfs"), 12 },
    };
    // 0 means an unknown kind, which redenumesteAcum turns into TipNecunoscut. A kind listed here
    // is not necessarily one the direct programs can label.
    return lungimi.value(fs, 0);
}

QString OperatiiVolum::caleMontare(const QString &eticheta)
{
    const QString utilizator = Utilizator::nume();
    QString nume;
    for (const QChar c : eticheta) {
        if (c == QLatin1Char('/'))
            nume += QLatin1Char('_');
        else if (c.category() != QChar::Other_Control)
            nume += c;
    }
    // Tested after the cleaning, because dropping characters can produce these names: a dot, a tab
    // and a dot become "..", which would lead out of the user's folder.
    if (nume.isEmpty() || nume == QLatin1String(".") || nume == QLatin1String(".."))
        nume = QStringLiteral("disc");
    return QStringLiteral("/media/") + utilizator + QLatin1Char('/') + nume;
}

RezultatOperatie OperatiiVolum::monteazaAcum(const QString &dev)
{
    const QString nume = numeDev(dev);
    if (nume.isEmpty())
        return esec(Operatie::Montare, EsecOperatie::Deconectat, dev);
    for (const IntrareMontare &m : TabelMontari::citeste()) {
        // A volume already mounted is a success at its present place. The root must be "/", so a
        // bind mount of one of its subfolders does not pass for the volume itself.
        if (DiscBloc::numePentruMontare(m) == nume && m.radacina == QLatin1String("/"))
            return reusita(m.tinta);
    }
    if (cuUdisks()) {
        // No value means that udisks declined, and the direct way follows; a failure it does
        // report is final and returned as it is.
        if (auto r = OperatiiUdisks::monteaza(nume, nume))
            return *r;
    }
    // The node is passed along so that a device this user cannot read is not reported as having no
    // file system.
    return faraUdisks(monteazaDirect(nume), QStringLiteral("/dev/") + nume);
}

RezultatOperatie OperatiiVolum::demonteazaAcum(const QString &cale)
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const IntrareMontare *m = montareLa(tabel, cale);
    if (!m)
        return esec(Operatie::Demontare, EsecOperatie::NuEMontat, numeAfisat(cale));
    if (cuUdisks()) {
        const QString nume = DiscBloc::numePentruMontare(*m);
        // A mount with no block device behind it cannot be named to udisks, so it goes straight to
        // the programs.
        if (!nume.isEmpty()) {
            if (auto r = OperatiiUdisks::demonteaza(nume, m->tinta))
                return *r;
        }
    }
    return faraUdisks(demonteazaDirect(*m));
}

RezultatOperatie OperatiiVolum::scoateAcum(const QString &cale)
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const IntrareMontare *m = montareLa(tabel, cale);
    if (!m)
        return esec(Operatie::Scoatere, EsecOperatie::NuEMontat, numeAfisat(cale));
    // Leads from the mounted partition to its whole disk, for example from "sdb1" to "sdb",
    // because ejecting concerns the disk and not one volume.
    const QString disc = DiscBloc::discIntreg(DiscBloc::numePentruMontare(*m));
    if (disc.isEmpty())
        return esec(Operatie::Scoatere, EsecOperatie::NuSePoateScoate, numeAfisat(cale));

    // The volume asked for first, so that a busy one names its holders; then
    // every other volume of the same disk.
    QList<IntrareMontare> deDemontat{ *m };
    for (const IntrareMontare &x : tabel) {
        // Compared by mount id, so a second mount of the same volume at another folder is also
        // taken down.
        if (x.id != m->id && DiscBloc::discIntreg(DiscBloc::numePentruMontare(x)) == disc)
            deDemontat << x;
    }
    for (const IntrareMontare &x : std::as_const(deDemontat)) {
        const RezultatOperatie r = demonteazaAcum(x.tinta);
        // The first failure ends the operation before the disk is touched. Volumes unmounted
        // earlier in the loop stay unmounted, and the result names the unmount as what failed.
        if (!r.ok)
            return r;
    }
    if (cuUdisks()) {
        if (auto r = OperatiiUdisks::scoate(disc, numeAfisat(cale)))
            return *r;
    }
    const QString nod = QStringLiteral("/dev/") + disc;
    const IesireProgram p = disc.startsWith(QLatin1String("loop"))
        ? IesireProgram::ruleaza(QStringLiteral("losetup"), { QStringLiteral("-d"), nod })
        : IesireProgram::ruleaza(QStringLiteral("eject"), { nod });
    if (!p.reusit())
        return faraUdisks(esecProgram(Operatie::Scoatere, numeAfisat(cale), p));
    return reusita();
}

RezultatOperatie OperatiiVolum::redenumesteAcum(const QString &cale, const QString &nume)
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const IntrareMontare *m = montareLa(tabel, cale);
    // cale may also be a device name, which is how a volume that is not mounted gets renamed; m is
    // then null and has to be tested wherever it is used below.
    QString dev = m ? DiscBloc::numePentruMontare(*m) : numeDev(cale);
    if (dev.isEmpty())
        return esec(Operatie::Redenumire, EsecOperatie::NuEMontat, numeAfisat(cale));
    const std::optional<IdentitateBloc> id = DiscBloc::identitate(dev);
    const QString tip = id ? id->tip : QString();
    const QString afisat = m ? numeAfisat(m->tinta) : dev;
    // Only this test trims: spaces around a name count towards its length and are written with it.
    if (nume.trimmed().isEmpty())
        return esec(Operatie::Redenumire, EsecOperatie::NumeGol, afisat);
    for (const QChar c : nume) {
        if (c.category() == QChar::Other_Control)
            return esec(Operatie::Redenumire, EsecOperatie::NumeControl, afisat);
    }
    const int max = lungimeEticheta(tip);
    auto tipNecunoscut = [&] {
        RezultatOperatie r = esec(Operatie::Redenumire, EsecOperatie::TipNecunoscut, afisat);
        r.tip = tip;
        return r;
    };
    if (max == 0)
        return tipNecunoscut();
    // exFAT counts UTF-16 units; the others count bytes on disk.
    const int lungime
        = tip == QLatin1String("exfat") ? int(nume.size()) : int(nume.toUtf8().size());
    // "Călătorii 1" is 11 UTF-16 units but 13 bytes in UTF-8, so it fits on exFAT and is too long
    // for FAT, though both have a limit of 11.
    if (lungime > max) {
        RezultatOperatie r = esec(Operatie::Redenumire, EsecOperatie::NumePreLung, afisat);
        r.tip = tip;
        r.maxim = max;
        return r;
    }
    if (cuUdisks()) {
        if (auto r = OperatiiUdisks::redenumeste(dev, nume, afisat)) {
            // udisks relabels in place: the volume stays where it was.
            if (r->ok && m)
                r->cale = m->tinta;
            return *r;
        }
    }
    // The kinds with a known length that only udisks can relabel, such as ntfs, btrfs and xfs,
    // stop here when it is absent or has declined.
    if (!(tip == QLatin1String("exfat") || tip == QLatin1String("vfat")
            || tip.startsWith(QLatin1String("ext"))))
        return tipNecunoscut();
    return faraUdisks(redenumesteDirect(dev, tip, nume, m));
}

void OperatiiVolum::monteaza(const QString &dev, QObject *context, Gata gata)
{
    // The path is captured by value, here and in the forms below, because the work runs after this
    // call has returned.
    peFir(
        context, [dev] { return monteazaAcum(dev); }, std::move(gata));
}

void OperatiiVolum::demonteaza(const QString &cale, QObject *context, Gata gata)
{
    peFir(
        context, [cale] { return demonteazaAcum(cale); }, std::move(gata));
}

void OperatiiVolum::scoate(const QString &cale, QObject *context, Gata gata)
{
    peFir(
        context, [cale] { return scoateAcum(cale); }, std::move(gata));
}

void OperatiiVolum::redenumeste(
    const QString &cale, const QString &nume, QObject *context, Gata gata)
{
    peFir(
        context, [cale, nume] { return redenumesteAcum(cale, nume); }, std::move(gata));
}

QList<ProcesOcupat> OperatiiVolum::proceseCare(const QString &cale)
{
    const QString c = TabelMontari::curata(cale);
    // An empty path has to stop here: every absolute path starts with it and has "/" at position
    // 0, so nearly every process would match.
    if (c.isEmpty())
        return {};
    auto inauntru = [&c](const QString &t) {
        // The "/" after the prefix keeps neighbours apart: for "/media/u/USB",
        // "/media/u/USB/a.txt" is inside and "/media/u/USB1/a.txt" is not. Testing equality first
        // guarantees that a character exists at that position.
        return t == c || (t.startsWith(c) && t.at(c.size()) == QLatin1Char('/'));
    };
    QList<ProcesOcupat> rez;
    const QStringList pids
        = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool e = false;
        const qint64 numar = pid.toLongLong(&e);
        // /proc also holds folders that are not processes, such as "sys"; only numeric names are
        // process ids.
        if (!e)
            continue;
        const QString p = QStringLiteral("/proc/") + pid;
        bool tine = false;
        for (const char *leg : { "/cwd", "/root", "/exe" }) {
            // A link that cannot be read gives an empty target and does not match, so another
            // user's processes may be absent from an ordinary user's list. These three links come
            // first because they spare the longer walk through the descriptors.
            if (inauntru(QFile::symLinkTarget(p + QLatin1String(leg)))) {
                tine = true;
                break;
            }
        }
        if (!tine) {
            // The links of an fd folder point at files, folders, sockets and
            // pipes: every kind must be listed.
            const QStringList fds = QDir(p + QStringLiteral("/fd"))
                                        .entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                            | QDir::NoDotAndDotDot);
            for (const QString &fd : fds) {
                if (inauntru(QFile::symLinkTarget(p + QStringLiteral("/fd/") + fd))) {
                    tine = true;
                    break;
                }
            }
        }
        if (!tine)
            continue;
        QFile comm(p + QStringLiteral("/comm"));
        QString nume = comm.open(QIODevice::ReadOnly)
            ? QString::fromLocal8Bit(comm.readAll()).trimmed()
            : QString();
        // The process may have ended since the listing; it is still reported, with its pid.
        if (nume.isEmpty())
            nume = QStringLiteral("?");
        rez.append({ nume, numar });
    }
    return rez;
}
