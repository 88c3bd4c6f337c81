/*
 * Finds network services through the Avahi daemon and passes each event on to the callbacks in
 * m_ev. A client is created first; once it reports that the daemon runs, one browser per requested
 * type starts, and batches of its announcements are closed by sfarsitLot. Resolutions live in
 * m_rezolvari until an answer, a time limit, a cancellation or the loss of the daemon removes
 * them. When the client fails, everything built on it is dropped and a timer creates a new one.
 * There are no locks: calls must come from the thread that runs the default GLib loop.
 */
#include "platform/avahi_cautare.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-glib/glib-watch.h>
#include <glib.h>

// Avahi holds a raw pointer to this struct as callback data, so it lives behind a unique_ptr and
// keeps its address when the vector grows. Destroying it does not free b; opresteTot does that.
struct CautareAvahi::Browser
{
    CautareAvahi *cautare = nullptr;
    QString tip;
    AvahiServiceBrowser *b = nullptr;
    // Until the daemon says it has nothing more for now, every announcement is
    // part of the first batch.
    bool initial = true;
};

// One pending resolution, keyed by type and name, so the same service seen on several interfaces
// is resolved once at a time. limita is 0 when no timer runs. Whoever erases it must first remove
// the timer and free r, since both point back here.
struct CautareAvahi::Rezolvare
{
    CautareAvahi *cautare = nullptr;
    QString tip;
    QString nume;
    AvahiServiceResolver *r = nullptr;
    guint limita = 0;
};

namespace {

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

struct CautareAvahiGlue
{
    // Avahi can call this from inside avahi_client_new, before m_client is assigned; hence the
    // client is taken from the argument.
    static void laClient(AvahiClient *c, AvahiClientState stare, void *date)
    {
        static_cast<CautareAvahi *>(date)->stareClient(c, stare);
    }

    static void laBrowser(AvahiServiceBrowser *, AvahiIfIndex interfata, AvahiProtocol protocol,
        AvahiBrowserEvent ev, const char *nume, const char *tip, const char *domeniu,
        AvahiLookupResultFlags, void *date)
    {
        auto *br = static_cast<CautareAvahi::Browser *>(date);
        CautareAvahi *c = br->cautare;
        switch (ev) {
        case AVAHI_BROWSER_NEW:
        case AVAHI_BROWSER_REMOVE: {
            InstantaServiciu s{ text(tip), text(nume), text(domeniu), interfata, protocol };
            if (s.tip.isEmpty())
                s.tip = br->tip;
            if (ev == AVAHI_BROWSER_NEW) {
                if (c->m_ev.gasit)
                    c->m_ev.gasit(s);
            } else if (c->m_ev.disparut) {
                c->m_ev.disparut(s);
            }
            // The first batch is closed by ALL_FOR_NOW or FAILURE below; only later announcements
            // need the idle callback to mark their end.
            if (!br->initial)
                c->programeazaLot();
            break;
        }
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
        case AVAHI_BROWSER_FAILURE:
            // A failed browser finds nothing more; what it found stays until
            // the daemon says otherwise.
            if (br->initial) {
                // Cleared at the first end, so a failure after ALL_FOR_NOW does not close the
                // first batch twice.
                br->initial = false;
                if (c->m_ev.sfarsitLot)
                    c->m_ev.sfarsitLot();
            }
            break;
        }
    }

    static void laRezolvare(AvahiServiceResolver *, AvahiIfIndex, AvahiProtocol,
        AvahiResolverEvent ev, const char *, const char *, const char *, const char *host,
        const AvahiAddress *, uint16_t, AvahiStringList *, AvahiLookupResultFlags, void *date)
    {
        auto *rz = static_cast<CautareAvahi::Rezolvare *>(date);
        gata(rz, ev == AVAHI_RESOLVER_FOUND ? text(host) : QString());
    }

    static gboolean laLimita(gpointer date)
    {
        auto *rz = static_cast<CautareAvahi::Rezolvare *>(date);
        // Zeroed before gata, which would otherwise remove the source now running. It cannot be
        // done afterwards, because gata destroys rz.
        rz->limita = 0;
        gata(rz, QString());
        return G_SOURCE_REMOVE;
    }

