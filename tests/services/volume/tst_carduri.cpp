/*
 * Mounts disk images on loop devices and checks which of them carduriMontate() lists as camera
 * cards, and with what type, UUID and device name. initTestCase builds the shared images once and
 * files them in m_d by label, and the early slots look them up there. Later slots make images of
 * their own, and some of those stay mounted, so slots that compare the whole list must run first;
 * Qt Test runs slots in declaration order. Waits are measured on a fake clock, m_ceas, which slots
 * advance by hand. The last slots cover the disk queue and the two name helpers, which need no
 * image.
 */
#include "tools/fixtura_discuri.h"

#include "services/date/date.h"
#include "services/date/memorie.h"
#include "services/volume/carduri.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/dosare_camera.h"
#include "services/volume/info_volum.h"
#include "services/volume/nume_disc.h"

#include <QThread>

#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Card detection on real images: exFAT and FAT through FUSE, ext4 natively,
// all on loop devices the fixture owns (so they count as removable).
class TstCarduri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void carduri_data();
    void carduri();
    void ordineaTabelului();
    void tipMemoratCastiga();
    void felDinMedia_data();
    void felDinMedia();
    void schimbCuAceeasiEticheta();
    void identitateaEsuataSeReincearca();
    void dosareCuAsteptare();
    void faraSondarePeRetea();
    void coadaIntoarcePeFirulPrincipal();
    void numeDisc_data();
    void numeDisc();
    void caleScurta_data();
    void caleScurta();

private:
    static QString uuid(const QString &loop);
    static Card dupaCale(const QList<Card> &carduri, const QString &cale, bool *gasit);
    static bool demonteaza(const QString &cale);
    static bool monteazaExfat(const QString &loop, const QString &cale);

    std::unique_ptr<FixturaDiscuri> m_strain; // loop devices of "someone else"
    std::unique_ptr<FixturaDiscuri> m_f;
    // Shared images by label, filled once in initTestCase. value() with an unknown label gives a
    // default DiscTest, so the labels in the data rows must match these keys exactly.
    QHash<QString, DiscTest> m_d;
    // Seconds returned by the fake clock. Slots only add to it, so waits started by one slot still
    // make sense in the next.
    double m_ceas = 1000;
};

