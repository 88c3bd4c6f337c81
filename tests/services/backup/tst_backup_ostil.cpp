// The backup mirror tried as a hostile or unlucky user would: a FAT-style
// source whose mount reports every file as 0777, a different photo of the
// same size already on the drive, another drive mounted at the backup path
// mid-run, copies left unflushed by an earlier run, queue entries that point
// at the whole system, and a backup folder that is a link off the drive.
#include "backup_fixtura.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace fixtura;

namespace {

mode_t mod(const QString &cale)
{
    struct stat st;
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Gives b the modification time of a, to the nanosecond.
bool aceeasiData(const QString &a, const QString &b)
{
    struct stat st;
    if (::stat(QFile::encodeName(a).constData(), &st) != 0)
        return false;
    const struct timespec t[2] = { st.st_atim, st.st_mtim };
    return ::utimensat(AT_FDCWD, QFile::encodeName(b).constData(), t, 0) == 0;
}

bool mutaData(const QString &cale, qint64 secunde)
{
    const struct timespec t[2] = { { secunde, 0 }, { secunde, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(cale).constData(), t, 0) == 0;
}

} // namespace

class TstBackupOstil : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void copiileAuModurileImportului_data();
    void copiileAuModurileImportului();
    void aceeasiMarimeNuInseamnaAcelasiFisier_data();
    void aceeasiMarimeNuInseamnaAcelasiFisier();
    void altDiscLaAceeasiAdresaOpresteRularea();
    void totulPrezentEsteFacutDurabil();
    void intrarileCuDriveNepermisNuSuntCopiate();
    void dosarulLegatInAfaraDisculuiESpus();

private:
    Discuri m_discuri;
    QString X; // exFAT through FUSE: the imports' drive
    QString B;
    QString A; // another ext4 drive with the same label
    QString D; // a small drive whose image is snapshotted
    Jurnal *m_jurnal = nullptr;
};

void TstBackupOstil::initTestCase()
{
    X = m_discuri.nou(QStringLiteral("exfat"), QStringLiteral("CARD"), QStringLiteral("256M"));
    B = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("BACKUP"), QStringLiteral("256M"));
    A = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("BACKUP"), QStringLiteral("256M"));
    D = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("DURABIL"), QStringLiteral("320M"));
    QVERIFY(!X.isEmpty() && !B.isEmpty() && !A.isEmpty() && !D.isEmpty());
    m_jurnal = new Jurnal;
    Backup::shared().ritm.dupaEsec = 0.1;
}

void TstBackupOstil::init()
{
    Backup::shared().laEtapa = nullptr;
    QFile::remove(STARE());
    QFile::remove(Backup::caleCoada());
    m_jurnal->noi();
}

void TstBackupOstil::cleanupTestCase()
{
    Backup::shared().laEtapa = nullptr;
    delete m_jurnal;
    m_discuri.curata();
}

void TstBackupOstil::copiileAuModurileImportului_data()
{
    QTest::addColumn<int>("umask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 0") << 0;
}

void TstBackupOstil::copiileAuModurileImportului()
{
    QFETCH(int, umask);
    const QString folder = QStringLiteral("Moduri-%1").arg(umask, 3, 8, QLatin1Char('0'));
    QVERIFY(scrie(X + u'/' + folder + QStringLiteral("/a.jpg"), octeti(1000, 'a')));
    QVERIFY(scrie(X + u'/' + folder + QStringLiteral("/sub/b.raw"), octeti(2000, 'b')));
    // The card's mount reports everything as anyone's to write and run.
    QCOMPARE(mod(X + u'/' + folder + QStringLiteral("/a.jpg")), mode_t(0777));
    configureaza(B);
    CoadaBackup::scrie({ { X, folder } });

    const mode_t vechi = ::umask(mode_t(umask));
    Inregistrare inr;
    const bool gata = inr.ruleaza();
    ::umask(vechi);
    QVERIFY(gata);
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 2, 2, 0, false));
    const QString dst = B + u'/' + folder;
    QCOMPARE(citeste(dst + QStringLiteral("/sub/b.raw")), octeti(2000, 'b'));
    QCOMPARE(mod(dst + QStringLiteral("/a.jpg")), mode_t(0644));
    QCOMPARE(mod(dst + QStringLiteral("/sub/b.raw")), mode_t(0644));
    QCOMPARE(mod(dst), mode_t(0755));
    QCOMPARE(mod(dst + QStringLiteral("/sub")), mode_t(0755));
}

