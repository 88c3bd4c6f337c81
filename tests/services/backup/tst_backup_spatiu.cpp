// The backup drive running out of space: before a file, during one, the one
// log line per shortage, the reserve, and the restart once space is freed.
#include "backup_fixtura.h"

#include <QTemporaryDir>

using namespace fixtura;

class TstBackupSpatiu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void liberulUnuiVolum();
    void rezervaRamaneLibera_data();
    void rezervaRamaneLibera();
    void plinInainteDeFisierSiReluare();
    void plinInTimpulFisieruluiSiReluare();

private:
    // Takes space on the backup drive until exactly `ramas` bytes are free.
    bool umple(qint64 ramas)
    {
        QFile::remove(m_umplutura);
        const qint64 liber = Backup::liber(B);
        const int fd = ::open(QFile::encodeName(m_umplutura).constData(), O_WRONLY | O_CREAT, 0600);
        const bool ok = fd >= 0 && ::posix_fallocate(fd, 0, liber - ramas) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }

    Discuri m_discuri;
    QString S;
    QString B;
    QString m_umplutura;
    Jurnal *m_jurnal = nullptr;
};

void TstBackupSpatiu::initTestCase()
{
    S = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("SURSA"), QStringLiteral("512M"));
    B = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("MIC"), QStringLiteral("400M"));
    QVERIFY(!S.isEmpty() && !B.isEmpty());
    m_umplutura = B + QStringLiteral("/umplutura");
    m_jurnal = new Jurnal;
    Backup::shared().ritm.plin = 0.3;
}

void TstBackupSpatiu::init()
{
    Backup::shared().laEtapa = nullptr;
    QFile::remove(m_umplutura);
    m_jurnal->noi();
}

void TstBackupSpatiu::cleanupTestCase()
{
    delete m_jurnal;
    m_discuri.curata();
}

void TstBackupSpatiu::liberulUnuiVolum()
{
    QCOMPARE(Backup::rezerva, qint64(200000000));
    QCOMPARE(Backup::Ritm{}.plin, 15.0);
    QCOMPARE(Backup::liber(QStringLiteral("/nu/exista/deloc")), qint64(0));
    const qint64 inainte = Backup::liber(B);
    QVERIFY(inainte > 300000000);
    QVERIFY(umple(250000000));
    // The filler's own extent blocks come out of the free space as well.
    QVERIFY(qAbs(Backup::liber(B) - 250000000) < 1048576);
    QVERIFY(QFile::remove(m_umplutura));
}

void TstBackupSpatiu::rezervaRamaneLibera_data()
{
    QTest::addColumn<qint64>("peste");
    QTest::addColumn<bool>("incape");
    QTest::newRow("liber = marime + rezerva") << qint64(0) << true;
    QTest::newRow("un octet lipsa") << qint64(1) << false;
}

