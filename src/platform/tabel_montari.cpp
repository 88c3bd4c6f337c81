/*
 * Reads the kernel's mount table through libmount and answers which mount or GVfs share holds a
 * path and whether it is remote. The two readers share pentruFiecare and differ in what they copy
 * from an entry. The path questions first bring both sides to the form curata gives and then
 * compare them with tine. Overloads without a table read one for that call, so a caller with many
 * paths should read it once and pass it in.
 */
#include "platform/tabel_montari.h"

#include <QDir>

#include <libmount/libmount.h>

#include <memory>

namespace {

struct StergeTabel
{
    // Drops our reference, and the table is freed with the last one; its entries go with it.
    void operator()(libmnt_table *t) const { mnt_unref_table(t); }
};
struct StergeIter
{
    void operator()(libmnt_iter *i) const { mnt_free_iter(i); }
};

QString text(const char *s)
{
    return s ? QString::fromLocal8Bit(s) : QString();
}

// "a" holds "b" when b is a or lies below it, component-wise.
bool tine(const QString &a, const QString &b)
{
    if (a == QLatin1String("/"))
        return b.startsWith(QLatin1Char('/'));
    // The character after the prefix must be a slash, so "/mnt/a" holds "/mnt/a/x" but not
    // "/mnt/ab". Equality is tested first, which keeps at() within b.
    return b == a || (b.startsWith(a) && b.at(a.size()) == QLatin1Char('/'));
}

QString gvfsDinMediu()
{
    // An unset or relative XDG_RUNTIME_DIR gives "", which the callers must test before comparing.
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    if (run.isEmpty())
        return {};
    return TabelMontari::curata(QString::fromLocal8Bit(run) + QStringLiteral("/gvfs"));
}

} // namespace

QString TabelMontari::curata(const QString &cale)
{
    if (!cale.startsWith(QLatin1Char('/')))
        return {};
    return QDir::cleanPath(cale);
}

namespace {

// Every entry of /proc/self/mountinfo, as libmount decodes it.
template <typename F>
void pentruFiecare(F &&f)
{
    std::unique_ptr<libmnt_table, StergeTabel> tabel(mnt_new_table());
    // A table that cannot be read yields no entries, so the callers see an empty list and no
    // error.
    if (!tabel || mnt_table_parse_file(tabel.get(), "/proc/self/mountinfo") != 0)
        return;
    std::unique_ptr<libmnt_iter, StergeIter> it(mnt_new_iter(MNT_ITER_FORWARD));
    if (!it)
        return;
    libmnt_fs *fs = nullptr;
    // fs belongs to the table, which is gone when this function returns; f has to copy whatever it
    // keeps.
    while (mnt_table_next_fs(tabel.get(), it.get(), &fs) == 0)
        f(fs);
}

// A std::string may not be built from a null pointer, so a missing field becomes "". The bytes are
// not decoded, unlike in text.
std::string octeti(const char *s)
{
    return s ? std::string(s) : std::string();
}

} // namespace

std::vector<TabelMontari::Octeti> TabelMontari::citesteOcteti()
{
    std::vector<Octeti> rez;
    pentruFiecare([&](libmnt_fs *fs) {
        rez.push_back({ octeti(mnt_fs_get_target(fs)), octeti(mnt_fs_get_fstype(fs)),
            octeti(mnt_fs_get_source(fs)) });
    });
    return rez;
}

QList<IntrareMontare> TabelMontari::citeste()
{
    QList<IntrareMontare> rez;
    pentruFiecare([&](libmnt_fs *fs) {
        IntrareMontare m;
        m.id = mnt_fs_get_id(fs);
        m.dev = mnt_fs_get_devno(fs);
        m.sursa = text(mnt_fs_get_source(fs));
        m.tinta = text(mnt_fs_get_target(fs));
        m.fstype = text(mnt_fs_get_fstype(fs));
        m.radacina = text(mnt_fs_get_root(fs));
        m.optiuni = text(mnt_fs_get_options(fs));
        rez.append(std::move(m));
    });
    return rez;
}

bool TabelMontari::eGvfs(const IntrareMontare &m)
{
    if (m.fstype == QLatin1String("fuse.gvfsd-fuse"))
        return true;
    const QString dinMediu = gvfsDinMediu();
    // Besides the usual type name, whatever is mounted at the gvfs folder of the runtime directory
    // counts as GVfs.
    return !dinMediu.isEmpty() && curata(m.tinta) == dinMediu;
}

