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

// How old the status file's word is, in wall-clock seconds since the epoch.
struct VarstaStare
{
    // The status file's last modification; none when it cannot be read.
    std::optional<double> modificatLa;
    double acum = 0;
    // When the last engine we launched exited; none while it runs, or when we
    // launched none.
    std::optional<double> motorIesitLa;
    // The engine we launched still runs: a card or drive that hangs stops its
    // rewrites, not its run, so its word never goes stale.
    bool motorulNostru = false;
};

// The working test with staleness: a working word (stareDeLucru) counts only
// while someone still writes the file. An engine that dies without a last
// word leaves "running" behind for good, so the word counts as idle once the
// file is more than 60 s old (the engine rewrites it every few seconds while
// it works), and once the engine we launched has exited and 5 s have passed
// since without a rewrite. A rewrite after our engine's exit comes from
// another engine, which keeps its state. A file whose date cannot be read
// keeps its word, and so does the file of our engine while it still runs.
bool stareDeLucruProaspata(const QString &state, const VarstaStare &varsta);

// The file's modification time in seconds since the epoch, or none.
std::optional<double> modificatLa(const QString &cale);
// Seconds since the epoch, now.
double acumEpoca();
