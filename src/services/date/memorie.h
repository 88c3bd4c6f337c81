#pragma once

#include "services/volume/suport.h"

#include <QHash>
#include <QString>

#include <optional>

// What the user told the gallery, per card and per drive, in two small JSON
// objects of strings in the data directory. No cache: every call reads the
// file again. A missing or malformed file reads as empty.

// "tipuri-card.json": card key -> medium word.
class TipMemorat
{
public:
    TipMemorat() = delete;

    static QString cale();
    static QHash<QString, QString> citeste();
    // Replaces the whole file (atomically, pretty-printed); failures ignored.
    static void scrie(const QHash<QString, QString> &tipuri);

    static QString nume(Suport suport);
    // Exact, case-sensitive; any other word is sd.
    static Suport tip(const QString &cuvant);
};

// "iconuri.json": "card:" + card key or "disc:" + volume name -> FelIcon word.
// The callers form the keys.
class IconAles
{
public:
    IconAles() = delete;

    static QString cale();
    static QHash<QString, QString> citeste();
    // nullopt when the key is missing or its word is none of the seventeen.
    static std::optional<FelIcon> fel(const QString &cheie);
    // Read, change one member, write back whole; failures ignored.
    static void pune(const QString &cheie, FelIcon fel);
};
