// The backup drive's ring and subtitle, painted in place from what the flow
// says of the mirror.
#include "panel/panou.h"

#include "controls/eticheta.h"
#include "controls/icon_mat.h"
#include "controls/inel_icon.h"
#include "controls/paleta.h"
#include "flow/linie_backup.h"

#include <QPalette>

void Panou::actualizeazaBackupUI()
{
    const LinieBackup l = m_flux.linieBackup();
    if (inelBackup) {
        // The record shows in place of the icon, which the ring hides itself.
        inelBackup->seteazaBackup(l.inel);
        inelBackup->update();
    }
    if (!subBackup)
        return;
    // A line without a colour of its own draws in its palette's.
    if (!subBackupCuloare)
        subBackupCuloare
            = subBackup->culoare().value_or(subBackup->palette().color(QPalette::WindowText));
    subBackup->seteazaCuloare(l.portocaliu ? std::optional<QColor>(ORANGE()) : subBackupCuloare);
    subBackup->schimbaText(l.text.value_or(subBackupNormal));
}