QString TabelMontari::dosarGvfs(const QString &cale, const QList<IntrareMontare> &tabel)
{
    const QString c = curata(cale);
    if (c.isEmpty())
        return {};
    for (const IntrareMontare &m : tabel) {
        if (!eGvfs(m))
            continue;
        const QString t = curata(m.tinta);
        // The mount folder itself is not a share, so c must lie strictly below it.
        if (t.isEmpty() || t == QLatin1String("/") || !tine(t, c) || c == t)
            continue;
        // The search starts after the slash that follows the mount. With t "/run/user/1000/gvfs"
        // (19 characters) and c "/run/user/1000/gvfs/dav:x/d", it starts at 20, finds the slash at
        // 25 and keeps "/run/user/1000/gvfs/dav:x". Without a further slash c is the share folder
        // itself.
        const int dupa = c.indexOf(QLatin1Char('/'), t.size() + 1);
        return dupa < 0 ? c : c.left(dupa);
    }
    return {};
}

QString TabelMontari::dosarGvfs(const QString &cale)
{
    return dosarGvfs(cale, citeste());
}

QString TabelMontari::radacinaPentru(const QString &cale, const QList<IntrareMontare> &tabel)
{
    const QString c = curata(cale);
    if (c.isEmpty())
        return {};
    // A GVfs share folder is deeper than any mount target that holds it, except
    // a mount made inside the share itself, which the loop below still finds.
    QString best = dosarGvfs(c, tabel);
    for (const IntrareMontare &m : tabel) {
        const QString t = curata(m.tinta);
        // Every target that holds c is a prefix of it, so the longest one is the deepest: for
        // "/home/u" the target "/home" beats "/" whatever their order in the table.
        if (!t.isEmpty() && t.size() > best.size() && tine(t, c))
            best = t;
    }
    return best;
}

QString TabelMontari::radacinaPentru(const QString &cale)
{
    return radacinaPentru(cale, citeste());
}

bool TabelMontari::eRadacina(const QString &cale)
{
    const QString c = curata(cale);
    // A path is a root exactly when the deepest root holding it is the path itself.
    return !c.isEmpty() && radacinaPentru(c) == c;
}

namespace {

bool felDeRetea(const QString &fstype)
{
    // The whole type name must match, so a FUSE variant needs its own entry.
    static const QStringList feluri = {
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.davfs"),
    };
    return feluri.contains(fstype);
}

// GVfs names each share folder after its backend.
bool shareDeRetea(const QString &share)
{
    // The colon ends the backend's name: "dav:" does not match a folder that begins with "davs:",
    // so both are listed.
    static const QStringList backenduri = {
        QStringLiteral("smb-share:"),
        QStringLiteral("afp-volume:"),
        QStringLiteral("dav:"),
        QStringLiteral("davs:"),
        QStringLiteral("nfs:"),
    };
    const QString nume = share.mid(share.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString &b : backenduri) {
        if (nume.startsWith(b))
            return true;
    }
    return false;
}

} // namespace

bool TabelMontari::eDeRetea(const IntrareMontare &m)
{
    if (felDeRetea(m.fstype))
        return true;
    // A mount made inside a GVfs share is as remote as the share; only then is
    // the table worth reading again.
    const QString gvfs = gvfsDinMediu();
    const QString t = curata(m.tinta);
    // Only a target strictly below the GVfs mount goes on. Other mounts are settled here without
    // reading the table again.
    if (gvfs.isEmpty() || !tine(gvfs, t) || t == gvfs)
        return false;
    return shareDeRetea(dosarGvfs(t));
}

bool TabelMontari::eDeRetea(const QString &fstype, const QString &cale)
{
    // The type is tested first because it costs nothing, while the share lookup reads the whole
    // mount table.
    if (felDeRetea(fstype))
        return true;
    if (cale.isEmpty())
        return false;
    const QString share = dosarGvfs(cale);
    return !share.isEmpty() && shareDeRetea(share);
}

bool TabelMontari::eDeRetea(
    const QString &fstype, const QString &cale, const QList<IntrareMontare> &tabel)
{
    if (felDeRetea(fstype))
        return true;
    const QString share = dosarGvfs(cale, tabel);
    return !share.isEmpty() && shareDeRetea(share);
}