// Asks blkid for the device's UUID, so the expected value does not come from the Card being
// checked. The output ends in a newline, hence the trim; if blkid fails to run, the result is an
// empty string.
QString TstCarduri::uuid(const QString &loop)
{
    QProcess p;
    p.start(QStringLiteral("blkid"),
        { QStringLiteral("-o"), QStringLiteral("value"), QStringLiteral("-s"),
            QStringLiteral("UUID"), loop });
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Searches by mount path because labels repeat between images. The gasit pointer is written on
// both outcomes and must not be null. A miss returns a default Card, so check the flag before
// trusting its fields.
Card TstCarduri::dupaCale(const QList<Card> &carduri, const QString &cale, bool *gasit)
{
    for (const Card &c : carduri) {
        if (c.cale == cale) {
            *gasit = true;
            return c;
        }
    }
    *gasit = false;
    return {};
}

bool TstCarduri::demonteaza(const QString &cale)
{
    return FixturaDiscuri::program(QStringLiteral("umount"), { cale });
}

// A FUSE mount shows whatever fsname says as its source. Passing the loop path there lets the
// mount table lead back to the real device.
bool TstCarduri::monteazaExfat(const QString &loop, const QString &cale)
{
    return FixturaDiscuri::program(QStringLiteral("mount.exfat-fuse"),
        { QStringLiteral("-o"), QStringLiteral("fsname=") + loop, loop, cale });
}

void TstCarduri::initTestCase()
{
    // Installed before any image exists or any listing runs, so no wait starts on another clock.
    // The lambda captures this, which is why cleanupTestCase takes it out again.
    folosesteCeasDiscuri([this] { return m_ceas; });
    // Made first, so the test's own folder is the one the program trusts.
    m_strain = std::make_unique<FixturaDiscuri>();
    const DiscTest strain
        = m_strain->nou(QStringLiteral("exfat"), QStringLiteral("STRAIN"), QStringLiteral("8G"));
    // A failed check here ends initTestCase, and Qt Test then skips the test slots instead of
    // running them on half-made images.
    QVERIFY(!strain.loop.isEmpty());
    m_d.insert(QStringLiteral("STRAIN"), strain);
    m_f = std::make_unique<FixturaDiscuri>();

    // dosare holds folder names separated by spaces: "DCIM PRIVATE" makes two folders, and the
    // empty string makes none because empty parts are skipped.
    struct Facut
    {
        const char *fel, *eticheta, *marime, *dosare;
    };
    // The order matters: ordineaTabelului expects the cards back in this sequence, without EXT and
    // GOL. The sizes matter too, since these devices are typed by file system and size: 256G of
    // exFAT is expected as cfexpress, 128G as sd.
    const Facut facute[] = {
        { "exfat", "CFX", "256G", "DCIM" },
        { "exfat", "SDX", "128G", "DCIM" },
        { "fat16", "CFC", "2000000000", "DCIM" },
        { "fat32", "F32", "32G", "DCIM" },
        { "exfat", "PRIV", "64G", "PRIVATE" },
        { "exfat", "AMBELE", "8G", "DCIM PRIVATE" },
        { "exfat", "CLIPURI", "8G", "CLIP" },
        { "ext4", "EXT", "4G", "DCIM" },
        { "exfat", "GOL", "8G", "" },
    };
    for (const Facut &f : facute) {
        const DiscTest d
            = m_f->nou(QLatin1String(f.fel), QLatin1String(f.eticheta), QLatin1String(f.marime));
        QVERIFY2(!d.loop.isEmpty(), f.eticheta);
        for (const QString &dosar :
            QString::fromLatin1(f.dosare).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            QVERIFY(QDir().mkpath(d.cale + QLatin1Char('/') + dosar));
        m_d.insert(QLatin1String(f.eticheta), d);
    }
    // The foreign image gets a camera folder as well, so its absence from the list cannot be
    // explained by a missing DCIM.
    QVERIFY(QDir().mkpath(strain.cale + QStringLiteral("/DCIM")));
}

// Resetting an empty pointer does nothing, so this also works when initTestCase stopped before
// making m_f. The clock goes last, once both fixtures are gone.
void TstCarduri::cleanupTestCase()
{
    m_f.reset();
    m_strain.reset();
    folosesteCeasDiscuri({});
}

// For rows with card set to false, the type and file system are fillers: carduri() returns before
// it compares them.
void TstCarduri::carduri_data()
{
    QTest::addColumn<QString>("eticheta");
    QTest::addColumn<bool>("card");
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("fs");
    QTest::newRow("exFAT 256 GB") << "CFX" << true << int(Suport::cfexpress) << "exfat";
    QTest::newRow("exFAT 128 GB") << "SDX" << true << int(Suport::sd) << "exfat";
    QTest::newRow("FAT16 2 GB") << "CFC" << true << int(Suport::cf) << "vfat";
    QTest::newRow("FAT32 32 GB") << "F32" << true << int(Suport::sd) << "vfat";
    QTest::newRow("PRIVATE only, removable") << "PRIV" << true << int(Suport::sd) << "exfat";
    QTest::newRow("DCIM and PRIVATE") << "AMBELE" << true << int(Suport::sd) << "exfat";
    QTest::newRow("CLIP only, removable") << "CLIPURI" << true << int(Suport::sd) << "exfat";
    QTest::newRow("ext4 with DCIM") << "EXT" << false << 0 << "";
    QTest::newRow("no camera folder") << "GOL" << false << 0 << "";
    QTest::newRow("someone else's loop device") << "STRAIN" << false << 0 << "";
}

void TstCarduri::carduri()
{
    QFETCH(QString, eticheta);
    QFETCH(bool, card);
    QFETCH(int, tip);
    QFETCH(QString, fs);
    const DiscTest d = m_d.value(eticheta);
    bool gasit = false;
    // The listing is made anew for each row, so every row also checks that repeated calls with no
    // change in the mounts give the same answer.
    const Card c = dupaCale(carduriMontate(), d.cale, &gasit);
    QCOMPARE(gasit, card);
    if (!card)
        return;
    QCOMPARE(c.nume, eticheta);
    QCOMPARE(int(c.tip), tip);
    QCOMPARE(c.fs, fs);
    // dev is the bare device name, such as loop7, while d.loop is the full path handed to tools
    // like blkid.
    QCOMPARE(c.dev, d.nume());
    QCOMPARE(c.uuid, uuid(d.loop));
    QVERIFY(c.total > 0);
    QVERIFY(c.liber > 0 && c.liber <= c.total);
}

// Compares the complete list, so one extra or missing card fails it. The names follow the order in
// which the images were made, not the alphabet: CFX comes before CFC. A slot that leaves another
// card mounted has to be declared after this one.
void TstCarduri::ordineaTabelului()
{
    QStringList nume;
    for (const Card &c : carduriMontate())
        nume << c.nume;
    QCOMPARE(nume, QStringList({ "CFX", "SDX", "CFC", "F32", "PRIV", "AMBELE", "CLIPURI" }));
}

// A remembered type, stored under the card's UUID, wins over the type guessed from file system and
// size. CFX would be guessed as cfexpress, yet with "usb" stored it must read as usb.
void TstCarduri::tipMemoratCastiga()
{
    const QString cheie = uuid(m_d.value(QStringLiteral("CFX")).loop);
    // An unknown word reads as sd; a key of no mounted card changes nothing.
    asiguraDate();
    TipMemorat::scrie({ { cheie, QStringLiteral("usb") },
        { uuid(m_d.value(QStringLiteral("CFC")).loop), QStringLiteral("dischetă") },
        { QStringLiteral("nimeni"), QStringLiteral("hdd") } });
    bool gasit = false;
    const QList<Card> carduri = carduriMontate();
    // Cleared before the first comparison, because a failing QCOMPARE leaves the slot at once and
    // the stored types would then leak into later slots.
    TipMemorat::scrie({});
    QCOMPARE(dupaCale(carduri, m_d.value(QStringLiteral("CFX")).cale, &gasit).tip, Suport::usb);
    // The guess for CFC is cf, so getting sd proves that the unknown word itself was read as sd
    // and not skipped in favour of the guess.
    QCOMPARE(dupaCale(carduri, m_d.value(QStringLiteral("CFC")).cale, &gasit).tip, Suport::sd);
    // SDX has no stored entry and keeps its guessed type.
    QCOMPARE(dupaCale(carduri, m_d.value(QStringLiteral("SDX")).cale, &gasit).tip, Suport::sd);
    // Read afresh on every listing.
    QCOMPARE(dupaCale(carduriMontate(), m_d.value(QStringLiteral("CFX")).cale, &gasit).tip,
        Suport::cfexpress);
}

// The rows fix the order of the rules. A card word in media decides first, whatever the size.
// Without one, "usb" or "flash" means a stick only when there is no DCIM. Otherwise file system
// and size decide: large exFAT is cfexpress, small FAT is cf, and the rest is sd.
void TstCarduri::felDinMedia_data()
{
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("fs");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("dcim");
    QTest::addColumn<int>("tip");
    QTest::newRow("cfexpress") << "prograde cfexpress reader usb"
                               << "exfat" << 64e9 << true << int(Suport::cfexpress);
    QTest::newRow("cfe") << "sony cfe-a usb"
                         << "exfat" << 64e9 << true << int(Suport::cfexpress);
    QTest::newRow("compact") << "lexar compactflash usb"
                             << "vfat" << 64e9 << true << int(Suport::cf);
    QTest::newRow("space cf") << "generic cf card usb"
                              << "vfat" << 64e9 << true << int(Suport::cf);
    // "cf" counts only after a space. "xcf" therefore falls through to the size rule, where 64 GB
    // of exFAT gives sd.
    QTest::newRow("cf without space") << "xcf usb"
                                      << "exfat" << 64e9 << true << int(Suport::sd);
    QTest::newRow("micro") << "generic microsd usb"
                           << "exfat" << 300e9 << true << int(Suport::microSD);
    QTest::newRow("sd") << "sd sd64g mmc"
                        << "exfat" << 300e9 << true << int(Suport::sd);
    // "ssd" contains "sd", and that match decides. By size alone, 300 GB of exFAT would have come
    // out as cfexpress.
    QTest::newRow("ssd counts as sd") << "samsung portable ssd usb"
                                      << "exfat" << 300e9 << true << int(Suport::sd);
    QTest::newRow("usb, alternative folder") << "generic usb"
                                             << "exfat" << 300e9 << false << int(Suport::usb);
    QTest::newRow("flash, alternative folder") << "sandisk flash drive"
                                               << "vfat" << 8e9 << false << int(Suport::usb);
    // The same media text and size as the alternative-folder row above; only the DCIM flag
    // differs, and it turns usb into cfexpress.
    QTest::newRow("usb with DCIM goes by size")
        << "generic usb"
        << "exfat" << 300e9 << true << int(Suport::cfexpress);
    // Blank media leaves only file system and size. The exFAT limit lies somewhere above 128 GB
    // and at most at 256 GB, and the FAT limit between 2 GB and 32 GB.
    QTest::newRow("exfat 256 GB") << "  "
                                  << "exfat" << 256e9 << true << int(Suport::cfexpress);
    QTest::newRow("exfat 128 GB") << "  "
                                  << "exfat" << 128e9 << true << int(Suport::sd);
    QTest::newRow("fat 2 GB") << "  "
                              << "vfat" << 2e9 << true << int(Suport::cf);
    QTest::newRow("fat 32 GB") << "  "
                               << "vfat" << 32e9 << true << int(Suport::sd);
    // An unknown size arrives as 0 and falls on the small side of the FAT limit, so the result is
    // cf.
    QTest::newRow("fat size unknown") << "  "
                                      << "vfat" << 0.0 << true << int(Suport::cf);
}

// Calls felCard directly with made-up facts, so media texts can be tried that a loop device would
// not report.
void TstCarduri::felDinMedia()
{
    QFETCH(QString, media);
    QFETCH(QString, fs);
    QFETCH(double, total);
    QFETCH(bool, dcim);
    QFETCH(int, tip);
    QCOMPARE(int(felCard(media, fs, total, dcim)), tip);
}

// Three cards of one make, all labelled alike, take turns at one mount path
// between refreshes: each must be seen as itself, not as the one before.
void TstCarduri::schimbCuAceeasiEticheta()
{
    const DiscTest a
        = m_f->nou(QStringLiteral("exfat"), QStringLiteral("EOS"), QStringLiteral("8G"));
    const DiscTest b
        = m_f->nou(QStringLiteral("exfat"), QStringLiteral("EOS"), QStringLiteral("8G"));
    const DiscTest c
        = m_f->nou(QStringLiteral("exfat"), QStringLiteral("EOS"), QStringLiteral("8G"));
    QVERIFY(!a.loop.isEmpty() && !b.loop.isEmpty() && !c.loop.isEmpty());
    // The folders are written while each image is still mounted at its own path. b is left without
    // one on purpose.
    QVERIFY(QDir().mkpath(a.cale + QStringLiteral("/DCIM")));
    QVERIFY(QDir().mkpath(c.cale + QStringLiteral("/DCIM")));
    // b and c are unmounted so that their loop devices are free to be mounted at a's path.
    QVERIFY(demonteaza(b.cale) && demonteaza(c.cale));
    const QString cale = a.cale;

    // The clock stands still throughout this slot. Each swap must therefore be noticed from the
    // mount itself, not because some remembered answer ran out.
    bool gasit = false;
    Card card = dupaCale(carduriMontate(), cale, &gasit);
    QVERIFY(gasit);
    QCOMPARE(card.uuid, uuid(a.loop));

    // b has no camera folder: the path's earlier "DCIM" must not carry over.
    QVERIFY(demonteaza(cale) && monteazaExfat(b.loop, cale));
    dupaCale(carduriMontate(), cale, &gasit);
    QVERIFY(!gasit);

    QVERIFY(demonteaza(cale) && monteazaExfat(c.loop, cale));
    card = dupaCale(carduriMontate(), cale, &gasit);
    QVERIFY(gasit);
    QCOMPARE(card.uuid, uuid(c.loop));
    QCOMPARE(card.dev, c.nume());
    // Guards the test itself: if the images shared a UUID, the comparisons above could not tell a
    // from c.
    QVERIFY(card.uuid != uuid(a.loop));
}

// A FUSE mount whose source node is missing cannot be identified; once the
// node is there the card must appear after the back-off, not only after a
// remount.
void TstCarduri::identitateaEsuataSeReincearca()
{
    const DiscTest d
        = m_f->nou(QStringLiteral("fat32"), QStringLiteral("TARZIU"), QStringLiteral("4G"));
    QVERIFY(!d.loop.isEmpty());
    QVERIFY(QDir().mkpath(d.cale + QStringLiteral("/DCIM")));
    QVERIFY(demonteaza(d.cale));
    // Only a path for now. Nothing exists there until mknod below, so the first listing meets a
    // source it cannot resolve.
    const QString nod = m_f->dir() + QStringLiteral("/nod-tarziu");
    // The data comes from the real loop device, but fsname announces the missing node as the
    // source. The mount works and DCIM is readable; only the identification fails.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("fusefat"),
        { QStringLiteral("-o"),
            QStringLiteral("rw+,fsname=") + nod + QStringLiteral(",subtype=vfat"), d.loop,
            d.cale }));

    bool gasit = false;
    // This failed attempt starts the back-off that the clock steps below are measured from.
    dupaCale(carduriMontate(), d.cale, &gasit);
    QVERIFY(!gasit);

    struct stat st
    {
    };
    // The new node copies the loop's device number, so both paths lead to the same device.
    // Creating a block node needs root rights.
    QCOMPARE(::stat(d.loop.toLocal8Bit().constData(), &st), 0);
    QCOMPARE(::mknod(nod.toLocal8Bit().constData(), S_IFBLK | 0600, st.st_rdev), 0);
    // Four seconds after the failure the card must still be missing, although its node now exists.
    // The next step brings the total to six, so the back-off has to end between four and six
    // seconds.
    m_ceas += 4;
    dupaCale(carduriMontate(), d.cale, &gasit);
    QVERIFY2(!gasit, "asked again before the back-off ended");
    m_ceas += 2;
    const Card c = dupaCale(carduriMontate(), d.cale, &gasit);
    QVERIFY(gasit);
    QCOMPARE(c.nume, QStringLiteral("TARZIU"));
    // The name is that of the loop device, not "nod-tarziu": the device was found through the
    // node's number rather than its file name.
    QCOMPARE(c.dev, d.nume());
}

