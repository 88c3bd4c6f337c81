/*
 * Checks the backup queue file through CoadaBackup on real files: which lines reading accepts,
 * which a rewrite keeps, drops or sets aside, and how removals share a lock with another process
 * that appends. The table tests put raw bytes at the queue's path, make one call, and compare the
 * parsed entries or the bytes left on disk, with the log as a second witness. The last two tests
 * start bash in the engine's role, and it takes the same lock file with flock. Each test writes
 * the state it needs itself, so the tests depend on no order among themselves.
 */
#include "tools/fisiere_test.h"

#include "services/backup/coada.h"
#include "services/date/date.h"

#include <QProcess>
#include <QTest>
#include <QThread>

class TstCoadaBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void intrari_data();
    void intrari();
    void scoate_data();
    void scoate();
    void scrieGoalaStergeFisierul();
    void drivuriNesigure();
    void randulStricatEPastrat();
    void asteaptaLacatulMotorului();
    void cursaCuMotorul();
};

// Entries as "DRIVE\tFOLDER" texts, so a table can hold them.
static QStringList text(const QList<IntrareCoada> &l)
{
    QStringList r;
    for (const IntrareCoada &e : l)
        r << e.drive + u'\t' + e.folder;
    return r;
}

// Qt Test calls this before each data row, not once per test function, so the log lines counted in
// a row were written by that row.
void TstCoadaBackup::init()
{
    test::golesteTot();
    test::scrie(LOGFILE(), QByteArray());
}

void TstCoadaBackup::intrari_data()
{
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<QStringList>("asteptat");
    QTest::addColumn<int>("respinse"); // log lines for unsafe folders
    // The marker stands for "no file" both ways: intrari() writes nothing for it, and
    // test::citeste gives the same text for a missing file, so the closing comparison needs no
    // special case.
    QTest::newRow("lipsa") << QByteArray("<lipseste>") << QStringList() << 0;
    QTest::newRow("simple, ordine si duplicate")
        << QByteArray("/media/eu/T7\t2024/nunta\n/mnt/b\tx\n/media/eu/T7\t2024/nunta\n")
        << QStringList{ "/media/eu/T7\t2024/nunta", "/mnt/b\tx", "/media/eu/T7\t2024/nunta" } << 0;
    // No tab, an empty folder, and a single field after a leading tab all give no entry. They are
    // dropped without a log line, unlike the unsafe folders below.
    QTest::newRow("ignorate") << QByteArray("fara tab\n/m/a\t\n\tdoar text\n\n\n") << QStringList()
                              << 0;
    // Tabs at the start are skipped before the line is split: "\t\t/m/a\tf" gives drive "/m/a" and
    // folder "f".
    QTest::newRow("taburi in fata") << QByteArray("\t\t/m/a\tf\n") << QStringList{ "/m/a\tf" } << 0;
    // text() joins with one tab, so the two tabs expected here show that none was collapsed.
    QTest::newRow("doua taburi dupa drive")
        << QByteArray("/m/a\t\tf\n") << QStringList{ "/m/a\t\tf" } << 0;
    QTest::newRow("tab in folder")
        << QByteArray("/m/a\tf\tg\n") << QStringList{ "/m/a\tf\tg" } << 0;
    // Nothing is trimmed: the drive is "/m/a " and the folder " f ". The last line counts even
    // without its newline.
    QTest::newRow("fara linie finala, spatii pastrate")
        << QByteArray("/m/a \t f ") << QStringList{ "/m/a \t f " } << 0;
    // One line that is not UTF-8 hides only itself.
    QTest::newRow("nu e UTF-8") << QByteArray("/m/a\tf\n/m/\xff\tg\n/m/b\th\n")
                                << QStringList{ "/m/a\tf", "/m/b\th" } << 0;
    // Six lines, five refused: one absolute folder and four with a "." or ".." component. In
    // "ok/..a/b." the dots are only part of longer names, so it passes.
    QTest::newRow("foldere nesigure") << QByteArray(
        "/m/a\t/etc\n/m/a\t..\n/m/a\tx/../../y\n/m/a\t./x\n/m/a\tx/.\n/m/a\tok/..a/b.\n")
                                      << QStringList{ "/m/a\tok/..a/b." } << 5;
}

void TstCoadaBackup::intrari()
{
    QFETCH(QByteArray, continut);
    QFETCH(QStringList, asteptat);
    QFETCH(int, respinse);
    if (continut != "<lipseste>")
        test::scrie(CoadaBackup::cale(), continut);
    QCOMPARE(text(CoadaBackup::intrari()), asteptat);
    const QByteArray jurnal = test::citeste(LOGFILE());
    // The two counts together show that the refusals are the only lines logged: a stray message
    // would raise the first count alone.
    QCOMPARE(jurnal.count('\n'), respinse);
    QCOMPARE(jurnal.count("  BACKUP: intrare respinsa din coada: /m/a -> "), respinse);
    // Reading never changes the file.
    QCOMPARE(test::citeste(CoadaBackup::cale()), continut);
}

