/*
 * Compares what DiscBloc and SpatiuVolum report with what the kernel, blkid and the mount table
 * say about freshly made images. initTestCase() builds two fixtures and the disks that the tests
 * share, and a test that has to detach something makes a disk of its own. Names pass in as bare
 * kernel names such as a loop device's, and unknown or path-like names must give an empty or
 * negative answer. The last test stops the FUSE daemon behind a shared disk and must resume it
 * before the fixtures are torn down.
 */
#include "tools/fixtura_discuri.h"

#include "platform/disc_bloc.h"
#include "platform/spatiu_volum.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <csignal>
#include <memory>

// sysfs and libblkid answers for real loop devices, partitioned or not.
class TstDiscBloc : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void discIntreg_data();
    void discIntreg();
    void mediuPrezent();
    void fel();
    void identitate();
    void devSiMontare();
    void spatiuCuLimita();

private:
    static QString blkid(const QString &dev, const char *cheie);

    // Built before m_f. fel() expects a disk from this fixture to be ignored, while those from m_f
    // count as external.
    std::unique_ptr<FixturaDiscuri> m_strain;
    std::unique_ptr<FixturaDiscuri> m_f;
    // Must stay mounted for the whole run: devSiMontare() and spatiuCuLimita() look it up by its
    // mount folder.
    DiscTest m_simplu;
    DiscTest m_partitionat;
    DiscTest m_strainDisc;
};

// With -p blkid probes the device itself and bypasses its cache, so the answer is current. A tag
// that does not exist and a run that failed both come back as an empty string.
QString TstDiscBloc::blkid(const QString &dev, const char *cheie)
{
    QProcess p;
    p.start(QStringLiteral("blkid"),
        { QStringLiteral("-p"), QStringLiteral("-o"), QStringLiteral("value"), QStringLiteral("-s"),
            QLatin1String(cheie), dev });
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void TstDiscBloc::initTestCase()
{
    m_strain = std::make_unique<FixturaDiscuri>();
    m_strainDisc
        = m_strain->nou(QStringLiteral("ext4"), QStringLiteral("STRAIN"), QStringLiteral("64M"));
    m_f = std::make_unique<FixturaDiscuri>();
    m_simplu = m_f->nou(QStringLiteral("exfat"), QStringLiteral("SIMPLU"), QStringLiteral("1G"));
    m_partitionat
        = m_f->nou(QStringLiteral("ext4"), QStringLiteral("Date"), QStringLiteral("1G"), true);
    // A failed check here makes Qt Test skip the test functions, so none of them runs with an
    // empty device name.
    QVERIFY(
        !m_strainDisc.loop.isEmpty() && !m_simplu.loop.isEmpty() && !m_partitionat.loop.isEmpty());
}

void TstDiscBloc::cleanupTestCase()
{
    // Torn down in the reverse of the order in which they were built.
    m_f.reset();
    m_strain.reset();
}

void TstDiscBloc::discIntreg_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("disc");
    // Partition names are the disk's name plus p and a number: loop7 would give loop7p1 and
    // loop7p2, both belonging to loop7.
    const QString p = m_partitionat.nume();
    QTest::newRow("partition 1") << p + QStringLiteral("p1") << p;
    QTest::newRow("partition 2") << p + QStringLiteral("p2") << p;
    QTest::newRow("whole partitioned disk") << p << p;
    QTest::newRow("whole disk") << m_simplu.nume() << m_simplu.nume();
    QTest::newRow("unknown") << "nu-exista9"
                             << "";
    // Appended to /sys/class/block this resolves to /sys/block, which exists, so finding a folder
    // at the joined path is not proof of a disk.
    QTest::newRow("climbing out") << "../../block"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TstDiscBloc::discIntreg()
{
    QFETCH(QString, nume);
    QFETCH(QString, disc);
    QCOMPARE(DiscBloc::discIntreg(nume), disc);
}

void TstDiscBloc::mediuPrezent()
{
    QVERIFY(DiscBloc::mediuPrezent(m_simplu.nume()));
    QVERIFY(DiscBloc::mediuPrezent(m_partitionat.nume()));
    QVERIFY(!DiscBloc::mediuPrezent(QStringLiteral("nu-exista9")));
    QVERIFY(!DiscBloc::mediuPrezent(QStringLiteral("../sda")));

    // A detached loop device keeps its node, like a reader with no card.
    const DiscTest d
        = m_f->nou(QStringLiteral("ext4"), QStringLiteral("SCOS"), QStringLiteral("64M"));
    QVERIFY(!d.loop.isEmpty());
    QVERIFY(DiscBloc::mediuPrezent(d.nume()));
    // The unmount has to come first: the kernel puts off detaching a loop device that is still in
    // use, and the medium would go on being present.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { d.cale }));
    QVERIFY(FixturaDiscuri::program(QStringLiteral("losetup"), { QStringLiteral("-d"), d.loop }));
    // The node is still there, so the wait below can only succeed if presence is judged by
    // something other than the node.
    QVERIFY(QFileInfo::exists(d.loop));
    // A detach waits for anyone still holding the device (a probe by a test
    // running beside this one).
    QTRY_VERIFY_WITH_TIMEOUT(!DiscBloc::mediuPrezent(d.nume()), 60000);
}

void TstDiscBloc::fel()
{
    QCOMPARE(DiscBloc::fel(m_simplu.nume()), DiscBloc::Fel::extern_);
    QCOMPARE(DiscBloc::fel(m_partitionat.nume()), DiscBloc::Fel::extern_);
    QCOMPARE(DiscBloc::fel(m_strainDisc.nume()), DiscBloc::Fel::ignorat);
    QCOMPARE(DiscBloc::fel(QStringLiteral("nu-exista9")), DiscBloc::Fel::ignorat);
    // The machine's own disks: external exactly when sysfs calls them
    // removable or they hang off a USB or MMC bus.
    for (const QString &d : QDir(QStringLiteral("/sys/block"))
                                .entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot)) {
        // Loop devices follow the fixture rule checked above, not the removable and bus rule
        // below.
        if (d.startsWith(QLatin1String("loop")))
            continue;
        QFile r(QStringLiteral("/sys/block/") + d + QStringLiteral("/removable"));
        // A flag that cannot be read counts as not removable.
        const bool scos = r.open(QIODevice::ReadOnly) && r.readAll().trimmed() == "1";
        // Entries in /sys/block are links. Only the resolved path runs through the bus, as in
        // /sys/devices/.../usb2/.../block/sdb, so the unresolved one would not show USB or MMC.
        const QString cale = QFileInfo(QStringLiteral("/sys/block/") + d).canonicalFilePath();
        const bool extern_
            = scos || cale.contains(QLatin1String("/usb")) || cale.contains(QLatin1String("/mmc"));
        // A USB hard disk with removable at 0 is still expected to be external, because its path
        // contains /usb.
        QCOMPARE(DiscBloc::fel(d), extern_ ? DiscBloc::Fel::extern_ : DiscBloc::Fel::intern);
    }
    // Never the node in the media text.
    QVERIFY(!DiscBloc::media(m_simplu.nume()).contains(QLatin1String("loop")));
}