void TstCarduri::dosareCuAsteptare()
{
    // A volume no earlier refresh has looked at.
    const DiscTest d
        = m_f->nou(QStringLiteral("exfat"), QStringLiteral("NOU"), QStringLiteral("8G"));
    QVERIFY(!d.loop.isEmpty());
    const QString cale = d.cale;
    // The first probe finds nothing and starts the 5 s wait. The folder is created right after it,
    // so a later "no" can only be the remembered answer.
    QVERIFY(!dosareCamera(cale).dcim);
    QVERIFY(QDir().mkdir(cale + QStringLiteral("/DCIM")));
    struct Pas
    {
        double dupa;
        bool dcim;
    };
    // Probes after 5 s, then 15 s; a positive answer is never probed again.
    const Pas pasi[] = { { 4.9, false }, { 0.2, true } };
    // The steps add up: 4.9 s is still inside the wait and gives false, and 0.2 s more makes 5.1
    // s, which allows a new probe that finds DCIM.
    for (const Pas &p : pasi) {
        m_ceas += p.dupa;
        QCOMPARE(dosareCamera(cale).dcim, p.dcim);
    }
    // With the folder gone and the clock far ahead, a new probe would say no. The answer stays yes
    // because it comes from memory.
    QVERIFY(QDir().rmdir(cale + QStringLiteral("/DCIM")));
    m_ceas += 10000;
    QVERIFY(dosareCamera(cale).dcim);

    // Second and third waits: 15 s, then 45 s.
    const QString alt = m_d.value(QStringLiteral("EXT")).cale + QStringLiteral("/sub");
    // A plain folder on the ext4 image, not a mount root. Its path has not been asked about
    // before, so its waits start from the beginning.
    QVERIFY(QDir().mkpath(alt));
    QVERIFY(!dosareCamera(alt).alt);
    // Past the first 5 s, so this call probes again, still finds nothing and starts the 15 s wait.
    m_ceas += 5.1;
    QVERIFY(!dosareCamera(alt).alt);
    QVERIFY(QDir().mkdir(alt + QStringLiteral("/MP_ROOT")));
    // MP_ROOT exists by now, but 14.8 s is short of 15, so the old answer stands. The 0.3 s that
    // follow make 15.1 s, and the next probe sees the folder.
    m_ceas += 14.8;
    QVERIFY(!dosareCamera(alt).alt);
    m_ceas += 0.3;
    QVERIFY(dosareCamera(alt).alt);
}