void TstCoadaBackup::scoate_data()
{
    QTest::addColumn<QByteArray>("inainte");
    QTest::addColumn<QByteArray>("dupa");
    QTest::newRow("ultima intrare sterge fisierul")
        << QByteArray("/m/a\tf\n") << QByteArray("<lipseste>");
    QTest::newRow("duplicatele pleaca toate")
        << QByteArray("/m/a\tf\n/m/b\tg\n/m/a\tf\n") << QByteArray("/m/b\tg\n");
    // The entry to remove is absent, yet the file is rewritten: the blank line and "zgomot" go,
    // the leading tab goes, and the last line gains its newline.
    QTest::newRow("absenta: rescrisa normalizat")
        << QByteArray("\n/m/b\tg\nzgomot\n\t/m/c\th") << QByteArray("/m/b\tg\n/m/c\th\n");
    // None of these equals drive "/m/a" with folder "f": a trailing slash or another letter case
    // makes a different entry.
    QTest::newRow("potrivire exacta") << QByteArray("/m/a\tf/\n/m/a/\tf\n/m/a\tF\n")
                                      << QByteArray("/m/a\tf/\n/m/a/\tf\n/m/a\tF\n");
    QTest::newRow("nesigurele dispar la rescriere")
        << QByteArray("/m/a\t../x\n/m/b\tg\n") << QByteArray("/m/b\tg\n");
    QTest::newRow("fisier lipsa") << QByteArray("<lipseste>") << QByteArray("<lipseste>");
}

void TstCoadaBackup::scoate()
{
    QFETCH(QByteArray, inainte);
    QFETCH(QByteArray, dupa);
    if (inainte != "<lipseste>")
        test::scrie(CoadaBackup::cale(), inainte);
    CoadaBackup::scoate(QStringLiteral("/m/a"), QStringLiteral("f"));
    QCOMPARE(test::citeste(CoadaBackup::cale()), dupa);
    // The lock has its own file because the queue file is deleted when it empties, and a flock
    // belongs to the open file, not to the name.
    QCOMPARE(CoadaBackup::caleLacat(), DATE() + QStringLiteral("/backup.coada.lock"));
}

