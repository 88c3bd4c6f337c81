/*
 * Mounts real filesystems in a temporary folder and checks the mount table reader and the path
 * questions built on it against them. initTestCase must succeed first: it lays out nested, bind
 * and look-alike folders that the later rows name through d(). Each mount goes through monteaza,
 * which records the target so that cleanupTestCase can detach it. The network rows differ in that
 * they mostly judge a type or a path as text and need no such mount. Mounting needs the matching
 * privilege, so the program has to run as root or in a namespace that grants it.
 */
#include "platform/tabel_montari.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>

// Real mounts (tmpfs and a bind mount) in a private folder; a tmpfs at
// $XDG_RUNTIME_DIR/gvfs stands in for the GVfs FUSE mount, whose share folders
// are plain folders inside it.
class TstTabelMontari : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void citesteIntrarile();
    void radacini_data();
    void radacini();
    void radacinaPentru_data();
    void radacinaPentru();
    void deRetea_data();
    void deRetea();

private:
    bool monteaza(const QString &sursa, const QString &tinta, const char *fel, unsigned long flag);
    // Builds an absolute path in the private folder; plain joining, so a trailing slash or ".." in
    // rel reaches the code under test unchanged.
    QString d(const QString &rel) const { return m_dir.path() + QLatin1Char('/') + rel; }

    // Removed with the test object, after cleanupTestCase has detached the mounts, so the removal
    // does not walk into them.
    QTemporaryDir m_dir{ QStringLiteral("/tmp/dravona-tabel.XXXXXX") };
    // Targets mounted so far, newest first.
    QStringList m_montate;
};

bool TstTabelMontari::monteaza(
    const QString &sursa, const QString &tinta, const char *fel, unsigned long flag)
{
    // Creates missing parents too, which is how "run" comes to exist before "run/gvfs" is mounted.
    // A failure here shows up as a failed mount.
    QDir().mkpath(tinta);
    // The size option limits each tmpfs to 1 MB; the kernel ignores both the type and this option
    // for a bind mount, so fel may be null there.
    if (::mount(
            sursa.toLocal8Bit().constData(), tinta.toLocal8Bit().constData(), fel, flag, "size=1m")
        != 0)
        return false;
    // Newest first, so that "a b/in" is unmounted before "a b", while its path can still be
    // reached.
    m_montate.prepend(tinta);
    return true;
}

void TstTabelMontari::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(monteaza(QStringLiteral("dravona-test"), d(QStringLiteral("a b")), "tmpfs", 0));
    // Made after the mount, because a folder created earlier would be hidden under the tmpfs. "a
    // b/sub" is also the source of the bind mount below.
    QVERIFY(QDir().mkpath(d(QStringLiteral("a b/sub/x"))));
    QVERIFY(monteaza(QStringLiteral("dravona-test"), d(QStringLiteral("a b/in")), "tmpfs", 0));
    // Binds a folder below the root of the tmpfs, so that the entry has a root other than "/" and
    // shares its device with "a b".
    QVERIFY(monteaza(d(QStringLiteral("a b/sub")), d(QStringLiteral("leg")), nullptr, MS_BIND));
    // Not a mount: it only shares the leading characters of "a b", which catches a prefix
    // comparison that ignores the slash.
    QVERIFY(QDir().mkpath(d(QStringLiteral("a bc"))));

    // Set before any lookup, so that the GVfs folder is sought inside the private tree and not in
    // the user's session.
    qputenv("XDG_RUNTIME_DIR", d(QStringLiteral("run")).toLocal8Bit());
    QVERIFY(monteaza(QStringLiteral("gvfsd-fuse"), d(QStringLiteral("run/gvfs")), "tmpfs", 0));
    QVERIFY(QDir().mkpath(d(QStringLiteral("run/gvfs/smb-share:server=nas,share=foto/2024"))));
    QVERIFY(QDir().mkpath(d(QStringLiteral("run/gvfs/sftp:host=x/y"))));
}

void TstTabelMontari::cleanupTestCase()
{
    // A lazy unmount detaches the target even when something still uses it.
    for (const QString &m : std::as_const(m_montate))
        ::umount2(m.toLocal8Bit().constData(), MNT_DETACH);
}