// A FAT image mounted as a WebDAV kind, and a GVfs share folder: both hold
// DCIM, neither may be probed.
void TstCarduri::faraSondarePeRetea()
{
    const DiscTest d
        = m_f->nou(QStringLiteral("fat32"), QStringLiteral("DAV"), QStringLiteral("4G"));
    QVERIFY(!d.loop.isEmpty());
    QVERIFY(QDir().mkpath(d.cale + QStringLiteral("/DCIM")));
    QVERIFY(demonteaza(d.cale));
    QVERIFY(FixturaDiscuri::program(QStringLiteral("fusefat"),
        { QStringLiteral("-o"),
            QStringLiteral("rw+,fsname=") + d.loop + QStringLiteral(",subtype=davfs"), d.loop,
            d.cale }));
    // Confirms that the mount is really there. Otherwise the missing DCIM below could simply mean
    // an empty folder.
    QVERIFY(TabelMontari::eRadacina(d.cale));
    QVERIFY(!dosareCamera(d.cale).dcim);
    bool gasit = false;
    dupaCale(carduriMontate(), d.cale, &gasit);
    QVERIFY(!gasit);

    const QString run = m_f->dir() + QStringLiteral("/run");
    // The variable belongs to the whole process, so the earlier value is kept and put back for the
    // slots that follow.
    const QByteArray vechi = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
    QVERIFY(QDir().mkpath(run + QStringLiteral("/gvfs")));
    // A tmpfs whose source is named gvfsd-fuse stands in for the GVfs mount, so no network share
    // is needed. Mounting it takes root rights.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("mount"),
        { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("gvfsd-fuse"),
            run + QStringLiteral("/gvfs") }));
    const QString share = run + QStringLiteral("/gvfs/smb-share:server=nas,share=foto");
    QVERIFY(QDir().mkpath(share + QStringLiteral("/DCIM")));
    // The answer is stored first and checked last. A failing QVERIFY returns at once and would
    // leave the tmpfs mounted and the variable changed.
    const bool dcim = dosareCamera(share).dcim;
    FixturaDiscuri::program(QStringLiteral("umount"), { run + QStringLiteral("/gvfs") });
    qputenv("XDG_RUNTIME_DIR", vechi);
    QVERIFY(!dcim);
}