enum class Plantat { AcelasiFisier, AltContinut, AltContinutAceeasiData, AcelasiContinutAltaData };
Q_DECLARE_METATYPE(Plantat)

void TstBackupOstil::aceeasiMarimeNuInseamnaAcelasiFisier_data()
{
    QTest::addColumn<QString>("verificare");
    QTest::addColumn<Plantat>("plantat");
    QTest::addColumn<bool>("copiat"); // as B__2.JPG

    QTest::newRow("alt continut") << "nu" << Plantat::AltContinut << true;
    QTest::newRow("alt continut, cu verificare") << "da" << Plantat::AltContinut << true;
    // The full check compares contents, whatever the dates say.
    QTest::newRow("alt continut, aceeasi data, cu verificare")
        << "da" << Plantat::AltContinutAceeasiData << true;
    // Without it, an equal size and date are the same file.
    QTest::newRow("alt continut, aceeasi data") << "nu" << Plantat::AltContinutAceeasiData << false;
    QTest::newRow("acelasi fisier") << "nu" << Plantat::AcelasiFisier << false;
    QTest::newRow("acelasi fisier, cu verificare") << "da" << Plantat::AcelasiFisier << false;
    // A copy whose date was not kept is still the same file.
    QTest::newRow("acelasi continut, alta data")
        << "nu" << Plantat::AcelasiContinutAltaData << false;
    QTest::newRow("acelasi continut, alta data, cu verificare")
        << "da" << Plantat::AcelasiContinutAltaData << false;
}

void TstBackupOstil::aceeasiMarimeNuInseamnaAcelasiFisier()
{
    QFETCH(QString, verificare);
    QFETCH(Plantat, plantat);
    QFETCH(bool, copiat);

    static int rand = 0;
    const QString folder = QStringLiteral("Marime-%1").arg(++rand);
    const QString sursa = X + u'/' + folder + QStringLiteral("/B.JPG");
    QByteArray poza = octeti(6000, 'j');
    poza[3000] = 'x';
    QVERIFY(scrie(sursa, poza));
    QVERIFY(mutaData(sursa, 1700000000));
    // What another import (its folder also ends in this name) left there.
    const QString acolo = B + u'/' + folder + QStringLiteral("/B.JPG");
    const bool acelasi
        = plantat == Plantat::AcelasiFisier || plantat == Plantat::AcelasiContinutAltaData;
    const QByteArray altul = acelasi ? poza : QByteArray(6000, '\0');
    QVERIFY(scrie(acolo, altul));
    if (plantat == Plantat::AcelasiContinutAltaData || plantat == Plantat::AltContinut)
        QVERIFY(mutaData(acolo, 1600000000));
    else
        QVERIFY(aceeasiData(sursa, acolo));
    configureaza(B, verificare);
    CoadaBackup::scrie({ { X, folder } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(citeste(acolo), altul); // never written over
    const QString numerotat = B + u'/' + folder + QStringLiteral("/B__2.JPG");
    if (copiat) {
        QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
        QCOMPARE(citeste(numerotat), poza);
    } else {
        QCOMPARE(inr.ultima(), Backup::Stare{});
        QVERIFY(!QFileInfo::exists(numerotat));
    }
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupOstil::altDiscLaAceeasiAdresaOpresteRularea()
{
    const QString folder = QStringLiteral("Schimbat");
    for (int i = 1; i <= 4; ++i)
        QVERIFY(scrie(X + u'/' + folder + QStringLiteral("/f%1.jpg").arg(i),
            octeti(1000 * i, char('0' + i))));
    configureaza(B);
    CoadaBackup::scrie({ { X, folder } });

    // Before the second file the drive is pulled and the other one, with the
    // same label, comes up at the same path.
    const QByteArray cale = QFile::encodeName(B);
    const QByteArray altLoop = QFile::encodeName(m_discuri.loop(A));
    int fisier = 0;
    bool schimbat = false;
    Backup::shared().laEtapa = [&](Backup::Etapa e, const QByteArray &) {
        if (e != Backup::Etapa::Spatiu || ++fisier != 2)
            return;
        schimbat = ::umount2(cale.constData(), MNT_DETACH) == 0
            && ::mount(altLoop.constData(), cale.constData(), "ext4", 0, nullptr) == 0;
    };
    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    Backup::shared().laEtapa = nullptr;
    QVERIFY(schimbat);
    const QStringList jurnal = m_jurnal->noi();

    // Back as it was: the backup drive at its path again.
    QCOMPARE(::umount2(cale.constData(), 0), 0);
    QCOMPARE(::mount(QFile::encodeName(m_discuri.loop(B)).constData(), cale.constData(), "ext4", 0,
                 nullptr),
        0);

    QVERIFY2(!jurnal.contains(QStringLiteral("BACKUP: terminat, toate fișierele sunt pe backup")),
        qPrintable(jurnal.join(u'\n')));
    QVERIFY2(
        jurnal.last().startsWith(QStringLiteral("BACKUP: discul de backup a fost scos; rămân ")),
        qPrintable(jurnal.join(u'\n')));
    QVERIFY(inr.ultima().asteaptaDisc);
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { X, folder } }));
    // The other drive got at most the file under way when it came: nothing
    // after the change was noticed.
    const QStringList peAltul = QDir(A + u'/' + folder).entryList(QDir::Files);
    QVERIFY2(peAltul.size() <= 1, qPrintable(peAltul.join(u' ')));

    // With the right drive back, the next run finishes the folder.
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima().esuate, 0);
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(citeste(B + u'/' + folder + QStringLiteral("/f%1.jpg").arg(i)),
            octeti(1000 * i, char('0' + i)));
    }
    QVERIFY(!QFileInfo::exists(Backup::caleCoada()));
}