void TstTabelMontari::citesteIntrarile()
{
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    // At least the four mounts made above: "a b", "a b/in", "leg" and "run/gvfs".
    QVERIFY(tabel.size() >= 4);

    // The space in the target comes back unescaped, and the device number is
    // the one stat reports for the mounted root.
    struct stat st
    {
    };
    QCOMPARE(::stat(d(QStringLiteral("a b")).toLocal8Bit().constData(), &st), 0);
    // These point into tabel, which is constant and outlives them.
    const IntrareMontare *ab = nullptr;
    const IntrareMontare *leg = nullptr;
    for (const IntrareMontare &m : tabel) {
        if (m.tinta == d(QStringLiteral("a b")))
            ab = &m;
        if (m.tinta == d(QStringLiteral("leg")))
            leg = &m;
    }
    QVERIFY(ab);
    QCOMPARE(ab->fstype, QStringLiteral("tmpfs"));
    QCOMPARE(ab->sursa, QStringLiteral("dravona-test"));
    QCOMPARE(ab->dev, quint64(st.st_dev));
    QCOMPARE(ab->radacina, QStringLiteral("/"));
    QVERIFY(ab->optiuni.contains(QLatin1String("rw")));
    QVERIFY(ab->id > 0);

    QVERIFY(leg);
    // The entry's root is the part of the filesystem that is shown, here the folder "/sub" of the
    // tmpfs. The device is equal to that of "a b", so only the id and the target tell the two
    // mounts apart.
    QCOMPARE(leg->radacina, QStringLiteral("/sub"));
    QCOMPARE(leg->dev, ab->dev);
    QVERIFY(leg->id != ab->id);
}

void TstTabelMontari::radacini_data()
{
    QTest::addColumn<QString>("cale");
    QTest::addColumn<bool>("radacina");
    QTest::newRow("mount target") << d(QStringLiteral("a b")) << true;
    QTest::newRow("trailing slash") << d(QStringLiteral("a b/")) << true;
    // Cleaning the text turns "a b/sub/../" into "a b", which is a target.
    QTest::newRow("not cleaned") << d(QStringLiteral("a b/sub/../")) << true;
    QTest::newRow("nested mount") << d(QStringLiteral("a b/in")) << true;
    QTest::newRow("bind mount") << d(QStringLiteral("leg")) << true;
    QTest::newRow("folder on a mount") << d(QStringLiteral("a b/sub")) << false;
    QTest::newRow("name prefix of a mount") << d(QStringLiteral("a bc")) << false;
    QTest::newRow("root") << QStringLiteral("/") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("relative") << QStringLiteral("a b") << false;
    QTest::newRow("gvfs mount") << d(QStringLiteral("run/gvfs")) << true;
    // A share counts as a root without an entry of its own in the table, but only directly under
    // the GVfs mount: "2024", one level further down, does not.
    QTest::newRow("gvfs share") << d(QStringLiteral("run/gvfs/smb-share:server=nas,share=foto"))
                                << true;
    QTest::newRow("gvfs share trailing slash")
        << d(QStringLiteral("run/gvfs/sftp:host=x/")) << true;
    QTest::newRow("inside a gvfs share")
        << d(QStringLiteral("run/gvfs/smb-share:server=nas,share=foto/2024")) << false;
}

void TstTabelMontari::radacini()
{
    QFETCH(QString, cale);
    QFETCH(bool, radacina);
    QCOMPARE(TabelMontari::eRadacina(cale), radacina);
}

