// A backup copy counts only once the drive confirmed it: a drive whose
// flushes fail gets no copy that passes for done, every copy is named only
// after a flush of the drive's cache that came after it was written (many
// files sharing one), and a release asked while copies wait for their flush
// drops them instead of waiting for them.
#include "backup_fixtura.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace fixtura;

class TstBackupConfirmare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void flushulEsuatEsteEsecul();
    void dosarulNeconfirmatRamaneInCoada();
    void numitaDupaUnFlushComun_data();
    void numitaDupaUnFlushComun();
    void elibereazaNuAsteaptaCopiileNeconfirmate();
    void elibereazaInTimpulVerificariiUnuiLot();

private:
    Discuri m_discuri;
    QString S;
    QString B; // ext4
    QString E; // a folder on ext4, seen through a FUSE view whose fsync fails
    QString dosarE;
    QString F; // the same, where only the flush of a folder fails
    QString dosarF;
    Jurnal *m_jurnal = nullptr;
};

void TstBackupConfirmare::initTestCase()
{
    // Room for three files past the size of a batch of small ones.
    S = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("SURSA"), QStringLiteral("1200M"));
    B = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("BACKUP"), QStringLiteral("1200M"));
    const QString d
        = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("SUBEIO"), QStringLiteral("512M"));
    QVERIFY(!S.isEmpty() && !B.isEmpty() && !d.isEmpty());
    dosarE = d + QStringLiteral("/radacina");
    QVERIFY(QDir().mkpath(dosarE));
    E = m_discuri.pornesteFuse(
        qEnvironmentVariable("DRAVONA_DISC_FARA_FSYNC"), dosarE, QStringLiteral("faraFsync"));
    QVERIFY(!E.isEmpty());
    dosarF = d + QStringLiteral("/dosare");
    QVERIFY(QDir().mkpath(dosarF));
    F = m_discuri.pornesteFuse(qEnvironmentVariable("DRAVONA_DISC_FARA_FSYNC"), dosarF,
        QStringLiteral("faraFsyncDosar"), { QStringLiteral("--dosare") });
    QVERIFY(!F.isEmpty());
    m_jurnal = new Jurnal;
    Backup::shared().ritm.dupaEsec = 0.1;
}

void TstBackupConfirmare::init()
{
    Backup::shared().laEtapa = nullptr;
    CoadaBackup::scrie({});
    QFile::remove(STARE());
    m_jurnal->noi();
}

void TstBackupConfirmare::cleanupTestCase()
{
    delete m_jurnal;
    m_discuri.curata();
}

void TstBackupConfirmare::flushulEsuatEsteEsecul()
{
    // Every write lands in the page cache and in the folder behind the view;
    // only the flush says the data never reached the disk.
    QVERIFY(scrie(S + QStringLiteral("/Eio/a.jpg"), octeti(300000, 'a')));
    QVERIFY(scrie(S + QStringLiteral("/Eio/sub/b.raw"), octeti(9000000, 'b')));
    configureaza(E);
    CoadaBackup::scrie({ { S, QStringLiteral("Eio") } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 2, 2, 2, false));
    const QString eio = QString::fromLocal8Bit(std::strerror(EIO));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 2 fișiere -> ") + E,
            QStringLiteral("BACKUP: ESUAT a.jpg: ") + eio,
            QStringLiteral("BACKUP: ESUAT sub/b.raw: ") + eio,
            QStringLiteral("BACKUP: terminat, 2 fișiere AU ESUAT (rămân în coadă)") }));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, QStringLiteral("Eio") } }));
    // Nothing that could pass for a copy: no file under its name, no partial.
    QVERIFY(!QFileInfo::exists(dosarE + QStringLiteral("/Eio/a.jpg")));
    QVERIFY(!QFileInfo::exists(dosarE + QStringLiteral("/Eio/sub/b.raw")));
    QCOMPARE(partiale(dosarE), QStringList());
}

void TstBackupConfirmare::dosarulNeconfirmatRamaneInCoada()
{
    // The files flush, the folder holding their new names does not: the
    // folder is not done, and the run must not say it is.
    QVERIFY(scrie(S + QStringLiteral("/EioDosar/a.jpg"), octeti(1000, 'a')));
    QVERIFY(scrie(S + QStringLiteral("/EioDosar/b.jpg"), octeti(2000, 'b')));
    configureaza(F);
    CoadaBackup::scrie({ { S, QStringLiteral("EioDosar") } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 2, 2, 2, false));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 2 fișiere -> ") + F,
            QStringLiteral("BACKUP: ESUAT EioDosar: ") + QString::fromLocal8Bit(std::strerror(EIO)),
            QStringLiteral("BACKUP: terminat, 2 fișiere AU ESUAT (rămân în coadă)") }));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, QStringLiteral("EioDosar") } }));
    QCOMPARE(citeste(dosarF + QStringLiteral("/EioDosar/a.jpg")), octeti(1000, 'a'));
}

