#pragma once

#include "services/volume/suport.h"
#include "services/volume/volum.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The camera cards mounted now, in mount-table order: a volume other than the
// root file system whose file system is FAT or exFAT (blkid's TYPE holds
// "fat") with a "DCIM" folder, or, on external media, "PRIVATE", "CLIP" or
// "MP_ROOT". Each gets the medium remembered for its key in "tipuri-card.json". On the disk queue
// only.
QList<Card> carduriMontate();

// A card's name as the list shows it: the file system's label, else the
// mount folder's name.
QString numeCard(const QString &eticheta, const QString &cale);

// Medium from the media text and capacity, first matching rule wins; dcim
// false means the card qualified through an alternative camera folder.
Suport felCard(const QString &media, const QString &fs, double total, bool dcim);
