// Backup engine: free space, the wait for it, and giving a drive up on request.
#include "services/backup/backup.h"

#include "platform/tabel_montari.h"
#include "services/date/conf.h"

#include <QFile>
#include <QObject>
#include <QTimer>

#include <cerrno>
#include <chrono>

#include <sys/statvfs.h>

namespace {

// Monotonic, so a change of the system time can neither stretch nor shorten the release limit
// measured with it.
qint64 acumMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// A failed read gives 0, which asteaptaLoc takes as too little space, so its wait goes on.
qint64 Backup::liber(const QString &cale)
{
    struct statvfs sv;
    if (::statvfs(QFile::encodeName(cale).constData(), &sv) != 0)
        return 0;
    return qint64(sv.f_bavail) * qint64(sv.f_frsize);
}

bool Backup::esteDiscPlin(const Eroare &e)
{
    // cod is an errno only when fel is Posix; an exhausted quota counts as a full disk.
    return e.fel == Eroare::Posix && (e.cod == ENOSPC || e.cod == EDQUOT);
}

void Backup::asteaptaLoc(const QString &drive, qint64 octeti)
{
    // The timer has to be created and started on the thread whose event loop fires it, hence the
    // post.
    pe([this, drive, octeti] {
        if (m_cronPlin) {
            m_cronPlin->stop();
            m_cronPlin->deleteLater();
        }
        QTimer *cron = new QTimer(m_principal);
        m_cronPlin = cron;
        const auto opreste = [this, cron] {
            cron->stop();
            cron->deleteLater();
            // A newer wait may already have replaced this timer, and its pointer must then
            // survive.
            if (m_cronPlin == cron)
                m_cronPlin = nullptr;
        };
        QObject::connect(cron, &QTimer::timeout, m_principal, [this, drive, octeti, opreste] {
            if (Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) != QLatin1String("da")
                || Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()) != drive) {
                opreste();
                return;
            }
            // With octeti = 50000000 the run starts once 250000000 bytes are free; until then the
            // timer keeps ticking.
            if (liber(drive) < octeti + rezerva)
                return;
            opreste();
            porneste();
        });
        cron->start(int(ritm.plin * 1000));
    });
}

void Backup::elibereaza(const QString &volum, std::function<void()> apoi)
{
    // "/media/u/X/" and "/media/u/X" are one volume.
    const QString v = TabelMontari::curata(volum);
    bool folosit;
    {
        std::lock_guard l(m_lacat);
        folosit = !v.isEmpty() && m_folosite.contains(v);
    }
    if (!folosit || !m_stare.lucreaza) {
        apoi();
        return;
    }
    {
        std::lock_guard l(m_lacat);
        // Set under the mutex, so a waiter that tests it under the same mutex cannot miss the
        // notify.
        m_oprire = true;
    }
    m_trezire.notify_all();
    sondeazaEliberarea(acumMs(), std::move(apoi));
}

void Backup::sondeazaEliberarea(qint64 inceput, std::function<void()> apoi)
{
    // With the default periods this polls every 100 ms and gives up after 10000 ms, so apoi being
    // called does not prove that the volume was let go.
    if (!m_stare.lucreaza || acumMs() - inceput > qint64(ritm.limitaEliberare * 1000)) {
        apoi();
        return;
    }
    QTimer::singleShot(int(ritm.pasEliberare * 1000), m_principal,
        [this, inceput, apoi = std::move(apoi)]() mutable {
            sondeazaEliberarea(inceput, std::move(apoi));
        });
}
