// Backup runs between two real ext4 drives: the layout, early ends, name
// clashes, the wait for a working import, scheduling, and the faults a copy
// must not make (replacing a file, losing a rename, following a symlink,
// trusting the page cache).
#include "backup_fixtura.h"

#include "services/date/stare.h"

#include <QTemporaryDir>

#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <utime.h>

using namespace fixtura;

// Runs the backup service end to end between loop-mounted ext4 drives and checks what it leaves
// behind: the files on the drive, the states it reported, its log lines and the queue file. A test
// plants files on S, picks the backup drive with configureaza, writes the queue, then lets an
// Inregistrare start Backup::shared() and collect the states in order. Faults are injected from
// the laEtapa hook, which the service calls at named stages of a copy. The service, the drives and
// the log are shared by all tests, so folder names must not repeat, and init resets the hook, the
// status file and the log but leaves the queue alone.
class TstBackupRulare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void copiazaTotSubUltimaComponenta_data();
    void copiazaTotSubUltimaComponenta();
    void sfarsituriTimpurii_data();
    void sfarsituriTimpurii();
    void numeOcupate_data();
    void numeOcupate();
    void numeleLuatInAcelasiGrup();
    void importulInCursTineBackupul_data();
    void importulInCursTineBackupul();
    void programare();
    void firulLucreazaCuPrioritateJoasa();
    void fisierulPlantatLaTintaRamaneNeatins();
    void intrareaPleacaDoarDupaCeCopiileSuntPeDisc();
    void legaturileSimboliceNuSuntUrmate();
    void verificareaCitesteDiscul_data();
    void verificareaCitesteDiscul();

private:
    void coada(const QList<IntrareCoada> &e) { CoadaBackup::scrie(e); }
    Discuri m_discuri;
    QString S;
    QString B;
    QString D; // a small drive whose image is snapshotted
    Jurnal *m_jurnal = nullptr;
};

// Creates the drives once for the whole run. A failed QVERIFY here makes Qt Test skip the test
// functions but still call cleanupTestCase, where m_jurnal may then be null; deleting null does
// nothing.
void TstBackupRulare::initTestCase()
{
    S = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("SURSA"), QStringLiteral("512M"));
    B = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("BACKUP"), QStringLiteral("512M"));
    D = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("DURABIL"), QStringLiteral("320M"));
    QVERIFY(!S.isEmpty() && !B.isEmpty() && !D.isEmpty());
    m_jurnal = new Jurnal;
    Backup::shared().ritm.dupaEsec = 0.1;
}

// Qt Test calls this before each test function and again before each data row.
void TstBackupRulare::init()
{
    // The hooks capture locals of the test by reference, so one left installed after its test
    // returned would touch dead variables.
    Backup::shared().laEtapa = nullptr;
    // A status file still saying running would hold the next run back, as
    // importulInCursTineBackupul shows.
    QFile::remove(STARE());
    // Throws away log lines of the previous test; many tests compare the whole list that noi()
    // returns next.
    m_jurnal->noi();
}

void TstBackupRulare::cleanupTestCase()
{
    delete m_jurnal;
    m_discuri.curata();
}

void TstBackupRulare::copiazaTotSubUltimaComponenta_data()
{
    QTest::addColumn<QString>("verificare");
    QTest::newRow("fara verificare") << QStringLiteral("nu");
    QTest::newRow("cu verificare") << QStringLiteral("da");
}