void TstBackupOstil::totulPrezentEsteFacutDurabil()
{
    // Copies an earlier run wrote and never flushed (it crashed): every file
    // is present, and the entry may go only once they are on the disk. The
    // drive's image is snapshotted the moment the entry leaves the queue, as
    // if the drive were pulled then.
    const QString folder = QStringLiteral("Neconfirmat");
    for (int i = 0; i < 6; ++i) {
        const QString rel = QStringLiteral("/f%1.bin").arg(i);
        QVERIFY(scrie(X + u'/' + folder + rel, octeti(150000 + i, char('a' + i))));
        QVERIFY(scrie(D + u'/' + folder + rel, octeti(150000 + i, char('a' + i))));
        QVERIFY(aceeasiData(X + u'/' + folder + rel, D + u'/' + folder + rel));
    }
    configureaza(D);
    CoadaBackup::scrie({ { X, folder } });
    const QString imagine = m_discuri.imagine(D);
    QVERIFY(QFileInfo::exists(imagine));
    QTemporaryDir tmp;
    const QString copie = tmp.filePath(QStringLiteral("copie.img"));
    bool facuta = false;
    Inregistrare inr;
    Backup::shared().laSchimbare = [&] {
        inr.stari.append(Backup::shared().stare());
        if (!facuta && !QFileInfo::exists(Backup::caleCoada())) {
            facuta = true;
            ruleaza(QStringLiteral("cp"), { QStringLiteral("--sparse=always"), imagine, copie });
        }
    };
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), Backup::Stare{});
    QVERIFY2(facuta, qPrintable(m_jurnal->noi().join(u'\n')));
    int cod = -1;
    ruleaza(QStringLiteral("e2fsck"), { QStringLiteral("-fy"), copie }, &cod);
    QVERIFY2(cod >= 0 && cod <= 1, "e2fsck could not replay the snapshot");
    const QString ls = ruleaza(QStringLiteral("debugfs"),
        { QStringLiteral("-R"), QStringLiteral("ls -p /") + folder, copie });
    for (int i = 0; i < 6; ++i)
        QVERIFY2(
            ls.contains(QStringLiteral("/f%1.bin/%2/").arg(i).arg(150000 + i)), qPrintable(ls));
}

