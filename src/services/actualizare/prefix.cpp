/*
 * Finds the installed tree the program runs from, decides whether it may be replaced whole, and
 * swaps a new tree into its place. Staging folders and old trees sit beside the prefix, because a
 * rename cannot cross file systems. They are recognised later only by how their names begin, so
 * the creating and the cleaning functions must keep the same patterns.
 */
#include "services/actualizare/prefix.h"

#include "platform/pachet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names in a folder, "." and ".." left out; nothing when it cannot be read.
std::optional<QSet<QString>> nume(const QString &dosar)
{
    DIR *d = ::opendir(QFile::encodeName(dosar).constData());
    if (!d)
        return std::nullopt;
    QSet<QString> r;
    while (dirent *e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            r.insert(QFile::decodeName(n));
    }
    ::closedir(d);
    return r;
}

// lstat does not follow links, so a link to a folder is refused. nume alone would not notice, as
// opendir follows them.
bool dosarReal(const QString &cale)
{
    struct stat st;
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString parinte(const QString &prefix)
{
    return QFileInfo(prefix).absolutePath();
}

// Our own folders beside the prefix whose names begin with inceput.
void stergeFrati(const QString &prefix, const QString &inceput)
{
    // The names are all collected before anything is deleted, so the deletions do not disturb the
    // listing.
    const auto toate = nume(parinte(prefix));
    if (!toate)
        return;
    for (const QString &n : *toate) {
        if (n.startsWith(inceput))
            stergeArbore(parinte(prefix) + u'/' + n);
    }
}

// A folder arrives as FTW_DP, after its contents, and can be removed with rmdir. A failure returns
// -1, which stops the walk and makes nftw report it.
int sterge(const char *cale, const struct stat *, int tip, struct FTW *)
{
    return tip == FTW_DP ? ::rmdir(cale) : ::unlink(cale);
}

} // namespace

QString prefixCurent()
{
    const QString exe = Pachet::executabil();
    if (exe.isEmpty())
        return QString();
    // From "/opt/x/bin/dravona" this gives "/opt/x", with links resolved, or "" when the path does
    // not exist.
    return QFileInfo(QFileInfo(exe).absolutePath() + QStringLiteral("/..")).canonicalFilePath();
}

bool prefixDedicat(const QString &prefix)
{
    if (prefix.isEmpty() || prefix == u"/" || !dosarReal(prefix))
        return false;
    const auto radacina = nume(prefix);
    const auto bin = nume(prefix + QStringLiteral("/bin"));
    if (!radacina || !bin || !dosarReal(prefix + QStringLiteral("/bin")))
        return false;
    // Subtracting the allowed names must leave nothing, so one foreign entry keeps the whole tree
    // from being replaced. share may be missing; bin has been required above.
    if (!(*radacina - QSet<QString>{ QStringLiteral("bin"), QStringLiteral("share") }).isEmpty())
        return false;
    if (*bin != QSet<QString>{ QStringLiteral("dravona") })
        return false;
    if (radacina->contains(QStringLiteral("share"))) {
        const auto share = nume(prefix + QStringLiteral("/share"));
        if (!share || !dosarReal(prefix + QStringLiteral("/share")))
            return false;
        if (!(*share
                - QSet<QString>{ QStringLiteral("dravona"), QStringLiteral("applications"),
                    QStringLiteral("icons") })
                 .isEmpty())
            return false;
    }
    // Swapping the prefix changes entries of its parent folder, which takes write and search
    // permission there.
    return ::access(QFile::encodeName(parinte(prefix)).constData(), W_OK | X_OK) == 0;
}

QString creeazaStaging(const QString &prefix)
{
    // mkdtemp writes the unique name over the X's, so it needs a buffer of our own that it may
    // change.
    QByteArray sablon = QFile::encodeName(parinte(prefix) + QStringLiteral("/.dravona-nou-XXXXXX"));
    if (!::mkdtemp(sablon.data()))
        return QString();
    return QFile::decodeName(sablon);
}

void stergeStagingVechi(const QString &prefix)
{
    // A staging still in use matches too, so this must not run between creeazaStaging and
    // schimbaPrefix.
    stergeFrati(prefix, QStringLiteral(".dravona-nou-"));
}

void stergeVechi(const QString &prefix)
{
    stergeFrati(prefix, QFileInfo(prefix).fileName() + QStringLiteral(".vechi-"));
}

// Returns 0 or the errno of the step that failed. The old tree ends up beside the prefix, for
// build 41 under the prefix's name with ".vechi-41" added.
int schimbaPrefix(const QString &nou, const QString &prefix, quint64 buildVechi)
{
    const QByteArray n = QFile::encodeName(nou);
    const QByteArray p = QFile::encodeName(prefix);
    const QString vechiS = prefix + QStringLiteral(".vechi-") + QString::number(buildVechi);
    const QByteArray v = QFile::encodeName(vechiS);
    // A tree left by an earlier install of the same build is ours to replace.
    stergeArbore(vechiS);
    // The exchange is atomic: at each moment the prefix names either the old tree or the new one.
    if (::renameat2(AT_FDCWD, n.constData(), AT_FDCWD, p.constData(), RENAME_EXCHANGE) == 0) {
        // nou now names the old tree. Failing to move it aside costs only
        // a folder left in the staging, which is deleted with it.
        ::rename(n.constData(), v.constData());
        return 0;
    }
    // Only a missing exchange feature leads to the two renames below, between which the prefix
    // briefly does not exist. Other errors leave both trees where they were.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::rename(p.constData(), v.constData()) != 0)
        return errno;
    if (::rename(n.constData(), p.constData()) != 0) {
        // Saved first, because the rename that puts the old tree back may overwrite errno.
        const int e = errno;
        ::rename(v.constData(), p.constData());
        return e;
    }
    return 0;
}

bool stergeArbore(const QString &cale)
{
    const QByteArray c = QFile::encodeName(cale);
    struct stat st;
    // A path that is already gone counts as deleted.
    if (::lstat(c.constData(), &st) != 0)
        return errno == ENOENT;
    // A link is removed itself and its target is left alone.
    if (!S_ISDIR(st.st_mode))
        return ::unlink(c.constData()) == 0;
    // Extracted trees may hold folders without write permission.
    ::nftw(
        c.constData(),
        [](const char *f, const struct stat *s, int tip, struct FTW *) {
            // Removing a file takes rights on its folder and not on the file, so only folders are
            // changed: 0555 becomes 0755.
            if (tip == FTW_D || tip == FTW_DP)
                ::chmod(f, (s->st_mode & 07777) | S_IRWXU);
            return 0;
        },
        32, FTW_PHYS);
    // FTW_DEPTH visits a folder after its contents, so rmdir finds it empty. FTW_PHYS keeps the
    // walk from following links out of the tree.
    return ::nftw(c.constData(), sterge, 32, FTW_DEPTH | FTW_PHYS) == 0;
}
