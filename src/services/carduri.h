#pragma once

#include "services/suport.h"
#include "services/volum.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The camera cards mounted now, in mount-table order: a volume other than the
// root file system whose file system is FAT or exFAT (blkid's TYPE holds
// "fat") with a "DCIM" folder, or, on external media, "PRIVATE", "CLIP" or
// "MP_ROOT". Each gets its remembered medium. On the disk queue only.
QList<Card> carduriMontate();

// The medium remembered for a card key, nullopt when none. The caller wires
// this to the per-card memory file; until then no medium is remembered.
using TipMemoratPentru = std::function<std::optional<Suport>(const QString &cheie)>;
void folosesteTipMemorat(TipMemoratPentru f);

// Medium from the media text and capacity, first matching rule wins; dcim
// false means the card qualified through an alternative camera folder.
Suport felCard(const QString &media, const QString &fs, double total, bool dcim);
