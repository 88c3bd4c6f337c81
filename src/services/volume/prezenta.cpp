#include "services/volume/prezenta.h"

#include "platform/limita_timp.h"
#include "platform/tabel_montari.h"

#include <QFile>

#include <sys/stat.h>

namespace {
// A drive that has not answered a folder test within this is taken for gone.
constexpr int msLimitaPrezenta = 3000;
} // namespace

bool hardPrezent(const QString &drive)
{
    const QString c = TabelMontari::curata(drive);
    if (c.isEmpty())
        return false;
    return c == QStringLiteral("/") || TabelMontari::eRadacina(c);
}

bool hardAccesibil(const QString &drive)
{
    if (!hardPrezent(drive))
        return false;
    const QByteArray c = QFile::encodeName(TabelMontari::curata(drive));
    const auto dosar = [c] {
        struct stat st
        {
        };
        return ::stat(c.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    // A local disk gets the limit too: one that stopped answering would hold
    // the disk queue, and START with it.
    return inLimita<bool>("prezenta:" + c.toStdString(), msLimitaPrezenta, dosar).value_or(false);
}
