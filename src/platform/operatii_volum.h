#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The outcome of mounting, unmounting, ejecting or renaming a volume. A
// failure always carries a sentence the panel can show as it is.
struct RezultatOperatie
{
    bool ok = false;
    QString cale; // mount and rename: where the volume is mounted now
    QString eroare; // Romanian, "" on success
};

// Mount, unmount, eject and rename, through udisks2 over D-Bus when it runs on
// the system bus, otherwise through the programs themselves (argument lists,
// never a shell). Each operation runs on a worker of its own, one after the
// other; the asynchronous forms call gata on the main thread, and not at all
// when context is gone by then.
class OperatiiVolum
{
public:
    OperatiiVolum() = delete;
    using Gata = std::function<void(const RezultatOperatie &)>;

    // dev: a kernel name ("sdb1") or its node ("/dev/sdb1").
    static void monteaza(const QString &dev, QObject *context, Gata gata);
    // cale: the root of a mounted volume.
    static void demonteaza(const QString &cale, QObject *context, Gata gata);
    // Unmounts every volume of the disk holding cale, then removes the disk
    // (a test's loop device is detached: eject refuses loop devices).
    static void scoate(const QString &cale, QObject *context, Gata gata);
    static void redenumeste(const QString &cale, const QString &nume, QObject *context, Gata gata);

    // The same, on the caller's thread.
    static RezultatOperatie monteazaAcum(const QString &dev);
    static RezultatOperatie demonteazaAcum(const QString &cale);
    static RezultatOperatie scoateAcum(const QString &cale);
    static RezultatOperatie redenumesteAcum(const QString &cale, const QString &nume);

    // Longest label a file system holds (characters for exFAT, bytes for the
    // others), 0 when the kind is not known.
    static int lungimeEticheta(const QString &fs);
    // /media/<user>/<label>, the label cleaned the way udisks does ("/"
    // becomes "_", control characters go, "", "." and ".." become "disc").
    static QString caleMontare(const QString &eticheta);
    // "name (pid), ..." of the processes holding files below cale.
    static QString proceseCare(const QString &cale);
    // udisks2 is on the system bus (running or activatable).
    static bool cuUdisks();
};
