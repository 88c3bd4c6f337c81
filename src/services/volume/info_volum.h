#pragma once

#include "platform/disc_bloc.h"
#include "platform/tabel_montari.h"
#include "services/volume/volum.h"

#include <QList>
#include <QString>

// Everything detection needs to know of one mounted volume, from the mount
// table, sysfs and the device's superblock; never from the mounted files.
struct IdentitateVolum
{
    InfoVolum info;
    QString eticheta; // the file system's label
    QString disc; // kernel name of the whole disk
    DiscBloc::Fel fel = DiscBloc::Fel::ignorat;
    qint64 marime = 0; // bytes of the partition
    bool gasit = false; // the device answered; false leaves everything empty
                        // (a device of Fel::ignorat answers with info.dev and disc only)
};

// Identity of the volume mounted at cale, cached. On the disk queue only.
InfoVolum infoVolum(const QString &cale);

// The same for a mount-table entry. The cache is keyed by the mount path and
// the mount's identity (mount ID and device number): cards of one make share
// a label and so a mount path, and a card swapped in between two refreshes
// must not inherit the first card's key. A query that fails is asked again
// on the camera-folder back-off instead of staying empty until unmounted.
IdentitateVolum identitateVolum(const IntrareMontare &m);

// Drops cached identities of mounts no longer in the table.
void pastreazaInfo(const QList<IntrareMontare> &tabel);

// Cache key shared with the camera-folder cache.
QString cheieMontare(const IntrareMontare &m);
// Wait after the n-th failed probe: 5, 15, 45, 135, then 300 s.
double asteptareSondare(int incercari);
