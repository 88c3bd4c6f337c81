#pragma once

#include <QHash>
#include <QString>

// Display name of a drive path: its last component (a GVfs share folder by
// the share's own name); for "" and "/" the root file system's label, else
// "Disc intern".
QString numeDisc(const QString &cale);
// The root file system's display name, as numeDisc("/") gives it.
QString numeDiscIntern();
// A path of three or more components becomes first + "/…/" + last.
QString caleScurta(const QString &cale);

// The keys of a GVfs share folder's name ("smb-share:server=nas,share=foto"),
// values percent-decoded; empty for a name of any other form.
QHash<QString, QString> cheiShareGvfs(const QString &nume);
// What the user calls such a share: the share or volume, else the last
// folder of its prefix, else the server; "" for a name of any other form.
QString numeShareGvfs(const QString &nume);