void TstBackupConfirmare::numitaDupaUnFlushComun_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<qint64>("marime");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("maxFlushuri"); // -1: not counted
    QTest::newRow("600 small files") << 600 << qint64(50000) << QStringLiteral("Loturi") << 60;
    // Each past a batch of small files: alone or sharing a flush, as the
    // drive's speed has it.
    QTest::newRow("3 large files") << 3 << qint64(300 * 1048576) << QStringLiteral("Mari") << -1;
}

void TstBackupConfirmare::numitaDupaUnFlushComun()
{
    QFETCH(int, n);
    QFETCH(qint64, marime);
    QFETCH(QString, folder);
    QFETCH(int, maxFlushuri);
    // The cache flushes the backup drive's loop device has completed.
    const QString stat
        = QStringLiteral("/sys/block/%1/stat").arg(QFileInfo(m_discuri.loop(B)).fileName());
    const auto flushuri = [&] {
        QFile f(stat);
        if (!f.open(QIODevice::ReadOnly))
            return qint64(-1);
        const QList<QByteArray> c = f.readAll().simplified().split(' ');
        return c.size() >= 16 ? c[15].toLongLong() : qint64(-1);
    };
    QVERIFY2(flushuri() >= 0, qPrintable(stat));

    const QString src = S + u'/' + folder;
    for (int i = 0; i < n; ++i)
        QVERIFY(scrie(src + QStringLiteral("/f%1.jpg").arg(i, 3, 10, QLatin1Char('0')),
            octeti(marime, char(i))));
    configureaza(B);
    CoadaBackup::scrie({ { S, folder } });

    // The counter when each partial file is created, and whether it had
    // moved by the time the copy was named.
    std::mutex m;
    QHash<QByteArray, qint64> laCreare;
    int numite = 0;
    QStringList inainteDeFlush;
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &cale) {
        std::lock_guard l(m);
        if (e == Backup::Etapa::Creare) {
            laCreare.insert(cale, flushuri());
        } else if (e == Backup::Etapa::Redenumire) {
            ++numite;
            const qsizetype i = cale.lastIndexOf('/');
            const QByteArray partial
                = cale.left(i + 1) + '.' + cale.mid(i + 1) + QByteArrayLiteral(".dravona-partial");
            if (!(flushuri() > laCreare.value(partial, flushuri())))
                inainteDeFlush << QFile::decodeName(cale);
        }
    };
    const qint64 inainte = flushuri();
    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    const qint64 dupa = flushuri();
    Backup::shared().laEtapa = nullptr;
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, n, n, 0, false));
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
    std::lock_guard l(m);
    QCOMPARE(numite, n);
    QCOMPARE(inainteDeFlush, QStringList());
    // Files flushed one by one cost about a flush each (tens of ms on a USB
    // drive), even side by side; batches share theirs, and the journal's own
    // timer adds a few.
    qInfo("%d files, %lld cache flushes", n, dupa - inainte);
    if (maxFlushuri >= 0)
        QVERIFY2(dupa - inainte <= maxFlushuri, qPrintable(QString::number(dupa - inainte)));
    const int pas = n > 37 ? 37 : 1; // a sample of many, each of a few
    for (int i = 0; i < n; i += pas) {
        const QString f = QStringLiteral("/f%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY2(citeste(B + u'/' + folder + f) == citeste(src + f), qPrintable(f));
    }
    QVERIFY(QDir(B + u'/' + folder).removeRecursively());
    QVERIFY(QDir(src).removeRecursively());
}

