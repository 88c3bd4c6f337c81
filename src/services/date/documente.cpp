#include "services/date/documente.h"

#include "platform/pachet.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

QString Documente::urlDoc(const QString &nume)
{
    // A document is named, never a path: nothing outside the folder opens.
    if (nume.isEmpty() || nume.contains(u'/'))
        return {};
    const QString cale = Pachet::dosarResurse() + QStringLiteral("/Documentatie/") + nume
        + QStringLiteral(".html");
    return QFileInfo(cale).isFile() ? cale : QString();
}

QString Documente::paginaProdus()
{
    return QStringLiteral("https://dravona.ro/");
}

void Documente::deschideDoc(const QString &nume)
{
    const QString cale = urlDoc(nume);
    const QString tinta = cale.isEmpty() ? paginaProdus() : QUrl::fromLocalFile(cale).toString();
    if (tinta.isEmpty())
        return;
    // xdg-open comes with most desktops; GLib's own opener is always here.
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), { tinta }))
        QProcess::startDetached(QStringLiteral("gio"), { QStringLiteral("open"), tinta });
}
