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
    return QString::fromLocal8Bit(buf, n);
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
