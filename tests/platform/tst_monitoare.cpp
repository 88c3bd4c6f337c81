/*
 * Drives MonitorDiscuri and MonitorMontari by attaching, mounting, moving and detaching images
 * with the system's own programs, and records their signals with spies. Each test acts on the
 * other fixture's image first and on its own second, then waits for its own to be reported. Once
 * that report is in, the lists are checked for the other image, which must be absent. Waiting is
 * done with the QTRY macros, which keep the event loop running so that the monitors can deliver.
 */
#include "tools/fixtura_discuri.h"

#include "platform/monitor_discuri.h"
#include "platform/monitor_montari.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>

#include <memory>

// Both monitors against real loop devices and mounts. Another fixture's
// images stand for loop devices of other programs: they must go unreported.
class TstMonitoare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void discuri();
    void montari();

private:
    static QString ataseaza(const QString &imagine);
    static bool detaseaza(const QString &loop);
    static QStringList nume(const QSignalSpy &spy, int arg = 0);

    std::unique_ptr<FixturaDiscuri> m_strain;
    std::unique_ptr<FixturaDiscuri> m_f;
    // Devices attached and not yet detached by a test. cleanupTestCase() detaches whatever a
    // failed check leaves here.
    QStringList m_atasate;
};

// Makes an image of 64 << 20 bytes (64 MiB) and attaches it to the first free loop device, whose
// path losetup prints because of --show. The folder must already exist. A failure gives an empty
// string or other text, so callers check for the /dev/loop prefix.
QString TstMonitoare::ataseaza(const QString &imagine)
{
    QFile f(imagine);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(64 << 20))
        return {};
    f.close();
    QProcess p;
    p.start(QStringLiteral("losetup"), { QStringLiteral("-f"), QStringLiteral("--show"), imagine });
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

bool TstMonitoare::detaseaza(const QString &loop)
{
    return FixturaDiscuri::program(QStringLiteral("losetup"), { QStringLiteral("-d"), loop });
}

// Turns one argument of each recorded signal into text, in the order received: the mount folder
// for a mount entry, the plain string for anything else.
QStringList TstMonitoare::nume(const QSignalSpy &spy, int arg)
{
    QStringList r;
    for (const QList<QVariant> &a : spy) {
        const QVariant v = a.at(arg);
        // The exact type is compared too, since canConvert() alone also accepts types that merely
        // convert.
        r << (v.canConvert<IntrareMontare>() && v.userType() == qMetaTypeId<IntrareMontare>()
                ? v.value<IntrareMontare>().tinta
                : v.toString());
    }
    return r;
}

void TstMonitoare::initTestCase()
{
    // The spies keep signal arguments as QVariant, and nume() recognises mount entries by this
    // type id.
    qRegisterMetaType<IntrareMontare>();
    m_strain = std::make_unique<FixturaDiscuri>();
    m_f = std::make_unique<FixturaDiscuri>(); // its folder is the trusted one
    // ataseaza() opens its image for writing but does not create the folder.
    QVERIFY(QDir().mkpath(m_strain->dir() + QStringLiteral("/img")));
    QVERIFY(QDir().mkpath(m_f->dir() + QStringLiteral("/img")));
}

void TstMonitoare::cleanupTestCase()
{
    // The devices go first, because their image files lie in the folders of the fixtures reset
    // below.
    for (const QString &l : std::as_const(m_atasate))
        detaseaza(l);
    m_f.reset();
    m_strain.reset();
}

