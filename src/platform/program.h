#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An outside program run directly with an argument list (never a shell),
// waiting for its end. Its messages come in the C locale, so the callers can
// recognise them.
struct IesireProgram
{
    bool pornit = false; // the program was found and started
    bool laTimp = true; // false: killed after the time limit
    int cod = -1; // exit status, -1 when killed by a signal
    QByteArray iesire;
    QByteArray erori;

    bool reusit() const { return pornit && laTimp && cod == 0; }
    // The first non-empty line of the error output, else of the output.
    QString mesaj() const;

    // exe without a "/" is looked up in PATH and then in the sbin folders
    // (an ordinary user's PATH may lack them).
    static IesireProgram ruleaza(
        const QString &exe, const QStringList &argumente, int limitaMs = 60000);
    static QString gaseste(const QString &exe);
};
