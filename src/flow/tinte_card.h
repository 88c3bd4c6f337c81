#pragma once

#include <QHash>
#include <QString>

#include <optional>

// "tinte-card.json": where each card's files go, keyed by the card key.
// Every call reads the file afresh; a missing, malformed or oddly shaped file
// reads as no memory at all.
namespace TinteCard {

struct Tinta
{
    QString drive;
    QString folder;
    // How to reach the drive again when it is a network share; never a password.
    std::optional<QString> sursa;
    bool operator==(const Tinta &) const = default;
};

QString cale();

// Members lacking "drive" or "folder" are left out.
QHash<QString, Tinta> citeste();
std::optional<Tinta> pentru(const QString &cheie);

// Sets (or, with nullopt, removes) one card's entry and rewrites the file
// atomically. A file that cannot be read as the memory is kept aside first;
// when that fails nothing is written. False when nothing was written.
bool schimba(const QString &cheie, const std::optional<Tinta> &tinta);

// The address without the password a user may have typed into it.
QString faraParola(const QString &sursa);

} // namespace TinteCard
