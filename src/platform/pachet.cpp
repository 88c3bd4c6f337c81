#include "platform/pachet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <climits>
#include <unistd.h>

QString Pachet::executabil()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    QString cale = QFile::decodeName(QByteArray(buf, n));
    // A package upgrade replaces the binary under the running program; the
    // kernel then names the old inode "PATH (deleted)", which the engine could
    // not start. The new binary sits at PATH.
    const QLatin1String sters(" (deleted)");
    if (cale.endsWith(sters) && !QFileInfo::exists(cale))
        cale.chop(sters.size());
    return cale;
}

QString Pachet::dosarResurse()
{
    const QString exe = executabil();
    if (exe.isEmpty())
        return {};
    QDir prefix = QFileInfo(exe).dir();
    prefix.cdUp();
    return prefix.absolutePath() + QStringLiteral("/share/dravona");
}

QString Pachet::resursa(const QString &nume, const QString &tip)
{
    const QString ext = tip == QLatin1String("icns") ? QStringLiteral("png") : tip;
    const QString cale = dosarResurse() + u'/' + nume + u'.' + ext;
    return QFileInfo(cale).isFile() ? cale : QString();
}

QJsonObject Pachet::info()
{
    QFile f(dosarResurse() + QStringLiteral("/info.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
