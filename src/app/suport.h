#pragma once

#include <QObject>
#include <QString>

#include <functional>

// What a support request carries: a short report of the program, the system
// and the main settings, a message body, the end of the log (with addresses'
// credentials, secrets and the home folder taken out) and the private file
// that holds report and log for the composer to attach.
namespace SuportEmail {

QString adresa();
// The support row's line when the log went to the clipboard instead.
QString textCopiat();

// The build number as digits only ("" when the package says anything else):
// it enters a file name.
QString build();

QString raport();
QString corp(const QString &raport);
QString subiect();

// The last 400 pieces of the log split at line feeds (a final line feed gives
// an empty last piece), read backwards from the end in blocks so a huge log
// costs only its tail; invalid UTF-8 shows as U+FFFD. *cititi, when given,
// gets the number of bytes read.
QString coadaJurnal(const QString &cale, qint64 *cititi = nullptr);

// Credentials in addresses; the values of names ending in password, passwd,
// parola, token, key or secret (access_token=, api_key=, JSON "password":
// "…"); Bearer tokens; a GVfs share's user=; and the home folder (as "~",
// unless home is "" or "/") taken out of text.
QString redacteaza(const QString &text, const QString &home);

// The attachment's folder: a private folder in the user's cache (0700).
QString dosarAtasament();
// Writes the attachment (0600) and returns its path; "" when it could not be
// written safely. A link planted at its name is replaced, never followed.
QString scrieAtasament(const QString &continut);

// "mailto:" + adresa + "?subject=…&body=…", each value percent-encoded after
// its line breaks became CR LF.
QString mailto(const QString &adresa, const QString &subiect, const QString &corp);

// What xdg-email is given: the mailto address with the attachment's path as
// one more field, everything percent-encoded, so nothing in it is read as a
// shell escape on the way.
QString mesaj(const QString &subiect, const QString &corp, const QString &atasament);

// Asks the desktop's mail composer for a message with the file attached,
// without waiting for it: gata(true) once xdg-email reported success or is
// still running after 10 s (it stays in the foreground with some clients),
// gata(false) when there is no composer, no mailto handler, or xdg-email
// failed. gata runs once, on the main thread, unless context went first.
void compune(const QString &subiect, const QString &corp, const QString &atasament,
    QObject *context, std::function<void(bool)> gata);

} // namespace SuportEmail
