#include "flow/dosar_tinta.h"

#include "platform/lucru_fundal.h"

#include "platform/descriptor.h"
#include "platform/tabel_montari.h"
#include "services/retea/share.h"
#include "services/volume/dosar_sigur.h"
#include "services/volume/nume_disc.h"
#include "services/volume/prezenta.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace DosarTinta {

QString creeaza(const QString &drive, const QStringList &parti)
{
    if (!hardPrezent(drive))
        return QStringLiteral("hardul nu e conectat.");
    return DosarSigur::deschide(drive, parti, true);
}

void creeazaAsincron(const QString &drive, const QStringList &parti, int limitaMs, QObject *context,
    std::function<void(const QString &)> gata)
{
    if (!eVolumDeRetea(drive)) {
        gata(creeaza(drive, parti));
        return;
    }
    cuLimita([drive, parti] { return creeaza(drive, parti); }, limitaMs,
        QStringLiteral("hardul din rețea nu a răspuns la timp."), context, std::move(gata));
}

void cuLimita(std::function<QString()> lucru, int limitaMs, const QString &tarziu, QObject *context,
    std::function<void(const QString &)> gata)
{
    // Whichever comes first, the answer or the time limit, is taken.
    struct Stare
    {
        std::mutex m;
        bool gata = false;
    };
    auto st = std::make_shared<Stare>();
    auto o = std::make_shared<std::function<void(const QString &)>>(std::move(gata));
    QPointer<QObject> ctx(context);
    auto livreaza = [st, o, ctx](const QString &motiv) {
        {
            std::lock_guard<std::mutex> l(st->m);
            if (st->gata)
                return;
            st->gata = true;
        }
        if (ctx)
            (*o)(motiv);
    };
    auto *t = new QTimer(context);
    t->setSingleShot(true);
    QObject::connect(t, &QTimer::timeout, t, [livreaza, t, tarziu] {
        livreaza(tarziu);
        t->deleteLater();
    });
    t->start(limitaMs);
    std::thread([j = LucruFundal::jeton(), lucru = std::move(lucru), livreaza] {
        const QString motiv = lucru();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [livreaza, motiv] { livreaza(motiv); },
            Qt::QueuedConnection);
    }).detach();
}

QString canonic(const QString &cale)
{
    // The deepest part that exists is resolved; the rest is appended as given.
    QString rest;
    QString c = TabelMontari::curata(cale);
    while (!c.isEmpty()) {
        const QString r = QFileInfo(c).canonicalFilePath();
        if (!r.isEmpty())
            return rest.isEmpty() ? r : (r == QLatin1String("/") ? QString() : r) + rest;
        const qsizetype sl = c.lastIndexOf(QLatin1Char('/'));
        if (sl < 0)
            break;
        rest = c.mid(sl) + rest;
        c = sl == 0 ? QStringLiteral("/") : c.left(sl);
        if (c == QLatin1String("/") && QFileInfo(c).canonicalFilePath().isEmpty())
            break;
    }
    return TabelMontari::curata(cale);
}

bool subUnaDin(const QString &cale, const QStringList &radacini)
{
    const QString c = canonic(cale);
    if (c.isEmpty())
        return false;
    for (const QString &r0 : radacini) {
        const QString r = canonic(r0);
        if (r.isEmpty())
            continue;
        if (c == r || r == QLatin1String("/") || c.startsWith(r + QLatin1Char('/')))
            return true;
    }
    return false;
}

} // namespace DosarTinta
