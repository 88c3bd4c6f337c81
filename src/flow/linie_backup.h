#pragma once

#include "controls/inel_icon.h"
#include "services/backup/backup.h"

#include <QString>

#include <optional>

// What the backup drive's row shows of the mirror's last published state.
struct LinieBackup
{
    // The ring's progress record; none while the mirror is not active.
    std::optional<InelIcon::Backup> inel;
    // The subtitle; none when the row's own text is shown.
    std::optional<QString> text;
    // Orange: stopped on a full drive.
    bool portocaliu = false;
};

// backupPornit: the configuration's "BACKUP" is "da".
LinieBackup linieBackup(const Backup::Stare &s, bool backupPornit);

// The ring's record of a run: counts clamped into int (negative as 0), the
// fraction done in [0, 1].
InelIcon::Backup inelBackupDin(const Backup::Stare &s);