void TstBackupSpatiu::rezervaRamaneLibera()
{
    QFETCH(qint64, peste);
    QFETCH(bool, incape);
    const QString folder = QStringLiteral("Rezerva-%1").arg(peste);
    QVERIFY(QDir().mkpath(B + u'/' + folder));
    ::sync();
    QVERIFY(umple(240000000));
    const qint64 marime = Backup::liber(B) - Backup::rezerva + peste;
    QVERIFY(scrie(S + u'/' + folder + QStringLiteral("/f.bin"), octeti(marime, 'r')));
    configureaza(B);
    CoadaBackup::scrie({ { S, folder } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima().discPlin, !incape);
    QCOMPARE(QFileInfo::exists(B + u'/' + folder + QStringLiteral("/f.bin")), incape);
    // Space freed and nothing queued: the short row's wait ends in one empty run.
    QFile::remove(m_umplutura);
    CoadaBackup::scrie({});
    QTest::qWait(600);
}

void TstBackupSpatiu::plinInainteDeFisierSiReluare()
{
    for (const char c : { 'a', 'b', 'c' })
        QVERIFY(scrie(S + QStringLiteral("/Plin/%1.bin").arg(c), octeti(20000000, c)));
    configureaza(B);
    CoadaBackup::scrie({ { S, QStringLiteral("Plin") } });
    // Room for two files above the reserve, not three.
    QVERIFY(umple(Backup::rezerva + 50000000));

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 1, 20000000, 3, 2, 0, true));
    QCOMPARE(m_jurnal->noi(2),
        QStringList({ QStringLiteral("BACKUP: pornit: 3 fișiere -> ") + B,
            QStringLiteral(
                "BACKUP: disc de backup plin; rămân 1 fișiere, se reia singur când faci loc") }));
    QCOMPARE(partiale(B), QStringList());
    QCOMPARE(Backup::intrari().size(), 1);

    // The same shortage met again is not logged again, and the timer keeps
    // waiting while nothing is freed.
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 1, 20000000, 1, 0, 0, true));
    QCOMPARE(m_jurnal->noi(1), QStringList(QStringLiteral("BACKUP: pornit: 1 fișiere -> ") + B));
    const qsizetype n = inr.stari.size();
    QTest::qWait(1200);
    QCOMPARE(inr.stari.size(), n);

    QVERIFY(QFile::remove(m_umplutura));
    QVERIFY(inr.asteaptaSfarsit(n + 1));
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
    QCOMPARE(citeste(B + QStringLiteral("/Plin/c.bin")), octeti(20000000, 'c'));
    QCOMPARE(m_jurnal->noi(3),
        QStringList({ QStringLiteral("BACKUP: pornit: 1 fișiere -> ") + B,
            QStringLiteral("BACKUP: gata: Plin"),
            QStringLiteral("BACKUP: terminat, toate fișierele sunt pe backup") }));
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupSpatiu::plinInTimpulFisieruluiSiReluare()
{
    const QByteArray d = octeti(30000000, 'd');
    QVERIFY(scrie(S + QStringLiteral("/InTimp/d.bin"), d));
    configureaza(B);
    CoadaBackup::scrie({ { S, QStringLiteral("InTimp") } });
    // Someone else fills the drive after the space check passed.
    bool umplut = false;
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        if (e == Backup::Etapa::Creare && !umplut)
            umplut = umple(5000000);
    };

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QVERIFY(umplut);
    QCOMPARE(inr.ultima(), stare(false, false, 1, 30000000, 1, 0, 0, true));
    QCOMPARE(m_jurnal->noi(2),
        QStringList({ QStringLiteral("BACKUP: pornit: 1 fișiere -> ") + B,
            QStringLiteral("BACKUP: disc de backup plin în timpul d.bin; rămân 1 fișiere, "
                           "se reia singur când faci loc") }));
    QCOMPARE(partiale(B), QStringList());

    // Another backup drive chosen: the wait ends without a run, even once
    // space is free.
    Conf::set(QStringLiteral("BACKUP_DRIVE"), S);
    QVERIFY(QFile::remove(m_umplutura));
    const qsizetype n = inr.stari.size();
    QTest::qWait(1200);
    QCOMPARE(inr.stari.size(), n);

    // Back to this drive and out of space again: the wait restarts the run
    // once space is freed.
    Conf::set(QStringLiteral("BACKUP_DRIVE"), B);
    Backup::shared().laEtapa = nullptr;
    QVERIFY(umple(1000000));
    QVERIFY(inr.ruleaza());
    QVERIFY(inr.ultima().discPlin);
    QVERIFY(QFile::remove(m_umplutura));
    QVERIFY(inr.asteaptaSfarsit(inr.stari.size()));
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
    QCOMPARE(citeste(B + QStringLiteral("/InTimp/d.bin")), d);
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

QTEST_GUILESS_MAIN(TstBackupSpatiu)
#include "tst_backup_spatiu.moc"
