#pragma once

#include <QString>

// What a card holds and how much of it a destination folder already has.
struct Numarare
{
    int fisiere = 0; // regular files on the card
    int deja = 0; // of them, already in the destination
    qint64 bytes = 0; // bytes of the others
};

// Walks the card the way the import engine lists it: hidden names (a leading
// dot) are neither counted nor entered, symbolic links are not followed and
// only regular files count, so fisiere is the engine's "total". Whether a card
// file is already there is the engine's own rule (services/motor/prezenta.h):
// deja is what the engine would find there, bytes what it would copy (a copy
// it would only verify is neither). With tinta empty everything counts as to
// copy. What cannot be read is not visited. Blocks on the file system: never
// on the main thread.
Numarare numaraCardul(const QString &card, const QString &tinta);
// The destination path a file count is made against: the count and every
// reader of it join drive and folder with this, so the two compare equal.
QString tintaCompusa(const QString &drive, const QString &folder);
