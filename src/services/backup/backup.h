#pragma once

#include "platform/coada_seriala.h"
#include "platform/descriptor.h"
#include "services/backup/coada.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

class QObject;
class QTimer;

// The backup mirror: every folder the engine queued in "backup.coada" is
// copied onto the backup drive, one file at a time through a hidden partial
// file, on a worker thread of its own. One instance for the process.
class Backup
{
public:
    // The progress of a run, published to the main thread after every step.
    struct Stare
    {
        bool lucreaza = false;
        bool asteaptaDisc = false;
        qint64 fisiereRamase = 0;
        qint64 octetiRamasi = 0;
        qint64 fisiereTotal = 0;
        qint64 fisiereFacute = 0;
        qint64 esuate = 0;
        bool discPlin = false;

        bool operator==(const Stare &) const = default;
    };

    // Bytes always left free on the backup drive (decimal, not 200 MiB).
    static constexpr qint64 rezerva = 200000000;

    static Backup &shared();

    static QString caleCoada();
    static QList<IntrareCoada> intrari();
    // Free bytes for an unprivileged user on the volume holding cale; 0 when
    // they cannot be read.
    static qint64 liber(const QString &cale);

    // Schedules a run; main thread only. Calls made before the scheduled run
    // begins are absorbed by it; a call during a run gives exactly one more.
    void porneste();
    // Asks the current run to let go of a volume, then calls apoi once on the
    // main thread: when the run has stopped, or after 10 s at the latest.
    void elibereaza(const QString &volum, std::function<void()> apoi);

    // The last published record; main thread only.
    const Stare &stare() const { return m_stare; }
    // Called on the main thread after every publication.
    std::function<void()> laSchimbare;

    // Periods in seconds. Tests shorten them instead of sleeping.
    struct Ritm
    {
        double plin = 15.0; // free-space re-check
        double importPornit = 2.0; // re-read of a working import's status
        double dupaEsec = 1.5; // pause after a failed file
        double pasEliberare = 0.1;
        double limitaEliberare = 10.0;
    };
    Ritm ritm;

    // Points inside a run where tests step in to change the world at an
    // exact moment (pull the drive, fill it, plant a file). Runs on the worker.
    enum class Etapa { Spatiu, Creare, Verificare, Redenumire };
    std::function<void(Etapa, const QByteArray &cale)> laEtapa;

private:
    Backup();

    struct Fisier
    {
        QByteArray rel;
        qint64 marime = 0;
    };
    struct Lucrare
    {
        QString drive;
        QString folder;
        QByteArray src;
        QByteArray dst;
        QList<Fisier> fis;
    };
    // A copy's failure: the engine's own (codes 1-4), a system errno, or a
    // requested stop (Oprit), which the run tells apart from a failure.
    struct Eroare
    {
        enum Fel { Dravona, Posix, Oprit };
        Fel fel = Posix;
        int cod = 0;
        QString text() const;
    };

    // The queue file is shared with the engine, which appends under the same
    // lock these take.
    static void scrie(const QList<IntrareCoada> &intrari);
    static void scoate(const QString &drive, const QString &folder);

    // Scheduling and publication.
    void publica(const Stare &s);
    void pe(std::function<void()> f) const; // queued to the main thread

    // The run.
    void proceseaza();
    bool importInCurs() const;
    static void jurnal(const QString &mesaj);
    // A copy in two steps: the bytes into the partial file, whose descriptor
    // stays open while its write-back runs and the next files are copied;
    // then the flush of its data, the checks and the rename.
    std::optional<Eroare> copiaza(const QByteArray &sursa, const QByteArray &tinta,
        const QByteArray &partial, const QByteArray &B, Descriptor &scris);
    static std::future<int> porniFlush(const Descriptor &scris);
    std::optional<Eroare> finalizeaza(Descriptor &scris, std::future<int> &flush,
        const QByteArray &sursa, const QByteArray &tinta, const QByteArray &partial, qint64 marime,
        bool verifica);
    bool cerutOprire();
    void inchideRularea();
    bool asteaptaOprire(double secunde);

    // Waits and release.
    static bool esteDiscPlin(const Eroare &e);
    void asteaptaLoc(const QString &drive, qint64 octeti);
    void sondeazaEliberarea(qint64 inceput, std::function<void()> apoi);

    // Layout and file operations (native paths, byte for byte).
    static QList<Fisier> fisiere(const QByteArray &radacina);
    // The first free name for a file, or none when one of the names already
    // holds the same file: the same size and, with verification on, the same
    // SHA-256; without it, the same modification time (else the same bytes).
    static std::optional<QByteArray> destinatie(const QByteArray &dosar, const QByteArray &rel,
        qint64 marime, const QByteArray &sursa, bool verifica);
    static bool acelasiFisier(const QByteArray &sursa, const QByteArray &copie, bool verifica);
    static bool montat(const QByteArray &cale);
    static bool peDisc(const QByteArray &cale, const QByteArray &radacina);
    static std::optional<qint64> marime(const QByteArray &cale);
    static void curataPartiale(const QByteArray &dosar);
    static bool identice(const QByteArray &a, const QByteArray &b);
    static QByteArray numePartial(const QByteArray &tinta);
    static bool creeazaDosare(const QByteArray &cale);
    // 0, or the errno of the folder flush or drive sync that failed. disc was
    // opened on the drive before the job's first write, so its syncfs also
    // reports write-back errors recorded since then.
    static int faDurabil(const Descriptor &disc, const QSet<QByteArray> &dosare);
    // What tells one file system at the backup path from another mounted
    // there after it (same label, same path): device, root inode, file
    // system id, the root's birth time and, where the kernel has it, the
    // mount's unique id. None when the path cannot be read.
    struct Identitate
    {
        quint64 dev = 0;
        quint64 ino = 0;
        quint64 fsid = 0;
        qint64 nascut = 0;
        quint32 nascutNs = 0;
        quint64 montare = 0;
        bool operator==(const Identitate &) const = default;
    };
    static std::optional<Identitate> identitate(const QByteArray &radacina);

    Stare m_stare;
    CoadaSeriala m_coada;
    QObject *m_principal = nullptr; // lives on the main thread; target of every post
    std::mutex m_lacat;
    std::condition_variable m_trezire; // wakes the import wait on a stop request
    bool m_oprire = false;
    QSet<QString> m_folosite;
    bool m_programat = false;
    QTimer *m_cronPlin = nullptr;
    bool m_plinAnuntat = false;
};