void TstBackupOstil::intrarileCuDriveNepermisNuSuntCopiate()
{
    // A folder that is no drive's root, the root of the system, and a drive
    // that climbs out of its mount: none is mirrored.
    QTemporaryDir loc;
    QVERIFY(scrie(loc.filePath(QStringLiteral("Poze/a.jpg")), octeti(500, 'a')));
    const QString dinRadacina = loc.path().mid(1) + QStringLiteral("/Poze");
    QVERIFY(scrie(X + QStringLiteral("/Bun/b.jpg"), octeti(600, 'b')));
    // And the backup drive itself, spelt with a trailing slash: its own
    // folders are not mirrored onto it again.
    QVERIFY(scrie(B + QStringLiteral("/Nunta/Zi1/c.jpg"), octeti(700, 'c')));
    configureaza(B);
    const QList<IntrareCoada> coada = { { loc.path(), QStringLiteral("Poze") },
        { QStringLiteral("/"), dinRadacina }, { X + QStringLiteral("/.."), X.mid(1) + "/Bun" },
        { B + u'/', QStringLiteral("Nunta/Zi1") }, { X, QStringLiteral("Bun") } };
    CoadaBackup::scrie(coada);

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 1, 1, 0, false));
    QCOMPARE(citeste(B + QStringLiteral("/Bun/b.jpg")), octeti(600, 'b'));
    QVERIFY(!QFileInfo::exists(B + QStringLiteral("/Poze")));
    QVERIFY(!QFileInfo::exists(B + QStringLiteral("/Zi1")));
    const QStringList jurnal = m_jurnal->noi();
    QVERIFY2(
        jurnal.contains(QStringLiteral("BACKUP: intrare respinsa din coada: / -> ") + dinRadacina),
        qPrintable(jurnal.join(u'\n')));
    QVERIFY2(jurnal.contains(QStringLiteral("BACKUP: intrare respinsa din coada: ") + X
                 + QStringLiteral("/.. -> ") + X.mid(1) + QStringLiteral("/Bun")),
        qPrintable(jurnal.join(u'\n')));
    // The folder off any drive waits, as for a drive that is away.
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { loc.path(), QStringLiteral("Poze") } }));
}

void TstBackupOstil::dosarulLegatInAfaraDisculuiESpus()
{
    QTemporaryDir afara; // off the drive
    QVERIFY(scrie(X + QStringLiteral("/Legat/a.jpg"), octeti(700, 'a')));
    QVERIFY(scrie(X + QStringLiteral("/Legat/b.jpg"), octeti(800, 'b')));
    QVERIFY(scrie(X + QStringLiteral("/Alt/c.jpg"), octeti(900, 'c')));
    QVERIFY(QFile::link(afara.path(), B + QStringLiteral("/Legat")));
    configureaza(B);
    CoadaBackup::scrie({ { X, QStringLiteral("Legat") }, { X, QStringLiteral("Alt") } });

    Inregistrare inr;
    QVERIFY(inr.ruleaza());
    QVERIFY(QFile::remove(B + QStringLiteral("/Legat")));
    QCOMPARE(QDir(afara.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
    // The drive is there: the other folder is copied and the run says what
    // was wrong with this one.
    QCOMPARE(citeste(B + QStringLiteral("/Alt/c.jpg")), octeti(900, 'c'));
    QCOMPARE(inr.ultima(), stare(false, false, 0, 0, 3, 3, 2, false));
    QCOMPARE(m_jurnal->noi(),
        QStringList({ QStringLiteral("BACKUP: pornit: 3 fișiere -> ") + B,
            QStringLiteral("BACKUP: ESUAT Legat: ") + B
                + QStringLiteral("/Legat duce în afara discului de backup (legătură simbolică)"),
            QStringLiteral("BACKUP: gata: Alt"),
            QStringLiteral("BACKUP: terminat, 2 fișiere AU ESUAT (rămân în coadă)") }));
    QCOMPARE(Backup::intrari(), QList<IntrareCoada>({ { X, QStringLiteral("Legat") } }));
}

QTEST_GUILESS_MAIN(TstBackupOstil)
#include "tst_backup_ostil.moc"