void TstBackupRulare::copiazaTotSubUltimaComponenta()
{
    QFETCH(QString, verificare);
    // The row's value is part of the folder names, because the second row would otherwise find the
    // first row's copies on the same drives and copy nothing.
    const QString n = QStringLiteral("Nunta-") + verificare;
    const QString b = QStringLiteral("Botez-") + verificare;
    const QString src = S + QStringLiteral("/2024/") + n;
    const QByteArray a = octeti(1000000, 'a');
    const QByteArray r = octeti(9000000, 'r'); // more than one 8 MiB chunk
    // The modes and dates differ from file to file and from what a new file would get, so a copy
    // that merely kept defaults fails the checks below.
    QVERIFY(scrie(src + QStringLiteral("/a.jpg"), a, 0640, 1577836800));
    QVERIFY(scrie(src + QStringLiteral("/sub/b.raw"), r, 0600, 1600000000));
    // From here on come the things a run must leave out: a hidden file, a file inside a hidden
    // folder, a symlink and an empty folder.
    QVERIFY(scrie(src + QStringLiteral("/.ascuns"), "x"));
    QVERIFY(scrie(src + QStringLiteral("/sub/.miniaturi/c.jpg"), "x"));
    QVERIFY(QFile::link(QStringLiteral("a.jpg"), src + QStringLiteral("/leg.jpg")));
    QVERIFY(QDir().mkpath(src + QStringLiteral("/gol")));
    QVERIFY(scrie(S + u'/' + b + QStringLiteral("/c.txt"), "0123456789", 0644, 1500000000));
    configureaza(B, verificare);
    coada({ { S, QStringLiteral("2024/") + n }, { S, b } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    // 1000000 + 9000000 + 10 = 10000010 bytes. The skipped items are in neither this sum nor the
    // count of 3 files.
    const qint64 Q = a.size() + r.size() + 10;
    // One state at the start, one after each of the three files and one at the end.
    QCOMPARE(inr.stari.size(), 5);
    QCOMPARE(inr.stari.first(), stare(true, false, 3, Q, 3, 0, 0, false));
    // After a.jpg, 2 files and 9000010 bytes remain while the total stays 3 and the done count
    // becomes 1.
    QCOMPARE(inr.stari[1], stare(true, false, 2, Q - a.size(), 3, 1, 0, false));
    QCOMPARE(inr.stari.last(), stare(false, false, 0, 0, 3, 3, 0, false));

    const QString dst = B + u'/' + n;
    QCOMPARE(citeste(dst + QStringLiteral("/a.jpg")), a);
    QCOMPARE(citeste(dst + QStringLiteral("/sub/b.raw")), r);
    QCOMPARE(citeste(B + u'/' + b + QStringLiteral("/c.txt")), QByteArray("0123456789"));
    QCOMPARE(QFileInfo(dst + QStringLiteral("/a.jpg")).lastModified(),
        QFileInfo(src + QStringLiteral("/a.jpg")).lastModified());
    QCOMPARE(QFileInfo(dst + QStringLiteral("/sub/b.raw")).lastModified(),
        QFileInfo(src + QStringLiteral("/sub/b.raw")).lastModified());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(dst + QStringLiteral("/a.jpg")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(::stat(QFile::encodeName(dst + QStringLiteral("/sub/b.raw")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QVERIFY(!QFileInfo::exists(dst + QStringLiteral("/.ascuns")));
    QVERIFY(!QFileInfo::exists(dst + QStringLiteral("/sub/.miniaturi")));
    QVERIFY(!QFileInfo::exists(dst + QStringLiteral("/leg.jpg")));
    QVERIFY(!QFileInfo::exists(dst + QStringLiteral("/gol")));
    // Of the queued path 2024/Nunta-nu just the last component is recreated, so the copy lies in
    // Nunta-nu at the drive's root. The log below still names the whole entry.
    QVERIFY(!QFileInfo::exists(B + QStringLiteral("/2024")));
    QCOMPARE(partiale(B), QStringList());
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 3 fișiere -> ") + B,
            QStringLiteral("BACKUP: gata: 2024/") + n, QStringLiteral("BACKUP: gata: ") + b,
            QStringLiteral("BACKUP: terminat, toate fișierele sunt pe backup") }));
}

// What the settings give as the backup path: the mounted drive, an empty string, a path with no
// drive, or a folder that does exist but has nothing mounted on it. The last one catches a check
// that merely asks whether the path exists.
enum class Disc { Ales, Niciunul, Absent, DosarGol };
// Lets QTest::addColumn and QFETCH carry the enum through a QVariant.
Q_DECLARE_METATYPE(Disc)

void TstBackupRulare::sfarsituriTimpurii_data()
{
    QTest::addColumn<QString>("backup");
    QTest::addColumn<Disc>("disc");
    QTest::addColumn<bool>("cuFisiere");
    QTest::addColumn<bool>("intrarePeBackup");
    QTest::addColumn<bool>("dejaCopiate");
    QTest::addColumn<Backup::Stare>("asteptat");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<bool>("coadaNeatinsa");

    const QString da = QStringLiteral("da");
    const Backup::Stare zero;
    // Three files of 100, 200 and 300 bytes make the 600 bytes still to copy. The waiting state
    // has the working flag off and the waiting flag on.
    const Backup::Stare asteapta = stare(false, true, 3, 600, 3, 0, 0, false);
    QTest::newRow("backup oprit") << QStringLiteral("nu") << Disc::Ales << true << false << false
                                  << zero << QString() << true;
    QTest::newRow("niciun disc ales") << da << Disc::Niciunul << true << false << false << asteapta
                                      << QStringLiteral("nu e ales (3 fișiere)") << true;
    QTest::newRow("disc neconectat") << da << Disc::Absent << true << false << false << asteapta
                                     << QStringLiteral("nu e conectat (3 fișiere)") << true;
    QTest::newRow("dosar ramas fara disc")
        << da << Disc::DosarGol << true << false << false << asteapta
        << QStringLiteral("nu e conectat (3 fișiere)") << true;
    // With nothing to copy a missing drive is no reason to wait: the state is all zero and no
    // message is logged.
    QTest::newRow("nimic de copiat, niciun disc")
        << da << Disc::Niciunul << false << false << false << zero << QString() << true;
    // The entry's source is the backup drive itself, so it is dropped from the queue without any
    // copy.
    QTest::newRow("intrarea e pe discul de backup")
        << da << Disc::Ales << true << true << false << zero << QString() << false;
    QTest::newRow("toate sunt deja pe backup")
        << da << Disc::Ales << true << false << true << zero << QString() << false;
}

// Covers runs that end before the first copy. Whatever the reason, exactly one state is reported,
// and the log holds either the waiting line or nothing.
void TstBackupRulare::sfarsituriTimpurii()
{
    QFETCH(QString, backup);
    QFETCH(Disc, disc);
    QFETCH(bool, cuFisiere);
    QFETCH(bool, intrarePeBackup);
    QFETCH(bool, dejaCopiate);
    QFETCH(Backup::Stare, asteptat);
    QFETCH(QString, mesaj);
    QFETCH(bool, coadaNeatinsa);

    // Kept across rows, so each row gets a folder of its own on the shared drives.
    static int rand = 0;
    const QString folder = QStringLiteral("Timpuriu-%1").arg(++rand);
    const QString drive = intrarePeBackup ? B : S;
    // The hidden file makes the folder exist even in the row without files, and it must not show
    // up in the count of 3.
    QVERIFY(scrie(drive + u'/' + folder + QStringLiteral("/.ascuns"), "x"));
    if (cuFisiere) {
        for (int i = 1; i <= 3; ++i) {
            const QString rel = QStringLiteral("/f%1.jpg").arg(i);
            QVERIFY(scrie(drive + u'/' + folder + rel, octeti(100 * i, char(i))));
            // The same bytes at the same relative path on the backup drive make the file count as
            // already present.
            if (dejaCopiate)
                QVERIFY(scrie(B + u'/' + folder + rel, octeti(100 * i, char(i))));
        }
    }
    // Declared outside the switch because the folder is deleted with the object, and it has to
    // exist until the run is over.
    QTemporaryDir gol;
    QString b;
    switch (disc) {
    case Disc::Ales:
        b = B;
        break;
    case Disc::Niciunul:
        break;
    case Disc::Absent:
        b = QStringLiteral("/media/nimeni/LIPSA");
        break;
    case Disc::DosarGol:
        b = gol.path();
        break;
    }
    configureaza(b, QStringLiteral("nu"), backup);
    // A line that is no entry: a rewrite of the queue would drop it.
    const QByteArray continut = (drive + u'\t' + folder + QStringLiteral("\nfara tab\n")).toUtf8();
    asiguraDate();
    {
        // Written directly, since the malformed line has to reach the file as it is. The inner
        // scope closes and so flushes the file before the run reads it.
        QFile f(Backup::caleCoada());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(continut);
    }

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.stari.size(), 1);
    QCOMPARE(inr.ultima(), asteptat);
    QCOMPARE(m_jurnal->noi(),
        mesaj.isEmpty()
            ? QStringList()
            : QStringList(QStringLiteral("BACKUP: în așteptare: discul de backup ") + mesaj));
    // The comparison is byte for byte, so even a rewrite that kept the valid entry would be
    // noticed. In the other rows the file must be gone altogether, malformed line included.
    if (coadaNeatinsa)
        QCOMPARE(citeste(Backup::caleCoada()), continut);
    else
        QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
    QCOMPARE(partiale(B), QStringList());
}

// A taken name is passed over when its file differs in size or content, and the search ends at the
// first free name or at a file equal to the source.
void TstBackupRulare::numeOcupate_data()
{
    QTest::addColumn<QString>("nume");
    // "name:size[:byte]" already on the backup drive; the source holds 100 's'.
    QTest::addColumn<QStringList>("plantate");
    QTest::addColumn<QString>("asteptat"); // where the copy lands; "" when none is made

    QTest::newRow("acelasi fisier") << "x.jpg" << QStringList{ "x.jpg:100:s" } << "";
    QTest::newRow("aceeasi marime, alt continut")
        << "x.jpg" << QStringList{ "x.jpg:100" } << "x__2.jpg";
    QTest::newRow("alta marime") << "x.jpg" << QStringList{ "x.jpg:50" } << "x__2.jpg";
    QTest::newRow("si __2 ocupat")
        << "x.jpg" << QStringList{ "x.jpg:50", "x__2.jpg:60" } << "x__3.jpg";
    QTest::newRow("__2 e acelasi fisier")
        << "x.jpg" << QStringList{ "x.jpg:50", "x__2.jpg:100:s" } << "";
    // x.jpg has 50 bytes, so it differs by size; x__2.jpg has the right 100 bytes but was filled
    // from 'p' and not 's', so it differs by content. The copy goes to x__3.jpg.
    QTest::newRow("__2 are doar marimea")
        << "x.jpg" << QStringList{ "x.jpg:50", "x__2.jpg:100" } << "x__3.jpg";
    // The number goes before the last dot, so x.tar.gz becomes x.tar__2.gz; a name without a dot
    // gets it at the end.
    QTest::newRow("doua extensii") << "x.tar.gz" << QStringList{ "x.tar.gz:50" } << "x.tar__2.gz";
    QTest::newRow("fara extensie") << "README" << QStringList{ "README:50" } << "README__2";
    QTest::newRow("liber") << "nou.jpg" << QStringList{ "alt.jpg:100" } << "nou.jpg";
}

void TstBackupRulare::numeOcupate()
{
    QFETCH(QString, nume);
    QFETCH(QStringList, plantate);
    QFETCH(QString, asteptat);

    static int rand = 0;
    const QString folder = QStringLiteral("Nume-%1").arg(++rand);
    const QByteArray sursa = octeti(100, 's');
    QVERIFY(scrie(S + u'/' + folder + u'/' + nume, sursa));
    QHash<QString, QByteArray> dinainte;
    for (const QString &p : plantate) {
        const QString n = p.section(u':', 0, 0);
        // Empty when the third field is absent, and then the filler is 'p': "x.jpg:50" plants
        // octeti(50, 'p'), while "x.jpg:100:s" plants the source's own content.
        const QString c = p.section(u':', 2);
        dinainte[n] = octeti(p.section(u':', 1, 1).toInt(), c.isEmpty() ? 'p' : c.at(0).toLatin1());
        QVERIFY(scrie(B + u'/' + folder + u'/' + n, dinainte[n]));
    }
    configureaza(B);
    coada({ { S, folder } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    // Whatever the outcome, what was planted must still hold its old bytes.
    for (auto it = dinainte.cbegin(); it != dinainte.cend(); ++it)
        QCOMPARE(citeste(B + u'/' + folder + u'/' + it.key()), it.value());
    // Hidden files are listed too, because partial copies have names starting with a dot and would
    // otherwise escape the counts below.
    const QStringList pe = QDir(B + u'/' + folder).entryList(QDir::Files | QDir::Hidden);
    if (asteptat.isEmpty()) {
        QCOMPARE(inr.ultima(), Backup::Stare{});
        QCOMPARE(pe.size(), plantate.size());
        QCOMPARE(m_jurnal->noi(), QStringList());
    } else {
        QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
        QCOMPARE(citeste(B + u'/' + folder + u'/' + asteptat), sursa);
        QCOMPARE(pe.size(), plantate.size() + 1);
        QCOMPARE(m_jurnal->noi().at(1), QStringLiteral("BACKUP: gata: ") + folder);
    }
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupRulare::numeleLuatInAcelasiGrup()
{
    // x.jpg takes the name x__2.jpg; the source's own x__2.jpg, copied right
    // after it, must see that name as taken although the first is not renamed
    // into place yet.
    QVERIFY(scrie(S + QStringLiteral("/Grup/x.jpg"), octeti(100, '1')));
    QVERIFY(scrie(S + QStringLiteral("/Grup/x__2.jpg"), octeti(200, '2')));
    QVERIFY(scrie(B + QStringLiteral("/Grup/x.jpg"), octeti(50, 'p')));
    configureaza(B);
    coada({ { S, QStringLiteral("Grup") } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 2, 2, 0, false));
    QCOMPARE(citeste(B + QStringLiteral("/Grup/x.jpg")), octeti(50, 'p'));
    QCOMPARE(citeste(B + QStringLiteral("/Grup/x__2.jpg")), octeti(100, '1'));
    // The source's x__2.jpg finds its name taken by 200-byte-unlike content, and the number is
    // added to the full base name: x__2 becomes x__2__2.
    QCOMPARE(citeste(B + QStringLiteral("/Grup/x__2__2.jpg")), octeti(200, '2'));
}

void TstBackupRulare::importulInCursTineBackupul_data()
{
    QTest::addColumn<qint64>("varsta");
    QTest::addColumn<bool>("tine");
    QTest::newRow("stare proaspata") << qint64(0) << true;
    QTest::newRow("stare de acum 1000 s") << qint64(1000) << false;
}

void TstBackupRulare::importulInCursTineBackupul()
{
    QFETCH(qint64, varsta);
    QFETCH(bool, tine);
    const QString folder = QStringLiteral("Import-%1").arg(varsta);
    QVERIFY(scrie(S + u'/' + folder + QStringLiteral("/a.jpg"), octeti(5000, 'i')));
    configureaza(B);
    coada({ { S, folder } });
    // Both rows say running; the file's modification time alone differs. A status dated 1000 s
    // back is taken as left by an import that no longer works, and the backup goes ahead.
    QVERIFY(
        scrie(STARE(), "state=running\ndone=3\n", 0644, varsta ? std::time(nullptr) - varsta : 0));

    Inregistrare inr;
    // Started without waiting for the end, because the test itself has to release the run by
    // changing the status file.
    Backup::shared().porneste();
    if (tine) {
        QTRY_COMPARE(inr.stari.size(), 1);
        // The run has already counted its work and reports itself as working, though no file may
        // be copied yet.
        QCOMPARE(inr.stari[0], stare(true, false, 1, 5000, 1, 0, 0, false));
        // Several 2 s re-reads of the status: nothing moves while it works.
        QTest::qWait(4500);
        QCOMPARE(inr.stari.size(), 1);
        QVERIFY(!QFileInfo::exists(B + u'/' + folder + QStringLiteral("/a.jpg")));
        QVERIFY(scrie(STARE(), "state=finished\n"));
    }
    QVERIFY(inr.asteaptaSfarsit(0, 60000));
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
    QCOMPARE(citeste(B + u'/' + folder + QStringLiteral("/a.jpg")), octeti(5000, 'i'));
}

void TstBackupRulare::programare()
{
    Inregistrare inr;
    configureaza(B, QStringLiteral("nu"), QStringLiteral("nu"));
    // With the backup switched off a run reports a single state, so the number of states equals
    // the number of runs: five quick calls must give one.
    for (int i = 0; i < 5; ++i)
        Backup::shared().porneste();
    QTRY_COMPARE(inr.stari.size(), 1);
    // QTRY_COMPARE returns as soon as the count is 1; the wait gives a surplus run the time to
    // show itself.
    QTest::qWait(1000);
    QCOMPARE(inr.stari.size(), 1);

    // A run held by a working import; calls made meanwhile give one more run.
    QVERIFY(scrie(S + QStringLiteral("/Program/a.jpg"), octeti(3000, 'g')));
    configureaza(B);
    coada({ { S, QStringLiteral("Program") } });
    QVERIFY(scrie(STARE(), "state=running\n"));
    inr.stari.clear();
    Backup::shared().porneste();
    // The run has to be under way before the next calls, or they would merge with the first call
    // and ask for no second run.
    QTRY_COMPARE(inr.stari.size(), 1);
    QVERIFY(inr.stari[0].lucreaza);
    for (int i = 0; i < 3; ++i)
        Backup::shared().porneste();
    QVERIFY(scrie(STARE(), "state=finished\n"));
    // Expected are the start, the state after the one file and the end of the first run, then the
    // single state of the second. The wait that follows would expose a third run.
    QTRY_VERIFY_WITH_TIMEOUT(inr.stari.size() >= 4, 60000);
    QTest::qWait(1500);
    QCOMPARE(inr.stari.size(), 4);
    QCOMPARE(inr.stari[2], stare(false, false, 0, 0, 1, 1, 0, false));
    QCOMPARE(inr.stari[3], Backup::Stare{}); // the second run found the queue empty
}

void TstBackupRulare::firulLucreazaCuPrioritateJoasa()
{
    QVERIFY(scrie(S + QStringLiteral("/Prioritate/a.jpg"), "x"));
    configureaza(B);
    coada({ { S, QStringLiteral("Prioritate") } });
    // Neither start value is a possible result, so a hook that never ran fails the comparisons.
    int nice = -100;
    int io = -1;
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        if (e != Backup::Etapa::Spatiu)
            return;
        // The hook runs on the worker thread. On Linux priorities belong to threads, so the thread
        // id is needed here and not the process id.
        const pid_t tid = pid_t(::syscall(SYS_gettid));
        nice = ::getpriority(PRIO_PROCESS, id_t(tid));
        io = int(::syscall(SYS_ioprio_get, 1 /* IOPRIO_WHO_PROCESS */, tid));
    };
    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(nice, 10);
    QCOMPARE(io, (2 << 13) | 7); // best-effort, level 7
    // Only the worker: the main thread keeps its priority.
    QCOMPARE(::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid))), 0);
}

void TstBackupRulare::fisierulPlantatLaTintaRamaneNeatins()
{
    QVERIFY(scrie(S + QStringLiteral("/Plantat/a.jpg"), octeti(1000, 'a')));
    configureaza(B);
    coada({ { S, QStringLiteral("Plantat") } });
    const QString tinta = B + QStringLiteral("/Plantat/a.jpg");
    // The stranger's file appears after the target name was found free and just before the rename.
    // A plain rename would replace it silently; the run must fail with EEXIST instead.
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &cale) {
        if (e == Backup::Etapa::Redenumire && QFile::decodeName(cale) == tinta)
            scrie(tinta, "al altcuiva");
    };

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    // A failed file counts as done as well as failed: none remain, 1 of 1 is done, 1 failed.
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 1, false));
    QCOMPARE(citeste(tinta), QByteArray("al altcuiva"));
    QCOMPARE(partiale(B), QStringList());
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 1 fișiere -> ") + B,
            QStringLiteral("BACKUP: ESUAT a.jpg: ") + QString::fromLocal8Bit(std::strerror(EEXIST)),
            QStringLiteral("BACKUP: terminat, 1 fișiere AU ESUAT (rămân în coadă)") }));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, QStringLiteral("Plantat") } }));

    // The next run leaves the stranger's file and copies beside it.
    Backup::shared().laEtapa = nullptr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(citeste(tinta), QByteArray("al altcuiva"));
    QCOMPARE(citeste(B + QStringLiteral("/Plantat/a__2.jpg")), octeti(1000, 'a'));
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupRulare::intrareaPleacaDoarDupaCeCopiileSuntPeDisc()
{
    // Snapshot the drive's image the moment the entry leaves the queue, as if
    // the drive were pulled then: every file must be in the snapshot under
    // its final name once the journal is replayed.
    const QString imagine = m_discuri.imagine(D);
    QVERIFY(QFileInfo::exists(imagine));
    // Each file has its own size, from 200000 to 200005, so that the listing can be checked for
    // name and size together.
    for (int i = 0; i < 6; ++i)
        QVERIFY(scrie(S + QStringLiteral("/Durabil/f%1.bin").arg(i), octeti(200000 + i, char(i))));
    configureaza(D);
    coada({ { S, QStringLiteral("Durabil") } });
    QTemporaryDir tmp;
    const QString copie = tmp.filePath(QStringLiteral("copie.img"));
    bool facuta = false;
    Inregistrare inr;
    // Takes the place of the usual state callback, hence the append. The flag keeps a later change
    // from overwriting the first snapshot.
    Backup::shared().laSchimbare = [&] {
        inr.stari.append(Backup::shared().stare());
        if (!facuta && !QFileInfo::exists(Backup::caleCoada())) {
            facuta = true;
            // The copy is made from the backing image, so data still waiting in the mounted
            // filesystem's cache is not in it.
            ruleaza(QStringLiteral("cp"), { QStringLiteral("--sparse=always"), imagine, copie });
        }
    };
    QVERIFY(inr.ruleaza());
    QVERIFY2(facuta, qPrintable(m_jurnal->noi().join(u'\n')));
    int cod = -1;
    ruleaza(QStringLiteral("e2fsck"), { QStringLiteral("-fy"), copie }, &cod);
    // e2fsck returns 0 when it found nothing to correct and 1 when it corrected errors; higher
    // codes mean that the check did not succeed.
    QVERIFY2(cod >= 0 && cod <= 1, "e2fsck could not replay the snapshot");
    const QString ls = ruleaza(QStringLiteral("debugfs"),
        { QStringLiteral("-R"), QStringLiteral("ls -p /Durabil"), copie });
    // debugfs prints name and size next to each other between slashes, so file 3 must appear as
    // /f3.bin/200003/.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(
            ls.contains(QStringLiteral("/f%1.bin/%2/").arg(i).arg(200000 + i)), qPrintable(ls));
    QVERIFY2(!ls.contains(QStringLiteral("dravona-partial")), qPrintable(ls));
}

