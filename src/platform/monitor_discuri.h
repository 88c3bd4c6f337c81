#pragma once

#include <QHash>
#include <QObject>

#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Whole, non-internal disks appearing and disappearing, from udev (or the
// kernel's own uevents where no udev daemon runs), delivered on the thread that
// made the object. A disk appears when it is added with a medium, when a
// change reports a new medium, or when its size goes from 0 to something; it
// disappears the opposite ways.
class MonitorDiscuri : public QObject
{
    Q_OBJECT
public:
    explicit MonitorDiscuri(QObject *parent = nullptr);
    ~MonitorDiscuri() override;

    // false when no monitor could be opened (nothing is then reported).
    bool porneste();
    // "udev" when udevd runs (/run/udev/control), else "kernel".
    static QString sursa();

Q_SIGNALS:
    void aparut(const QString &disc);
    void disparut(const QString &disc);

private:
    struct Stare
    {
        bool extern_ = false;
        bool prezent = false;
        quint64 seq = 0; // the kernel's number of the medium reported last, 0 if unknown
    };
    void citesteEvenimente();

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notificare = nullptr;
    // A removed disk has no sysfs left to ask whether it was external.
    QHash<QString, Stare> m_discuri;
};