void TstCoadaBackup::scrieGoalaStergeFisierul()
{
    // With the folder gone, scrie() has to create it, so the permissions checked below are those
    // of a new folder.
    QDir(DATE()).removeRecursively();
    CoadaBackup::scrie({ { QStringLiteral("/m/a"), QStringLiteral("x y/ă") },
        { QStringLiteral("/m/b"), QStringLiteral("z") } });
    QCOMPARE(test::citeste(CoadaBackup::cale()), QByteArray("/m/a\tx y/ă\n/m/b\tz\n"));
    QCOMPARE(QFileInfo(DATE()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    CoadaBackup::scrie({});
    QVERIFY(!test::exista(CoadaBackup::cale()));
}

// The drive part names a mounted drive's root: never "/", never a path that
// climbs, never a relative one.
void TstCoadaBackup::drivuriNesigure()
{
    // Refused in turn: the root, the root written twice, a ".." component, a "." component and a
    // relative path. "..T7" is an ordinary name and stays.
    test::scrie(CoadaBackup::cale(),
        "/\tPoze\n//\tPoze\n/media/../etc\tPoze\n/media/eu/./T7\tPoze\nmedia/eu/T7\tPoze\n"
        "/media/eu/..T7\tPoze\n");
    QCOMPARE(text(CoadaBackup::intrari()), QStringList{ "/media/eu/..T7\tPoze" });
    const QByteArray jurnal = test::citeste(LOGFILE());
    QCOMPARE(jurnal.count("  BACKUP: intrare respinsa din coada: "), 5);
    QVERIFY(jurnal.contains("  BACKUP: intrare respinsa din coada: / -> Poze\n"));
}

// A line that is not UTF-8 leaves the queue only into "backup.coada.stricat";
// the entries around it stay, and a later removal keeps them.
void TstCoadaBackup::randulStricatEPastrat()
{
    test::scrie(CoadaBackup::cale(), "/m/a\tf\n/m/\xff\tg\n/m/b\th\n");
    test::scrie(CoadaBackup::cale() + QStringLiteral(".stricat"), "mai vechi\n");
    // The entry named here is not in the queue: any rewrite moves the unreadable line out, and it
    // is added after what the side file already held.
    CoadaBackup::scoate(QStringLiteral("/m/x"), QStringLiteral("nimic"));
    QCOMPARE(test::citeste(CoadaBackup::cale()), QByteArray("/m/a\tf\n/m/b\th\n"));
    QCOMPARE(test::citeste(CoadaBackup::cale() + QStringLiteral(".stricat")),
        QByteArray("mai vechi\n/m/\xff\tg\n"));
    CoadaBackup::scoate(QStringLiteral("/m/a"), QStringLiteral("f"));
    QCOMPARE(test::citeste(CoadaBackup::cale()), QByteArray("/m/b\th\n"));
    CoadaBackup::scoate(QStringLiteral("/m/b"), QStringLiteral("h"));
    QVERIFY(!test::exista(CoadaBackup::cale()));
    // Still one moved line after two more rewrites, and the side file outlives the queue file
    // itself.
    QCOMPARE(test::citeste(CoadaBackup::cale() + QStringLiteral(".stricat")),
        QByteArray("mai vechi\n/m/\xff\tg\n"));
    QVERIFY(test::citeste(LOGFILE()).contains(
        "BACKUP: rânduri necitibile din coadă (1), păstrate în "));
}

// While the engine holds the lock, a rewrite waits for it.
void TstCoadaBackup::asteaptaLacatulMotorului()
{
    test::scrie(CoadaBackup::cale(), "/m/a\tf\n/m/b\tg\n");
    QProcess motor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("COADA"), CoadaBackup::cale());
    env.insert(QStringLiteral("LACAT"), CoadaBackup::caleLacat());
    motor.setProcessEnvironment(env);
    // The script locks descriptor 9, reports it, then blocks in read until a newline comes. It
    // appends with the lock still held, and its exit releases it.
    motor.start(QStringLiteral("/bin/bash"),
        { QStringLiteral("-c"),
            QStringLiteral("exec 9>>\"$LACAT\"; flock 9; echo tinut; read -r _; "
                           "printf '/m/c\\th\\n' >>\"$COADA\"") });
    // The thread may start only once the lock is known to be held; otherwise scoate() could take
    // it first and nothing would be tested.
    QVERIFY(motor.waitForReadyRead(10000));
    QCOMPARE(motor.readLine(), QByteArray("tinut\n"));

    QThread *fir
        = QThread::create([] { CoadaBackup::scoate(QStringLiteral("/m/a"), QStringLiteral("f")); });
    fir->start();
    // A false result means the thread was still running after 300 ms, that is, waiting for the
    // lock.
    QVERIFY(!fir->wait(300));
    QCOMPARE(test::citeste(CoadaBackup::cale()), QByteArray("/m/a\tf\n/m/b\tg\n"));

    motor.write("\n");
    QVERIFY(motor.waitForFinished(10000));
    QVERIFY(fir->wait(10000));
    delete fir;
    // "/m/c" survives only if scoate() reads the queue after it gets the lock; a list read earlier
    // would have overwritten the append.
    QCOMPARE(test::citeste(CoadaBackup::cale()), QByteArray("/m/b\tg\n/m/c\th\n"));
}

// The engine appends from its own process while the program keeps rewriting
// the queue: no appended line may be lost and every removal must hold.
void TstCoadaBackup::cursaCuMotorul()
{
    constexpr int N = 2000;
    QByteArray vechi;
    for (int i = 0; i < N; ++i)
        vechi += "/media/b\tb" + QByteArray::number(i) + '\n';
    test::scrie(CoadaBackup::cale(), vechi);

    QProcess motor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("COADA"), CoadaBackup::cale());
    env.insert(QStringLiteral("LACAT"), CoadaBackup::caleLacat());
    motor.setProcessEnvironment(env);
    motor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The lock is taken and released for each line, so rewrites can fall between two appends
    // instead of waiting for the whole loop.
    motor.start(QStringLiteral("/bin/bash"),
        { QStringLiteral("-c"),
            QStringLiteral(
                "exec 9>>\"$LACAT\"; echo pornit; "
                "for ((i = 0; i < %1; i++)); do "
                "flock 9; printf '%s\\t%s\\n' /media/a \"a$i\" >>\"$COADA\"; flock -u 9; "
                "done")
                .arg(N) });
    QVERIFY(motor.waitForReadyRead(10000));

    int inCursa = 0; // observations with the engine part-way through
    for (int i = 0; i < N; ++i) {
        CoadaBackup::scoate(QStringLiteral("/media/b"), QStringLiteral("b%1").arg(i));
        // One removal in 50 is followed by a look at the queue, 40 looks in all. A look counts
        // when it finds some of the engine's lines but not all N.
        if (i % 50 == 0) {
            int a = 0;
            for (const IntrareCoada &e : CoadaBackup::intrari())
                a += e.drive == QLatin1String("/media/a");
            inCursa += a > 0 && a < N;
        }
    }
    QVERIFY(motor.waitForFinished(240000));
    QCOMPARE(motor.exitCode(), 0);
    QVERIFY2(inCursa > 0, "the engine finished before the rewrites began; no race was run");

    QStringList asteptat;
    for (int i = 0; i < N; ++i)
        asteptat << QStringLiteral("/media/a\ta%1").arg(i);
    // The exact list proves three things at once: no appended line lost, their order kept, and no
    // "/media/b" entry come back.
    QCOMPARE(text(CoadaBackup::intrari()), asteptat);
}

QTEST_GUILESS_MAIN(TstCoadaBackup)
#include "tst_coada_backup.moc"
