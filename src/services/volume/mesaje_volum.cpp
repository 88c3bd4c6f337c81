/*
 * Turns the outcome of a volume operation into the one Romanian sentence shown to the user.
 * mesajOperatie picks the sentence by the kind of failure and fills in the facts carried by the
 * result. It hands a failed external program to esecProgram, which chooses again by operation, and
 * calls itself for the cause of a failed remount. Nothing here keeps state, so the same result
 * gives the same text.
 */
#include "services/volume/mesaje_volum.h"

#include <QStringList>

namespace {

// Gives the bare verb form that fits after "să", "pot" and "poate", so one sentence template
// serves all four operations.
QString verb(Operatie o)
{
    switch (o) {
    case Operatie::Montare:
        return QStringLiteral("monta");
    case Operatie::Demontare:
        return QStringLiteral("demonta");
    case Operatie::Scoatere:
        return QStringLiteral("scoate");
    case Operatie::Redenumire:
        return QStringLiteral("redenumi");
    }
    return {};
}

// Only the too-long-name sentence uses this; a type without a friendlier spelling passes through
// unchanged.
QString numeTip(const QString &tip)
{
    if (tip == QLatin1String("vfat"))
        return QStringLiteral("FAT");
    if (tip == QLatin1String("exfat"))
        return QStringLiteral("exFAT");
    return tip;
}

// A missing program gets a fixed ending; otherwise detaliu goes in as it stands, so an empty one
// leaves the sentence ending at the colon.
QString esecProgram(const RezultatOperatie &r)
{
    switch (r.operatie) {
    case Operatie::Montare:
        return QStringLiteral("Nu am putut monta %1: %2")
            .arg(r.disc,
                r.programLipsa ? QStringLiteral("programul de montare lipsește.") : r.detaliu);
    case Operatie::Demontare:
        return QStringLiteral("Nu am putut demonta %1: %2")
            .arg(r.disc, r.programLipsa ? QStringLiteral("umount lipsește.") : r.detaliu);
    // This wording holds only if the unmount has already succeeded when the eject step fails.
    case Operatie::Scoatere:
        return QStringLiteral("Discul e demontat, dar nu l-am putut scoate: %1")
            .arg(r.programLipsa ? QStringLiteral("eject lipsește.") : r.detaliu);
    case Operatie::Redenumire:
        return QStringLiteral("Nu am putut redenumi discul: %1")
            .arg(r.programLipsa ? QStringLiteral("programul lipsește.") : r.detaliu);
    }
    return {};
}

} // namespace

QString textProcese(const QList<ProcesOcupat> &procese)
{
    QStringList parti;
    // Processes 812 "cp" and 90 "bash" give "cp (812), bash (90)"; an empty list gives "".
    for (const ProcesOcupat &p : procese)
        parti << QStringLiteral("%1 (%2)").arg(p.nume).arg(p.pid);
    return parti.join(QStringLiteral(", "));
}

QString mesajOperatie(const RezultatOperatie &r)
{
    // Success wins over whatever esec holds.
    if (r.ok)
        return {};
    switch (r.esec) {
    case EsecOperatie::Niciunul:
        break;
    case EsecOperatie::Deconectat:
        return QStringLiteral("Discul %1 nu mai e conectat.").arg(r.disc);
    case EsecOperatie::NuEMontat:
        return QStringLiteral("%1 nu e un disc montat.").arg(r.disc);
    case EsecOperatie::NuSePoateScoate:
        return QStringLiteral("%1 nu stă pe un disc care să poată fi scos.").arg(r.disc);
    case EsecOperatie::Ocupat:
        // Without this case the sentence would end in "de: ." with nobody named.
        if (r.procese.isEmpty())
            return QStringLiteral(
                "Discul %1 e încă folosit de un program; închide-l și încearcă din nou.")
                .arg(r.disc);
        // Both values go in through one arg call, so a percent sign in a process name is not taken
        // for a placeholder.
        return QStringLiteral("Discul %1 e încă folosit de: %2.")
            .arg(r.disc, textProcese(r.procese));
    case EsecOperatie::FaraDrept:
        return QStringLiteral("Nu ai dreptul să %1 acest disc.").arg(verb(r.operatie));
    case EsecOperatie::FaraSistemFisiere:
        return QStringLiteral("Discul %1 nu are un sistem de fișiere pe care să-l pot monta.")
            .arg(r.disc);
    case EsecOperatie::DosarMontare:
        return QStringLiteral("Nu am putut face dosarul %1 pentru montare.").arg(r.dosar);
    case EsecOperatie::Program:
        return esecProgram(r);
    case EsecOperatie::FaraUdisks: {
        // A rename names the new label, which the disc does not have yet.
        const QString ce = r.operatie == Operatie::Redenumire || r.disc.isEmpty()
            ? QStringLiteral("discul")
            : r.disc;
        // %1 stands twice and both take the verb: "Nu pot monta sdb1: ... poate monta discuri."
        return QStringLiteral(
            "Nu pot %1 %2: udisks2 nu rulează, iar fără el doar root poate %1 discuri.")
            .arg(verb(r.operatie), ce);
    }
    case EsecOperatie::NumeGol:
        return QStringLiteral("Numele nu poate fi gol.");
    case EsecOperatie::NumeControl:
        return QStringLiteral("Numele nu poate conține caractere de control.");
    case EsecOperatie::NumePreLung:
        return QStringLiteral("Numele e prea lung: pe %1 încap cel mult %2 caractere.")
            .arg(numeTip(r.tip))
            .arg(r.maxim);
    case EsecOperatie::TipNecunoscut:
        return QStringLiteral("Nu pot redenumi un disc %1.")
            .arg(r.tip.isEmpty() ? QStringLiteral("necunoscut") : r.tip);
    case EsecOperatie::NumeNeschimbat:
        return QStringLiteral("Nu am putut redenumi discul: numele nu s-a schimbat.");
    // The rename itself worked, so the text says so before giving the nested result's own
    // sentence; with no cause, nothing follows the colon.
    case EsecOperatie::NeremontatDupaRedenumire:
        return QStringLiteral("Discul s-a redenumit, dar nu l-am putut monta din nou: %1")
            .arg(r.cauza ? mesajOperatie(*r.cauza) : QString());
    }
    return {};
}
