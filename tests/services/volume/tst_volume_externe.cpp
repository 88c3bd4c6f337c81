/*
 * Checks volumeExterne(), the list of places to copy to, against ext4, exFAT and FAT images, two
 * of them partitioned and left unmounted. initTestCase makes a foreign fixture first and the
 * test's own second, and files the latter's images in m_d. The slots then compare single rows, the
 * order and the unmounted entries with what was built. randuriRetea() plugs in made-up network
 * rows for one call, while sortare() and calePrezisa() need no images.
 */
#include "tools/fixtura_discuri.h"

#include "platform/disc_bloc.h"
#include "services/volume/nume_disc.h"
#include "services/volume/volume_externe.h"

#include <memory>
#include <pwd.h>
#include <unistd.h>

// The destination list on real images. Rows of other mounts on the machine
// (other tests' loop devices, the host's own) must not show up: only the root
// and the fixture's volumes are looked at.
class TstVolumeExterne : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void radacinaPrima();
    void randuri_data();
    void randuri();
    void ordine();
    void nemontat();
    void randuriRetea();
    void sortare();
    void calePrezisa_data();
    void calePrezisa();

private:
    QList<Volum> aleTestului() const;
    static qint64 octeti(const QString &dev);

    std::unique_ptr<FixturaDiscuri> m_strain;
    std::unique_ptr<FixturaDiscuri> m_f;
    // The key is the label, with "/p" added for a partitioned image, because the label Zeta is
    // used once for each sort.
    QHash<QString, DiscTest> m_d;
};

// Reads the device's size in bytes with blockdev. Should the tool fail, the empty output converts
// to 0.
qint64 TstVolumeExterne::octeti(const QString &dev)
{
    QProcess p;
    p.start(QStringLiteral("blockdev"), { QStringLiteral("--getsize64"), dev });
    p.waitForFinished();
    return p.readAllStandardOutput().trimmed().toLongLong();
}

// Keeps the root, whatever is mounted under either fixture's folder, and unmounted volumes that
// sit on a disk classed as external. The foreign fixture's folder is let through on purpose: if
// its volumes were ever listed, ordine() would see them and fail.
QList<Volum> TstVolumeExterne::aleTestului() const
{
    QList<Volum> rez;
    // Predicting a path for "x" and cutting off that letter leaves the parent folder, such as
    // /media/ana/.
    const QString prezis = caleMontarePrezisa(QStringLiteral("x")).chopped(1);
    for (const Volum &v : volumeExterne()) {
        if (v.intern || v.cale.startsWith(m_f->dir()) || v.cale.startsWith(m_strain->dir())
            || (!v.montat && v.cale.startsWith(prezis)
                && DiscBloc::fel(DiscBloc::discIntreg(v.dev)) == DiscBloc::Fel::extern_))
            rez << v;
    }
    return rez;
}

void TstVolumeExterne::initTestCase()
{
    // The foreign fixture has to come first, as the one made last is the one whose loop devices
    // count as the test's own. It gets a plain and a partitioned image, so both kinds of row can
    // be checked for absence.
    m_strain = std::make_unique<FixturaDiscuri>();
    QVERIFY(!m_strain->nou(QStringLiteral("ext4"), QStringLiteral("STRAIN"), QStringLiteral("1G"))
                 .loop.isEmpty());
    QVERIFY(
        !m_strain->nou(
                     QStringLiteral("ext4"), QStringLiteral("STRAINP"), QStringLiteral("1G"), true)
             .loop.isEmpty());
    m_f = std::make_unique<FixturaDiscuri>();

    struct Facut
    {
        const char *fel, *eticheta, *marime, *dosar;
        bool partitionat;
    };
    // One image carries the root's own name, to show that such a volume is left out. An ext4 label
    // holds 16 bytes, so a longer name is replaced by a fixed one. The table keeps a pointer into
    // this array, which must therefore outlive it.
    const QByteArray intern = numeDiscIntern().toUtf8();
    // Several entries form pairs: "Recovery" is hidden but "Recovery 2" is not, "Zeta" exists both
    // mounted and unmounted, and "alfa" in lower case tests the order.
    const Facut facute[] = {
        { "ext4", "Zeta", "2G", "", false },
        { "ext4", "alfa", "2G", "DCIM", false },
        { "exfat", "CARD", "64G", "DCIM", false },
        { "fat32", "FATCARD", "8G", "DCIM", false },
        { "exfat", "PRIV", "8G", "PRIVATE", false },
        { "ext4", "Recovery", "1G", "", false },
        { "ext4", "Recovery 2", "1G", "", false },
        { "ext4", "Backups of Ana", "1G", "", false },
        { "ext4", intern.size() <= 16 ? intern.constData() : "Disc intern", "1G", "", false },
        { "ext4", "Arhiva", "3G", "", true },
        { "ext4", "Zeta", "3G", "", true },
    };
    for (const Facut &f : facute) {
        const DiscTest d = m_f->nou(QLatin1String(f.fel), QString::fromUtf8(f.eticheta),
            QLatin1String(f.marime), f.partitionat);
        QVERIFY2(!d.loop.isEmpty(), f.eticheta);
        if (*f.dosar)
            QVERIFY(QDir().mkpath(d.cale + QLatin1Char('/') + QLatin1String(f.dosar)));
        m_d.insert(
            QString::fromUtf8(f.eticheta) + (f.partitionat ? QStringLiteral("/p") : QString()), d);
    }
}

