// Backup engine: the instance, scheduling of runs and publication of progress.
#include "services/backup/backup.h"

#include "platform/lucru_fundal.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

Backup::Backup()
    // Nice 10 and the lowest best-effort I/O level: a mirror never slows an
    // import or the desktop down.
    : m_coada("dravona-backup", { 10, 7 })
{
    // Every post to the main thread goes through one object living there, so
    // publications arrive in the order they were made.
    m_principal = new QObject;
    if (QCoreApplication *app = QCoreApplication::instance())
        m_principal->moveToThread(app->thread());
}

Backup &Backup::shared()
{
    // Never destroyed: its worker may still be inside a run when the process ends.
    static Backup *const unic = new Backup;
    return *unic;
}

QString Backup::caleCoada()
{
    return CoadaBackup::cale();
}

QList<IntrareCoada> Backup::intrari()
{
    return CoadaBackup::intrari();
}

void Backup::scrie(const QList<IntrareCoada> &intrari)
{
    CoadaBackup::scrie(intrari);
}

void Backup::scoate(const QString &drive, const QString &folder)
{
    CoadaBackup::scoate(drive, folder);
}

void Backup::pe(std::function<void()> f) const
{
    QMetaObject::invokeMethod(m_principal, std::move(f), Qt::QueuedConnection);
}

void Backup::porneste()
{
    if (QThread::currentThread() != m_principal->thread())
        qFatal("Backup::porneste called off the main thread");
    if (m_programat)
        return;
    m_programat = true;
    m_coada.adauga([this] {
        // The program's end asks the run to stop as a release does.
        LucruFundal::Jeton j([this] {
            {
                std::lock_guard l(m_lacat);
            }
            m_trezire.notify_all();
        });
        // Cleared on the main thread, where it is read; the main thread never
        // waits for the worker, so this cannot deadlock.
        QMetaObject::invokeMethod(
            m_principal, [this] { m_programat = false; }, Qt::BlockingQueuedConnection);
        // The call is dropped, not run, when the program ends meanwhile.
        if (LucruFundal::seIncheie())
            return;
        proceseaza();
    });
}

void Backup::publica(const Stare &s)
{
    pe([this, s] {
        m_stare = s;
        if (laSchimbare)
            laSchimbare();
    });
}
