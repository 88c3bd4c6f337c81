#pragma once

#include <QString>

// Display name of a drive path: its last component; for "" and "/" the root
// file system's label, else "Disc intern".
QString numeDisc(const QString &cale);
// The root file system's display name, as numeDisc("/") gives it.
QString numeDiscIntern();
// A path of three or more components becomes first + "/…/" + last.
QString caleScurta(const QString &cale);
