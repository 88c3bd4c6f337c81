#pragma once

#include "platform/avahi_cautare.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// The SMB and AFP file servers that announce themselves on the local network.
// One table keyed by service name; SMB wins over AFP for a name announced with
// both. The browser callbacks run on the main thread; the table is also read
// from the disk queue, hence the lock.
class Retea
{
public:
    struct Server
    {
        QString nume; // the service name, also its key
        QString host; // resolved host name without dots at either end; "" until resolved
        QString protocol_; // "smb" or "afp"
    };

    // Beyond this many services a flood of announcements is ignored.
    static constexpr int maxServicii = 256;
    static constexpr int secundeRezolvare = 8;

    Retea();
    ~Retea();
    Retea(const Retea &) = delete;
    Retea &operator=(const Retea &) = delete;

    // Starts browsing "_smb._tcp" and "_afpovertcp._tcp" in "local". Main
    // thread, once.
    void porneste();
    // A copy of the table sorted by lower-cased name (stable). Any thread.
    QList<Server> servere() const;
    // The Avahi daemon's host name, "" until the daemon has been reached. Any thread.
    QString gazdaAvahi() const;
    // The line the destination list shows while the Avahi daemon cannot be
    // reached, so that no server listed is not taken for none on the network;
    // "" while it can (or before it has been asked). Any thread.
    QString mesajCautare() const;

    // Called on the main thread with the lock released: once per batch of
    // finds or removals and once per resolved address.
    std::function<void()> laSchimbare;

    // What the browser reports; tests drive the table through these.
    void gasit(const InstantaServiciu &s);
    void disparut(const InstantaServiciu &s);
    void sfarsitLot();
    void rezolvat(const QString &tip, const QString &nume, const QString &host);
    void pierdut();
    void gazdaNoua(const QString &gazda);
    void faraDaemon();

    // Where resolutions are asked: the Avahi browser once started.
    std::function<void(const InstantaServiciu &)> cereRezolvare;
    std::function<void(const QString &tip, const QString &nume)> renuntaRezolvare;

private:
    void anunta();

    mutable QMutex lacat; // guards gasite, m_gazda and m_faraDaemon
    QHash<QString, Server> gasite;
    QString m_gazda;
    bool m_faraDaemon = false;

    // Main thread only: the interface x protocol pairs on which each (type,
    // name) is announced now. A service lives while any of them does.
    QHash<QPair<QString, QString>, QSet<qint64>> servicii;
    bool schimbat = false;
    std::unique_ptr<CautareAvahi> cautare;
};

// The one browser of the process, created on first use.
Retea &retea();