// The network rows are removed here as well, in case a slot ended before it could do so itself.
void TstVolumeExterne::cleanupTestCase()
{
    folosesteRanduriRetea({});
    m_f.reset();
    m_strain.reset();
}

// Looks at the unfiltered list, since the root must come first among all rows of the machine, not
// just among the test's own.
void TstVolumeExterne::radacinaPrima()
{
    const QList<Volum> v = volumeExterne();
    QVERIFY(!v.isEmpty());
    const Volum &r = v.first();
    QVERIFY(r.intern);
    QCOMPARE(r.cale, QStringLiteral("/"));
    QCOMPARE(r.nume, numeDiscIntern());
    QVERIFY(r.montat);
    QVERIFY(r.total > 0 && r.liber > 0);
    // Adding a bool counts 1 for each internal row, so the sum must be exactly one.
    int interne = 0;
    for (const Volum &x : v)
        interne += x.intern;
    QCOMPARE(interne, 1);
}

// Volumes that count as camera cards are left out here: exFAT or FAT with DCIM. PRIVATE alone is
// not enough in this list, although the card listing accepts it, and ext4 stays a drive even with
// DCIM.
void TstVolumeExterne::randuri_data()
{
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<bool>("listat");
    QTest::newRow("ext4 drive") << "Zeta" << true;
    QTest::newRow("ext4 with DCIM is no card") << "alfa" << true;
    QTest::newRow("exFAT card") << "CARD" << false;
    QTest::newRow("FAT card") << "FATCARD" << false;
    QTest::newRow("PRIVATE only is no card here") << "PRIV" << true;
    QTest::newRow("Recovery") << "Recovery" << false;
    QTest::newRow("name only begins with Recovery") << "Recovery 2" << true;
    QTest::newRow("Backups of") << "Backups of Ana" << false;
    QTest::newRow("the root's own name") << numeDiscIntern() << false;
}

void TstVolumeExterne::randuri()
{
    QFETCH(QString, cheie);
    QFETCH(bool, listat);
    const DiscTest d = m_d.value(cheie);
    // Makes sure that the image is mounted, so a missing row means it was filtered out and not
    // that there was nothing to list.
    QVERIFY(TabelMontari::eRadacina(d.cale));
    const QList<Volum> v = volumeExterne();
    // Searched by path, because the name Zeta belongs to two volumes.
    const auto it
        = std::find_if(v.cbegin(), v.cend(), [&](const Volum &x) { return x.cale == d.cale; });
    QCOMPARE(it != v.cend(), listat);
    if (!listat)
        return;
    QCOMPARE(it->nume, cheie);
    QVERIFY(it->montat);
    // Mounted rows leave dev empty and are known by their path. The device name is filled in for
    // unmounted ones, as nemontat() checks.
    QVERIFY(it->dev.isEmpty());
    QVERIFY(!it->intern && !it->retea && !it->share);
    QVERIFY(it->total > 0 && it->liber > 0 && it->liber <= it->total);
}

void TstVolumeExterne::ordine()
{
    // A star marks an unmounted volume, so the comparison covers both name and state. "Arhiva*"
    // stands ahead of PRIV: unmounted volumes are sorted in by name and not moved to the end.
    QStringList nume;
    for (const Volum &v : aleTestului())
        nume << v.nume + (v.montat ? QString() : QStringLiteral("*"));
    // Upper case before lower case; the unmounted "Zeta" loses to the mounted
    // one; EFI partitions and the other fixture's volumes never appear.
    QCOMPARE(
        nume, QStringList({ numeDiscIntern(), "Arhiva*", "PRIV", "Recovery 2", "Zeta", "alfa" }));
}

void TstVolumeExterne::nemontat()
{
    const DiscTest d = m_d.value(QStringLiteral("Arhiva/p"));
    // The second partition holds the labelled file system and the first is the EFI one. For loop7
    // the expected name is loop7p2, without /dev/.
    const QString p2 = d.nume() + QStringLiteral("p2");
    const QList<Volum> v = aleTestului();
    const auto it = std::find_if(
        v.cbegin(), v.cend(), [](const Volum &x) { return x.nume == QLatin1String("Arhiva"); });
    QVERIFY(it != v.cend());
    QVERIFY(!it->montat);
    QCOMPARE(it->dev, p2);
    // With nothing mounted, the total is the partition's raw size as blockdev reports it, and the
    // free space is given as 0.
    QCOMPARE(it->total, octeti(QStringLiteral("/dev/") + p2));
    QCOMPARE(it->liber, 0);
    QCOMPARE(it->cale, caleMontarePrezisa(QStringLiteral("Arhiva")));
    // A predicted path is only a key: nothing was made there.
    QVERIFY(!QFileInfo::exists(it->cale));
    // Both partitioned images carry an EFI partition; neither is a row.
    for (const Volum &x : volumeExterne()) {
        QVERIFY(x.nume != QLatin1String("EFI"));
        QVERIFY(!x.dev.endsWith(QLatin1String("p1")) || !x.dev.startsWith(d.nume()));
    }
}

