#pragma once

#include "platform/tabel_montari.h"
#include "services/volume/volum.h"

#include <QList>

#include <functional>

// Every place an import can be copied to: the root file system first, then
// the mounted external volumes and the external volumes attached but not
// mounted, then whatever the network part adds, sorted. Cards and internal
// volumes are left out. On the disk queue only.
QList<Volum> volumeExterne();

// The network part appends its rows here (mounted shares with share set,
// servers found but not mounted with retea set); it gets the mount table the
// local rows were built from. Unset, the rows of services/retea/retea_randuri.h.
using RanduriRetea = std::function<void(QList<Volum> &randuri, const QList<IntrareMontare> &tabel)>;
void folosesteRanduriRetea(RanduriRetea f);

// Where a volume not mounted yet would probably be mounted:
// /media/<user>/<label>, the label cleaned the way udisks does. Only a row
// key: mounting returns the real path, and nothing is ever written here.
QString caleMontarePrezisa(const QString &eticheta);

// Root first, network servers last, names in code-point order; stable.
void sorteazaVolume(QList<Volum> &randuri);
