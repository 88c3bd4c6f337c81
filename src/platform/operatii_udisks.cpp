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

QVariantMap optiuni()
{
    return {};
}

std::optional<RezultatOperatie> dinEroare(
    const QDBusError &e, const QString &cale, const QString &ce)
{
    if (e.name() == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy")) {
        const QString cine = OperatiiVolum::proceseCare(cale);
        const QString n = QFileInfo(cale).fileName();
        return RezultatOperatie{ false, {},
            cine.isEmpty() ? QStringLiteral(
                "Discul %1 e încă folosit de un program; închide-l și încearcă din nou.")
                                 .arg(n)
                           : QStringLiteral("Discul %1 e încă folosit de: %2.").arg(n, cine) };
    }
    if (e.name().startsWith(QLatin1String("org.freedesktop.UDisks2.Error.NotAuthorized")))
        return RezultatOperatie{ false, {},
            QStringLiteral("Nu ai dreptul să %1 acest disc.").arg(ce) };
    return std::nullopt;
}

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
    QDBusInterface dbus(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), bus);
    const QDBusReply<QStringList> activabile = dbus.call(QStringLiteral("ListActivatableNames"));
    return activabile.isValid() && activabile.value().contains(SERVICIU);
}

std::optional<RezultatOperatie> OperatiiUdisks::monteaza(const QString &dev)
{
    QDBusReply<QString> r;
    if (!apel(caleBloc(dev), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
            QStringLiteral("Mount"), { optiuni() }, &r))
        return dinEroare(r.error(), QString(), QStringLiteral("monta"));
    return RezultatOperatie{ true, r.value(), {} };
}

std::optional<RezultatOperatie> OperatiiUdisks::demonteaza(const QString &dev, const QString &cale)
{
    QDBusReply<void> r;
    if (!apel(caleBloc(dev), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
            QStringLiteral("Unmount"), { optiuni() }, &r))
        return dinEroare(r.error(), cale, QStringLiteral("demonta"));
    return RezultatOperatie{ true, {}, {} };
}

std::optional<RezultatOperatie> OperatiiUdisks::scoate(const QString &disc)
{
    const QString bloc = caleBloc(disc);
    if (disc.startsWith(QLatin1String("loop"))) {
        QDBusReply<void> r;
        if (!apel(bloc, QStringLiteral("org.freedesktop.UDisks2.Loop"), QStringLiteral("Delete"),
                { optiuni() }, &r))
            return dinEroare(r.error(), QString(), QStringLiteral("scoate"));
        return RezultatOperatie{ true, {}, {} };
    }
    QDBusInterface b(SERVICIU, bloc, QStringLiteral("org.freedesktop.UDisks2.Block"),
        QDBusConnection::systemBus());
    const QDBusObjectPath drive = b.property("Drive").value<QDBusObjectPath>();
    if (drive.path().isEmpty() || drive.path() == QLatin1String("/"))
        return std::nullopt;
    QDBusInterface d(SERVICIU, drive.path(), QStringLiteral("org.freedesktop.UDisks2.Drive"),
        QDBusConnection::systemBus());
    QDBusReply<void> r;
    // Card readers eject the medium; USB drives are powered off instead, as a
    // file manager's "safely remove" does.
    const bool ejectabil = d.property("Ejectable").toBool();
    const bool oprire = !ejectabil && d.property("CanPowerOff").toBool();
    if (!apel(drive.path(), QStringLiteral("org.freedesktop.UDisks2.Drive"),
            oprire ? QStringLiteral("PowerOff") : QStringLiteral("Eject"), { optiuni() }, &r))
        return dinEroare(r.error(), QString(), QStringLiteral("scoate"));
    return RezultatOperatie{ true, {}, {} };
}

std::optional<RezultatOperatie> OperatiiUdisks::redenumeste(const QString &dev, const QString &nume)
{
    QDBusReply<void> r;
    if (!apel(caleBloc(dev), QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
            QStringLiteral("SetLabel"), { nume, optiuni() }, &r))
        return dinEroare(r.error(), QString(), QStringLiteral("redenumi"));
    return RezultatOperatie{ true, {}, {} };
}
