#pragma once

#include "platform/tabel_montari.h"

#include <QString>

struct DosareCamera
{
    bool dcim = false;
    bool alt = false; // "PRIVATE", "CLIP" or "MP_ROOT"
};

// Whether the volume at cale holds a camera folder. A positive answer is kept
// while the mount lasts; a volume without one is looked at again after 5, 15,
// 45 and 135 s, then every 300 s. Network and GVfs mounts are never probed: a
// dead server would hold the disk queue. On the disk queue only.
DosareCamera dosareCamera(const QString &cale);
DosareCamera dosareCamera(const IntrareMontare &m, bool deRetea);

void pastreazaDosare(const QList<IntrareMontare> &tabel);
