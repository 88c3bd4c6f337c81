#pragma once

#include "platform/gio_montare.h"
#include "platform/tabel_montari.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// Network shares as destinations: recognising them, the address to mount one
// again, and mounting it.

// The path lies on a network file system: a kernel SMB, NFS or WebDAV mount,
// or a network share inside GVfs. Read from the mount table, never by touching
// the file system. Any thread.
bool eVolumDeRetea(const QString &cale);

// The address from which the share holding the path can be mounted again:
// "smb://host/share", "afp://host/volume", or the web address of a WebDAV
// mount; none for NFS, local disks and unknown paths. Never carries a
// password. Any thread.
std::optional<QString> sursaRetea(const QString &cale);

// The network share folders inside this user's GVfs FUSE mount, listed from
// its root alone (no share is touched). Any thread.
QStringList shareuriGvfs(const QList<IntrareMontare> &tabel);

// The same answers from one mount line (kernel mounts) or one GVfs location.
std::optional<QString> sursaDinMontare(const QString &fstype, const QString &sursa);
std::optional<QString> sursaDinUriGvfs(const QString &uri);

// A share address read back from a file of ours: accepted only for smb, afp,
// dav, davs, http and https with a host; a user:password part is dropped
// (a plain user name stays).
std::optional<QUrl> adresaShare(const QString &text);
// The address as it may be shown or logged: never with a password.
QString faraParola(const QString &adresa);

// Mounts the share asynchronously. apoi is called exactly once on the main
// thread: true when the share is mounted (also when it already was), false on
// a refusal, a failure, or when 25.0 s pass first (the request is then
// cancelled). With dialog the user may be asked for user, domain and password
// through the installed questions; without, nothing is ever asked. Call on the
// main thread; an address that is refused calls apoi before returning.
void monteazaShare(const QUrl &url, bool dialog, std::function<void(bool)> apoi);
constexpr int msLimitaMontare = 25000;

// The same, and the line the panel shows when the share cannot be used as a
// destination for want of a desktop service ("" otherwise, also on other
// failures, whose words the caller keeps): GVfs or its backends missing, so
// nothing mounts the address, or its FUSE bridge missing, so the mounted share
// has no local folder to copy into (ok is then false).
void monteazaShare(
    const QUrl &url, bool dialog, std::function<void(bool ok, const QString &faraServiciu)> apoi);

// The local path of the mounted share, "" when it is not mounted. Main thread.
QString caleShare(const QUrl &url);

// What a mount with dialog asks through: set by the application at start-up
// (the Qt dialog), replaced by tests. Without it a mount with dialog asks
// nothing.
using FabricaIntrebari = std::function<std::shared_ptr<IntrebariMontare>()>;
void folosesteIntrebari(FabricaIntrebari fabrica);
