// The backup drive's row during real mirror runs: its ring and subtitle are
// refreshed from every state the mirror publishes.
#include "controls/eticheta.h"
#include "controls/icon_mat.h"
#include "controls/inel_icon.h"
#include "controls/paleta.h"
#include "flow/linie_backup.h"
#include "panel/panou.h"
#include "services/backup/backup_fixtura.h"

#include <QApplication>

#include <limits>

using namespace fixtura;

namespace {

// What the row showed after one publication.
struct Vazut
{
    QString text;
    QColor culoare;
    // Empty while the row shows its ordinary icon; a value means the progress ring is drawn in its
    // place.
    std::optional<InelIcon::Backup> inel;
    bool icon = false;
};

} // namespace

// The first tests feed hand-made states to linieBackup and inelBackupDin, with no copying
// involved. The last two run the shared Backup on real ext4 drives and check what the panel's row
// showed at each publication. Qt Test runs the slots in the order declared, between initTestCase
// and cleanupTestCase.
class TstLinieBackup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void texte_data();
    void texte();
    void inelulNuDepaseste();
    void rulareReala();
    void discAbsent();

private:
    // A panel whose backup row is ring and line, refreshed at every publication.
    void rand(Panou &p, InelIcon &inel, EtichetaSpatiata &linie, QList<Vazut> &vazute);
    // Holds the test drives for the whole run, since the paths in S and B are used until
    // cleanupTestCase releases them.
    Discuri m_discuri;
    QString S;
    QString B;
};

void TstLinieBackup::initTestCase()
{
    S = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("SURSA"), QStringLiteral("256M"));
    B = m_discuri.nou(QStringLiteral("ext4"), QStringLiteral("BACKUP"), QStringLiteral("256M"));
    QVERIFY(!S.isEmpty() && !B.isEmpty());
    asiguraDate();
}

void TstLinieBackup::cleanupTestCase()
{
    // The shared Backup outlives every test, so a callback left by a test that stopped early would
    // still refer to that test's destroyed locals.
    Backup::shared().laSchimbare = nullptr;
    m_discuri.curata();
}

void TstLinieBackup::texte_data()
{
    QTest::addColumn<Backup::Stare>("s");
    QTest::addColumn<bool>("pornit");
    QTest::addColumn<QString>("text"); // "" for the row's own
    QTest::addColumn<bool>("portocaliu");
    QTest::addColumn<bool>("inel");
    // Sizes in the texts count in powers of 1024: G + G / 2 reads as 1,5 GB and 900 * M as 900 MB.
    const qint64 G = qint64(1) << 30, M = qint64(1) << 20;
    QTest::newRow("in curs") << stare(true, false, 240, G + G / 2, 300, 60, 0, false) << true
                             << "Backup în curs  ·  mai are 240 fișiere, 1,5 GB" << false << true;
    QTest::newRow("MB") << stare(true, false, 7, 900 * M, 7, 0, 0, false) << true
                        << "Backup în curs  ·  mai are 7 fișiere, 900 MB" << false << true;
    QTest::newRow("disc plin") << stare(false, false, 12, 40 * M, 20, 8, 0, true) << true
                               << "Backup oprit  ·  disc plin  ·  12 fișiere, 40 MB; se reia "
                                  "când faci loc"
                               << true << true;
    // While the drive is away the line gives the file count alone; the 500 bytes left do not
    // appear.
    QTest::newRow("neconectat") << stare(false, true, 5, 500, 5, 0, 0, false) << true
                                << "Backup oprit  ·  reia 5 fișiere la conectare" << false << true;
    QTest::newRow("nimic") << Backup::Stare{} << true << "" << false << false;
    // With the backup switched off during a run, the line still reports what is left but the ring
    // is gone. The next row is the same switch with nothing running: neither text nor ring, even
    // with files waiting and the disk full.
    QTest::newRow("oprit in timpul rularii")
        << stare(true, false, 3, 3 * M, 3, 0, 0, false) << false
        << "Backup în curs  ·  mai are 3 fișiere, 3 MB" << false << false;
    QTest::newRow("oprit, fisiere in asteptare")
        << stare(false, true, 5, 500, 5, 0, 0, true) << false << "" << false << false;
}

