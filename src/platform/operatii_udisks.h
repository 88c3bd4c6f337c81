#pragma once

#include "platform/operatii_volum.h"

#include <optional>

// The same operations through udisks2 on the system bus (it asks polkit, so an
// ordinary user may mount and eject without being root). nullopt: udisks could
// not take the job (a FUSE mount it does not know, a kind it cannot mount),
// and the programs themselves may try.
class OperatiiUdisks
{
public:
    OperatiiUdisks() = delete;
    static bool disponibil();
    // afisat: the volume as the user knows it, for the failure's facts.
    static std::optional<RezultatOperatie> monteaza(const QString &dev, const QString &afisat);
    // cale: where it is mounted.
    static std::optional<RezultatOperatie> demonteaza(const QString &dev, const QString &cale);
    static std::optional<RezultatOperatie> scoate(const QString &disc, const QString &afisat);
    static std::optional<RezultatOperatie> redenumeste(
        const QString &dev, const QString &nume, const QString &afisat);
};
