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

std::optional<std::string> citesteOcteti(const char *cale)
{
    const Descriptor d(::open(cale, O_RDONLY | O_CLOEXEC));
    if (!d)
        return std::nullopt;
    std::string text;
    char bucata[65536];
    for (;;) {
        const ssize_t n = ::read(d.fd(), bucata, sizeof bucata);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return text;
        text.append(bucata, std::size_t(n));
    }
}

QString citesteUtf8(const QString &cale, bool *ok)
{
    *ok = false;
    const std::optional<std::string> octeti = citesteOcteti(QFile::encodeName(cale).constData());
    if (!octeti)
        return {};
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec(QByteArrayView(octeti->data(), qsizetype(octeti->size())));
    if (dec.hasError())
        return {};
    *ok = true;
    return text;
}

bool pastreazaStricat(const QString &cale)
{
    QFile f(cale);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray octeti = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    return scrieAtomic(cale + QStringLiteral(".stricat"), octeti);
}
