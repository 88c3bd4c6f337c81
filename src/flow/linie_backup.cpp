/*
 * Turns the mirror's state into the backup row's ring, subtitle and colour, keeping nothing
 * between calls. linieBackup decides whether the row is active and picks its text, while
 * inelBackupDin makes the ring's record. Negative counts are read as 0 in both.
 */
#include "flow/linie_backup.h"

#include "controls/formate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

qint64 pozitiv(qint64 n)
{
    return std::max<qint64>(n, 0);
}

int intreg(qint64 n)
{
    return int(std::clamp<qint64>(n, 0, std::numeric_limits<int>::max()));
}

} // namespace

InelIcon::Backup inelBackupDin(const Backup::Stare &s)
{
    InelIcon::Backup b;
    const double facute = double(pozitiv(s.fisiereFacute));
    // At least 1, so a run with no files divides 0 by 1 and gives 0.0.
    const double total = double(std::max<qint64>(s.fisiereTotal, 1));
    const double fr = facute / total;
    b.fractie = std::isfinite(fr) ? std::clamp(fr, 0.0, 1.0) : 0.0;
    b.facute = intreg(s.fisiereFacute);
    b.total = intreg(s.fisiereTotal);
    b.oprit = !s.lucreaza;
    return b;
}

LinieBackup linieBackup(const Backup::Stare &s, bool backupPornit)
{
    LinieBackup l;
    // A stopped mirror still counts as active while files wait; once none are left, the row goes
    // back to its own text.
    const bool activ = backupPornit && (s.lucreaza || s.fisiereRamase > 0);
    if (activ)
        l.inel = inelBackupDin(s);
    l.portocaliu = activ && s.discPlin && !s.lucreaza;
    const QString n = QString::number(pozitiv(s.fisiereRamase));
    const QString marime = gbD(double(pozitiv(s.octetiRamasi)));
    if (s.lucreaza)
        l.text = QStringLiteral("Backup în curs  ·  mai are ") + n + QStringLiteral(" fișiere, ")
            + marime;
    else if (activ && s.discPlin)
        l.text = QStringLiteral("Backup oprit  ·  disc plin  ·  ") + n
            + QStringLiteral(" fișiere, ") + marime + QStringLiteral("; se reia când faci loc");
    else if (activ)
        l.text = QStringLiteral("Backup oprit  ·  reia ") + n
            + QStringLiteral(" fișiere la conectare");
    return l;
}