void TstCarduri::coadaIntoarcePeFirulPrincipal()
{
    QThread *principal = QThread::currentThread();
    QList<int> ordine;
    // Filled on the worker thread and read here only after all three results have arrived, which
    // is after the last write.
    QList<bool> peLucrator;
    QObject context;
    for (int i = 0; i < 3; ++i) {
        // The first function runs on the disk queue's thread, and its return value goes to the
        // second one on the main thread. i is captured by value because the loop moves on before
        // the job has to run.
        peCoadaDiscuri<int>(
            &context,
            [i, principal, &peLucrator] {
                peLucrator << (QThread::currentThread() != principal && coadaDiscuri().peFir());
                return i;
            },
            [&ordine, principal](int r) {
                QCOMPARE(QThread::currentThread(), principal);
                ordine << r;
            });
    }
    // The results arrive through the main thread's event loop, which QTRY_COMPARE keeps running
    // while it waits. A plain QCOMPARE would block their delivery. The expected order shows that
    // jobs finish in the order they were queued.
    QTRY_COMPARE(ordine, QList<int>({ 0, 1, 2 }));
    QCOMPARE(peLucrator, QList<bool>({ true, true, true }));

    // A result for an object gone meanwhile is dropped.
    bool chemat = false;
    auto *dus = new QObject;
    peCoadaDiscuri<int>(
        dus, [] { return 1; }, [&chemat](int) { chemat = true; });
    // Deleted without returning to the event loop, so the result cannot have been delivered yet,
    // even if the job has already run.
    delete dus;
    // The second job acts as a marker. The queue keeps its order, so once this result is in, the
    // earlier one would have arrived too, and chemat still being false is conclusive.
    bool urmator = false;
    peCoadaDiscuri<int>(
        &context, [] { return 2; }, [&urmator](int) { urmator = true; });
    QTRY_VERIFY(urmator);
    QVERIFY(!chemat);
}