void TstBackupRulare::legaturileSimboliceNuSuntUrmate()
{
    QTemporaryDir afara; // off both drives
    // Named like a leftover partial copy and reachable from the backup folder through the link
    // leg: a clean-up that followed links would delete it.
    QVERIFY(scrie(afara.filePath(QStringLiteral(".v.jpg.dravona-partial")), "al altcuiva"));
    QVERIFY(scrie(afara.filePath(QStringLiteral("victima.txt")), "neatins"));
    const QString src = S + QStringLiteral("/Legaturi");
    QVERIFY(scrie(src + QStringLiteral("/real.jpg"), octeti(100, 'l')));
    QVERIFY(QFile::link(afara.path(), src + QStringLiteral("/dosarAfara")));
    // A link to its own folder; a walk that followed it would meet real.jpg again and again.
    QVERIFY(QFile::link(QStringLiteral("."), src + QStringLiteral("/bucla")));
    const QString dst = B + QStringLiteral("/Legaturi");
    QVERIFY(scrie(dst + QStringLiteral("/.vechi.jpg.dravona-partial"), "ramas"));
    QVERIFY(QFile::link(afara.path(), dst + QStringLiteral("/leg")));
    configureaza(B);
    coada({ { S, QStringLiteral("Legaturi") } });
    // A symlink slipped in at the partial name just before it is created.
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &cale) {
        // Creating the partial file through this link would write into victima.txt, so the copy
        // has to fail.
        if (e == Backup::Etapa::Creare)
            QFile::link(afara.filePath(QStringLiteral("victima.txt")), QFile::decodeName(cale));
    };

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    // Just real.jpg is counted, which shows that neither link in the source was entered.
    QCOMPARE(inr.stari.first().fisiereTotal, 1);
    QCOMPARE(inr.ultima().esuate, 1);
    QCOMPARE(m_jurnal->noi().at(1),
        QStringLiteral("BACKUP: ESUAT real.jpg: nu pot scrie pe discul de backup"));
    QCOMPARE(citeste(afara.filePath(QStringLiteral("victima.txt"))), QByteArray("neatins"));
    QVERIFY(!QFileInfo::exists(dst + QStringLiteral("/.vechi.jpg.dravona-partial")));
    QCOMPARE(citeste(afara.filePath(QStringLiteral(".v.jpg.dravona-partial"))),
        QByteArray("al altcuiva"));

    Backup::shared().laEtapa = nullptr;
    // The failed entry is still queued, so this run needs no new queue.
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
    QCOMPARE(citeste(dst + QStringLiteral("/real.jpg")), octeti(100, 'l'));
    // QDir::Hidden would reveal the partial name, so the list also proves that the link planted
    // there is gone, while the user's own link leg stays.
    QCOMPARE(
        QDir(dst).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ QStringLiteral("leg"), QStringLiteral("real.jpg") }));
    QCOMPARE(citeste(afara.filePath(QStringLiteral(".v.jpg.dravona-partial"))),
        QByteArray("al altcuiva"));
}

