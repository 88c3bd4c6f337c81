#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// Replaces a file so that a reader, a crash or a power cut sees either the
// whole old content or the whole new one: temporary file in the same folder,
// fsync, rename, fsync of the folder. The target keeps its permissions.
// Returns false when anything failed: the old file is untouched when the
// new one could not be written, and after the rename a failed sync of the
// folder means the new content may not survive a power cut.
bool scrieAtomic(const QString &cale, const QByteArray &continut);

// The whole file's bytes; nothing when it cannot be opened or read (a folder
// included). The path is bytes too: names need not be UTF-8.
std::optional<std::string> citesteOcteti(const char *cale);

// The whole file as strict UTF-8. *ok is false when it cannot be read or is
// not valid UTF-8 (QString::fromUtf8 would silently accept any bytes).
QString citesteUtf8(const QString &cale, bool *ok);

// Before an unreadable file (not UTF-8, or not what its reader expects) is
// replaced: keeps its bytes as "<cale>.stricat", atomically, so what the user
// had is not lost silently. True when the file is absent or was kept; false
// when it could not be read or kept, and then it must not be replaced.
bool pastreazaStricat(const QString &cale);