void TstCarduri::numeDisc_data()
{
    QTest::addColumn<QString>("cale");
    QTest::addColumn<QString>("nume");
    // The internal disk's name depends on the machine, so it is asked for here and not written as
    // a literal. An empty path and the root both stand for that disk.
    const QString intern = numeDiscIntern();
    QTest::newRow("empty") << "" << intern;
    QTest::newRow("root") << "/" << intern;
    QTest::newRow("drive") << "/media/ana/Foto"
                           << "Foto";
    QTest::newRow("trailing slash") << "/media/ana/Foto/"
                                    << "Foto";
    QTest::newRow("diacritics") << "/media/ana/Nuntă 2024"
                                << "Nuntă 2024";
    // The share value is percent-decoded: foto%20vechi is shown as "foto vechi".
    QTest::newRow("GVfs SMB share") << "/run/user/0/gvfs/smb-share:server=nas,share=foto%20vechi"
                                    << "foto vechi";
    QTest::newRow("GVfs AFP volume") << "/run/user/0/gvfs/afp-volume:host=mac.local,volume=Arhiva"
                                     << "Arhiva";
    // The prefix decodes to /dav/poze, and only its last piece becomes the name.
    QTest::newRow("GVfs DAV prefix")
        << "/run/user/0/gvfs/dav:host=srv,ssl=true,prefix=%2Fdav%2Fpoze"
        << "poze";
    // With neither share, volume nor prefix, the host is what remains to show.
    QTest::newRow("GVfs server only") << "/run/user/0/gvfs/sftp:host=srv"
                                      << "srv";
    // Outside a GVfs folder, a colon has no special meaning and the name stays whole.
    QTest::newRow("colon in a folder name") << "/media/ana/Foto:2024"
                                            << "Foto:2024";
}

