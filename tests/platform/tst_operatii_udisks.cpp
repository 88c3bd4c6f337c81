/*
 * Drives OperatiiVolum through D-Bus against two small objects that play udisks2 on a private bus.
 * initTestCase starts the bus, points the system bus address at it and registers the first object
 * under the path of a real loop device. Each operation is then run through asteapta, and both the
 * result and the calls recorded by the object are checked. The slots share one volume, so each
 * leaves it mounted for the next, except the last, which ejects it. The object does not touch the
 * volume itself; real mounts change through programs.
 */
#include "tools/fixtura_discuri.h"

#include "platform/operatii_volum.h"
#include "services/volume/mesaje_volum.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>

#include <csignal>
#include <memory>
#include <optional>
#include <unistd.h>

// The udisks2 road, against a stand-in service on a private bus given to the
// program as its system bus: the right methods on the right objects, and each
// kind of refusal turned into the right outcome. (A real udisksd needs udevd,
// which does not run here.)
class Fals : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Filesystem")
public:
    // One entry per call in order of arrival, such as "Mount loop7" or "SetLabel loop7 Arhiva".
    QStringList apeluri;
    QString raspunsUnmount; // error name, "" for success

public Q_SLOTS:
    // Exported slots become the methods of the interface named in the class info, and the returned
    // text is the reply. Nothing is mounted, so the made-up folder in a result proves that it came
    // from this reply.
    QString Mount(const QVariantMap &)
    {
        apeluri << QStringLiteral("Mount ") + obiect();
        return QStringLiteral("/media/fals/") + obiect();
    }
    void Unmount(const QVariantMap &)
    {
        // Recorded before any refusal, so a test can see that a refused call did arrive.
        apeluri << QStringLiteral("Unmount ") + obiect();
        if (!raspunsUnmount.isEmpty())
            sendErrorReply(raspunsUnmount, QStringLiteral("refuzat"));
    }
    void SetLabel(const QString &eticheta, const QVariantMap &)
    {
        apeluri << QStringLiteral("SetLabel ") + obiect() + QLatin1Char(' ') + eticheta;
        // This one label is turned down, which gives the rename test a refusal without extra
        // state. After an error reply Qt drops the slot's normal return.
        if (eticheta == QLatin1String("REFUZ"))
            sendErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain"),
                QStringLiteral("polkit"));
    }

private:
    // The last part of the object path is the device: a path ending in block_devices/loop7 gives
    // loop7. message() has meaning only while a D-Bus call is being handled.
    QString obiect() const { return message().path().section(QLatin1Char('/'), -1); }
};

class FalsLoop : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UDisks2.Loop")
public:
    // Kept apart from the list in Fals, so the eject test can compare the whole list with its one
    // expected call.
    QStringList apeluri;
public Q_SLOTS:
    void Delete(const QVariantMap &)
    {
        apeluri << QStringLiteral("Delete ") + message().path().section(QLatin1Char('/'), -1);
    }
};

class TstOperatiiUdisks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void gasit();
    void monteaza();
    void demonteazaOcupat();
    void demonteazaCadeInapoi();
    void redenumeste();
    void scoateBuclaPrinUdisks();

private:
    // Runs one asynchronous operation and blocks the slot until its callback has come or 20
    // seconds have passed. A timeout gives a default-made result and a warning.
    RezultatOperatie asteapta(const std::function<void(QObject *, OperatiiVolum::Gata)> &op);

    QProcess m_bus;
    QString m_adresa;
    std::unique_ptr<FixturaDiscuri> m_f;
    DiscTest m_d;
    Fals m_fs;
    FalsLoop m_loop;
};

RezultatOperatie TstOperatiiUdisks::asteapta(
    const std::function<void(QObject *, OperatiiVolum::Gata)> &op)
{
    // Asynchronous only: the stand-in answers on this thread's event loop.
    std::optional<RezultatOperatie> r;
    // Declared after r, so it is destroyed before the variable the callback writes to.
    QObject ctx;
    op(&ctx, [&](const RezultatOperatie &x) { r = x; });
    if (!QTest::qWaitFor([&] { return r.has_value(); }, 20000)) {
        qWarning("no answer");
        return {};
    }
    return *r;
}

void TstOperatiiUdisks::initTestCase()
{
    m_f = std::make_unique<FixturaDiscuri>();
    // The socket lies in the fixture's folder, so separate runs do not meet on one bus.
    m_adresa = QStringLiteral("unix:path=") + m_f->dir() + QStringLiteral("/bus");
    m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With --nofork the daemon stays the process QProcess started, so its id is the right one to
    // signal at the end.
    m_bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--address=") + m_adresa });
    QVERIFY(m_bus.waitForStarted());
    // A started process does not yet mean a listening bus; the socket file shows that clients can
    // connect.
    QTRY_VERIFY(QFileInfo::exists(m_f->dir() + QStringLiteral("/bus")));
    // Read by Qt when the system bus is first asked for.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_adresa.toLocal8Bit());

    m_d = m_f->nou(QStringLiteral("ext4"), QStringLiteral("UDISKS"), QStringLiteral("256M"));
    QVERIFY(!m_d.loop.isEmpty());
    // A connection of its own, separate from the system bus connection that the tested code uses.
    // It is found again later under the name "fals".
    QDBusConnection c = QDBusConnection::connectToBus(m_adresa, QStringLiteral("fals"));
    QVERIFY(c.isConnected());
    const QString obiect = QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + m_d.nume();
    QVERIFY(c.registerObject(obiect, &m_fs, QDBusConnection::ExportAllSlots));
    // The name is taken after the object is in place, so whoever sees the service also finds the
    // device.
    QVERIFY(c.registerService(QStringLiteral("org.freedesktop.UDisks2")));
}

