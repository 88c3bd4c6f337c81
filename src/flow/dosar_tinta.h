#pragma once

#include "services/volume/dosar_sigur.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

// The destination folder a user types: checked, then made on the chosen drive
// and nowhere else.
namespace DosarTinta {

// The typed text is checked by the one folder rule the engine keeps too.
using DosarSigur::verifica;
using DosarSigur::Verificat;

// The reason given for a drive that is not there.
inline const QString TEXT_ABSENT = QStringLiteral("hardul nu e conectat.");

// Makes drive/parti... one component at a time, never following a link, so a
// link inside the drive cannot lead the folders elsewhere. The drive must be
// "/" or a mounted root. An empty reason means success. Blocks on a drive
// that does not answer: not on the main thread.
QString creeaza(const QString &drive, const QStringList &parti);

// Runs lucru on a thread of its own; gata gets its reason on the main thread,
// or tarziu once limitaMs passed first (the late answer is then dropped). A
// call under the key of one still stuck gets tarziu at once.
void cuLimita(std::function<QString()> lucru, int limitaMs, const QString &tarziu, QObject *context,
    std::function<void(const QString &motiv)> gata, std::string cheie = {});

// cale (canonical) lies in one of the mounted roots (canonical forms
// compared). Blocks on a drive that does not answer: not on the main thread.
bool subUnaDin(const QString &cale, const QStringList &radacini);
// The canonical form, else the cleaned one when the path does not exist.
// Blocks as subUnaDin does.
QString canonic(const QString &cale);
// A mounted root's canonical form, read from its parent: a mount point is
// never a link, and the file system mounted there is not asked (it may be
// the one that does not answer).
QString canonicRadacina(const QString &radacina);

} // namespace DosarTinta