void TstCarduri::numeDisc()
{
    QFETCH(QString, cale);
    QFETCH(QString, nume);
    // The leading :: is needed because the slot has the same name and would hide the function
    // under test.
    QCOMPARE(::numeDisc(cale), nume);
    // The root here is unlabelled or labelled; either way it is never empty.
    QVERIFY(!numeDiscIntern().isEmpty());
}

// With more than two non-empty pieces, the path becomes first/…/last. "a//b//c" counts as three
// pieces and gives "a/…/c". With two or fewer, the text comes back unchanged, slashes included.
void TstCarduri::caleScurta_data()
{
    QTest::addColumn<QString>("cale");
    QTest::addColumn<QString>("scurta");
    QTest::newRow("two pieces") << "a/b"
                                << "a/b";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("three") << "Foto/2024/Nunta" << QString::fromUtf8("Foto/…/Nunta");
    QTest::newRow("leading slash dropped") << "/media/X/Foto" << QString::fromUtf8("media/…/Foto");
    QTest::newRow("empty pieces") << "a//b//c" << QString::fromUtf8("a/…/c");
    QTest::newRow("two with slashes") << "/a/b/"
                                      << "/a/b/";
}

void TstCarduri::caleScurta()
{
    QFETCH(QString, cale);
    QFETCH(QString, scurta);
    QCOMPARE(::caleScurta(cale), scurta);
}

// Starts a QCoreApplication only, so the test needs no display but still has the event loop the
// queue test relies on.
QTEST_GUILESS_MAIN(TstCarduri)
#include "tst_carduri.moc"
