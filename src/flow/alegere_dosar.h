#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The folder picker: a non-modal file dialog (open(), never exec()), so the
// panel's timers keep running outside any nested event loop. One at a time.
namespace AlegereDosar {

// gata gets the chosen folder, or nothing when the dialog was cancelled; on
// the main thread, after this call has returned.
void alege(const QString &titlu, const QString &dinDosar,
    std::function<void(std::optional<QString>)> gata);

// A dialog of this picker is open.
bool deschis();

// For tests: the next alege() shows no dialog and answers this instead.
void urmatorulRaspuns(std::optional<QString> raspuns);

} // namespace AlegereDosar
