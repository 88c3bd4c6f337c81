#pragma once

#include "services/volume/dosar_sigur.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The destination folder a user types: checked, then made on the chosen drive
// and nowhere else.
namespace DosarTinta {

// The typed text is checked by the one folder rule the engine keeps too.
using DosarSigur::verifica;
using DosarSigur::Verificat;

// Makes drive/parti... one component at a time, never following a link, so a
// link inside the drive cannot lead the folders elsewhere. The drive must be
// "/" or a mounted root. An empty reason means success.
QString creeaza(const QString &drive, const QStringList &parti);

// The same, off the main thread for a network drive, which may not answer:
// gata gets the reason on the main thread, a failure once limitaMs have
// passed without an answer. Local drives are served at once.
void creeazaAsincron(const QString &drive, const QStringList &parti, int limitaMs, QObject *context,
    std::function<void(const QString &motiv)> gata);

// Runs lucru on a thread of its own; gata gets its reason on the main thread,
// or tarziu once limitaMs passed first (the late answer is then dropped).
void cuLimita(std::function<QString()> lucru, int limitaMs, const QString &tarziu, QObject *context,
    std::function<void(const QString &motiv)> gata);

// cale (canonical) lies in one of the roots (canonical forms compared).
bool subUnaDin(const QString &cale, const QStringList &radacini);
// The canonical form, else the cleaned one when the path does not exist.
QString canonic(const QString &cale);

} // namespace DosarTinta
