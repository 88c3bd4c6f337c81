/*
 * Measures free and total bytes with statvfs. Each public call ends in cuLimita, which runs the
 * lookup in place or hands it to inLimita, keyed by the kind of lookup and the path.
 */
#include "platform/spatiu_volum.h"

#include "platform/limita_timp.h"
#include "platform/tabel_montari.h"

#include <QFile>

#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

SpatiuVolum direct(const QByteArray &cale)
{
    struct statvfs s
    {
    };
    if (::statvfs(cale.constData(), &s) != 0)
        return {};
    SpatiuVolum r;
    r.liber = qint64(s.f_bavail) * qint64(s.f_frsize);
    r.total = qint64(s.f_blocks) * qint64(s.f_frsize);
    return r;
}

// The deepest folder of cale that exists: a destination not created yet is
// judged on the file system it will be created on.
QByteArray dosarExistent(QByteArray cale)
{
    struct stat st
    {
    };
    for (;;) {
        if (::stat(cale.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            return cale;
        if (cale == "/")
            return {};
        // "/media/nou" becomes "/media", then "/": with the slash at 0, left(0) would give an
        // empty path.
        const int bara = cale.lastIndexOf('/');
        cale = bara <= 0 ? QByteArray("/") : cale.left(bara);
    }
}

SpatiuVolum cuLimita(
    const char *fel, const QByteArray &c, int limitaMs, std::function<SpatiuVolum()> lucru)
{
    if (limitaMs < 0)
        return lucru();
    // No result in time clears laTimp; a failed statvfs also gives 0/0 but leaves it true.
    return inLimita<SpatiuVolum>(std::string(fel) + c.toStdString(), limitaMs, std::move(lucru))
        .value_or(SpatiuVolum{ 0, 0, false });
}

} // namespace

SpatiuVolum SpatiuVolum::citeste(const QString &cale, int limitaMs)
{
    const QByteArray c = QFile::encodeName(cale);
    return cuLimita("statvfs:", c, limitaMs, [c] { return direct(c); });
}

SpatiuVolum SpatiuVolum::laDosar(const QString &cale)
{
    const QString curat = TabelMontari::curata(cale);
    if (curat.isEmpty())
        return {};
    const QByteArray c = QFile::encodeName(curat);
    // The folder walk belongs inside the limited work, as its stat calls can hang too. c is
    // captured by value because late work can outlive this call.
    const auto lucru = [c] {
        const QByteArray d = dosarExistent(c);
        return d.isEmpty() ? SpatiuVolum{} : direct(d);
    };
    return cuLimita("dosar:", c, caleLenta(curat) ? msLimitaLenta : msLimitaLocala, lucru);
}

SpatiuVolum SpatiuVolum::citeste(const IntrareMontare &m)
{
    // Matches "fuseblk" as well as "fuse.sshfs"; other kinds run without a limit on the caller's
    // thread.
    const bool fuse = m.fstype.startsWith(QLatin1String("fuse"));
    return citeste(m.tinta, fuse ? msLimitaLenta : -1);
}
