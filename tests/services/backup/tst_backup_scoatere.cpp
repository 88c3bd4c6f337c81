// The backup drive going away: an exFAT drive served through FUSE is pulled by
// killing its daemon, during a copy and between the checks before a file, and
// comes back; and a drive given up on request in the middle of a large copy.
#include "backup_fixtura.h"

#include <chrono>

using namespace fixtura;

// Runs the real backup singleton against mounted scratch volumes, takes the target away mid-run,
// then checks the reported state, the log lines, the queue and the files left on the drive. The
// slots share the volumes, the daemon's pid and the 300 MB file, and they run in declaration
// order. A slot that kills the daemon has to bring it back before it ends, because init() resets
// the hook, the queue and the log position but does not remount anything.
class TstBackupScoatere : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void scosInTimpulCopieriiSiReluare();
    void spatiulCareNuSePoateCitiInseamnaDiscScos();
    void fisierulPlantatPeFuseRamaneNeatins();
    void elibereazaInTimpulUneiCopiiMari_data();
    void elibereazaInTimpulUneiCopiiMari();
    void elibereazaFaraRulare();

private:
    // Each start yields a new pid, kept in m_pid so that the next kill hits the daemon now serving
    // X.
    bool reconecteaza()
    {
        m_pid = m_discuri.pornesteExfat(X);
        return m_pid > 0;
    }
    bool egale(const QString &a, const QString &b)
    {
        // Starts at -1 so that a cmp that never ran counts as different; cmp -s exits with 0 only
        // for identical content.
        int cod = -1;
        ruleaza(QStringLiteral("cmp"), { QStringLiteral("-s"), a, b }, &cod);
        return cod == 0;
    }

    Discuri m_discuri;
    QString S;
    QString X; // exFAT through a daemon we started
    QString B; // ext4
    qint64 m_pid = 0;
    Jurnal *m_jurnal = nullptr;
};

void TstBackupScoatere::initTestCase()
{
    S = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("SURSA"), QStringLiteral("2G"));
    X = m_discuri.nou(QStringLiteral("exfat"), QStringLiteral("EXFAT"), QStringLiteral("2G"));
    B = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("BACKUP"), QStringLiteral("2G"));
    QVERIFY(!S.isEmpty() && !X.isEmpty() && !B.isEmpty());
    QVERIFY(reconecteaza());
    m_jurnal = new Jurnal;
    // The real pause after a failed file stays: it outlasts the FUSE
    // attribute cache, which answers for a dead mount's root for a second.
    QVERIFY(scrie(S + QStringLiteral("/mare.bin"), octeti(300000000, 'm')));
}

void TstBackupScoatere::init()
{
    // The hooks set by the tests capture locals by reference, so one left behind by a test that
    // returned early would touch a dead stack frame in the next run.
    Backup::shared().laEtapa = nullptr;
    CoadaBackup::scrie({});
    m_jurnal->noi();
}

void TstBackupScoatere::cleanupTestCase()
{
    delete m_jurnal;
    m_discuri.curata();
}