    // Resolving is asked once: the first answer or the time limit ends it.
    static void gata(CautareAvahi::Rezolvare *rz, const QString &host)
    {
        CautareAvahi *c = rz->cautare;
        // Copied because erasing the entry destroys rz, while the callback still needs both
        // strings.
        const QString tip = rz->tip;
        const QString nume = rz->nume;
        auto it = c->m_rezolvari.find({ tip, nume });
        if (it == c->m_rezolvari.end() || it->second.get() != rz)
            return;
        if (rz->limita)
            g_source_remove(rz->limita);
        if (rz->r)
            avahi_service_resolver_free(rz->r);
        c->m_rezolvari.erase(it);
        // Called last, with the entry already gone, so the handler may ask for the same service
        // again.
        if (c->m_ev.rezolvat)
            c->m_ev.rezolvat(tip, nume, host);
    }

    static gboolean laLot(gpointer date)
    {
        auto *c = static_cast<CautareAvahi *>(date);
        c->m_lotIdle = 0;
        if (c->m_ev.sfarsitLot)
            c->m_ev.sfarsitLot();
        return G_SOURCE_REMOVE;
    }

    static gboolean laRefacere(gpointer date)
    {
        auto *c = static_cast<CautareAvahi *>(date);
        // Cleared first, so that clientNou can set a new retry if this attempt fails too.
        c->m_refacere = 0;
        c->clientNou();
        return G_SOURCE_REMOVE;
    }
};

CautareAvahi::CautareAvahi(const QStringList &tipuri, Evenimente evenimente)
    : m_tipuri(tipuri)
    , m_ev(std::move(evenimente))
{ }

CautareAvahi::~CautareAvahi()
{
    // The callbacks must not reach a half-destroyed owner.
    m_ev = Evenimente();
    // Order matters: resolvers and browsers belong to the client and go before it, and the client
    // uses the poll, which therefore goes after it.
    opresteTot();
    if (m_client)
        avahi_client_free(m_client);
    if (m_poll)
        avahi_glib_poll_free(m_poll);
    if (m_lotIdle)
        g_source_remove(m_lotIdle);
    if (m_refacere)
        g_source_remove(m_refacere);
}

void CautareAvahi::porneste()
{
    // An existing poll means that the search was started, so repeated calls do nothing.
    if (m_poll)
        return;
    m_poll = avahi_glib_poll_new(nullptr, G_PRIORITY_DEFAULT);
    if (m_poll)
        clientNou();
}

void CautareAvahi::clientNou()
{
    // Freeing a client also frees the browsers and resolvers made on it. The failure path has
    // already emptied both containers through opresteTot, so no dead pointers remain in them.
    if (m_client) {
        avahi_client_free(m_client);
        m_client = nullptr;
    }
    int eroare = 0;
    // NO_FAIL: without a daemon the client waits in CONNECTING and comes up
    // when the daemon appears.
    m_client = avahi_client_new(avahi_glib_poll_get(m_poll), AVAHI_CLIENT_NO_FAIL,
        &CautareAvahiGlue::laClient, this, &eroare);
    // Even NO_FAIL gives up when there is no system bus to wait on.
    if (!m_client) {
        if (m_ev.faraDaemon)
            m_ev.faraDaemon();
        if (!m_refacere)
            m_refacere = g_timeout_add(5000, &CautareAvahiGlue::laRefacere, this);
    }
}

void CautareAvahi::stareClient(AvahiClient *client, int stare)
{
    switch (stare) {
    case AVAHI_CLIENT_S_RUNNING: {
        if (m_ev.gazda)
            m_ev.gazda(text(avahi_client_get_host_name_fqdn(client)));
        // RUNNING can be reported again, for example after the host name was registered anew. Live
        // browsers are kept then, and only the host name is passed on.
        if (!m_browsere.empty())
            break;
        for (const QString &tip : std::as_const(m_tipuri)) {
            auto br = std::make_unique<Browser>();
            br->cautare = this;
            br->tip = tip;
            br->b = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                tip.toUtf8().constData(), "local", AvahiLookupFlags(0),
                &CautareAvahiGlue::laBrowser, br.get());
            // The move keeps the address given to Avahi. A type whose browser could not be created
            // is skipped.
            if (br->b)
                m_browsere.push_back(std::move(br));
        }
        break;
    }
    case AVAHI_CLIENT_S_REGISTERING:
    case AVAHI_CLIENT_S_COLLISION:
        break;
    case AVAHI_CLIENT_CONNECTING:
    case AVAHI_CLIENT_FAILURE: {
        // The daemon (or the bus) went away: its browsers are dead and what
        // they reported no longer holds.
        const bool aveam = !m_browsere.empty() || !m_rezolvari.empty();
        // Empties both containers, which is why aveam is computed before it. A repeated CONNECTING
        // therefore does not report pierdut again.
        opresteTot();
        if (aveam && m_ev.pierdut)
            m_ev.pierdut();
        if (m_ev.faraDaemon)
            m_ev.faraDaemon();
        if (stare == AVAHI_CLIENT_FAILURE && !m_refacere) {
            // A client that failed outright cannot come back; make a new one,
            // outside the callback of the old.
            m_refacere = g_timeout_add(1000, &CautareAvahiGlue::laRefacere, this);
        }
        break;
    }
    }
}

