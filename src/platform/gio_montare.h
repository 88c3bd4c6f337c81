#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What a mount asks the user, and how the answer comes back. Asked and answered
// on the main thread; an answer may also never come.
struct CerereParola
{
    QString mesaj; // the backend's own text
    QString server; // the host asked about
    QString utilizator; // the user name to offer
    QString domeniu;
    bool cereUtilizator = false;
    bool cereDomeniu = false;
    bool cereParola = false;
};

struct RaspunsParola
{
    QString utilizator;
    QString domeniu;
    QString parola;
};

class IntrebariMontare
{
public:
    virtual ~IntrebariMontare() = default;
    // raspunde(nullopt) gives up.
    virtual void cereParola(
        const CerereParola &cerere, std::function<void(std::optional<RaspunsParola>)> raspunde)
        = 0;
    // raspunde(-1) gives up; otherwise the index of the choice.
    virtual void intreaba(
        const QString &mesaj, const QStringList &alegeri, std::function<void(int)> raspunde)
        = 0;
    // The mount is over (or abandoned): whatever is still open goes away.
    virtual void inchide() = 0;
};

// One mount of a location through GIO (GVfs), started on the main thread.
class MontareGio
{
public:
    struct Rezultat
    {
        bool ok = false; // mounted now, or already mounted before
        QString cale; // local path of the mount root (GVfs FUSE), "" when none
        QString eroare; // GIO's message when !ok
        // No backend mounts this kind of location: GVfs, or its backend for
        // the scheme, is not installed (or its daemon cannot be started).
        bool faraServiciu = false;
    };

    // Without intrebari nothing is shown: an offer of anonymous access is
    // taken once, every other question is answered "aborted". gata is called
    // exactly once, on the main thread, also after anuleaza().
    static std::shared_ptr<MontareGio> porneste(const QString &uri,
        std::shared_ptr<IntrebariMontare> intrebari, std::function<void(const Rezultat &)> gata);

    // Cancels the request and answers any pending question "aborted".
    void anuleaza();

    // Local path of the mount that holds uri, "" when it is not mounted or has
    // no local path. Main thread.
    static QString caleLocala(const QString &uri);

    ~MontareGio();

    // Shared with the GIO callbacks.
    struct Stare;
    std::unique_ptr<Stare> d;

private:
    MontareGio() = default;
};

// The location GVfs shows at a local path inside its FUSE mount ("smb://host/share/"),
// "" when the path is not one of its. Any thread.
QString uriGvfsPentru(const QString &cale);
