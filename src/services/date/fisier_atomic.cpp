#include "services/date/fisier_atomic.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <unistd.h>

bool scrieAtomic(const QString &cale, const QByteArray &continut)
{
    QSaveFile f(cale);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(continut) != continut.size()) {
        f.cancelWriting();
        return false;
    }
    // commit() syncs the temporary file before renaming it over the target.
    if (!f.commit())
        return false;
    // The rename itself is only durable once the folder is synced.
    const QByteArray dosar = QFile::encodeName(QFileInfo(cale).absolutePath());
    const int fd = ::open(dosar.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

QString citesteUtf8(const QString &cale, bool *ok)
{
    *ok = false;
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray octeti = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return {};
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec(octeti);
    if (dec.hasError())
        return {};
    *ok = true;
    return text;
}
