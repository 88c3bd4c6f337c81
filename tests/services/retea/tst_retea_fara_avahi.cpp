#include "services/retea/retea.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// No Avahi daemon: the browser says so in one line for the destination list,
// at once (nothing waits on a name nobody owns), lists no server, and tells
// its listener that the line changed.
class TstReteaFaraAvahi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faraDaemon_data();
    void faraDaemon();
};

void TstReteaFaraAvahi::faraDaemon_data()
{
    QTest::addColumn<bool>("cuBus");
    QTest::newRow("bus fără avahi-daemon") << true;
    QTest::newRow("fără bus de sistem") << false;
}

void TstReteaFaraAvahi::faraDaemon()
{
    QFETCH(bool, cuBus);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString soclu = dir.filePath(QStringLiteral("bus"));
    QProcess bus;
    if (cuBus) {
        // A system bus of the test's own, which owns and activates nothing.
        QFile conf(dir.filePath(QStringLiteral("bus.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>system</type><listen>unix:path=%1</listen>"
            "<auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n")
                       .arg(soclu)
                       .toUtf8());
        conf.close();
        bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--nopidfile") });
        QVERIFY(bus.waitForStarted());
        QTRY_VERIFY(QFileInfo::exists(soclu));
    }
    qputenv("DBUS_SYSTEM_BUS_ADDRESS",
        (QStringLiteral("unix:path=")
            + (cuBus ? soclu : dir.filePath(QStringLiteral("niciun-bus"))))
            .toLocal8Bit());

    Retea r;
    int schimbari = 0;
    r.laSchimbare = [&] { ++schimbari; };
    QCOMPARE(r.mesajCautare(), QString());
    r.porneste();
    QTRY_COMPARE(
        r.mesajCautare(), QStringLiteral("Nu caut servere în rețea: avahi-daemon nu rulează."));
    QVERIFY(schimbari >= 1);
    QVERIFY(r.servere().isEmpty());
    QCOMPARE(r.gazdaAvahi(), QString());

    // The daemon comes: the line goes.
    r.gazdaNoua(QStringLiteral("gazda.local"));
    QCOMPARE(r.mesajCautare(), QString());

    if (cuBus) {
        bus.terminate();
        QVERIFY(bus.waitForFinished(DRAVONA_QTRY_MS));
    }
}

QTEST_GUILESS_MAIN(TstReteaFaraAvahi)
#include "tst_retea_fara_avahi.moc"
