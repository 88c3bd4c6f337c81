#include "../../tools/bus_privat.h"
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
        pornesteBusPrivat(bus, dir.path(), soclu, QStringLiteral("system"));
        if (QTest::currentTestFailed())
            return;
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
