/*
 * Derives the paths of the data directory and its files from the environment, and prepares that
 * directory at start-up. The paths are function-local statics that build on one another: CONF goes
 * through caleDate to DATE, which may ask HOME, so it does not matter which is used first.
 * pregatesteDate needs asiguraDate to have made the folder before it copies or writes anything
 * there.
 */
#include "services/date/date.h"

#include "platform/descriptor.h"
#include "platform/pachet.h"
#include "platform/utilizator.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

QString homeDinSistem()
{
    // A HOME that is set but empty counts as unset. The last fallback is "/", so the result is
    // never empty.
    const QString env = qEnvironmentVariable("HOME");
    if (!env.isEmpty())
        return env;
    const QString h = Utilizator::home();
    return h.isEmpty() ? QStringLiteral("/") : h;
}

QString dateDinSistem()
{
    // The XDG base directory rules ignore a relative XDG_DATA_HOME; honouring one
    // would move the data with the current directory.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty variable fails this test too. With /srv/d the result is /srv/d/Dravona;
    // with "d" it is .local/share/Dravona under HOME().
    const QString baza = xdg.startsWith(u'/') ? xdg : HOME() + QStringLiteral("/.local/share");
    return baza + QStringLiteral("/Dravona");
}

bool existaCeva(const QString &cale)
{
    // lstat does not follow links, so a dangling link still counts as something at the name and is
    // not taken for a free place.
    struct stat st;
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0;
}

// mkdir -p where every folder it creates is private to the user.
void creeazaPrivat(const QString &cale)
{
    const QByteArray c = QFile::encodeName(cale);
    // Starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b". A folder already there
    // makes mkdir fail harmlessly and keeps its mode. The end is tested before at(i), which would
    // be out of range there.
    for (qsizetype i = 1; i <= c.size(); ++i) {
        if (i == c.size() || c.at(i) == '/')
            ::mkdir(c.left(i).constData(), 0700);
    }
}

} // namespace

const QString &HOME()
{
    static const QString v = homeDinSistem();
    return v;
}

const QString &DATE()
{
    static const QString v = dateDinSistem();
    return v;
}

QString caleDate(QStringView sufix)
{
    QString r = DATE();
    r.append(sufix);
    return r;
}

const QString &CONF()
{
    static const QString v = caleDate(u"/config.conf");
    return v;
}

const QString &LOGFILE()
{
    static const QString v = caleDate(u"/jurnal.log");
    return v;
}

const QString &STARE()
{
    static const QString v = caleDate(u"/import.stare");
    return v;
}

const QString &MESAJ()
{
    static const QString v = caleDate(u"/import.mesaj");
    return v;
}

const QString &COMANDA()
{
    static const QString v = caleDate(u"/import.comanda");
    return v;
}

const QString &SCRIPT()
{
    static const QString v = [] {
        const QString r = Pachet::resursa(QStringLiteral("card-import"), QStringLiteral("sh"));
        return r.isEmpty() ? HOME() + QStringLiteral("/.claude/scripts/card-import.sh") : r;
    }();
    return v;
}

void asiguraDate()
{
    creeazaPrivat(DATE());
    // A folder made by an older version, by hand or restored from a backup
    // may let others read the imports' paths or plant files among ours.
    const Descriptor d(
        ::open(QFile::encodeName(DATE()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    // Checked and changed through one descriptor, so both concern the same folder even if the name
    // is replaced meanwhile. Mode 0755 leaves 055 under the mask and is tightened; 0700 leaves 0.
    if (d && ::fstat(d.fd(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::fchmod(d.fd(), 0700);
}

void pregatesteDate()
{
    asiguraDate();
    if (existaCeva(CONF()))
        return;

    struct Pereche
    {
        QString sursa;
        QString tinta;
    };
    const Pereche perechi[] = {
        { HOME() + QStringLiteral("/.claude/card-import.conf"), CONF() },
        { HOME() + QStringLiteral("/.claude/dravona-tipuri-card.json"),
            caleDate(u"/tipuri-card.json") },
        { HOME() + QStringLiteral("/.claude/dravona-tinte-card.json"),
            caleDate(u"/tinte-card.json") },
        { HOME() + QStringLiteral("/.claude/logs/card-import.log"), LOGFILE() },
    };
    bool preluare = false;
    for (const Pereche &p : perechi) {
        // Whatever already stands at the target wins over the legacy file.
        if (!QFileInfo::exists(p.sursa) || existaCeva(p.tinta))
            continue;
        QFile::copy(p.sursa, p.tinta);
        preluare = true;
    }

    // Tested again because the loop may just have brought in the legacy configuration, which the
    // defaults must not replace.
    if (!existaCeva(CONF())) {
        scrieAtomic(CONF(),
            QByteArrayLiteral("# Dravona: configurarea importului\n"
                              "DEST_DRIVE=\"${DEST_DRIVE:-}\"\n"
                              "DEST_FOLDER=\"${DEST_FOLDER:-}\"\n"
                              "AUTO_EJECT=\"${AUTO_EJECT:-1}\"\n"));
    }

    if (preluare) {
        // The one log line without a time stamp; it never creates the log.
        const QByteArray linie
            = (QStringLiteral("Date preluate din ~/.claude in ") + Jurnal::curata(DATE()) + u'\n')
                  .toUtf8();
        const int fd = ::open(QFile::encodeName(LOGFILE()).constData(),
            O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t n = ::write(fd, linie.constData(), linie.size());
            ::close(fd);
        }
    }
}
