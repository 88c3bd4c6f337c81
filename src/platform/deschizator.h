#pragma once

#include <QString>
#include <QUrl>

// Hands a document, a folder or a server address to the desktop. Never waits
// for the program it starts, and never passes anything through a shell.
class Deschizator
{
public:
    Deschizator() = delete;

    // Opens the address in the user's default application: xdg-open, else
    // GLib's "gio open". False when neither could be started.
    static bool deschide(const QUrl &adresa);

    // Shows a folder in the file manager through its D-Bus interface
    // (org.freedesktop.FileManager1.ShowFolders on the session bus), else
    // opens it as above. The call on the bus does not block the caller.
    static void arataDosar(const QString &cale);
};
