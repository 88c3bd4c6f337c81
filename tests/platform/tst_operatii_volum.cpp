#include "tools/fixtura_discuri.h"

#include "platform/disc_bloc.h"
#include "platform/operatii_volum.h"
#include "services/volume/mesaje_volum.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unistd.h>

// Mount, unmount, eject and rename of real images, through the programs
// themselves (the test runs without a system bus, so udisks is not there).
class TstOperatiiVolum : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void faraUdisks();
    void faraUdisksUtilizator_data();
    void faraUdisksUtilizator();
    void monteazaSiDemonteaza_data();
    void monteazaSiDemonteaza();
    void monteazaPartitie();
    void monteazaEsecuri();
    void demonteazaOcupat();
    void redenumeste_data();
    void redenumeste();
    void redenumesteRamaneLaLoc();
    void etichetaRefuzata_data();
    void etichetaRefuzata();
    void scoate();
    void scoateOcupat();
    void peFirulPrincipal();

private:
    // At most four digits are added, so the short stems used here stay within the 11 characters of
    // a FAT or exFAT label: "Part" and 4321 make Part4321, 8 characters.
    QString eticheta(const char *baza) const
    {
        // Unique per run: other tests may mount under /media at the same time.
        return QString::fromLatin1(baza) + QString::number(::getpid() % 10000);
    }
    // Reads the label from the device itself, independent of what an operation reported. Cutting
    // "/dev/" turns /dev/loop7 into loop7, and a device that cannot be identified gives an empty
    // string.
    static QString etichetaDe(const QString &loop)
    {
        const auto id = DiscBloc::identitate(loop.mid(5));
        return id ? id->eticheta : QString();
    }
    // Whatever a failed test leaves under /media goes at the end.
    void paza(const QString &cale) { m_paza << cale; }

    std::unique_ptr<FixturaDiscuri> m_f;
    // Filled before the mount is attempted, so a check that fails right afterwards is covered too.
    QStringList m_paza;
};

void TstOperatiiVolum::initTestCase()
{
    m_f = std::make_unique<FixturaDiscuri>();
}

void TstOperatiiVolum::cleanupTestCase()
{
    for (const QString &c : std::as_const(m_paza)) {
        // A folder that is still a mount is detached lazily, which works even if something holds
        // it open. rmdir then removes it only when empty, so files in a folder that is not ours
        // are not deleted.
        if (TabelMontari::eRadacina(c))
            FixturaDiscuri::program(QStringLiteral("umount"), { QStringLiteral("-l"), c });
        ::rmdir(c.toLocal8Bit().constData());
    }
    m_f.reset();
}

void TstOperatiiVolum::faraUdisks()
{
    // If udisks were reachable here, the slots below would exercise a different road than the one
    // they describe.
    QVERIFY(!OperatiiVolum::cuUdisks());
}

void TstOperatiiVolum::faraUdisksUtilizator_data()
{
    QTest::addColumn<QString>("operatie");
    QTest::addColumn<QString>("verb");
    QTest::newRow("montare") << "monteaza"
                             << "monta";
    QTest::newRow("demontare") << "demonteaza"
                               << "demonta";
    // Ejecting unmounts first, which is what an ordinary user may not do.
    QTest::newRow("scoatere") << "scoate"
                              << "demonta";
}

