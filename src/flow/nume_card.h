#pragma once

#include <QString>

// A card's volume name as the gallery saves it: trimmed, upper-cased, only
// capital letters A-Z, digits, space, "_" and "-" kept (the rest dropped,
// diacritics too), cut to the longest label FAT32 and exFAT both hold.
namespace NumeCard {

// The longest name on every card file system (exFAT holds no more than FAT32).
constexpr int maxim = 11;

QString curata(const QString &text);

// The name field's tooltip.
QString sfat();

} // namespace NumeCard