namespace {

// Overwrites one block of a file where it lies on the drive, behind the back
// of the page cache: through the loop device's backing image.
bool stricaPeDisc(const QByteArray &cale, const QString &imagine, qint64 deplasare)
{
    const int fd = ::open(cale.constData(), O_RDONLY);
    if (fd < 0)
        return false;
    // The ioctl fills in a header followed by an array of extents, so the buffer has room for
    // both, aligned for the cast. An offset beyond the first 32 extents is not found and gives
    // false.
    alignas(fiemap) char buf[sizeof(fiemap) + 32 * sizeof(fiemap_extent)] = {};
    auto *fm = reinterpret_cast<fiemap *>(buf);
    fm->fm_length = ~0ULL;
    // Has the file written out first; blocks not yet allocated have no physical address to report.
    fm->fm_flags = FIEMAP_FLAG_SYNC;
    fm->fm_extent_count = 32;
    const bool ok = ::ioctl(fd, FS_IOC_FIEMAP, fm) == 0;
    ::close(fd);
    if (!ok)
        return false;
    for (quint32 i = 0; i < fm->fm_mapped_extents; ++i) {
        const fiemap_extent &e = fm->fm_extents[i];
        // The extent covers a half-open range. For an extent starting at logical 8388608, offset
        // 9437184 lies 1048576 bytes in, and that distance is added to the physical start.
        if (qint64(e.fe_logical) <= deplasare && deplasare < qint64(e.fe_logical + e.fe_length)) {
            const int img = ::open(QFile::encodeName(imagine).constData(), O_WRONLY);
            const QByteArray bloc(4096, char(0x5a));
            const bool scris = ::pwrite(img, bloc.constData(), 4096,
                                   off_t(e.fe_physical + (deplasare - e.fe_logical)))
                == 4096;
            ::fsync(img);
            ::close(img);
            return scris;
        }
    }
    return false;
}

} // namespace