void TstBackupScoatere::scosInTimpulCopieriiSiReluare()
{
    const QString src = S + QStringLiteral("/Scos");
    QVERIFY(scrie(src + QStringLiteral("/a.bin"), octeti(5000000, 'a')));
    // A hard link gives the folder a 300 MB file without writing it again. It has to stay on S,
    // since link() cannot cross filesystems, and it fails if the name already exists.
    QCOMPARE(::link(QFile::encodeName(S + QStringLiteral("/mare.bin")).constData(),
                 QFile::encodeName(src + QStringLiteral("/m.bin")).constData()),
        0);
    QVERIFY(scrie(src + QStringLiteral("/z.bin"), octeti(5000000, 'z')));
    configureaza(X);
    CoadaBackup::scrie({ { S, QStringLiteral("Scos") } });

    Inregistrare inr;
    Backup::shared().porneste();
    const QString partial = X + QStringLiteral("/Scos/.m.bin.dravona-partial");
    // Once the partial file has passed 20 MB, a.bin is done and m.bin is under way with most of
    // its 300 MB still to go, so the kill lands inside the copy.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > 20000000, DRAVONA_QTRY_MS);
    QVERIFY(m_discuri.omoara(m_pid));
    QVERIFY(inr.asteaptaSfarsit(0));
    // Only a.bin is done. What was already written of m.bin earns no credit: 300000000 + 5000000 =
    // 305000000 bytes in 2 files remain, and the interrupted file is not counted as failed.
    QCOMPARE(inr.ultima(), stare(false, true, 2, 305000000, 3, 1, 0, false));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 3 fișiere -> ") + X,
            QStringLiteral("BACKUP: discul de backup a fost scos în timpul copierii; rămân 2 "
                           "fișiere, se reia la reconectare") }));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, QStringLiteral("Scos") } }));

    // Nothing runs onto the dead mount meanwhile.
    QVERIFY(inr.ruleaza());
    // With the drive away the finished a.bin is not credited either, so the count returns to all 3
    // files and 310000000 bytes.
    QCOMPARE(inr.ultima(), stare(false, true, 3, 310000000, 3, 0, 0, false));
    QCOMPARE(m_jurnal->noi(),
        QStringList(
            QStringLiteral("BACKUP: în așteptare: discul de backup nu e conectat (3 fișiere)")));

    QVERIFY(reconecteaza());
    QVERIFY(inr.ruleaza());
    // The total is 2, not 3: a.bin is found on the drive again and left out of the run.
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 2, 2, 0, false));
    QVERIFY(egale(src + QStringLiteral("/m.bin"), X + QStringLiteral("/Scos/m.bin")));
    QVERIFY(egale(src + QStringLiteral("/z.bin"), X + QStringLiteral("/Scos/z.bin")));
    QCOMPARE(partiale(X), QStringList());
    // QDir::Hidden matters here, as the partial file's name starts with a dot. The exact list also
    // rules out a second copy under a numbered name.
    QCOMPARE(QDir(X + QStringLiteral("/Scos")).entryList(QDir::Files | QDir::Hidden),
        QStringList({ QStringLiteral("a.bin"), QStringLiteral("m.bin"), QStringLiteral("z.bin") }));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 2 fișiere -> ") + X,
            QStringLiteral("BACKUP: gata: Scos"),
            QStringLiteral("BACKUP: terminat, toate fișierele sunt pe backup") }));
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupScoatere::spatiulCareNuSePoateCitiInseamnaDiscScos()
{
    QVERIFY(scrie(S + QStringLiteral("/Statfs/f.jpg"), octeti(1000, 'f')));
    configureaza(X);
    CoadaBackup::scrie({ { S, QStringLiteral("Statfs") } });
    // Pulled between the mount check and the free-space read.
    bool scos = false;
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        // The flag limits the kill to the first time this stage is reached, and shows afterwards
        // that the stage was reached at all.
        if (e == Backup::Etapa::Spatiu && !scos) {
            scos = true;
            m_discuri.omoara(m_pid);
        }
    };

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QVERIFY(scos);
    // Backup::liber() gives 0 for a path that does not exist, which alone looks like a full drive.
    // The run has to end with the drive gone (second value true) and not full (last value false).
    QCOMPARE(inr.ultima(), stare(false, true, 1, 1000, 1, 0, 0, false));
    QCOMPARE(m_jurnal->noi().value(1),
        QStringLiteral(
            "BACKUP: discul de backup a fost scos; rămân 1 fișiere, se reia la reconectare"));
    QVERIFY(reconecteaza());
    Backup::shared().laEtapa = nullptr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
}

void TstBackupScoatere::fisierulPlantatPeFuseRamaneNeatins()
{
    // exFAT through FUSE refuses the no-replace flag, so the final rename takes
    // the other road; it must not replace either.
    QVERIFY(scrie(S + QStringLiteral("/PlantatFuse/a.jpg"), octeti(1000, 'a')));
    configureaza(X);
    CoadaBackup::scrie({ { S, QStringLiteral("PlantatFuse") } });
    const QString tinta = X + QStringLiteral("/PlantatFuse/a.jpg");
    // The foreign file appears only at the rename stage, too late for any earlier look at the
    // target name to notice it.
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        if (e == Backup::Etapa::Redenumire)
            scrie(tinta, "al altcuiva");
    };

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    // A failed file counts as handled, so nothing remains, yet there is 1 failure. The entry still
    // stays queued: the second run below copies the file without the queue being written again.
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 1, false));
    QCOMPARE(citeste(tinta), QByteArray("al altcuiva"));
    QCOMPARE(partiale(X), QStringList());
    QCOMPARE(m_jurnal->noi().value(1),
        QStringLiteral("BACKUP: ESUAT a.jpg: ") + QString::fromLocal8Bit(std::strerror(EEXIST)));

    Backup::shared().laEtapa = nullptr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(citeste(tinta), QByteArray("al altcuiva"));
    // The name is now taken by different content, so the copy goes next to it as a__2.jpg and the
    // foreign file stays as it was.
    QCOMPARE(citeste(X + QStringLiteral("/PlantatFuse/a__2.jpg")), octeti(1000, 'a'));
}

