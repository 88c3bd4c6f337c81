#pragma once

#include <QString>
#include <QStringView>

// Process-wide paths of the data directory and its files. Each is computed once,
// on first use from any thread, and never again; none is normalised or tested.
const QString &HOME();
// ${XDG_DATA_HOME:-$HOME/.local/share}/Dravona
const QString &DATE();
const QString &CONF();
const QString &LOGFILE();
const QString &STARE();
const QString &MESAJ();
const QString &COMANDA();
// The installed engine script, else the legacy one under ~/.claude.
const QString &SCRIPT();

// DATE followed by a fixed suffix such as u"/backup.coada".
QString caleDate(QStringView sufix);

// Creates DATE and its missing parents, each new one 0700; errors ignored.
void asiguraDate();

// Start-up: creates the data directory (0700) and, on a first run (no
// config.conf yet), takes over the legacy files of ~/.claude and writes the
// default configuration. Never reports a failure.
void pregatesteDate();
