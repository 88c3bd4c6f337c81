#include "services/backup/coada.h"

#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Holds the queue's lock for one read-modify-write. When the lock file cannot
// be opened the work goes ahead unlocked rather than not at all.
class Lacat
{
public:
    explicit Lacat(int fel)
    {
        m_fd = ::open(QFile::encodeName(CoadaBackup::caleLacat()).constData(),
            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, fel) != 0 && errno == EINTR) { }
    }
    ~Lacat()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing the last descriptor releases the lock
    }
    Lacat(const Lacat &) = delete;
    Lacat &operator=(const Lacat &) = delete;

private:
    int m_fd = -1;
};

bool folderSigur(const QString &folder)
{
    if (folder.isEmpty() || folder.startsWith(u'/'))
        return false;
    const auto parti = QStringView(folder).split(u'/');
    for (const QStringView p : parti) {
        if (p == u"." || p == u"..")
            return false;
    }
    return true;
}

// The root of the drive an import went to: an absolute path below "/" that
// names its folders plainly. The root itself would mirror the whole system.
bool driveSigur(const QString &drive)
{
    if (!drive.startsWith(u'/'))
        return false;
    bool ceva = false;
    const auto parti = QStringView(drive).mid(1).split(u'/');
    for (const QStringView p : parti) {
        if (p == u"." || p == u"..")
            return false;
        ceva = ceva || !p.isEmpty();
    }
    return ceva;
}

struct Citita
{
    bool ok = false; // false: the file is there but could not be read at all
    QList<IntrareCoada> intrari;
    QList<QByteArray> stricate; // lines that are not UTF-8, as they stand
};

Citita citeste()
{
    Citita r;
    const QByteArray c = QFile::encodeName(CoadaBackup::cale());
    const std::optional<std::string> octeti = citesteFisierDate(c.constData());
    if (!octeti) {
        struct stat st;
        r.ok = ::lstat(c.constData(), &st) != 0 && errno == ENOENT;
        return r;
    }
    r.ok = true;
    // Line by line: one line the engine wrote from a name that is not UTF-8
    // must not hide every other entry.
    const QList<QByteArray> linii
        = QByteArray::fromRawData(octeti->data(), qsizetype(octeti->size())).split('\n');
    for (const QByteArray &octetiLinie : linii) {
        if (octetiLinie.isEmpty())
            continue;
        QStringDecoder dec(QStringDecoder::Utf8);
        const QString text = dec(octetiLinie);
        if (dec.hasError()) {
            r.stricate.append(QByteArray(octetiLinie.constData(), octetiLinie.size()));
            continue;
        }
        QStringView l(text);
        qsizetype i = 0;
        while (i < l.size() && l.at(i) == u'\t')
            ++i;
        l = l.mid(i);
        const qsizetype tab = l.indexOf(u'\t');
        if (tab <= 0 || tab + 1 >= l.size())
            continue;
        IntrareCoada e{ l.left(tab).toString(), l.mid(tab + 1).toString() };
        // The folder is joined under the drive roots: one that climbs out, or
        // is absolute, would point the mirror at files outside the import.
        if (!driveSigur(e.drive) || !folderSigur(e.folder)) {
            Jurnal::scrieDacaExista(QStringLiteral("BACKUP: intrare respinsa din coada: ") + e.drive
                + QStringLiteral(" -> ") + e.folder);
            continue;
        }
        r.intrari.append(e);
    }
    return r;
}

// Lines that could not be read leave the queue only once they are kept in
// "backup.coada.stricat" (appended to what is there): false when that failed.
bool pastreaza(const QList<QByteArray> &stricate)
{
    if (stricate.isEmpty())
        return true;
    const QString cale = CoadaBackup::cale() + QStringLiteral(".stricat");
    const QByteArray c = QFile::encodeName(cale);
    QByteArray tot;
    struct stat st;
    if (::lstat(c.constData(), &st) == 0) {
        const std::optional<std::string> vechi = citesteFisierDate(c.constData());
        if (!vechi)
            return false;
        tot = QByteArray(vechi->data(), qsizetype(vechi->size()));
    }
    for (const QByteArray &l : stricate)
        tot += l + '\n';
    if (!scrieAtomic(cale, tot))
        return false;
    Jurnal::scrieDacaExista(
        QStringLiteral("BACKUP: rânduri necitibile din coadă (%1), păstrate în ")
            .arg(stricate.size())
        + cale);
    return true;
}

void rescrie(const Citita &inainte, const QList<IntrareCoada> &intrari)
{
    if (!pastreaza(inainte.stricate))
        return;
    QString text;
    for (const IntrareCoada &e : intrari)
        text += e.drive + u'\t' + e.folder + u'\n';
    if (text.isEmpty()) {
        QFile::remove(CoadaBackup::cale());
        return;
    }
    scrieAtomic(CoadaBackup::cale(), text.toUtf8());
}

} // namespace

QString CoadaBackup::cale()
{
    return caleDate(u"/backup.coada");
}

QString CoadaBackup::caleLacat()
{
    return caleDate(u"/backup.coada.lock");
}

QList<IntrareCoada> CoadaBackup::intrari()
{
    // Shared: the engine's appends are single writes under LOCK_EX, so a
    // reader never meets half a line.
    Lacat lacat(LOCK_SH);
    return citeste().intrari;
}

void CoadaBackup::scrie(const QList<IntrareCoada> &intrari)
{
    asiguraDate();
    Lacat lacat(LOCK_EX);
    rescrie(citeste(), intrari);
}

void CoadaBackup::scoate(const QString &drive, const QString &folder)
{
    asiguraDate();
    Lacat lacat(LOCK_EX);
    const Citita c = citeste();
    // A queue that is there but cannot be read at all (a link, a folder) is
    // left as it stands: rewriting it from nothing would drop every entry.
    if (!c.ok)
        return;
    QList<IntrareCoada> ramase = c.intrari;
    ramase.removeIf([&](const IntrareCoada &e) { return e.drive == drive && e.folder == folder; });
    rescrie(c, ramase);
}