void TstBackupScoatere::elibereazaInTimpulUneiCopiiMari_data()
{
    QTest::addColumn<QString>("cale");
    QTest::newRow("calea montarii") << QString();
    // The same volume spelled with a trailing slash must still match the one the run is writing
    // to.
    QTest::newRow("cu bara la sfarsit") << QStringLiteral("/");
}

void TstBackupScoatere::elibereazaInTimpulUneiCopiiMari()
{
    QFETCH(QString, cale);
    // One folder per row, Elib-1 and Elib-2: files outlive init(), so a shared name would make the
    // second link() fail.
    const QString folder = QStringLiteral("Elib-%1").arg(cale.isEmpty() ? 1 : 2);
    const QString src = S + u'/' + folder;
    QVERIFY(QDir().mkpath(src));
    QCOMPARE(::link(QFile::encodeName(S + QStringLiteral("/mare.bin")).constData(),
                 QFile::encodeName(src + QStringLiteral("/mare.bin")).constData()),
        0);
    QVERIFY(scrie(src + QStringLiteral("/urmator.bin"), octeti(1000, 'u')));
    configureaza(B);
    CoadaBackup::scrie({ { S, folder } });

    Inregistrare inr;
    Backup::shared().porneste();
    const QString partial = B + u'/' + folder + QStringLiteral("/.mare.bin.dravona-partial");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > 16 * 1048576, DRAVONA_QTRY_MS);
    int apeluri = 0;
    // Starts true, so only a callback that finds the run stopped can turn it false.
    bool lucraLaApel = true;
    Backup::shared().elibereaza(B + cale, [&] {
        ++apeluri;
        lucraLaApel = Backup::shared().stare().lucreaza;
    });
    QTRY_COMPARE_WITH_TIMEOUT(apeluri, 1, 60000);
    // Called because the run stopped, not because the 10 s ran out.
    QVERIFY(!lucraLaApel);
    // Giving the drive up is reported like losing it, although it is still mounted: 300000000 +
    // 1000 = 300001000 bytes in 2 files wait for the reconnection.
    QCOMPARE(inr.ultima(), stare(false, true, 2, 300001000, 2, 0, 0, false));
    QVERIFY(!QFileInfo::exists(partial));
    QVERIFY(!QFileInfo::exists(B + u'/' + folder + QStringLiteral("/mare.bin")));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 2 fișiere -> ") + B,
            QStringLiteral("BACKUP: oprit la cerere în timpul mare.bin; rămân 2 fișiere, "
                           "se reia la reconectare") }));
    // Leaves the event loop running a little longer, to catch a callback delivered twice.
    QTest::qWait(300);
    QCOMPARE(apeluri, 1);
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, folder } }));
}

void TstBackupScoatere::elibereazaFaraRulare()
{
    // No run copies, or the run does not use the volume: at once, before returning.
    int apeluri = 0;
    Backup::shared().elibereaza(B, [&] { ++apeluri; });
    // No event loop turns between the call and this check, so the callback must have run inside
    // elibereaza().
    QCOMPARE(apeluri, 1);

    QVERIFY(QDir().mkpath(S + QStringLiteral("/Altul")));
    QCOMPARE(::link(QFile::encodeName(S + QStringLiteral("/mare.bin")).constData(),
                 QFile::encodeName(S + QStringLiteral("/Altul/mare.bin")).constData()),
        0);
    configureaza(B);
    CoadaBackup::scrie({ { S, QStringLiteral("Altul") } });
    Inregistrare inr;
    Backup::shared().porneste();
    QTRY_VERIFY_WITH_TIMEOUT(
        QFileInfo(B + QStringLiteral("/Altul/.mare.bin.dravona-partial")).size() > 8 * 1048576,
        DRAVONA_QTRY_MS);
    // The run writes to B, so giving up X calls back at once and must leave the copy alone; the
    // checks below see it finish with identical content.
    Backup::shared().elibereaza(X, [&] { ++apeluri; });
    QCOMPARE(apeluri, 2);
    QVERIFY(inr.asteaptaSfarsit(0, 60000));
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
    QVERIFY(egale(S + QStringLiteral("/mare.bin"), B + QStringLiteral("/Altul/mare.bin")));
}

QTEST_GUILESS_MAIN(TstBackupScoatere)
#include "tst_backup_scoatere.moc"
