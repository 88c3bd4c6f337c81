#pragma once

#include "platform/tabel_montari.h"
#include "services/retea/retea.h"
#include "services/volume/volum.h"

#include <QList>
#include <QSet>
#include <QString>

// The network rows of the destination list: mounted shares (share set) and
// the servers found on the network that are neither mounted nor this computer
// (retea set).

// Lower-cased, then "._smb._tcp.local", "._afpovertcp._tcp.local" and
// ".local" each dropped once from the end, in that order. Pure.
QString numeServer(const QString &nume);

// The numeServer forms of the servers whose shares are mounted now: kernel
// SMB, NFS and WebDAV mounts, and the shares inside this user's GVfs. Any thread.
QSet<QString> servereConectate();
QSet<QString> servereConectate(const QList<IntrareMontare> &tabel);

// The server of one mount source: "//nas/foto", "user@nas/foto",
// "nas:/export", "https://srv/dav" all give the host part, percent-decoded.
QString serverDinSursa(const QString &sursa);

// This computer's names through numeServer: host name, pretty host name and
// the Avahi daemon's host name; empty ones left out.
QSet<QString> numeProprii();

// Server rows for the servers found, leaving out this computer and the
// servers already connected. Pure.
QList<Volum> randuriServere(const QList<Retea::Server> &servere, const QSet<QString> &conectate,
    const QSet<QString> &proprii);

// Rows of the mounted network shares. On the disk queue (free space is asked
// with a time limit).
QList<Volum> randuriShare(const QList<IntrareMontare> &tabel);

// Both kinds appended to the destination list.
void adaugaRanduriRetea(QList<Volum> &randuri, const QList<IntrareMontare> &tabel);