void TstMonitoare::discuri()
{
    MonitorDiscuri monitor;
    QVERIFY(monitor.porneste());
    // The expected source depends on the machine: /run/udev/control exists where the udev daemon
    // runs, and without it the kernel's own events are expected.
    QCOMPARE(MonitorDiscuri::sursa(),
        QFileInfo::exists(QStringLiteral("/run/udev/control")) ? QStringLiteral("udev")
                                                               : QStringLiteral("kernel"));
    // Connected before the first attach so that nothing caused by the test is missed. Signals sent
    // during porneste() are not recorded.
    QSignalSpy aparut(&monitor, &MonitorDiscuri::aparut);
    QSignalSpy disparut(&monitor, &MonitorDiscuri::disparut);

    // Attached before the test's own image, so its event is the older one and should not still be
    // on its way when the absence check runs.
    const QString strain = ataseaza(m_strain->dir() + QStringLiteral("/img/strain.img"));
    QVERIFY(strain.startsWith(QLatin1String("/dev/loop")));
    m_atasate << strain;
    QElapsedTimer t;
    t.start();
    const QString al = ataseaza(m_f->dir() + QStringLiteral("/img/al-testului.img"));
    QVERIFY(al.startsWith(QLatin1String("/dev/loop")));
    m_atasate << al;
    // mid(5) drops "/dev/", so /dev/loop7 is looked for as loop7.
    QTRY_VERIFY_WITH_TIMEOUT(nume(aparut).contains(al.mid(5)), 60000);
    qInfo("attach seen after %lld ms", t.elapsed());
    QVERIFY(!nume(aparut).contains(strain.mid(5)));

    QVERIFY(detaseaza(strain));
    // Taken off the list only after the detach succeeded. Otherwise cleanup would detach the
    // number again, and another program might hold it by then.
    m_atasate.removeAll(strain);
    t.restart();
    QVERIFY(detaseaza(al));
    m_atasate.removeAll(al);
    QTRY_VERIFY_WITH_TIMEOUT(nume(disparut).contains(al.mid(5)), 60000);
    qInfo("detach seen after %lld ms", t.elapsed());
    QVERIFY(!nume(disparut).contains(strain.mid(5)));
    // Exactly one report per change: an attach or detach announced twice fails here.
    QCOMPARE(nume(aparut).count(al.mid(5)), 1);
    QCOMPARE(nume(disparut).count(al.mid(5)), 1);
}

void TstMonitoare::montari()
{
    const DiscTest strain
        = m_strain->nou(QStringLiteral("ext4"), QStringLiteral("STRAIN"), QStringLiteral("256M"));
    const DiscTest d
        = m_f->nou(QStringLiteral("ext4"), QStringLiteral("MON"), QStringLiteral("256M"));
    QVERIFY(!strain.loop.isEmpty() && !d.loop.isEmpty());
    // The fixture hands its images over mounted. Both are unmounted before the monitor starts, so
    // the mounts below are new to it.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { strain.cale }));
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { d.cale }));

    MonitorMontari monitor;
    QVERIFY(monitor.porneste());
    QSignalSpy montat(&monitor, &MonitorMontari::montat);
    QSignalSpy demontat(&monitor, &MonitorMontari::demontat);
    QSignalSpy redenumit(&monitor, &MonitorMontari::redenumit);

    QVERIFY(FixturaDiscuri::program(QStringLiteral("mount"), { strain.loop, strain.cale }));
    QElapsedTimer t;
    t.start();
    QVERIFY(FixturaDiscuri::program(QStringLiteral("mount"), { d.loop, d.cale }));
    QTRY_VERIFY_WITH_TIMEOUT(nume(montat).contains(d.cale), 60000);
    qInfo("mount seen after %lld ms", t.elapsed());
    const IntrareMontare m = montat.last().at(0).value<IntrareMontare>();
    QCOMPARE(m.fstype, QStringLiteral("ext4"));
    QCOMPARE(m.sursa, d.loop);

    const QString mutat = d.cale + QStringLiteral("-mutat");
    // mount --move needs an existing folder as its target.
    QVERIFY(QDir().mkpath(mutat));
    QVERIFY(FixturaDiscuri::program(
        QStringLiteral("mount"), { QStringLiteral("--move"), d.cale, mutat }));
    // A move must arrive as a single rename carrying the old entry and then the new one.
    QTRY_COMPARE_WITH_TIMEOUT(redenumit.size(), 1, 60000);
    QCOMPARE(redenumit.at(0).at(0).value<IntrareMontare>().tinta, d.cale);
    QCOMPARE(redenumit.at(0).at(1).value<IntrareMontare>().tinta, mutat);

    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { strain.cale }));
    t.restart();
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { mutat }));
    QTRY_VERIFY_WITH_TIMEOUT(nume(demontat).contains(mutat), 60000);
    qInfo("unmount seen after %lld ms", t.elapsed());

    // Other programs on the machine may mount things meanwhile; of the
    // test's own two images only its trusted one is reported.
    auto aleTestului = [this](const QStringList &l) {
        // Folders of both fixtures pass this filter, so a report about the other image would stay
        // in the list and fail the comparisons below.
        QStringList r;
        for (const QString &c : l) {
            if (c.startsWith(m_f->dir()) || c.startsWith(m_strain->dir()))
                r << c;
        }
        return r;
    };
    // The whole lists are compared, which also proves that the move added no mount at the new
    // folder and no unmount at the old one.
    QCOMPARE(aleTestului(nume(montat)), QStringList{ d.cale });
    QCOMPARE(aleTestului(nume(demontat)), QStringList{ mutat });
}

QTEST_GUILESS_MAIN(TstMonitoare)
#include "tst_monitoare.moc"