// Drops all resolutions and browsers without reporting them through rezolvat. Timers are removed
// before the entries are cleared, or laLimita would run on freed memory.
void CautareAvahi::opresteTot()
{
    for (auto &[cheie, rz] : m_rezolvari) {
        if (rz->limita)
            g_source_remove(rz->limita);
        if (rz->r)
            avahi_service_resolver_free(rz->r);
    }
    m_rezolvari.clear();
    for (auto &br : m_browsere)
        avahi_service_browser_free(br->b);
    m_browsere.clear();
}

void CautareAvahi::programeazaLot()
{
    // Idle priority: runs only once the announcements already queued have all
    // been dispatched, so one burst is one batch.
    if (!m_lotIdle)
        m_lotIdle
            = g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &CautareAvahiGlue::laLot, this, nullptr);
}

// Does nothing without a client or while the same type and name is already being resolved; the
// running request keeps its own time limit.
void CautareAvahi::rezolva(const InstantaServiciu &s, int secunde)
{
    if (!m_client || m_rezolvari.count({ s.tip, s.nume }))
        return;
    auto rz = std::make_unique<Rezolvare>();
    rz->cautare = this;
    rz->tip = s.tip;
    rz->nume = s.nume;
    rz->r = avahi_service_resolver_new(m_client, s.interfata, s.protocol,
        s.nume.toUtf8().constData(), s.tip.toUtf8().constData(), s.domeniu.toUtf8().constData(),
        AVAHI_PROTO_UNSPEC, AvahiLookupFlags(0), &CautareAvahiGlue::laRezolvare, rz.get());
    Rezolvare *p = rz.get();
    // Stored before the failure check because gata looks the entry up in the map. If the resolver
    // could not be created, rezolvat is thus called with an empty host before this method returns.
    m_rezolvari[{ s.tip, s.nume }] = std::move(rz);
    if (!p->r) {
        CautareAvahiGlue::gata(p, QString());
        return;
    }
    p->limita = g_timeout_add(guint(secunde) * 1000, &CautareAvahiGlue::laLimita, p);
}

// Frees the same things as gata, in the same order, but reports nothing. An unknown pair is
// ignored.
void CautareAvahi::renunta(const QString &tip, const QString &nume)
{
    auto it = m_rezolvari.find({ tip, nume });
    if (it == m_rezolvari.end())
        return;
    if (it->second->limita)
        g_source_remove(it->second->limita);
    if (it->second->r)
        avahi_service_resolver_free(it->second->r);
    m_rezolvari.erase(it);
}
