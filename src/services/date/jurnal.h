#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <ctime>

// The shared log "jurnal.log". The engine appends its own lines to the same
// file; ours are "yyyy-MM-dd HH:mm:ss", two spaces, the message.
class Jurnal
{
public:
    Jurnal() = delete;

    // Appends one line, creating the log when it is missing.
    static void scrie(const QString &mesaj);
    // Appends one line only into a log that already exists (the backup's lines).
    static void scrieDacaExista(const QString &mesaj);

    // The line for a message at this moment (local time), line feed included.
    static QString linie(const QString &mesaj);
    static QString linie(const QString &mesaj, std::time_t cand);

    // The message with every control character (and Unicode line or paragraph
    // separator) written as a visible escape, so a file name cannot end a log
    // line early or forge one.
    static QString curata(const QString &mesaj);
    // The same rule on the bytes of a UTF-8 text, which need not be valid
    // (the engine's card file names): bytes that are no control character
    // pass unchanged.
    static QByteArray curataOcteti(QByteArrayView mesaj);

    // Appends one line of those bytes, cleaned, to the log at fisier (the
    // engine's log lines, through the program's rule); creates the log.
    static void scrieIn(const QString &fisier, QByteArrayView mesaj);
};