void TstLinieBackup::texte()
{
    QFETCH(Backup::Stare, s);
    QFETCH(bool, pornit);
    QFETCH(QString, text);
    QFETCH(bool, portocaliu);
    QFETCH(bool, inel);
    const LinieBackup l = linieBackup(s, pornit);
    QCOMPARE(l.text.value_or(QString()), text);
    QCOMPARE(l.portocaliu, portocaliu);
    QCOMPARE(l.inel.has_value(), inel);
}

// Counts beyond int and nonsense from a damaged state stay drawable.
void TstLinieBackup::inelulNuDepaseste()
{
    // Total and done both exceed int and must stop at its maximum, while the fraction still comes
    // out just under or at 1.
    const qint64 mare = std::numeric_limits<qint64>::max();
    InelIcon::Backup b = inelBackupDin(stare(true, false, 1, 1, mare, mare - 1, 0, false));
    QCOMPARE(b.total, std::numeric_limits<int>::max());
    QCOMPARE(b.facute, std::numeric_limits<int>::max());
    QVERIFY(b.fractie > 0.99 && b.fractie <= 1.0);
    b = inelBackupDin(stare(true, false, 1, 1, 0, 0, 0, false));
    QCOMPARE(b.fractie, 0.0);
    // Dividing the two negative counts would give -7 / -3, about 2.3, so capping the quotient
    // alone would show a full ring. The expected result is an empty one.
    b = inelBackupDin(stare(false, false, 1, -5, -3, -7, 0, false));
    QCOMPARE(b.fractie, 0.0);
    QCOMPARE(b.facute, 0);
    QCOMPARE(b.total, 0);
    QVERIFY(b.oprit);
    // Nine done out of two would be 4.5; the fraction stops at 1, which reads as 100%.
    b = inelBackupDin(stare(true, false, 1, 1, 2, 9, 0, false));
    QCOMPARE(b.fractie, 1.0);
    QCOMPARE(InelIcon::textProcent(b.fractie), QStringLiteral("100%"));
    // A negative count of bytes left reads as none.
    QCOMPARE(linieBackup(stare(true, false, -1, -1, 1, 0, 0, false), true).text.value(),
        QStringLiteral("Backup în curs  ·  mai are 0 fișiere, 0 MB"));
}

// The callback keeps references to all four arguments, so the caller must clear laSchimbare before
// they go out of scope.
void TstLinieBackup::rand(Panou &p, InelIcon &inel, EtichetaSpatiata &linie, QList<Vazut> &vazute)
{
    linie.seteazaCuloare(GRI());
    linie.seteazaText(QStringLiteral("BACKUP · 200 GB liberi"));
    p.inelBackup = &inel;
    p.subBackup = &linie;
    p.subBackupNormal = linie.text();
    p.subBackupCuloare = std::nullopt;
    // Recording inside the callback, right after the refresh, catches short-lived states that
    // polling the row would miss. The colour can be dereferenced because it was set above.
    Backup::shared().laSchimbare = [&p, &inel, &linie, &vazute] {
        p.actualizeazaBackupUI();
        vazute.append({ linie.text(), *linie.culoare(), inel.backup(), !inel.icon()->isHidden() });
    };
}

