/*
 * Builds the network rows of the volume list: mounted shares first, then announced servers that
 * can still be connected to. A server is left out when it is this machine or already has a mount.
 * Announcements, mount sources and local host names spell the same server differently, so they are
 * all reduced by numeServer before being compared. One mount table serves both the share rows and
 * the set of connected servers, which keeps the two parts consistent.
 */
#include "services/retea/retea_randuri.h"

#include "platform/spatiu_volum.h"
#include "services/retea/share.h"
#include "services/volume/nume_disc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

namespace {

QString prettyHostname()
{
    QFile f(QStringLiteral("/etc/machine-info"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    while (!f.atEnd()) {
        const QString linie = QString::fromUtf8(f.readLine()).trimmed();
        if (!linie.startsWith(QLatin1String("PRETTY_HOSTNAME=")))
            continue;
        // 16 is the length of "PRETTY_HOSTNAME=".
        QString v = linie.mid(16);
        // Quotes are removed only as a matching pair; the size check keeps a lone quote from
        // counting as both ends.
        if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
            && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

bool montareDeRetea(const IntrareMontare &m)
{
    // GVfs mounts are left out here because their shares are listed separately through
    // shareuriGvfs.
    return !TabelMontari::eGvfs(m) && TabelMontari::eDeRetea(m.fstype, QString());
}

} // namespace

QString numeServer(const QString &nume)
{
    QString n = nume.toLower();
    // The long suffixes come first: cutting ".local" from "nas._smb._tcp.local" would leave
    // "nas._smb._tcp". The loop goes on after a match, so "nas.local._smb._tcp.local" ends as
    // "nas".
    for (const QLatin1String sufix : { QLatin1String("._smb._tcp.local"),
             QLatin1String("._afpovertcp._tcp.local"), QLatin1String(".local") }) {
        if (n.endsWith(sufix))
            n.chop(sufix.size());
    }
    return n;
}

QString serverDinSursa(const QString &sursa)
{
    QString s = sursa;
    // A web address: its scheme first, or the cut below would keep "https:".
    const qsizetype schema = s.indexOf(QLatin1String("://"));
    if (schema > 0 && !s.left(schema).contains(QLatin1Char('/')))
        s = s.mid(schema + 1);
    // Cuts the user part: "//ana@nas/foto" becomes "nas/foto", and then "nas" at the first slash.
    const qsizetype at = s.indexOf(QLatin1Char('@'));
    if (at >= 0)
        s = s.mid(at + 1);
    else if (s.startsWith(QLatin1String("//")))
        s = s.mid(2);
    s = s.left(s.indexOf(QLatin1Char('/')) < 0 ? s.size() : s.indexOf(QLatin1Char('/')));
    // NFS names its server as "host:/export".
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    // Decoded last, so that an escaped slash or at sign inside the name cannot move the cuts
    // above.
    return QUrl::fromPercentEncoding(s.toUtf8());
}

QSet<QString> servereConectate(const QList<IntrareMontare> &tabel)
{
    QSet<QString> rez;
    for (const IntrareMontare &m : tabel) {
        if (montareDeRetea(m))
            rez.insert(numeServer(serverDinSursa(m.sursa)));
    }
    for (const QString &dosar : shareuriGvfs(tabel)) {
        const QHash<QString, QString> chei = cheiShareGvfs(QFileInfo(dosar).fileName());
        // Some shares carry their machine under "server", others under "host"; the first is
        // preferred.
        const QString server
            = chei.value(QStringLiteral("server"), chei.value(QStringLiteral("host")));
        if (!server.isEmpty())
            rez.insert(numeServer(server));
    }
    return rez;
}

QSet<QString> servereConectate()
{
    return servereConectate(TabelMontari::citeste());
}

QSet<QString> numeProprii()
{
    QSet<QString> rez;
    for (const QString &n :
        { QSysInfo::machineHostName(), prettyHostname(), retea().gazdaAvahi() }) {
        const QString s = numeServer(n);
        if (!s.isEmpty())
            rez.insert(s);
    }
    return rez;
}

QList<Volum> randuriServere(const QList<Retea::Server> &servere, const QSet<QString> &conectate,
    const QSet<QString> &proprii)
{
    QList<Volum> rez;
    for (const Retea::Server &s : servere) {
        if (proprii.contains(numeServer(s.nume)))
            continue;
        QString host;
        if (!s.host.isEmpty()) {
            if (proprii.contains(numeServer(s.host)))
                continue;
            host = s.host;
        } else {
            // Until the service is resolved its own name serves as the host: "nas" gives
            // "nas.local".
            host = s.nume + QStringLiteral(".local");
        }
        // Both names are tried, because the mount may have been made through the host or through
        // the service name.
        if (conectate.contains(numeServer(host)) || conectate.contains(numeServer(s.nume)))
            continue;
        Volum v;
        v.nume = s.nume;
        v.montat = false;
        v.dev = s.protocol_ + QStringLiteral("://") + host;
        v.retea = true;
        rez.append(v);
    }
    return rez;
}

QList<Volum> randuriShare(const QList<IntrareMontare> &tabel)
{
    QList<Volum> rez;
    QSet<QString> vazute;
    auto adauga = [&](const QString &cale, const QString &nume) {
        // One set covers both loops below, so a path is listed once, under the name it was first
        // met with.
        if (cale.isEmpty() || vazute.contains(cale))
            return;
        vazute.insert(cale);
        // A server that stopped answering must not hold the disk queue.
        const SpatiuVolum s = SpatiuVolum::citeste(cale, 500);
        Volum v;
        // A target such as "/" has no last component, so the path itself becomes the name.
        v.nume = nume.isEmpty() ? cale : nume;
        v.cale = cale;
        v.liber = s.liber;
        v.total = s.total;
        v.montat = true;
        v.share = true;
        rez.append(v);
    };
    for (const IntrareMontare &m : tabel) {
        if (montareDeRetea(m)) {
            const QString cale = TabelMontari::curata(m.tinta);
            adauga(cale, QFileInfo(cale).fileName());
        }
    }
    for (const QString &dosar : shareuriGvfs(tabel)) {
        // Named after the share, as the server calls it.
        const QString nume = numeShareGvfs(QFileInfo(dosar).fileName());
        adauga(dosar, nume);
    }
    return rez;
}

void adaugaRanduriRetea(QList<Volum> &randuri, const QList<IntrareMontare> &tabel)
{
    randuri += randuriShare(tabel);
    const QSet<QString> conectate = servereConectate(tabel);
    const QSet<QString> proprii = numeProprii();
    // Copied and sorted under the browser's lock; compared after it is released.
    randuri += randuriServere(retea().servere(), conectate, proprii);
}
