#include "services/date/fisier_atomic.h"

#include "platform/descriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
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
    // The rename itself is only durable once the folder is synced. A file
    // system that cannot sync a folder at all (EINVAL) makes it as durable as
    // it gets there.
    const QByteArray dosar = QFile::encodeName(QFileInfo(cale).absolutePath());
    Descriptor d(::open(dosar.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d)
        return false;
    if (::fsync(d.fd()) != 0 && errno != EINVAL)
        return false;
    return d.inchide() == 0;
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