void TstBackupRulare::verificareaCitesteDiscul_data()
{
    QTest::addColumn<bool>("peDisc");
    QTest::newRow("copia stricata pe disc, nu in memorie") << true;
    QTest::newRow("sursa schimbata dupa copiere") << false;
}

// Damages one side between the copy and its check, and expects the check to fail, the final name
// to stay unused and the entry to remain queued.
void TstBackupRulare::verificareaCitesteDiscul()
{
    QFETCH(bool, peDisc);
    const QString folder = peDisc ? QStringLiteral("Verif-disc") : QStringLiteral("Verif-sursa");
    const QString sursa = S + u'/' + folder + QStringLiteral("/mare.bin");
    // The damage goes at 9 MiB, byte 9437184, which lies inside these 10000000 bytes but past the
    // first 8 MiB chunk, so checking the first chunk alone would miss it.
    QVERIFY(scrie(sursa, octeti(10000000, 'v')));
    configureaza(B, QStringLiteral("da"));
    coada({ { S, folder } });
    const QString imagine = m_discuri.imagine(B);
    bool stricat = false;
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &cale) {
        if (e != Backup::Etapa::Verificare)
            return;
        if (peDisc) {
            stricat = stricaPeDisc(cale, imagine, 9 * 1048576);
        } else {
            // ReadWrite does not truncate, so one byte changes and the size stays the same; a
            // check by size would pass.
            QFile f(sursa);
            stricat = f.open(QIODevice::ReadWrite) && f.seek(9 * 1048576) && f.write("!", 1) == 1;
        }
    };

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    // Makes sure that the damage was really done, so a failure below is not blamed on the check by
    // mistake.
    QVERIFY(stricat);
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 1, false));
    const QStringList linii = m_jurnal->noi();
    QCOMPARE(linii.value(1), QStringLiteral("BACKUP: ESUAT mare.bin: verificarea nu a trecut"));
    QVERIFY(!QFileInfo::exists(B + u'/' + folder + QStringLiteral("/mare.bin")));
    QCOMPARE(partiale(B), QStringList());
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, folder } }));
    // The failed entry is still queued and init does not remove the queue file, so it is emptied
    // here.
    CoadaBackup::scrie({});
}

QTEST_GUILESS_MAIN(TstBackupRulare)
#include "tst_backup_rulare.moc"
