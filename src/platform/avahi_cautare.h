#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

typedef struct AvahiGLibPoll AvahiGLibPoll;
typedef struct AvahiClient AvahiClient;

// One announcement of a service as the Avahi daemon reports it: the same
// service arrives once per interface and IP protocol.
struct InstantaServiciu
{
    QString tip; // "_smb._tcp"
    QString nume; // the service name
    QString domeniu; // "local"
    int interfata = -1;
    int protocol = -1;
};

// Browses DNS-SD service types through the Avahi daemon, on the main loop
// (avahi-glib on the default GLib context, which is Qt's own). Reconnects by
// itself when the daemon comes and goes. Reports raw announcements; keeping a
// table of them is the caller's business.
class CautareAvahi
{
public:
    struct Evenimente
    {
        std::function<void(const InstantaServiciu &)> gasit;
        std::function<void(const InstantaServiciu &)> disparut;
        // The end of a batch: the daemon has given everything it knew when a
        // browser started, or, later, the queued announcements have all been
        // delivered and the loop is idle.
        std::function<void()> sfarsitLot;
        // host is "" when the service could not be resolved in time.
        std::function<void(const QString &tip, const QString &nume, const QString &host)> rezolvat;
        // The daemon went away: every service reported so far is gone.
        std::function<void()> pierdut;
        // The daemon's own host name ("gazda.local"), each time it is known anew.
        std::function<void(const QString &gazda)> gazda;
        // The daemon cannot be reached (it does not run, or there is no system
        // bus): nothing is found until it comes, and gazda says when it has.
        std::function<void()> faraDaemon;
    };

    CautareAvahi(const QStringList &tipuri, Evenimente evenimente);
    ~CautareAvahi();
    CautareAvahi(const CautareAvahi &) = delete;
    CautareAvahi &operator=(const CautareAvahi &) = delete;

    void porneste();
    // Starts one resolution of the service through this announcement; the
    // answer, or its failure after secunde, comes through rezolvat.
    void rezolva(const InstantaServiciu &s, int secunde);
    // Drops a resolution still running; rezolvat is not called for it.
    void renunta(const QString &tip, const QString &nume);

    struct Browser;
    struct Rezolvare;

private:
    void clientNou();
    void stareClient(AvahiClient *client, int stare);
    void opresteTot();
    void programeazaLot();

    friend struct CautareAvahiGlue;

    QStringList m_tipuri;
    Evenimente m_ev;
    AvahiGLibPoll *m_poll = nullptr;
    AvahiClient *m_client = nullptr;
    std::vector<std::unique_ptr<Browser>> m_browsere;
    std::map<std::pair<QString, QString>, std::unique_ptr<Rezolvare>> m_rezolvari;
    unsigned m_lotIdle = 0;
    unsigned m_refacere = 0;
};