// An ordinary user without udisks: the programs refuse (no mount folder under
// /media, "must be superuser", a device it may not read), and the panel's
// sentence says why in its own words, not the program's, and nothing changed.
void TstOperatiiVolum::faraUdisksUtilizator()
{
    QFETCH(QString, operatie);
    QFETCH(QString, verb);
    const QString et = eticheta("U") + operatie.left(1).toUpper();
    const DiscTest d = m_f->nou(QStringLiteral("ext4"), et, QStringLiteral("256M"));
    QVERIFY(!d.loop.isEmpty());
    const bool montare = operatie == QLatin1String("monteaza");
    if (montare)
        QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { d.cale }));
    paza(OperatiiVolum::caleMontare(et));

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("setpriv"),
        { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups"),
            qEnvironmentVariable("DRAVONA_TOOLS_BIN") + QStringLiteral("/volume"), operatie,
            montare ? d.loop : d.cale });
    QVERIFY(p.waitForFinished(DRAVONA_QTRY_MS));
    QCOMPARE(p.exitCode(), 1);
    const QString mesaj = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // The volume as the user knows it: its label where the system tells it
    // (udev), else its device; a mounted one by its folder's name.
    QStringList cine{ QFileInfo(d.cale).fileName() };
    if (montare)
        cine = QStringList{ et, d.nume() };
    QStringList asteptat;
    for (const QString &c : std::as_const(cine))
        asteptat << QStringLiteral(
            "Nu pot %1 %2: udisks2 nu rulează, iar fără el doar root poate %1 discuri.")
                        .arg(verb, c);
    QVERIFY2(asteptat.contains(mesaj), qPrintable(mesaj));
    QCOMPARE(TabelMontari::eRadacina(d.cale), !montare);
    QVERIFY(!TabelMontari::eRadacina(OperatiiVolum::caleMontare(et)));
    QVERIFY(!d.detasat());
}

void TstOperatiiVolum::monteazaSiDemonteaza_data()
{
    // The type is the one expected in the mount table, which for the FUSE drivers differs from the
    // name of the format.
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QString>("fstype");
    QTest::newRow("exFAT") << "exfat"
                           << "fuseblk";
    QTest::newRow("FAT32") << "fat32"
                           << "fuse.vfat";
    QTest::newRow("ext4") << "ext4"
                          << "ext4";
}

void TstOperatiiVolum::monteazaSiDemonteaza()
{
    QFETCH(QString, fel);
    QFETCH(QString, fstype);
    // One label per row ("exfat", "fat32", "ext4" end differently; exFAT and
    // ext4 begin alike).
    const QString et = eticheta("M") + fel.right(1).toUpper();
    const DiscTest d = m_f->nou(fel, et, QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { d.cale }));
    const QString asteptat = OperatiiVolum::caleMontare(et);
    paza(asteptat);

    RezultatOperatie r = OperatiiVolum::monteazaAcum(d.loop);
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QCOMPARE(r.cale, asteptat);
    QCOMPARE(r.esec, EsecOperatie::Niciunul);
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const auto m = std::find_if(
        tabel.cbegin(), tabel.cend(), [&](const IntrareMontare &x) { return x.tinta == asteptat; });
    QVERIFY(m != tabel.cend());
    QVERIFY2(m->fstype.startsWith(fstype.left(4)), qPrintable(m->fstype));

    // Asking again gives the same mount, not a second one.
    r = OperatiiVolum::monteazaAcum(d.nume());
    QVERIFY(r.ok);
    QCOMPARE(r.cale, asteptat);

    r = OperatiiVolum::demonteazaAcum(asteptat + QLatin1Char('/'));
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QVERIFY(!TabelMontari::eRadacina(asteptat));
    QVERIFY(!QFileInfo::exists(asteptat));
}