void TstVolumeExterne::randuriRetea()
{
    QList<IntrareMontare> primit;
    // The function is called from within volumeExterne(), with the rows gathered so far and the
    // mount table. It writes to the local primit by reference, so it must be taken out before this
    // slot returns.
    folosesteRanduriRetea([&](QList<Volum> &randuri, const QList<IntrareMontare> &tabel) {
        primit = tabel;
        Volum server;
        server.nume = QStringLiteral("AAA server");
        server.dev = QStringLiteral("smb://aaa.local");
        server.retea = true;
        randuri << server;
        Volum share;
        share.nume = QStringLiteral("Birou");
        share.cale = QStringLiteral("/run/user/0/gvfs/smb-share:server=birou,share=foto");
        share.montat = true;
        share.share = true;
        randuri << share;
    });
    const QList<Volum> v = volumeExterne();
    // Removed before the first check, since a failing one would leave the slot with the function
    // still installed.
    folosesteRanduriRetea({});
    QVERIFY(!primit.isEmpty());
    // "AAA server" would be first by name, yet it must be last: rows marked retea come after the
    // others.
    QVERIFY(v.last().retea);
    QCOMPARE(v.last().nume, QStringLiteral("AAA server"));
    const auto birou = std::find_if(v.cbegin(), v.cend(), [](const Volum &x) { return x.share; });
    const auto zeta = std::find_if(
        v.cbegin(), v.cend(), [](const Volum &x) { return x.nume == QLatin1String("Zeta"); });
    QVERIFY(birou != v.cend() && zeta != v.cend());
    // A mounted share is not treated like a server. It is sorted by name among the drives, so
    // Birou precedes Zeta.
    QVERIFY(birou < zeta);
}

// Sorts rows made by hand, so each rule shows up in one list: the internal disk first, then drives
// by name and path, then network rows by name.
void TstVolumeExterne::sortare()
{
    auto vol
        = [](const char *nume, bool intern = false, bool retea = false, const char *cale = "") {
              Volum v;
              v.nume = QString::fromUtf8(nume);
              v.intern = intern;
              v.retea = retea;
              v.cale = QString::fromUtf8(cale);
              return v;
          };
    // The two É names are stored differently: one as a single character, the other as E plus a
    // combining accent. Compared raw, the second would start with a plain E and land before Zeta.
    // Both are expected after "alfa", in the order Élan, Éx.
    QList<Volum> l = { vol("alfa"), vol("NAS", false, true), vol("Zeta"), vol("\xc3\x89lan"),
        vol("E\xcc\x81x"), vol("Disc", true), vol("Zeta", false, false, "/b"),
        vol("Beta", false, true) };
    // Gives the first Zeta the path /a, against /b for the other, so the tie between equal names
    // must be settled by path.
    l[2].cale = QStringLiteral("/a");
    sorteazaVolume(l);
    QStringList nume;
    // Names are brought to the composed form only for this comparison, so that the expected text
    // can be written in one way.
    for (const Volum &v : l)
        nume << v.nume.normalized(QString::NormalizationForm_C) + v.cale;
    QCOMPARE(nume,
        QStringList({ "Disc", "Zeta/a", "Zeta/b", "alfa", QString::fromUtf8("\xc3\x89lan"),
            QString::fromUtf8("\xc3\x89x"), "Beta", "NAS" }));
}

// The label becomes a single folder name. A slash turns into an underscore, so "../.." ends up as
// the harmless-looking ".._.." and does not climb. A bare ".." or an empty label is replaced by
// "disc", and control characters are dropped, not replaced.
void TstVolumeExterne::calePrezisa_data()
{
    QTest::addColumn<QString>("eticheta");
    QTest::addColumn<QString>("nume");
    QTest::newRow("plain") << "Foto"
                           << "Foto";
    QTest::newRow("slash") << "a/b"
                           << "a_b";
    QTest::newRow("climbing out") << "../.."
                                  << ".._..";
    QTest::newRow("dot dot") << ".."
                             << "disc";
    QTest::newRow("empty") << ""
                           << "disc";
    QTest::newRow("control") << "x\ny"
                             << "xy";
    QTest::newRow("diacritics") << "Nuntă"
                                << "Nuntă";
}

void TstVolumeExterne::calePrezisa()
{
    QFETCH(QString, eticheta);
    QFETCH(QString, nume);
    // The expected folder is built from the user running the test, so no user name is fixed in the
    // rows. The lookup can return null, hence the check before pw_name is read.
    const passwd *pw = ::getpwuid(::getuid());
    QVERIFY(pw);
    QCOMPARE(caleMontarePrezisa(eticheta),
        QStringLiteral("/media/") + QString::fromLocal8Bit(pw->pw_name) + QLatin1Char('/') + nume);
}

QTEST_GUILESS_MAIN(TstVolumeExterne)
#include "tst_volume_externe.moc"