void TstTabelMontari::radacinaPentru_data()
{
    QTest::addColumn<QString>("cale");
    QTest::addColumn<QString>("radacina");
    const QString ab = d(QStringLiteral("a b"));
    const QString share = d(QStringLiteral("run/gvfs/smb-share:server=nas,share=foto"));
    QTest::newRow("deep in a mount") << d(QStringLiteral("a b/sub/x/y.jpg")) << ab;
    QTest::newRow("the mount itself") << ab + QLatin1Char('/') << ab;
    // Both "a b" and "a b/in" contain this path; the deepest one is the answer.
    QTest::newRow("nested wins") << d(QStringLiteral("a b/in/z")) << d(QStringLiteral("a b/in"));
    QTest::newRow("bind") << d(QStringLiteral("leg/x")) << d(QStringLiteral("leg"));
    QTest::newRow("gvfs share") << share + QStringLiteral("/2024/a.jpg") << share;
    QTest::newRow("gvfs mount") << d(QStringLiteral("run/gvfs")) << d(QStringLiteral("run/gvfs"));
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    // Without an absolute path there is no root, and the answer is empty rather than "/".
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("relative") << QStringLiteral("x/y") << QString();
}

void TstTabelMontari::radacinaPentru()
{
    QFETCH(QString, cale);
    QFETCH(QString, radacina);
    QCOMPARE(TabelMontari::radacinaPentru(cale), radacina);

    // A sibling whose name only begins like the mount is not on it.
    const QString alaturi = TabelMontari::radacinaPentru(d(QStringLiteral("a bc/f")));
    // Which mount holds it depends on whether /tmp is one itself, so the test asks only for some
    // mount other than "a b".
    QVERIFY(!alaturi.isEmpty());
    QVERIFY(alaturi != d(QStringLiteral("a b")));
}

void TstTabelMontari::deRetea_data()
{
    QTest::addColumn<QString>("fstype");
    QTest::addColumn<QString>("cale");
    QTest::addColumn<bool>("retea");
    const QString gvfs = d(QStringLiteral("run/gvfs/"));
    // The path lies outside GVfs, so the type alone decides, and /mnt/x need not exist.
    for (const char *f : { "cifs", "smb3", "nfs", "nfs4", "davfs", "fuse.davfs" })
        QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("/mnt/x") << true;
    for (const char *f : { "ext4", "fuseblk", "fuse.fusefat", "tmpfs", "fuse", "smbfs", "" })
        QTest::newRow(f) << QString::fromLatin1(f) << QStringLiteral("/mnt/x") << false;
    // With an empty type the answer comes from the share's folder name, and it holds for paths
    // deeper inside the share as well. The sftp row shows that being under GVfs is not enough.
    QTest::newRow("gvfs smb") << QString()
                              << gvfs + QStringLiteral("smb-share:server=nas,share=foto/2024")
                              << true;
    QTest::newRow("gvfs afp") << QString() << gvfs + QStringLiteral("afp-volume:host=m,volume=v")
                              << true;
    QTest::newRow("gvfs dav") << QString() << gvfs + QStringLiteral("dav:host=h,ssl=false") << true;
    QTest::newRow("gvfs davs") << QString() << gvfs + QStringLiteral("davs:host=h/a") << true;
    QTest::newRow("gvfs nfs") << QString() << gvfs + QStringLiteral("nfs:host=h,prefix=/x") << true;
    QTest::newRow("gvfs sftp") << QString() << gvfs + QStringLiteral("sftp:host=x/y") << false;
    QTest::newRow("gvfs mount itself") << QString() << d(QStringLiteral("run/gvfs")) << false;
    // The same folder name means nothing outside the GVfs mount.
    QTest::newRow("share name outside gvfs")
        << QString() << d(QStringLiteral("a b/smb-share:server=nas,share=foto")) << false;
}

void TstTabelMontari::deRetea()
{
    QFETCH(QString, fstype);
    QFETCH(QString, cale);
    QFETCH(bool, retea);
    QCOMPARE(TabelMontari::eDeRetea(fstype, cale), retea);
    // The three forms must agree: type and path, the same with a table already read, and a single
    // entry that has only its type and target filled in.
    QCOMPARE(TabelMontari::eDeRetea(fstype, cale, TabelMontari::citeste()), retea);
    IntrareMontare m;
    m.fstype = fstype;
    m.tinta = cale;
    QCOMPARE(TabelMontari::eDeRetea(m), retea);
}

QTEST_GUILESS_MAIN(TstTabelMontari)
#include "tst_tabel_montari.moc"