// The attached, unmounted partition of the drive list, mounted by its name,
// next to a folder of the same name that is already taken.
void TstOperatiiVolum::monteazaPartitie()
{
    const QString et = eticheta("Part");
    const DiscTest d = m_f->nou(QStringLiteral("ext4"), et, QStringLiteral("1G"), true);
    QVERIFY(!d.loop.isEmpty());
    const QString ocupat = OperatiiVolum::caleMontare(et);
    // The file inside makes the folder one that is truly in use. For a label Part4321 the volume
    // must then land in Part43211, the same path with a 1 added.
    QVERIFY(QDir().mkpath(ocupat));
    QFile f(ocupat + QStringLiteral("/ceva"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    paza(ocupat + QLatin1Char('1'));

    // The partition that carries the file system and label is the second, as in loop7p2.
    const RezultatOperatie r = OperatiiVolum::monteazaAcum(d.nume() + QStringLiteral("p2"));
    // Removed before the checks, because the occupied folder is not in the cleanup list and a
    // failed check would leave it behind.
    QFile::remove(ocupat + QStringLiteral("/ceva"));
    ::rmdir(ocupat.toLocal8Bit().constData());
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QCOMPARE(r.cale, ocupat + QLatin1Char('1'));
    QVERIFY(TabelMontari::eRadacina(r.cale));
    QVERIFY(OperatiiVolum::demonteazaAcum(r.cale).ok);
}

void TstOperatiiVolum::monteazaEsecuri()
{
    // A blank image: nothing to mount.
    const QString img = m_f->dir() + QStringLiteral("/img/gol.img");
    QVERIFY(QDir().mkpath(m_f->dir() + QStringLiteral("/img")));
    QFile f(img);
    // 16 << 20 = 16777216 bytes of zeros, which hold no signature of a file system.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(16 << 20));
    f.close();
    QProcess p;
    p.start(QStringLiteral("losetup"), { QStringLiteral("-f"), QStringLiteral("--show"), img });
    p.waitForFinished();
    const QString loop = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    QVERIFY(loop.startsWith(QLatin1String("/dev/loop")));
    const RezultatOperatie r = OperatiiVolum::monteazaAcum(loop);
    // Detached before the checks, since no fixture disk stands for this hand-made loop and a
    // failing check would return early.
    FixturaDiscuri::program(QStringLiteral("losetup"), { QStringLiteral("-d"), loop });
    QVERIFY(!r.ok);
    QCOMPARE(r.esec, EsecOperatie::FaraSistemFisiere);
    // Without a label to show, the failure names the device, here the loop name without "/dev/".
    QCOMPARE(r.disc, loop.mid(5));
    QVERIFY(r.cale.isEmpty());

    // A missing device, a path that climbs out and a word that looks like an option are treated
    // alike: reported as disconnected, with the text given back unchanged as the name.
    for (const QString &dev :
        { QStringLiteral("nu-exista0"), QStringLiteral("../sda"), QStringLiteral("-o") }) {
        const RezultatOperatie x = OperatiiVolum::monteazaAcum(dev);
        QVERIFY(!x.ok);
        QCOMPARE(x.esec, EsecOperatie::Deconectat);
        QCOMPARE(x.disc, dev);
    }
    // An ordinary folder that exists but is not the root of a mount.
    const RezultatOperatie u = OperatiiVolum::demonteazaAcum(m_f->dir());
    QVERIFY(!u.ok);
    QCOMPARE(u.esec, EsecOperatie::NuEMontat);
    QCOMPARE(u.operatie, Operatie::Demontare);
}

void TstOperatiiVolum::demonteazaOcupat()
{
    const DiscTest d
        = m_f->nou(QStringLiteral("exfat"), QStringLiteral("OCUPAT"), QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    // A process whose working directory is on the volume keeps it busy without any open file, so
    // this covers holders that a search through open files alone would miss.
    QProcess somn;
    somn.setWorkingDirectory(d.cale);
    somn.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    QVERIFY(somn.waitForStarted());

    RezultatOperatie r = OperatiiVolum::demonteazaAcum(d.cale);
    QVERIFY(!r.ok);
    QCOMPARE(r.esec, EsecOperatie::Ocupat);
    QCOMPARE(r.disc, QFileInfo(d.cale).fileName());
    QVERIFY(r.procese.contains(ProcesOcupat{ QStringLiteral("sleep"), somn.processId() }));
    QVERIFY(TabelMontari::eRadacina(d.cale));

    // With the holder gone the same call has to succeed, which ties the refusal to that process.
    // Waiting matters: the folder is released only when the process has ended.
    somn.kill();
    somn.waitForFinished();
    r = OperatiiVolum::demonteazaAcum(d.cale);
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QVERIFY(!TabelMontari::eRadacina(d.cale));
}

void TstOperatiiVolum::redenumeste_data()
{
    // The column maxim is the limit sent along with a name that is too long; in the other rows it
    // stays 0.
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QString>("nume");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<EsecOperatie>("esec");
    QTest::addColumn<int>("maxim");
    const auto niciunul = EsecOperatie::Niciunul;
    const auto lung = EsecOperatie::NumePreLung;
    QTest::newRow("exFAT") << "exfat"
                           << "NUNTA 2024" << true << niciunul << 0;
    // 11 and 12 characters sit on both sides of the limit, so a check that is off by one fails in
    // one of the two rows.
    QTest::newRow("exFAT 11") << "exfat"
                              << "ABCDEFGHIJK" << true << niciunul << 0;
    QTest::newRow("exFAT 12") << "exfat"
                              << "ABCDEFGHIJKL" << false << lung << 11;
    QTest::newRow("exFAT 15") << "exfat"
                              << "SESIUNE FOTO MA" << false << lung << 11;
    // A label that begins with a dash has to reach the device as a label and not be read as an
    // option by the label program. The FAT and ext4 rows repeat this because each format has its
    // own program.
    QTest::newRow("exFAT option-like") << "exfat"
                                       << "-V" << true << niciunul << 0;
    QTest::newRow("FAT") << "fat32"
                         << "FOTO2024" << true << niciunul << 0;
    QTest::newRow("FAT option-like") << "fat32"
                                     << "-V" << true << niciunul << 0;
    QTest::newRow("FAT 12") << "fat32"
                            << "ABCDEFGHIJKL" << false << lung << 11;
    QTest::newRow("ext4") << "ext4"
                          << "Arhiva noua" << true << niciunul << 0;
    QTest::newRow("ext4 option-like") << "ext4"
                                      << "-n" << true << niciunul << 0;
    // The text is 17 characters long, one over the limit of 16.
    QTest::newRow("ext4 17 bytes") << "ext4"
                                   << "Arhiva foarte lun" << false << lung << 16;
    // Two spaces: a name with nothing but blanks counts as empty.
    QTest::newRow("empty") << "exfat"
                           << "  " << false << EsecOperatie::NumeGol << 0;
    QTest::newRow("control") << "exfat"
                             << "A\nB" << false << EsecOperatie::NumeControl << 0;
}

void TstOperatiiVolum::redenumeste()
{
    QFETCH(QString, fel);
    QFETCH(QString, nume);
    QFETCH(bool, ok);
    QFETCH(EsecOperatie, esec);
    QFETCH(int, maxim);
    const DiscTest d = m_f->nou(fel, QStringLiteral("VECHI"), QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    const RezultatOperatie r = OperatiiVolum::redenumesteAcum(d.cale, nume);
    // What went wrong, when something did: the step, the kind and the
    // program's own words, the step below it too.
    const auto deCe = [](const RezultatOperatie &x) {
        return QStringLiteral("operatie %1, esec %2: %3")
            .arg(int(x.operatie))
            .arg(int(x.esec))
            .arg(x.detaliu);
    };
    QVERIFY2(r.ok == ok,
        qPrintable(deCe(r) + (r.cauza ? QStringLiteral("; ") + deCe(*r.cauza) : QString())));
    QCOMPARE(r.esec, esec);
    QCOMPARE(r.maxim, maxim);
    if (ok) {
        QCOMPARE(etichetaDe(d.loop).toUpper(), nume.toUpper());
        // Still mounted where it was (an exFAT card goes down and up again).
        QCOMPARE(r.cale, d.cale);
        QVERIFY(TabelMontari::eRadacina(d.cale));
    } else {
        QCOMPARE(r.operatie, Operatie::Redenumire);
        QCOMPARE(etichetaDe(d.loop), QStringLiteral("VECHI"));
    }
}

// A card in its usual folder comes back in that same folder under its new
// name: the panel keeps pointing at it.
void TstOperatiiVolum::redenumesteRamaneLaLoc()
{
    // The two labels differ only in the first letter, such as V4321 and N4321, so each has a
    // folder of its own to look for.
    const QString vechi = eticheta("V");
    const QString nou = eticheta("N");
    const DiscTest d = m_f->nou(QStringLiteral("exfat"), vechi, QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    // Taken out of the fixture's folder, so that the next mount puts it in the folder named after
    // its old label.
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { d.cale }));
    // Both possible folders are noted, because a failure could leave the volume under either name.
    paza(OperatiiVolum::caleMontare(vechi));
    paza(OperatiiVolum::caleMontare(nou));
    const RezultatOperatie m = OperatiiVolum::monteazaAcum(d.loop);
    QVERIFY2(m.ok, qPrintable(mesajOperatie(m)));
    const RezultatOperatie r = OperatiiVolum::redenumesteAcum(m.cale, nou);
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QCOMPARE(r.cale, m.cale);
    QVERIFY(TabelMontari::eRadacina(m.cale));
    // The label changes while the folder keeps the old name, so no folder may appear for the new
    // one.
    QVERIFY(!QFileInfo::exists(OperatiiVolum::caleMontare(nou)));
    QCOMPARE(etichetaDe(d.loop), nou);
    QVERIFY(OperatiiVolum::demonteazaAcum(r.cale).ok);
}

void TstOperatiiVolum::etichetaRefuzata_data()
{
    // The second column is the program that is replaced by a refusing script, a different one for
    // each format.
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QString>("program");
    QTest::newRow("exFAT") << "exfat"
                           << "tune.exfat";
    QTest::newRow("FAT32") << "fat32"
                           << "fatlabel";
}

// The label program, run only while the card is unmounted, refuses: the card
// is mounted again where it was, with its files and its old name, and the
// failure carries the program's own words.
void TstOperatiiVolum::etichetaRefuzata()
{
    QFETCH(QString, fel);
    QFETCH(QString, program);
    const DiscTest d = m_f->nou(fel, QStringLiteral("VECHI"), QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    // The file is read back at the end, to show that the same contents are there after the volume
    // went down and up again.
    QFile f(d.cale + QStringLiteral("/poza.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("date") == 4);
    f.close();

    const QString bin = m_f->dir() + QStringLiteral("/bin-refuz");
    QVERIFY(QDir().mkpath(bin));
    QFile s(bin + QLatin1Char('/') + program);
    QVERIFY(s.open(QIODevice::WriteOnly));
    // It also tells whether it was asked while the card was still mounted.
    s.write("#!/bin/sh\nif mountpoint -q \"$CARD_MONTAT\"; then echo montat >&2; exit 4; fi\n"
            "echo 'eticheta refuzata' >&2\nexit 3\n");
    s.close();
    // The script is found through PATH, so it needs the execute bit to be taken.
    QVERIFY(s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The folder of the script goes in front, so it hides the real program while mount and umount
    // are still found in the rest. PATH is put back right after the call, before a check can
    // return early and leave the script in force for later slots.
    const QByteArray cale = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + cale);
    qputenv("CARD_MONTAT", QFile::encodeName(d.cale));
    const RezultatOperatie r = OperatiiVolum::redenumesteAcum(d.cale, QStringLiteral("NOU"));
    qputenv("PATH", cale);

    QVERIFY(!r.ok);
    QCOMPARE(r.operatie, Operatie::Redenumire);
    QCOMPARE(r.esec, EsecOperatie::Program);
    // The script would have said "montat" if it had run on a mounted volume, so this text also
    // proves that the unmount came first.
    QCOMPARE(r.detaliu, QStringLiteral("eticheta refuzata"));
    QVERIFY(TabelMontari::eRadacina(d.cale));
    QCOMPARE(etichetaDe(d.loop), QStringLiteral("VECHI"));
    QFile citit(d.cale + QStringLiteral("/poza.jpg"));
    QVERIFY(citit.open(QIODevice::ReadOnly));
    QCOMPARE(citit.readAll(), QByteArray("date"));
}

void TstOperatiiVolum::scoate()
{
    const DiscTest d
        = m_f->nou(QStringLiteral("exfat"), QStringLiteral("SCOS"), QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    const QString fisier = QStringLiteral("/sys/block/%1/loop/backing_file").arg(d.nume());
    QVERIFY(QFileInfo::exists(fisier));
    const RezultatOperatie r = OperatiiVolum::scoateAcum(d.cale);
    QVERIFY2(r.ok, qPrintable(mesajOperatie(r)));
    QVERIFY(!TabelMontari::eRadacina(d.cale));
    // The kernel defers a loop detach while anyone still has the device open
    // (a probe by a test running beside this one, or the FUSE daemon still
    // closing it); it must still happen.
    QTRY_VERIFY_WITH_TIMEOUT(d.detasat(), DRAVONA_QTRY_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!DiscBloc::mediuPrezent(d.nume()), 120000);
}

void TstOperatiiVolum::scoateOcupat()
{
    const DiscTest d
        = m_f->nou(QStringLiteral("fat32"), QStringLiteral("OCUPAT2"), QStringLiteral("1G"));
    QVERIFY(!d.loop.isEmpty());
    // Here the holder is the test itself with an open file, so the list of processes must contain
    // its own id.
    QFile deschis(d.cale + QStringLiteral("/a.txt"));
    QVERIFY(deschis.open(QIODevice::WriteOnly));
    const RezultatOperatie r = OperatiiVolum::scoateAcum(d.cale);
    QVERIFY(!r.ok);
    QCOMPARE(r.esec, EsecOperatie::Ocupat);
    QVERIFY(std::any_of(r.procese.cbegin(), r.procese.cend(),
        [](const ProcesOcupat &p) { return p.pid == ::getpid(); }));
    QVERIFY(TabelMontari::eRadacina(d.cale));
    // An eject that cannot unmount stops there: the volume stays mounted and the loop device stays
    // attached.
    QVERIFY(DiscBloc::mediuPrezent(d.nume()));
    // Closing the file removes the one obstacle the test set up, and the same eject then goes
    // through.
    deschis.close();
    QVERIFY(OperatiiVolum::scoateAcum(d.cale).ok);
}

void TstOperatiiVolum::peFirulPrincipal()
{
    const DiscTest d
        = m_f->nou(QStringLiteral("ext4"), QStringLiteral("ASINCRON"), QStringLiteral("256M"));
    QVERIFY(!d.loop.isEmpty());
    QObject ctx;
    std::optional<RezultatOperatie> rez;
    // Set inside the callback and compared with the thread of the slot, which shows that the
    // answer is delivered where the call was made and not on a worker.
    QThread *fir = nullptr;
    OperatiiVolum::demonteaza(d.cale, &ctx, [&](const RezultatOperatie &r) {
        rez = r;
        fir = QThread::currentThread();
    });
    // The macro keeps the event loop running while it waits, which a callback delivered to this
    // thread needs.
    QTRY_VERIFY(rez.has_value());
    QCOMPARE(fir, QThread::currentThread());
    QVERIFY(rez->ok);
    // A failure arrives the same way, as a failure.
    rez.reset();
    // The volume was unmounted by the first call, so this rename has to fail. The result was
    // emptied before it, otherwise the wait would end at once on the earlier answer.
    OperatiiVolum::redenumeste(
        d.cale, QStringLiteral("X"), &ctx, [&](const RezultatOperatie &r) { rez = r; });
    QTRY_VERIFY(rez.has_value());
    QVERIFY(!rez->ok);
    QVERIFY(rez->esec != EsecOperatie::Niciunul);
}

// The volumes it mounts under /media live in a mount namespace of the test's
// own: another suite's program beside it, which looks at every new mount,
// never holds them busy when the test unmounts them.
int main(int argc, char **argv)
{
    if (!FixturaDiscuri::spatiuMontariPropriu()) {
        std::perror("unshare");
        return 1;
    }
    QCoreApplication app(argc, argv);
    FixturaDiscuri::lasaStraine();
    TstOperatiiVolum t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_operatii_volum.moc"
