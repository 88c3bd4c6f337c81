#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Starting with the desktop session: an XDG autostart entry that runs this
// executable. The entry is ours only while its command names the program that
// is running now; an entry left behind after the program moved reads as off.
namespace Autostart {

// $XDG_CONFIG_HOME/autostart/ro.volantiro.dravona.desktop (a relative
// XDG_CONFIG_HOME is ignored, as the base directory rules say).
QString cale();

// The Exec value for a program path, quoted and escaped as a desktop entry
// stores it; nothing when the path cannot be written on one line.
std::optional<QString> exec(const QString &program);
// The whole entry for that program.
std::optional<QByteArray> continut(const QString &program);

// The arguments of a stored Exec value as a launcher reads them: string
// escapes first, then the command line's quoting; "%%" is a literal "%",
// other field codes are dropped. Nothing when the value is malformed.
std::optional<QStringList> argumente(const QString &valoare);

// The program whose entry is looked for: the running executable, resolved.
QString programul();

// The entry exists, parses, is neither hidden nor turned off, and runs
// programul().
bool activ();

// Writes or deletes the entry; false with the system's reason in *eroare.
bool porneste(QString *eroare);
bool opreste(QString *eroare);

} // namespace Autostart
