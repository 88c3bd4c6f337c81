/*
 * Turns the announcements of an Avahi browser into a table of SMB and AFP servers that other
 * threads can copy out. servicii holds the live instances of each service and decides when one
 * appears or ends; gasite holds the one row per name that readers see. Finds and removals only set
 * schimbat, and sfarsitLot then tells the listener once for the batch, while a resolved host or a
 * lost browser is told at once. The lock is released before laSchimbare runs, because the listener
 * may call servere() and QMutex is not recursive.
 */
#include "services/retea/retea.h"

#include <QMutexLocker>

#include <algorithm>
#include <utility>

namespace {

const QString tipSmb = QStringLiteral("_smb._tcp");
const QString tipAfp = QStringLiteral("_afpovertcp._tcp");

QString protocolDin(const QString &tip)
{
    return tip == tipSmb ? QStringLiteral("smb") : QStringLiteral("afp");
}

qint64 cheieInstanta(const InstantaServiciu &s)
{
    // The unsigned cast keeps a negative protocol from filling the interface half with ones:
    // interface 2 with protocol 1 gives 8589934593.
    return (qint64(s.interfata) << 32) | quint32(s.protocol);
}

QString faraPuncte(QString host)
{
    // For "..nas.local." the ends stop at 2 and 11, so 9 characters remain; a host of dots alone
    // gives an empty string.
    qsizetype inceput = 0;
    while (inceput < host.size() && host.at(inceput) == QLatin1Char('.'))
        ++inceput;
    qsizetype sfarsit = host.size();
    while (sfarsit > inceput && host.at(sfarsit - 1) == QLatin1Char('.'))
        --sfarsit;
    return host.mid(inceput, sfarsit - inceput);
}

} // namespace

Retea::Retea() = default;
Retea::~Retea() = default;

void Retea::porneste()
{
    if (cautare)
        return;
    CautareAvahi::Evenimente ev;
    ev.gasit = [this](const InstantaServiciu &s) { gasit(s); };
    ev.disparut = [this](const InstantaServiciu &s) { disparut(s); };
    ev.sfarsitLot = [this] { sfarsitLot(); };
    ev.rezolvat = [this](const QString &tip, const QString &nume, const QString &host) {
        rezolvat(tip, nume, host);
    };
    ev.pierdut = [this] { pierdut(); };
    ev.gazda = [this](const QString &g) { gazdaNoua(g); };
    ev.faraDaemon = [this] { faraDaemon(); };
    cautare = std::make_unique<CautareAvahi>(QStringList{ tipSmb, tipAfp }, std::move(ev));
    CautareAvahi *c = cautare.get();
    // Both hooks are in place before the browser starts, so a find reported during the start can
    // already ask for its host.
    cereRezolvare = [c](const InstantaServiciu &s) { c->rezolva(s, secundeRezolvare); };
    renuntaRezolvare = [c](const QString &tip, const QString &nume) { c->renunta(tip, nume); };
    cautare->porneste();
}

QList<Retea::Server> Retea::servere() const
{
    QMutexLocker l(&lacat);
    QList<Server> lista = gasite.values();
    std::stable_sort(lista.begin(), lista.end(),
        [](const Server &a, const Server &b) { return a.nume.toLower() < b.nume.toLower(); });
    return lista;
}

QString Retea::gazdaAvahi() const
{
    QMutexLocker l(&lacat);
    return m_gazda;
}

void Retea::gasit(const InstantaServiciu &s)
{
    const QPair<QString, QString> cheie(s.tip, s.nume);
    auto it = servicii.find(cheie);
    if (it == servicii.end()) {
        // The limit stops new services only; one already in the table still gains instances, so
        // its removals keep adding up.
        if (servicii.size() >= maxServicii)
            return;
        it = servicii.insert(cheie, {});
    }
    const bool nou = it->isEmpty();
    it->insert(cheieInstanta(s));
    // Only the first instance of a service goes further; the same one seen on a second interface
    // must not ask for another resolution.
    if (!nou)
        return;

    const QString protocol = protocolDin(s.tip);
    {
        QMutexLocker l(&lacat);
        auto g = gasite.constFind(s.nume);
        // SMB is preferred: an AFP find never replaces an entry, an SMB find
        // replaces an AFP one and keeps the host it resolved to.
        if (g == gasite.constEnd() || protocol != QLatin1String("afp"))
            gasite.insert(
                s.nume, Server{ s.nume, g == gasite.constEnd() ? QString() : g->host, protocol });
    }
    schimbat = true;
    if (cereRezolvare)
        cereRezolvare(s);
}

void Retea::disparut(const InstantaServiciu &s)
{
    const QPair<QString, QString> cheie(s.tip, s.nume);
    auto it = servicii.find(cheie);
    if (it == servicii.end())
        return;
    it->remove(cheieInstanta(s));
    if (!it->isEmpty())
        return;
    servicii.erase(it);
    {
        // Whichever protocol goes, the name goes; it comes back only with a
        // new find.
        QMutexLocker l(&lacat);
        gasite.remove(s.nume);
    }
    if (renuntaRezolvare)
        renuntaRezolvare(s.tip, s.nume);
    schimbat = true;
}

void Retea::sfarsitLot()
{
    if (!schimbat)
        return;
    schimbat = false;
    anunta();
}

void Retea::rezolvat(const QString &, const QString &nume, const QString &host)
{
    // A resolution that failed or timed out leaves the host empty, silently.
    if (host.isEmpty())
        return;
    {
        QMutexLocker l(&lacat);
        auto g = gasite.find(nume);
        // The server may have gone while its host was being resolved; a late answer must not bring
        // it back.
        if (g != gasite.end())
            *g = Server{ g->nume, faraPuncte(host), g->protocol_ };
    }
    anunta();
}

void Retea::pierdut()
{
    servicii.clear();
    {
        QMutexLocker l(&lacat);
        gasite.clear();
    }
    schimbat = false;
    anunta();
}

void Retea::gazdaNoua(const QString &gazda)
{
    bool era = false;
    {
        QMutexLocker l(&lacat);
        m_gazda = gazda;
        // A new host name alone is not announced; the listener is called only when the daemon had
        // been marked as missing, since mesajCautare then changes.
        era = std::exchange(m_faraDaemon, false);
    }
    if (era && laSchimbare)
        laSchimbare();
}

void Retea::faraDaemon()
{
    bool era = false;
    {
        QMutexLocker l(&lacat);
        era = std::exchange(m_faraDaemon, true);
    }
    if (!era && laSchimbare)
        laSchimbare();
}

QString Retea::mesajCautare() const
{
    QMutexLocker l(&lacat);
    return m_faraDaemon ? QStringLiteral("Nu caut servere în rețea: avahi-daemon nu rulează.")
                        : QString();
}

void Retea::anunta()
{
    if (laSchimbare)
        laSchimbare();
}

Retea &retea()
{
    static Retea r;
    return r;
}
