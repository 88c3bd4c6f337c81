#include "services/backup/coada.h"

#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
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
            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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

QList<IntrareCoada> citeste()
{
    QList<IntrareCoada> r;
    bool ok = false;
    const QString text = citesteUtf8(CoadaBackup::cale(), &ok);
    if (!ok)
        return r;
    const auto linii = QStringView(text).split(u'\n', Qt::SkipEmptyParts);
    for (QStringView l : linii) {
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
        if (!folderSigur(e.folder)) {
            Jurnal::scrieDacaExista(QStringLiteral("BACKUP: intrare respinsa din coada: ") + e.drive
                + QStringLiteral(" -> ") + e.folder);
            continue;
        }
        r.append(e);
    }
    return r;
}

void rescrie(const QList<IntrareCoada> &intrari)
{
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
    return citeste();
}

void CoadaBackup::scrie(const QList<IntrareCoada> &intrari)
{
    asiguraDate();
    Lacat lacat(LOCK_EX);
    rescrie(intrari);
}

void CoadaBackup::scoate(const QString &drive, const QString &folder)
{
    asiguraDate();
    Lacat lacat(LOCK_EX);
    QList<IntrareCoada> ramase = citeste();
    ramase.removeIf([&](const IntrareCoada &e) { return e.drive == drive && e.folder == folder; });
    rescrie(ramase);
}
