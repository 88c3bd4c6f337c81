/*
 * Turns mount paths into the short names a user reads, and splits GVfs share folder names into
 * their keys. The last component of a path is first tried as a share name and stands unchanged
 * when it has no such form. The root has no last component, so its name comes from the file
 * system's label, looked up once and kept for the life of the process.
 */
#include "services/volume/nume_disc.h"

#include "platform/disc_bloc.h"
#include "platform/tabel_montari.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

QString numeDiscIntern()
{
    // The root's label is read once; probing the disk on every redraw would
    // cost a device open each time.
    static const QString nume = [] {
        const QList<IntrareMontare> tabel = TabelMontari::citeste();
        // Backwards, because a later mount on "/" covers an earlier one; only that last row is
        // tried.
        for (auto it = tabel.crbegin(); it != tabel.crend(); ++it) {
            if (it->tinta != QLatin1String("/"))
                continue;
            const QString dev = DiscBloc::numePentruMontare(*it);
            if (const auto id = DiscBloc::identitate(dev); id && !id->eticheta.isEmpty())
                return id->eticheta;
            break;
        }
        return QStringLiteral("Disc intern");
    }();
    return nume;
}

QString numeDisc(const QString &cale)
{
    const QStringList bucati = cale.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.isEmpty())
        return cale.isEmpty() || cale.startsWith(QLatin1Char('/')) ? numeDiscIntern() : cale;
    if (const QString share = numeShareGvfs(bucati.last()); !share.isEmpty())
        return share;
    return bucati.last();
}

QString caleScurta(const QString &cale)
{
    const QStringList bucati = cale.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.size() < 3)
        return cale;
    // "/media/ana/Foto" becomes "media/…/Foto": without its leading slash the result is for
    // display only.
    return bucati.first() + QStringLiteral("/\u2026/") + bucati.last();
}

QHash<QString, QString> cheiShareGvfs(const QString &nume)
{
    // A backend, then key=value pairs: a plain folder with a colon in its
    // name ("Foto:2024") is no share.
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(
        QStringLiteral("[a-z][a-z0-9+.-]*:[^,=]+=[^,]*(?:,[^,=]+=[^,]*)*")));
    QHash<QString, QString> rez;
    if (!forma.match(nume).hasMatch())
        return rez;
    const qsizetype doua = nume.indexOf(QLatin1Char(':'));
    for (const QString &p : nume.mid(doua + 1).split(QLatin1Char(','))) {
        const qsizetype egal = p.indexOf(QLatin1Char('='));
        // Decoding comes after the splits, so an encoded comma or equals sign (%2C, %3D) inside a
        // value cannot break a pair in two.
        rez.insert(p.left(egal), QUrl::fromPercentEncoding(p.mid(egal + 1).toUtf8()));
    }
    return rez;
}

QString numeShareGvfs(const QString &nume)
{
    const QHash<QString, QString> chei = cheiShareGvfs(nume);
    // "volume" steps in only when the "share" key is absent; a present but empty "share=" goes on
    // to the prefix.
    QString n = chei.value(QStringLiteral("share"), chei.value(QStringLiteral("volume")));
    if (n.isEmpty())
        n = QFileInfo(chei.value(QStringLiteral("prefix"))).fileName();
    if (n.isEmpty())
        n = chei.value(QStringLiteral("server"), chei.value(QStringLiteral("host")));
    return n;
}