void TstOperatiiUdisks::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("fals"));
    // Stopped explicitly and waited for, before the fixture that owns the folder of its socket is
    // released.
    if (m_bus.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_bus.processId()), SIGTERM);
        m_bus.waitForFinished();
    }
    m_f.reset();
}

void TstOperatiiUdisks::gasit()
{
    QVERIFY(OperatiiVolum::cuUdisks());
}

void TstOperatiiUdisks::monteaza()
{
    // The fixture leaves the volume mounted, so it is taken down to give the operation something
    // to mount.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { m_d.cale }));
    const RezultatOperatie r = asteapta(
        [&](QObject *c, OperatiiVolum::Gata g) { OperatiiVolum::monteaza(m_d.loop, c, g); });
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QCOMPARE(r.cale, QStringLiteral("/media/fals/") + m_d.nume());
    QCOMPARE(m_fs.apeluri.last(), QStringLiteral("Mount ") + m_d.nume());
    QVERIFY(FixturaDiscuri::program(QStringLiteral("mount"), { m_d.loop, m_d.cale }));
}

void TstOperatiiUdisks::demonteazaOcupat()
{
    m_fs.raspunsUnmount = QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy");
    QProcess somn;
    somn.setWorkingDirectory(m_d.cale);
    somn.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    QVERIFY(somn.waitForStarted());
    // Read while the process runs, since QProcess reports 0 once it has ended.
    const qint64 pid = somn.processId();
    const RezultatOperatie r = asteapta(
        [&](QObject *c, OperatiiVolum::Gata g) { OperatiiVolum::demonteaza(m_d.cale, c, g); });
    // Ended before the checks, so that a failing one does not leave the volume held for the later
    // slots.
    somn.kill();
    somn.waitForFinished();
    QVERIFY(!r.ok);
    QCOMPARE(r.esec, EsecOperatie::Ocupat);
    QCOMPARE(r.operatie, Operatie::Demontare);
    QCOMPARE(r.disc, QFileInfo(m_d.cale).fileName());
    QVERIFY2(r.procese.contains(ProcesOcupat{ QStringLiteral("sleep"), pid }),
        qPrintable(mesajOperatie(r)));
    QCOMPARE(m_fs.apeluri.last(), QStringLiteral("Unmount ") + m_d.nume());
    QVERIFY(TabelMontari::eRadacina(m_d.cale));
}

// A refusal udisks has no more to say about (a mount it does not own) is
// left to the programs, which do unmount.
void TstOperatiiUdisks::demonteazaCadeInapoi()
{
    m_fs.raspunsUnmount = QStringLiteral("org.freedesktop.UDisks2.Error.NotMounted");
    const RezultatOperatie r = asteapta(
        [&](QObject *c, OperatiiVolum::Gata g) { OperatiiVolum::demonteaza(m_d.cale, c, g); });
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QVERIFY(!TabelMontari::eRadacina(m_d.cale));
    // The fallback really unmounted the volume, and the rename slot needs it mounted. The refusal
    // is cleared for the same reason, as it would stay set on the shared object.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("mount"), { m_d.loop, m_d.cale }));
    m_fs.raspunsUnmount.clear();
}

void TstOperatiiUdisks::redenumeste()
{
    RezultatOperatie r = asteapta([&](QObject *c, OperatiiVolum::Gata g) {
        OperatiiVolum::redenumeste(m_d.cale, QStringLiteral("Arhiva"), c, g);
    });
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QCOMPARE(m_fs.apeluri.last(), QStringLiteral("SetLabel %1 Arhiva").arg(m_d.nume()));
    // Where the volume is now, as the programs' road answers too.
    QCOMPARE(r.cale, m_d.cale);

    r = asteapta([&](QObject *c, OperatiiVolum::Gata g) {
        OperatiiVolum::redenumeste(m_d.cale, QStringLiteral("REFUZ"), c, g);
    });
    QVERIFY(!r.ok);
    QCOMPARE(r.esec, EsecOperatie::FaraDrept);
    QCOMPARE(r.operatie, Operatie::Redenumire);

    // Too long is refused before udisks is asked.
    const int inainte = m_fs.apeluri.size();
    r = asteapta([&](QObject *c, OperatiiVolum::Gata g) {
        OperatiiVolum::redenumeste(m_d.cale, QStringLiteral("Un nume mult prea lung"), c, g);
    });
    QVERIFY(!r.ok);
    QCOMPARE(m_fs.apeluri.size(), inainte);
}

void TstOperatiiUdisks::scoateBuclaPrinUdisks()
{
    // Connecting again under the same name returns the connection opened in initTestCase, so the
    // path registered there can be released.
    QDBusConnection c = QDBusConnection::connectToBus(m_adresa, QStringLiteral("fals"));
    const QString obiect = QStringLiteral("/org/freedesktop/UDisks2/block_devices/") + m_d.nume();
    // One path holds one object, so the file system object has to leave before the loop object can
    // take its place.
    c.unregisterObject(obiect);
    QVERIFY(c.registerObject(obiect, &m_loop, QDBusConnection::ExportAllSlots));
    const RezultatOperatie r = asteapta(
        [&](QObject *x, OperatiiVolum::Gata g) { OperatiiVolum::scoate(m_d.cale, x, g); });
    // Unmount goes to an object without the interface and falls back to
    // umount; the loop device is then let go through udisks.
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    // The whole list is compared: a single Delete, sent to the object of this loop device.
    QCOMPARE(m_loop.apeluri, QStringList{ QStringLiteral("Delete ") + m_d.nume() });
    QVERIFY(!TabelMontari::eRadacina(m_d.cale));
}

QTEST_GUILESS_MAIN(TstOperatiiUdisks)
#include "tst_operatii_udisks.moc"
