/*
 * Reports how the mount table changed by comparing two snapshots. porneste opens a libmount
 * monitor, stores the first table in m_tabel and watches the monitor's descriptor; each notice
 * then runs laSchimbare, which reads the table again and sorts the differences into moves,
 * departures and arrivals. m_ignorate remembers per device whether its mounts are left out, and it
 * is filled while the device is still mounted because a departure is judged from it.
 */
#include "platform/monitor_montari.h"

#include "platform/disc_bloc.h"

#include <QSet>
#include <QSocketNotifier>

#include <libmount/libmount.h>
#include <sys/sysmacros.h>

MonitorMontari::MonitorMontari(QObject *parent)
    : QObject(parent)
{ }

MonitorMontari::~MonitorMontari()
{
    // The notifier watches a descriptor the monitor owns, so it goes first.
    delete m_notificare;
    if (m_monitor)
        mnt_unref_monitor(m_monitor);
}

QString MonitorMontari::cheieDisc(const IntrareMontare &m)
{
    if (m.dev != 0)
        return QStringLiteral("%1:%2").arg(major(m.dev)).arg(minor(m.dev));
    return m.sursa;
}

bool MonitorMontari::ignorat(const IntrareMontare &m)
{
    const QString k = cheieDisc(m);
    auto it = m_ignorate.find(k);
    if (it != m_ignorate.end())
        return *it;
    const QString nume = DiscBloc::numePentruMontare(m);
    // Names that do not start with "loop" are stored as false without asking DiscBloc::fel.
    const bool da = nume.startsWith(QLatin1String("loop"))
        && DiscBloc::fel(DiscBloc::discIntreg(nume)) == DiscBloc::Fel::ignorat;
    m_ignorate.insert(k, da);
    return da;
}

bool MonitorMontari::porneste()
{
    if (m_monitor)
        return true;
    m_monitor = mnt_new_monitor();
    if (!m_monitor)
        return false;
    if (mnt_monitor_enable_kernel(m_monitor, 1) != 0) {
        mnt_unref_monitor(m_monitor);
        m_monitor = nullptr;
        return false;
    }
    const int fd = mnt_monitor_get_fd(m_monitor);
    if (fd < 0) {
        mnt_unref_monitor(m_monitor);
        m_monitor = nullptr;
        return false;
    }
    // Read after the monitor is live: a mount made from then on raises a notice and is compared
    // later, not missed.
    m_tabel = TabelMontari::citeste();
    for (const IntrareMontare &m : std::as_const(m_tabel))
        ignorat(m);
    m_notificare = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notificare, &QSocketNotifier::activated, this, &MonitorMontari::laSchimbare);
    return true;
}

void MonitorMontari::laSchimbare()
{
    // Drain every pending notice; one table read answers them all.
    const char *fisier = nullptr;
    int tip = 0;
    while (mnt_monitor_next_change(m_monitor, &fisier, &tip) == 0) { }

    const QList<IntrareMontare> nou = TabelMontari::citeste();
    // Device 8:17 moving from /media/a to /media/b changes only the target half of the key, so it
    // shows up once in plecate and once in venite, to be paired below.
    auto cheie
        = [](const IntrareMontare &m) { return cheieDisc(m) + QLatin1Char('\x1f') + m.tinta; };
    QSet<QString> cheiVechi;
    QSet<QString> cheiNoi;
    for (const IntrareMontare &m : std::as_const(m_tabel))
        cheiVechi.insert(cheie(m));
    for (const IntrareMontare &m : nou)
        cheiNoi.insert(cheie(m));
    QList<IntrareMontare> plecate;
    QList<IntrareMontare> venite;
    for (const IntrareMontare &m : std::as_const(m_tabel)) {
        if (!cheiNoi.contains(cheie(m)))
            plecate << m;
    }
    for (const IntrareMontare &m : nou) {
        if (!cheiVechi.contains(cheie(m)) && !ignorat(m))
            venite << m;
    }
    // Must precede the pruning of m_ignorate below, which drops the verdicts of devices that just
    // left.
    plecate.erase(std::remove_if(plecate.begin(), plecate.end(),
                      [this](const IntrareMontare &m) { return ignorat(m); }),
        plecate.end());
    // Stored before any signal, so a slot that lets events run again compares against the new
    // table.
    m_tabel = nou;
    // Forget devices no longer mounted, so a number reused later is asked anew.
    QSet<QString> discuri;
    for (const IntrareMontare &m : nou)
        discuri.insert(cheieDisc(m));
    for (auto it = m_ignorate.begin(); it != m_ignorate.end();)
        it = discuri.contains(it.key()) ? std::next(it) : m_ignorate.erase(it);

    for (auto p = plecate.begin(); p != plecate.end();) {
        auto v = std::find_if(venite.begin(), venite.end(),
            [&](const IntrareMontare &x) { return cheieDisc(x) == cheieDisc(*p); });
        if (v == venite.end()) {
            ++p;
            continue;
        }
        // Copied, since the erase calls below invalidate what both iterators point to.
        const IntrareMontare vechi = *p;
        const IntrareMontare acum = *v;
        venite.erase(v);
        p = plecate.erase(p);
        Q_EMIT redenumit(vechi, acum);
    }
    for (const IntrareMontare &m : std::as_const(plecate))
        Q_EMIT demontat(m);
    for (const IntrareMontare &m : std::as_const(venite))
        Q_EMIT montat(m);
}