void TstLinieBackup::rulareReala()
{
    // The three files total 1000000 + 9000000 + 10 bytes, about 9.54 times 1024 * 1024, hence the
    // 10 MB expected in the first text.
    const QByteArray a = octeti(1000000, 'a');
    const QByteArray r = octeti(9000000, 'r');
    QVERIFY(scrie(S + QStringLiteral("/Nunta/a.jpg"), a));
    QVERIFY(scrie(S + QStringLiteral("/Nunta/b.raw"), r));
    QVERIFY(scrie(S + QStringLiteral("/Nunta/c.txt"), "0123456789"));
    configureaza(B);
    CoadaBackup::scrie({ { S, QStringLiteral("Nunta") } });

    Panou p;
    InelIcon inel(QRectF(0, 0, 50, 50));
    EtichetaSpatiata linie;
    QList<Vazut> vazute;
    rand(p, inel, linie, vazute);
    Backup::shared().porneste();
    // The ordinary icon coming back marks the end of the run. The callback is then removed so that
    // the list stays fixed while it is checked.
    QTRY_VERIFY_WITH_TIMEOUT(!vazute.isEmpty() && vazute.last().icon, 60000);
    Backup::shared().laSchimbare = nullptr;

    QVERIFY(vazute.size() >= 4);
    QCOMPARE(vazute.first().text, QStringLiteral("Backup în curs  ·  mai are 3 fișiere, 10 MB"));
    // While it copies, each file done lowers the count and moves the ring.
    for (qsizetype i = 0; i + 1 < vazute.size(); ++i) {
        const Vazut &v = vazute[i];
        QVERIFY(v.text.startsWith(QStringLiteral("Backup în curs  ·  mai are ")));
        QCOMPARE(v.culoare, GRI());
        QVERIFY(v.inel && !v.inel->oprit && !v.icon);
        QCOMPARE(v.inel->total, 3);
        QCOMPARE(v.inel->fractie, v.inel->facute / 3.0);
        // Line and ring must agree within one publication: with one file done, the text has to say
        // 2 fișiere. The leading space keeps a longer number such as 12 from matching.
        QVERIFY(v.text.contains(QStringLiteral(" %1 fișiere, ").arg(3 - v.inel->facute)));
        if (i > 0)
            QVERIFY(v.inel->facute >= vazute[i - 1].inel->facute);
    }
    // The entry before the closing one must show all three files done, so the ring fills before it
    // disappears.
    QCOMPARE(vazute[vazute.size() - 2].inel->facute, 3);
    // Done: the row's own text, colour and icon again.
    QCOMPARE(vazute.last().text, QStringLiteral("BACKUP · 200 GB liberi"));
    QCOMPARE(vazute.last().culoare, GRI());
    QVERIFY(!vazute.last().inel);
    QVERIFY(vazute.last().icon);
    QCOMPARE(citeste(B + QStringLiteral("/Nunta/b.raw")), r);
}

// The placeholder of an absent backup drive: the files wait, the ring shows
// the run dimmed.
void TstLinieBackup::discAbsent()
{
    QVERIFY(scrie(S + QStringLiteral("/Botez/a.jpg"), octeti(1000, 'a')));
    QVERIFY(scrie(S + QStringLiteral("/Botez/b.jpg"), octeti(2000, 'b')));
    configureaza(QStringLiteral("/media/nimeni/LIPSA"));
    CoadaBackup::scrie({ { S, QStringLiteral("Botez") } });

    Panou p;
    InelIcon inel(QRectF(0, 0, 50, 50));
    EtichetaSpatiata linie;
    QList<Vazut> vazute;
    rand(p, inel, linie, vazute);
    Backup::shared().porneste();
    // No icon will return here, because the run cannot finish without its drive, so any
    // publication ends the wait.
    QTRY_VERIFY_WITH_TIMEOUT(!vazute.isEmpty(), 60000);
    Backup::shared().laSchimbare = nullptr;

    QCOMPARE(vazute.last().text, QStringLiteral("Backup oprit  ·  reia 2 fișiere la conectare"));
    QCOMPARE(vazute.last().culoare, GRI());
    QVERIFY(vazute.last().inel);
    QVERIFY(vazute.last().inel->oprit);
    QCOMPARE(vazute.last().inel->total, 2);
    QVERIFY(!vazute.last().icon);

    // The row gone from the screen: nothing left to refresh, nothing breaks.
    p.inelBackup = nullptr;
    p.subBackup = nullptr;
    p.actualizeazaBackupUI();
    // The two files were never copied; emptying the queue leaves nothing waiting after this test.
    CoadaBackup::scrie({});
}

QTEST_MAIN(TstLinieBackup)
#include "tst_linie_backup.moc"
