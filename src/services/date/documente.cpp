/*
 * Finds a shipped HTML document by its bare name and passes it to Deschizator, or the web page
 * when there is none.
 */
#include "services/date/documente.h"

#include "platform/deschizator.h"
#include "platform/pachet.h"

#include <QFileInfo>
#include <QUrl>

QString Documente::urlDoc(const QString &nume)
{
    // A document is named, never a path: nothing outside the folder opens.
    if (nume.isEmpty() || nume.contains(u'/'))
        return {};
    const QString cale = Pachet::dosarResurse() + QStringLiteral("/Documentatie/") + nume
        + QStringLiteral(".html");
    // A folder of that name is turned down too; the empty result is what sends deschideDoc to the
    // web page.
    return QFileInfo(cale).isFile() ? cale : QString();
}

QString Documente::paginaProdus()
{
    return QStringLiteral("https://dravona.ro/");
}

void Documente::deschideDoc(const QString &nume)
{
    const QString cale = urlDoc(nume);
    Deschizator::deschide(cale.isEmpty() ? QUrl(paginaProdus()) : QUrl::fromLocalFile(cale));
}
