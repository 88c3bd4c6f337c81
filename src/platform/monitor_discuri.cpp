#include "platform/monitor_discuri.h"

#include "platform/disc_bloc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

MonitorDiscuri::MonitorDiscuri(QObject *parent)
    : QObject(parent)
{ }

MonitorDiscuri::~MonitorDiscuri()
{
    delete m_notificare;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

QString MonitorDiscuri::sursa()
{
    return QFileInfo::exists(QStringLiteral("/run/udev/control")) ? QStringLiteral("udev")
                                                                  : QStringLiteral("kernel");
}

bool MonitorDiscuri::porneste()
{
    if (m_monitor)
        return true;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, sursa().toLatin1().constData());
    if (!m_monitor)
        return false;
    udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "block", "disk");
    if (udev_monitor_enable_receiving(m_monitor) < 0) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        return false;
    }
    // What is there before the first event, so a later change or removal can
    // be told apart from the disk's first sight.
    const QStringList discuri = QDir(QStringLiteral("/sys/block"))
                                    .entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &d : discuri) {
        QFile seq(QStringLiteral("/sys/block/%1/diskseq").arg(d));
        m_discuri.insert(d,
            { DiscBloc::fel(d) == DiscBloc::Fel::extern_, DiscBloc::marime(d) > 0,
                seq.open(QIODevice::ReadOnly) ? seq.readAll().trimmed().toULongLong() : 0 });
    }

    m_notificare = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notificare, &QSocketNotifier::activated, this, &MonitorDiscuri::citesteEvenimente);
    return true;
}

void MonitorDiscuri::citesteEvenimente()
{
    while (udev_device *d = udev_monitor_receive_device(m_monitor)) {
        const char *actiune = udev_device_get_action(d);
        const char *nume = udev_device_get_sysname(d);
        const char *fel = udev_device_get_devtype(d);
        // The kernel source is not filtered by the socket; do it here.
        const bool disc = fel && qstrcmp(fel, "disk") == 0;
        const char *mediu = udev_device_get_property_value(d, "DISK_MEDIA_CHANGE");
        // Attributes are read now, not when the event was sent: a late event
        // may already see the medium that a later one announces.
        const char *marime = udev_device_get_sysattr_value(d, "size");
        const char *seq = udev_device_get_sysattr_value(d, "diskseq");
        const QString n = nume ? QString::fromLocal8Bit(nume) : QString();
        const QByteArray a(actiune ? actiune : "");
        const bool prezent = marime && QByteArray(marime).trimmed().toLongLong() > 0;
        const bool mediuNou = mediu && qstrcmp(mediu, "1") == 0;
        const quint64 numar = seq ? QByteArray(seq).trimmed().toULongLong() : 0;
        udev_device_unref(d);
        if (!disc || n.isEmpty())
            continue;

        const Stare vechi = m_discuri.value(n);
        if (a == "remove") {
            m_discuri.remove(n);
            if (vechi.extern_ && vechi.prezent)
                Q_EMIT disparut(n);
            continue;
        }
        if (a != "add" && a != "change")
            continue;
        // A loop device learns its backing file when it is attached, so the
        // kind is asked again whenever a medium arrives.
        Stare nou{ prezent ? DiscBloc::fel(n) == DiscBloc::Fel::extern_ : vechi.extern_, prezent,
            numar };
        m_discuri.insert(n, nou);
        // A new medium while one was in (a swap) is news; a medium that
        // leaves can only leave once. The kernel numbers each medium a disk
        // gets, so the events of one attach (an add read late, then its
        // change) tell one medium, not a swap; without that number the
        // event's own words decide.
        const bool altMediu
            = numar != 0 && vechi.seq != 0 ? numar != vechi.seq : a == "add" || mediuNou;
        if (prezent && (altMediu || !vechi.prezent)) {
            if (nou.extern_)
                Q_EMIT aparut(n);
        } else if (!prezent && vechi.prezent && vechi.extern_) {
            Q_EMIT disparut(n);
        }
    }
}