void TstDiscBloc::identitate()
{
    struct Caz
    {
        QString nume;
        QString tip;
        QString eticheta;
    };
    const QString p = m_partitionat.nume();
    // On the partitioned image the requested label and ext4 belong to p2, while p1 is a vfat
    // partition labelled EFI.
    const Caz cazuri[] = {
        { m_simplu.nume(), QStringLiteral("exfat"), QStringLiteral("SIMPLU") },
        { p + QStringLiteral("p2"), QStringLiteral("ext4"), QStringLiteral("Date") },
        { p + QStringLiteral("p1"), QStringLiteral("vfat"), QStringLiteral("EFI") },
    };
    for (const Caz &c : cazuri) {
        const auto id = DiscBloc::identitate(c.nume);
        // Leaves the test before the optional is dereferenced below.
        QVERIFY2(id.has_value(), qPrintable(c.nume));
        QCOMPARE(id->tip, c.tip);
        QCOMPARE(id->eticheta, c.eticheta);
        QCOMPARE(id->uuid, blkid(QStringLiteral("/dev/") + c.nume, "UUID"));
        QCOMPARE(id->uuidPartitie, blkid(QStringLiteral("/dev/") + c.nume, "PART_ENTRY_UUID"));
    }
    // Guards the comparison above against two empty strings agreeing. Only an entry in a partition
    // table has such an identifier, so the whole-disk image must have none.
    QVERIFY(!DiscBloc::identitate(p + QStringLiteral("p2"))->uuidPartitie.isEmpty());
    QVERIFY(DiscBloc::identitate(m_simplu.nume())->uuidPartitie.isEmpty());
    QVERIFY(!DiscBloc::identitate(QStringLiteral("nu-exista9")).has_value());
    QVERIFY(!DiscBloc::identitate(QStringLiteral("../loop0")).has_value());

    const QStringList toate = DiscBloc::toate();
    QVERIFY(toate.contains(p + QStringLiteral("p1")) && toate.contains(p + QStringLiteral("p2")));
    // A partitioned disk is represented by its partitions alone. One without partitions, like
    // m_simplu, is listed itself.
    QVERIFY(!toate.contains(p));
    QVERIFY(toate.contains(m_simplu.nume()));
    // 64 << 20 is 67108864 bytes, or 64 MiB.
    QCOMPARE(DiscBloc::marime(p + QStringLiteral("p1")), qint64(64) << 20);
}