void TstBackupConfirmare::elibereazaNuAsteaptaCopiileNeconfirmate()
{
    constexpr int n = 160;
    constexpr int oprireLa = 100; // the stop comes while this file is created
    const QString src = S + QStringLiteral("/Fereastra");
    for (int i = 0; i < n; ++i)
        QVERIFY(scrie(src + QStringLiteral("/f%1.bin").arg(i, 3, 10, QLatin1Char('0')),
            octeti(256 * 1024, char(i))));
    configureaza(B, QStringLiteral("da"));
    CoadaBackup::scrie({ { S, QStringLiteral("Fereastra") } });

    std::atomic<int> creari = 0;
    std::atomic<bool> ajuns = false;
    std::atomic<bool> cerut = false;
    std::atomic<int> redenumiri = 0;
    std::atomic<int> dupaCerere = 0; // files verified or renamed after the request
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        if (e == Backup::Etapa::Verificare || e == Backup::Etapa::Redenumire) {
            if (cerut)
                ++dupaCerere;
            else if (e == Backup::Etapa::Redenumire)
                ++redenumiri;
        }
        if (e == Backup::Etapa::Creare && ++creari == oprireLa) {
            ajuns = true;
            for (int i = 0; i < 10000 && !cerut; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    Inregistrare inr;
    Backup::shared().porneste();
    QTRY_VERIFY_WITH_TIMEOUT(ajuns, 60000);
    // The records so far arrive on the main thread; each file confirmed by
    // now was published on its own.
    QTest::qWait(100);
    const qsizetype inainte = inr.stari.size();
    int apeluri = 0;
    bool lucraLaApel = true;
    Backup::shared().elibereaza(B, [&] {
        ++apeluri;
        lucraLaApel = Backup::shared().stare().lucreaza;
    });
    cerut = true;
    QTRY_COMPARE_WITH_TIMEOUT(apeluri, 1, 60000);
    QVERIFY(!lucraLaApel);
    QCOMPARE(dupaCerere.load(), 0);

    // Published after every file: one more processed file per record.
    const int facute = redenumiri;
    QVERIFY2(facute > 0, "no file was confirmed before the stop");
    QCOMPARE(inr.stari.first(), stare(true, false, n, n * 256 * 1024, n, 0, 0, false));
    QVERIFY2(inainte >= 1 + facute, qPrintable(QString::number(inainte)));
    for (qsizetype i = 1; i + 1 < inr.stari.size(); ++i)
        QCOMPARE(inr.stari[i].fisiereFacute, inr.stari[i - 1].fisiereFacute + 1);
    QCOMPARE(inr.ultima(),
        stare(false, true, n - facute, qint64(n - facute) * 256 * 1024, n, facute, 0, false));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: %1 fișiere -> ").arg(n) + B,
            QStringLiteral("BACKUP: oprit la cerere în timpul f%1.bin; rămân %2 fișiere, se "
                           "reia la reconectare")
                .arg(oprireLa - 1, 3, 10, QLatin1Char('0'))
                .arg(n - facute) }));
    // The unconfirmed copies are gone; the confirmed ones are whole.
    QCOMPARE(partiale(B), QStringList());
    const QStringList pe = QDir(B + QStringLiteral("/Fereastra")).entryList(QDir::Files);
    QCOMPARE(pe.size(), facute);
    for (const QString &f : pe)
        QCOMPARE(citeste(B + QStringLiteral("/Fereastra/") + f), citeste(src + u'/' + f));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, QStringLiteral("Fereastra") } }));

    // The next run copies the rest, the dropped ones included.
    Backup::shared().laEtapa = nullptr;
    inr.stari.clear();
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, n - facute, n - facute, 0, false));
    for (int i = 0; i < n; ++i) {
        const QString f = QStringLiteral("/f%1.bin").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(citeste(B + QStringLiteral("/Fereastra") + f), citeste(src + f));
    }
    QCOMPARE(partiale(B), QStringList());
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupConfirmare::elibereazaInTimpulVerificariiUnuiLot()
{
    // With verification on, a batch's checks read the drive for a while; a
    // release asked meanwhile lets the file being checked end and checks no
    // other.
    constexpr int n = 40;
    constexpr int oprireLa = 3; // the stop comes while this file is verified
    const QString src = S + QStringLiteral("/LotVerificat");
    for (int i = 0; i < n; ++i)
        QVERIFY(scrie(src + QStringLiteral("/f%1.bin").arg(i, 2, 10, QLatin1Char('0')),
            octeti(100000, char(i))));
    configureaza(B, QStringLiteral("da"));
    CoadaBackup::scrie({ { S, QStringLiteral("LotVerificat") } });

    std::atomic<int> verificari = 0;
    std::atomic<bool> ajuns = false;
    std::atomic<bool> cerut = false;
    std::atomic<int> dupaCerere = 0; // files verified after the request
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        if (e != Backup::Etapa::Verificare)
            return;
        if (cerut)
            ++dupaCerere;
        if (++verificari == oprireLa) {
            ajuns = true;
            for (int i = 0; i < 10000 && !cerut; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };

    Inregistrare inr;
    Backup::shared().porneste();
    QTRY_VERIFY_WITH_TIMEOUT(ajuns, 60000);
    int apeluri = 0;
    bool lucraLaApel = true;
    Backup::shared().elibereaza(B, [&] {
        ++apeluri;
        lucraLaApel = Backup::shared().stare().lucreaza;
    });
    cerut = true;
    QTRY_COMPARE_WITH_TIMEOUT(apeluri, 1, DRAVONA_QTRY_MS);
    Backup::shared().laEtapa = nullptr;
    QVERIFY(!lucraLaApel);
    QCOMPARE(dupaCerere.load(), 0);
    QCOMPARE(inr.ultima(),
        stare(false, true, n - oprireLa, qint64(n - oprireLa) * 100000, n, oprireLa, 0, false));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: %1 fișiere -> ").arg(n) + B,
            QStringLiteral(
                "BACKUP: oprit la cerere (demontare); rămân %1 fișiere, se reia la reconectare")
                .arg(n - oprireLa) }));
    QCOMPARE(partiale(B), QStringList());
    const QStringList pe = QDir(B + QStringLiteral("/LotVerificat")).entryList(QDir::Files);
    QCOMPARE(pe.size(), oprireLa);
    for (const QString &f : pe)
        QCOMPARE(citeste(B + QStringLiteral("/LotVerificat/") + f), citeste(src + u'/' + f));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { S, QStringLiteral("LotVerificat") } }));
}

QTEST_GUILESS_MAIN(TstBackupConfirmare)
#include "tst_backup_confirmare.moc"
