/*
 * Mounts, unmounts, ejects and labels disks by calling the UDisks2 service on the system D-Bus.
 * The operations build an object path from a kernel name and send their method through apel, which
 * blocks the calling thread until the reply or the time limit. The result has three forms: a
 * success, a failure for a busy device or a refused right, and nullopt, which leaves the operation
 * to other means. disponibil tells whether the service runs or can be started.
 */
#include "platform/operatii_udisks.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFileInfo>

namespace {

const QString SERVICIU = QStringLiteral("org.freedesktop.UDisks2");
const int LIMITA_MS = 120000; // an eject may wait for a slow drive to flush

QString caleBloc(const QString &dev)
{
    // Kernel names are plain letters and digits, which D-Bus paths keep as is.
    return QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + dev;
}

// UDisks2 methods take a map of options as their last argument; an empty one asks for the
// defaults.
QVariantMap optiuni()
{
    return {};
}

// Busy and refused are answers; any other error lets the programs try.
std::optional<RezultatOperatie> dinEroare(
    const QDBusError &e, Operatie operatie, const QString &afisat, const QString &cale = QString())
{
    RezultatOperatie r;
    r.operatie = operatie;
    r.disc = afisat;
    if (e.name() == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy")) {
        r.esec = EsecOperatie::Ocupat;
        // Processes are looked up only when a path is given, which demonteaza does; a busy answer
        // to the other operations carries none.
        if (!cale.isEmpty())
            r.procese = OperatiiVolum::proceseCare(cale);
        return r;
    }
    // The prefix also matches NotAuthorizedCanObtain and NotAuthorizedDismissed, so a dismissed
    // password prompt counts as a refusal too.
    if (e.name().startsWith(QLatin1String("org.freedesktop.UDisks2.Error.NotAuthorized"))) {
        r.esec = EsecOperatie::FaraDrept;
        return r;
    }
    return std::nullopt;
}

// The reply is left in r in both cases, so on false the caller finds the error there for
// dinEroare.
template <class T>
bool apel(const QString &cale, const QString &interfata, const QString &metoda,
    const QVariantList &arg, QDBusReply<T> *r)
{
    QDBusInterface i(SERVICIU, cale, interfata, QDBusConnection::systemBus());
    i.setTimeout(LIMITA_MS);
    *r = i.callWithArgumentList(QDBus::Block, metoda, arg);
    return r->isValid();
}

} // namespace

bool OperatiiUdisks::disponibil()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *i = bus.interface();
    if (i->isServiceRegistered(SERVICIU))
        return true;
    // A service not yet running still counts when the bus can start it on demand, as the first
    // call to it would.
    QDBusInterface dbus(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), bus);
    const QDBusReply<QStringList> activabile = dbus.call(QStringLiteral("ListActivatableNames"));
    return activabile.isValid() && activabile.value().contains(SERVICIU);
}

std::optional<RezultatOperatie> OperatiiUdisks::monteaza(const QString &dev, const QString &afisat)
{
    QDBusReply<QString> r;
    if (!apel(caleBloc(dev), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
            QStringLiteral("Mount"), { optiuni() }, &r))
        return dinEroare(r.error(), Operatie::Montare, afisat);
    return reusita(r.value());
}

// On failure the disk is shown by the name of its mount folder: /media/usb gives "usb".
std::optional<RezultatOperatie> OperatiiUdisks::demonteaza(const QString &dev, const QString &cale)
{
    QDBusReply<void> r;
    if (!apel(caleBloc(dev), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
            QStringLiteral("Unmount"), { optiuni() }, &r))
        return dinEroare(r.error(), Operatie::Demontare, QFileInfo(cale).fileName(), cale);
    return reusita();
}

std::optional<RezultatOperatie> OperatiiUdisks::scoate(const QString &disc, const QString &afisat)
{
    const QString bloc = caleBloc(disc);
    // A loop device has no drive to eject; deleting it detaches its backing file.
    if (disc.startsWith(QLatin1String("loop"))) {
        QDBusReply<void> r;
        if (!apel(bloc, QStringLiteral("org.freedesktop.UDisks2.Loop"), QStringLiteral("Delete"),
                { optiuni() }, &r))
            return dinEroare(r.error(), Operatie::Scoatere, afisat);
        return reusita();
    }
    QDBusInterface b(SERVICIU, bloc, QStringLiteral("org.freedesktop.UDisks2.Block"),
        QDBusConnection::systemBus());
    const QDBusObjectPath drive = b.property("Drive").value<QDBusObjectPath>();
    // UDisks2 gives "/" as the drive of a block device that has none; an empty path comes from a
    // property that could not be read.
    if (drive.path().isEmpty() || drive.path() == QLatin1String("/"))
        return std::nullopt;
    QDBusInterface d(SERVICIU, drive.path(), QStringLiteral("org.freedesktop.UDisks2.Drive"),
        QDBusConnection::systemBus());
    QDBusReply<void> r;
    // Card readers eject the medium; USB drives are powered off instead, as a
    // file manager's "safely remove" does.
    const bool ejectabil = d.property("Ejectable").toBool();
    // Ejectable wins over CanPowerOff. With both false, or unreadable and so taken as false, Eject
    // is still tried and its reply decides.
    const bool oprire = !ejectabil && d.property("CanPowerOff").toBool();
    if (!apel(drive.path(), QStringLiteral("org.freedesktop.UDisks2.Drive"),
            oprire ? QStringLiteral("PowerOff") : QStringLiteral("Eject"), { optiuni() }, &r))
        return dinEroare(r.error(), Operatie::Scoatere, afisat);
    return reusita();
}

std::optional<RezultatOperatie> OperatiiUdisks::redenumeste(
    const QString &dev, const QString &nume, const QString &afisat)
{
    QDBusReply<void> r;
    if (!apel(caleBloc(dev), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
            QStringLiteral("SetLabel"), { nume, optiuni() }, &r))
        return dinEroare(r.error(), Operatie::Redenumire, afisat);
    return reusita();
}