void TstDiscBloc::devSiMontare()
{
    // fuseblk carries the device's number, the source names its node.
    for (const IntrareMontare &m : TabelMontari::citeste()) {
        if (m.tinta == m_simplu.cale) {
            QCOMPARE(DiscBloc::numePentruMontare(m), m_simplu.nume());
            QCOMPARE(DiscBloc::devPentru(m_simplu.nume()), m.dev);
            // Takes away one clue at a time: with the number at 0 the source node must still give
            // the name, and with a network-style source as well nothing is left, so the name is
            // empty.
            IntrareMontare faraNumar = m;
            faraNumar.dev = 0;
            QCOMPARE(DiscBloc::numePentruMontare(faraNumar), m_simplu.nume());
            faraNumar.sursa = QStringLiteral("//nas/foto");
            QCOMPARE(DiscBloc::numePentruMontare(faraNumar), QString());
            // Reaching the end of the loop means no entry matched, which is the failure below.
            return;
        }
    }
    QFAIL("the image's mount is not in the table");
}

// A FUSE driver that stops answering (its daemon stopped) must not hold a
// size query with a time limit, nor a second one for the same path.
void TstDiscBloc::spatiuCuLimita()
{
    // Shows that the volume answers while its daemon runs, so the zeros later can be put down to
    // the stop.
    const SpatiuVolum bun = SpatiuVolum::citeste(m_simplu.cale, 1000);
    QVERIFY(bun.total > 0 && bun.liber > 0);

    qint64 pid = 0;
    for (const QString &p : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/") + p + QStringLiteral("/cmdline"));
        // A process may end between the listing and this open, in which case it is skipped.
        if (f.open(QIODevice::ReadOnly)) {
            // The arguments in cmdline are separated by NUL bytes. Matching the mount folder as a
            // whole argument picks this image's daemon among other exfat ones.
            const QList<QByteArray> a = f.readAll().split('\0');
            if (a.value(0).endsWith("mount.exfat-fuse") && a.contains(m_simplu.cale.toLocal8Bit()))
                pid = p.toLongLong();
        }
    }
    // Also keeps 0 away from kill(), which would signal the test's own process group.
    QVERIFY(pid > 0);
    // Resumes the daemon on every way out, since a failed check returns early and a stopped daemon
    // would leave the mount hanging during cleanup. A second SIGCONT to a running process does no
    // harm.
    struct Reia
    {
        qint64 pid;
        ~Reia() { ::kill(pid_t(pid), SIGCONT); }
    } reia{ pid };
    QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);

    QElapsedTimer t;
    t.start();
    const SpatiuVolum tarziu = SpatiuVolum::citeste(m_simplu.cale, 200);
    // Zero totals are how a query that ran out of time reports itself.
    QCOMPARE(tarziu.total, 0);
    QCOMPARE(tarziu.liber, 0);
    // Bounds far from the limits they tell apart, not from the 200 ms: a
    // loaded machine may delay any thread by a few hundred.
    QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));
    t.restart();
    // The query still stuck on that path answers for the new one at once,
    // not after its own minute.
    QCOMPARE(SpatiuVolum::citeste(m_simplu.cale, 60000).total, 0);
    // The limit given was 60000 ms, so a call that waited it out would break this 20000 ms bound.
    QVERIFY2(t.elapsed() < 20000, qPrintable(QString::number(t.elapsed())));

    ::kill(pid_t(pid), SIGCONT);
    // Retried because the resumed daemon and the stuck query need a moment to finish.
    QTRY_VERIFY(SpatiuVolum::citeste(m_simplu.cale, 1000).total > 0);
}

QTEST_GUILESS_MAIN(TstDiscBloc)
#include "tst_disc_bloc.moc"
