#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// A process that keeps a volume busy.
struct ProcesOcupat
{
    QString nume; // its command name, "?" when unreadable
    qint64 pid = 0;

    bool operator==(const ProcesOcupat &) const = default;
};

enum class Operatie { Montare, Demontare, Scoatere, Redenumire };

// Why an operation failed. Only the kind and its facts: the sentence a user
// reads is composed in services/volume/mesaje_volum.h.
enum class EsecOperatie {
    Niciunul,
    Deconectat, // the device is gone (disc)
    NuEMontat, // the path is not a mounted volume (disc)
    NuSePoateScoate, // no whole disk to remove under it (disc)
    Ocupat, // programs hold files on it (disc, procese)
    FaraDrept, // polkit refused (operatie)
    FaraSistemFisiere, // nothing on it to mount (disc)
    DosarMontare, // the mount folder could not be made (dosar)
    Program, // the program failed (detaliu) or is not installed (programLipsa)
    // udisks2 is not on the system bus, and the programs, run by an ordinary
    // user, failed (disc; detaliu: what they said), as they must without root.
    FaraUdisks,
    NumeGol,
    NumeControl, // the new name holds control characters
    NumePreLung, // longer than the file system holds (tip, maxim)
    TipNecunoscut, // a file system it cannot rename (tip, "" when unknown)
    NumeNeschimbat, // the program succeeded but the label read back differs
    NeremontatDupaRedenumire, // renamed, but mounting it again failed (cauza)
};

// The outcome of mounting, unmounting, ejecting or renaming a volume.
struct RezultatOperatie
{
    bool ok = false;
    QString cale; // mount and rename: where the volume is mounted now
    // On failure: what failed, why, and the facts of that kind.
    Operatie operatie = Operatie::Montare;
    EsecOperatie esec = EsecOperatie::Niciunul;
    QString disc; // the volume as the user knows it (label or folder name)
    QList<ProcesOcupat> procese;
    QString detaliu; // the program's own message
    bool programLipsa = false;
    QString dosar;
    QString tip; // file system kind
    int maxim = 0; // longest name the file system holds
    std::shared_ptr<const RezultatOperatie> cauza;
};

inline RezultatOperatie reusita(const QString &cale = QString())
{
    RezultatOperatie r;
    r.ok = true;
    r.cale = cale;
    return r;
}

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
    // The processes holding files below cale (their working or root folder,
    // executable or an open descriptor), in /proc order.
    static QList<ProcesOcupat> proceseCare(const QString &cale);
    // udisks2 is on the system bus (running or activatable).
    static bool cuUdisks();
};
