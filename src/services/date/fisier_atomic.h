#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

// The status, message and configuration files hold a few hundred bytes; more
// than this is no such file, and reading it at every poll would cost memory
// and time without end.
constexpr qsizetype kMaxFisierMic = 64 * 1024;

// Replaces a file so that a reader, a crash or a power cut sees either the
// whole old content or the whole new one: temporary file in the same folder,
// fsync, rename, fsync of the folder. The target keeps its permissions; a new
// one is 0600. A symbolic link (or anything but a regular file) at the name is
// refused with a log line: the write never reaches what a link points to.
// Returns false when anything failed: the old file is untouched when the
// new one could not be written, and after the rename a failed sync of the
// folder means the new content may not survive a power cut.
bool scrieAtomic(const QString &cale, const QByteArray &continut);

// The whole file's bytes; nothing when it cannot be opened or read (a folder
// included). The path is bytes too: names need not be UTF-8.
std::optional<std::string> citesteOcteti(const char *cale);

// The same for a file of the data folder: nothing also when it is a symbolic
// link or anything but a regular file (opening a FIFO never blocks), or
// when it holds more than maxim bytes; links, odd files and oversized files
// are logged.
std::optional<std::string> citesteFisierDate(
    const char *cale, std::size_t maxim = std::numeric_limits<std::size_t>::max());

// A data file as strict UTF-8, read as citesteFisierDate does. *ok is false
// when it cannot be read or is not valid UTF-8 (QString::fromUtf8 would
// silently accept any bytes).
QString citesteUtf8(
    const QString &cale, bool *ok, std::size_t maxim = std::numeric_limits<std::size_t>::max());

// Before an unreadable file (not UTF-8, or not what its reader expects) is
// replaced: keeps its bytes as "<cale>.stricat", atomically, so what the user
// had is not lost silently. True when the file is absent or was kept; false
// when it could not be read or kept (a symbolic link among them), and then it
// must not be replaced.
bool pastreazaStricat(const QString &cale);

// One log line for a data file that was refused, the first time this process
// meets that refusal for what is at that path now (a status file is read
// twice a second).
void anuntaRefuz(const QString &cale, const QString &motiv);
