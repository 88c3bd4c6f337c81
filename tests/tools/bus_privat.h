#pragma once

// A D-Bus daemon of the test's own ("system" or "session"), listening on
// soclu and owning and activating nothing: a desktop service the program
// asks for is then really absent. The caller keeps the process and stops it.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QtTest>

inline void pornesteBusPrivat(
    QProcess &bus, const QString &dosar, const QString &soclu, const QString &tip)
{
    QFile conf(dosar + QStringLiteral("/bus.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>%1</type><listen>unix:path=%2</listen>"
        "<auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n")
                   .arg(tip, soclu)
                   .toUtf8());
    conf.close();
    bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
            QStringLiteral("--nopidfile") });
    QVERIFY(bus.waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(soclu));
}
