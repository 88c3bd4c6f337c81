/*
 * Opens addresses by starting a detached helper program, and shows folders through a D-Bus call to
 * the file manager. arataDosar falls back to deschide at two points: at once when the service is
 * neither running nor activatable, or later, from the event loop, when the call fails. A true from
 * deschide means only that a helper started, not that it opened anything.
 */
#include "platform/deschizator.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>

bool Deschizator::deschide(const QUrl &adresa)
{
    if (!adresa.isValid() || adresa.isEmpty())
        return false;
    const QString text = adresa.toString(QUrl::FullyEncoded);
    // xdg-open comes with most desktops; GLib's own opener is always here.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), { text }))
        return true;
    return QProcess::startDetached(QStringLiteral("gio"), { QStringLiteral("open"), text });
}

void Deschizator::arataDosar(const QString &cale)
{
    const QUrl url = QUrl::fromLocalFile(cale);
    const QString serviciu = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *iface = bus.isConnected() ? bus.interface() : nullptr;
    // Activatable counts too: the file manager may start on demand.
    const bool are = iface
        && (iface->isServiceRegistered(serviciu).value()
            || iface->activatableServiceNames().value().contains(serviciu));
    if (!are) {
        deschide(url);
        return;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(serviciu,
        QStringLiteral("/org/freedesktop/FileManager1"), serviciu, QStringLiteral("ShowFolders"));
    m << QStringList{ url.toString(QUrl::FullyEncoded) } << QString();
    auto *w = new QDBusPendingCallWatcher(bus.asyncCall(m, 5000));
    // The watcher has no parent, so it must delete itself here. No reply within 5000 ms also
    // counts as an error and leads to deschide.
    QObject::connect(w, &QDBusPendingCallWatcher::finished, w, [w, url] {
        if (w->isError())
            deschide(url);
        w->deleteLater();
    });
}
