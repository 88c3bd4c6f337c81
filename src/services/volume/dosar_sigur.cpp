/*
 * Checks a folder path typed by the user or read from storage, then opens it below a drive one
 * name at a time. verifica splits and normalises the text, stocatSigur accepts only text that
 * verifica leaves unchanged, and deschide walks the parts, opening each relative to the descriptor
 * of the one before. deschide does not check the names itself, so parti should come from verifica.
 */
#include "services/volume/dosar_sigur.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DosarSigur {

namespace {

bool areControl(const QString &s)
{
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

QString eroare(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

} // namespace

Verificat verifica(const QString &scris)
{
    Verificat r;
    if (areControl(scris)) {
        r.motiv = QStringLiteral("numele are caractere de control sau un rând nou.");
        return r;
    }
    for (const QString &p : scris.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".") || p == QLatin1String("..")) {
            r.motiv = QStringLiteral("„.” și „..” nu pot fi nume de folder.");
            // A refusal gives back no parts: for "a/../b" the "a" already gathered is dropped.
            r.parti.clear();
            return r;
        }
        r.parti << p;
    }
    r.folder = r.parti.join(QLatin1Char('/'));
    return r;
}

bool stocatSigur(const QString &folder)
{
    const Verificat v = verifica(folder);
    // Empty text passes verifica, so it is refused here; "/Poze" fails because its stored form is
    // "Poze".
    return !folder.isEmpty() && v.motiv.isEmpty() && v.folder == folder;
}

QString deschide(const QString &drive, const QStringList &parti, bool creeaza, Descriptor *dosar)
{
    Descriptor fd(::open(QFile::encodeName(drive).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        return eroare(errno);
    for (const QString &p : parti) {
        const QByteArray nume = QFile::encodeName(p);
        // An existing entry is no error here; the open below finds out whether it is a folder.
        // Folders made before a later failure stay.
        if (creeaza && ::mkdirat(fd.fd(), nume.constData(), 0777) != 0 && errno != EEXIST)
            return eroare(errno);
        Descriptor urm(
            ::openat(fd.fd(), nume.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!urm.valid()) {
            // Saved first, since fstatat may overwrite errno.
            const int e = errno;
            struct stat st;
            // A link or a file where a folder should be: said plainly, since
            // the system's words for it ("Too many levels of symbolic
            // links") mean nothing to a photographer.
            if ((e == ELOOP || e == ENOTDIR)
                && ::fstatat(fd.fd(), nume.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                return S_ISLNK(st.st_mode)
                    ? QStringLiteral("„%1” e o legătură către alt loc, nu un folder de pe hard.")
                          .arg(p)
                    : QStringLiteral("„%1” e un fișier, nu un folder.").arg(p);
            return eroare(e);
        }
        fd = std::move(urm);
    }
    if (dosar)
        *dosar = std::move(fd);
    return {};
}

} // namespace DosarSigur
