#include "services/retea/share.h"

#include "platform/tabel_montari.h"

#include <QFile>

#include <dirent.h>

namespace {

// The user's own GVfs FUSE folder, when it is mounted; other users' are not
// readable anyway.
QString gvfsPropriu(const QList<IntrareMontare> &tabel)
{
    const QByteArray run = qgetenv("XDG_RUNTIME_DIR");
    if (run.isEmpty())
        return {};
    const QString gvfs
        = TabelMontari::curata(QString::fromLocal8Bit(run) + QStringLiteral("/gvfs"));
    for (const IntrareMontare &m : tabel) {
        if (TabelMontari::curata(m.tinta) == gvfs && TabelMontari::eGvfs(m))
            return gvfs;
    }
    return {};
}

// The share folders inside GVfs. Only the FUSE root is listed, which its
// daemon answers from memory; no share is touched.
QStringList dosareGvfs(const QString &gvfs, const QList<IntrareMontare> &tabel)
{
    QStringList rez;
    if (gvfs.isEmpty())
        return rez;
    DIR *d = ::opendir(QFile::encodeName(gvfs).constData());
    if (!d)
        return rez;
    while (dirent *e = ::readdir(d)) {
        const QString nume = QFile::decodeName(e->d_name);
        if (nume == QLatin1String(".") || nume == QLatin1String(".."))
            continue;
        const QString cale = gvfs + QLatin1Char('/') + nume;
        if (TabelMontari::eDeRetea(QString(), cale, tabel))
            rez.append(cale);
    }
    ::closedir(d);
    rez.sort();
    return rez;
}

// The line of the table mounted at target; the last one wins, being the one on top.
const IntrareMontare *montareLa(const QString &tinta, const QList<IntrareMontare> &tabel)
{
    const IntrareMontare *gasit = nullptr;
    for (const IntrareMontare &m : tabel) {
        if (TabelMontari::curata(m.tinta) == tinta)
            gasit = &m;
    }
    return gasit;
}

// Mount lines hold the address unescaped ("//nas/Poze Noi"); what is kept must
// read back as a URL.
QString codificat(const QString &adresa)
{
    return faraParola(QUrl(adresa, QUrl::TolerantMode).toString(QUrl::FullyEncoded));
}

} // namespace

QStringList shareuriGvfs(const QList<IntrareMontare> &tabel)
{
    return dosareGvfs(gvfsPropriu(tabel), tabel);
}

bool eVolumDeRetea(const QString &cale)
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const QString rad = TabelMontari::radacinaPentru(cale, tabel);
    if (rad.isEmpty())
        return false;
    const QString dosar = TabelMontari::dosarGvfs(cale, tabel);
    // A share gone from GVfs leaves nothing behind its old path.
    if (!dosar.isEmpty())
        return shareuriGvfs(tabel).contains(dosar);
    const IntrareMontare *m = montareLa(rad, tabel);
    return m && TabelMontari::eDeRetea(m->fstype, cale, tabel);
}

std::optional<QString> sursaRetea(const QString &cale)
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const QString rad = TabelMontari::radacinaPentru(cale, tabel);
    if (rad.isEmpty())
        return std::nullopt;
    const QString dosar = TabelMontari::dosarGvfs(cale, tabel);
    if (!dosar.isEmpty()) {
        if (rad != dosar || !shareuriGvfs(tabel).contains(dosar))
            return std::nullopt;
        return sursaDinUriGvfs(uriGvfsPentru(dosar));
    }
    const IntrareMontare *m = montareLa(rad, tabel);
    if (!m)
        return std::nullopt;
    return sursaDinMontare(m->fstype, m->sursa);
}

std::optional<QString> sursaDinMontare(const QString &fstype, const QString &sursa)
{
    if (fstype == QLatin1String("cifs") || fstype == QLatin1String("smb3")) {
        if (sursa.startsWith(QLatin1String("//")))
            return codificat(QStringLiteral("smb:") + sursa);
        return std::nullopt;
    }
    if (fstype == QLatin1String("davfs") || fstype == QLatin1String("fuse.davfs")) {
        if (sursa.startsWith(QLatin1String("http")))
            return codificat(sursa);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> sursaDinUriGvfs(const QString &uri)
{
    QUrl u(uri);
    if (!u.isValid() || u.host().isEmpty())
        return std::nullopt;
    const QString schema = u.scheme();
    // GVfs names WebDAV "dav"; the address kept is the web one.
    if (schema == QLatin1String("dav"))
        u.setScheme(QStringLiteral("http"));
    else if (schema == QLatin1String("davs"))
        u.setScheme(QStringLiteral("https"));
    else if (schema != QLatin1String("smb") && schema != QLatin1String("afp"))
        return std::nullopt;
    u = u.adjusted(QUrl::StripTrailingSlash);
    return faraParola(u.toString(QUrl::FullyEncoded));
}
