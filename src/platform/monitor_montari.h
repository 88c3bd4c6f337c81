#pragma once

#include "platform/tabel_montari.h"

#include <QHash>
#include <QObject>

class QSocketNotifier;
struct libmnt_monitor;

// Mounts, unmounts and moves of volumes, found by comparing the mount table
// before and after each kernel notice; delivered on the thread that made the
// object. Entries are matched by device (major:minor, or the source for
// mounts without a device number) and target; one device leaving one target
// for another in a single change is a rename. Mounts on loop devices that
// belong to nobody here (see DiscBloc::fel) are not reported.
class MonitorMontari : public QObject
{
    Q_OBJECT
public:
    explicit MonitorMontari(QObject *parent = nullptr);
    ~MonitorMontari() override;

    bool porneste();

Q_SIGNALS:
    void montat(const IntrareMontare &m);
    void demontat(const IntrareMontare &m);
    void redenumit(const IntrareMontare &vechi, const IntrareMontare &nou);

private:
    void laSchimbare();
    static QString cheieDisc(const IntrareMontare &m);
    bool ignorat(const IntrareMontare &m);

    libmnt_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notificare = nullptr;
    QList<IntrareMontare> m_tabel;
    // Decided while the device is still attached: a loop device detached
    // right after its unmount has no backing file left to ask.
    QHash<QString, bool> m_ignorate;
};
