#pragma once

// Small file helpers shared by the services tests. Every test runs with a
// fresh HOME of its own, so the data directory starts empty.

#include "services/date/date.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace test {

inline void scrie(const QString &cale, const QByteArray &continut)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(cale));
    QCOMPARE(f.write(continut), continut.size());
}

inline QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<lipseste>");
    return f.readAll();
}

inline bool exista(const QString &cale)
{
    return QFileInfo::exists(cale) || QFileInfo(cale).isSymLink();
}

// Empties the data directory and the legacy folder between table rows.
inline void golesteTot()
{
    QDir(DATE()).removeRecursively();
    QDir(HOME() + QStringLiteral("/.claude")).removeRecursively();
    QDir().mkpath(DATE());
}

// Runs a bash snippet; returns its standard output. $1.. are the arguments.
inline QByteArray bash(const QString &script, const QStringList &argumente = {},
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), int *cod = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/bin/bash"),
        QStringList{ QStringLiteral("-c"), script, QStringLiteral("bash") } + argumente);
    if (!p.waitForFinished(60000))
        qWarning("bash did not finish");
    if (cod)
        *cod = p.exitCode();
    return p.readAllStandardOutput();
}

} // namespace test
