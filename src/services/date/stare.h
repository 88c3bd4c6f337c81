#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <string_view>

// The engine's key=value files ("import.stare", "import.mesaj"): UTF-8 lines,
// key before the first "=", value after it, nothing trimmed, later keys win.
// A missing, unreadable or non-UTF-8 file reads as empty.
QHash<QString, QString> citesteStare(const QString &cale);

// A finite decimal number that is the whole text (an optional "+", no
// spaces, no locale), or nothing.
std::optional<double> numarZecimal(std::string_view text);

// A number from those files. Missing, unparsable, non-finite or beyond
// +/-2^53 (past which counts and byte totals stop being exact and a
// conversion to an integer may be undefined) reads as 0.
double numarDin(const QString &text);

// "running", "paused", "stopping", "verifying": an import is working.
bool stareDeLucru(const QString &state);
