// Mounting and unmounting real ext4 images from the drive rows: the control
// turns "Montează" into "Demontează" and back, a busy drive stays mounted
// and the panel names who holds it, the drive an import writes to is not
// unmounted while it works, and a backup copying onto a drive lets go of it
// before the drive is unmounted.
#include "services/backup/backup_fixtura.h"
#include "tools/fixtura_discuri.h"

#include "controls/paleta.h"
#include "flow/lista_discuri.h"
#include "platform/operatii_volum.h"
#include "platform/tabel_montari.h"
#include "randuri_test.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <memory>
#include <unistd.h>

using namespace randuri_test;

class TstMontareDiscuri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        asiguraDate();
        m_f = std::make_unique<FixturaDiscuri>();
    }
    void cleanupTestCase()
    {
        // What a failed test left mounted outside the fixture's folder.
        for (const QString &c : std::as_const(m_paza)) {
            if (TabelMontari::eRadacina(c))
                FixturaDiscuri::program(QStringLiteral("umount"), { c });
            ::rmdir(c.toLocal8Bit().constData());
        }
        m_f.reset();
    }
    void monteazaSiDemonteaza();
    void demontareOcupata();
    void refuzatInTimpulImportului();
    void backupulElibereazaDiscul();

private:
    QString eticheta(const char *baza) const
    {
        // Unique per run: other tests may mount under /media at the same time.
        return QString::fromLatin1(baza) + QString::number(::getpid() % 10000);
    }
    // The row of the drive named nume, once a scan lists it as montat says.
    static const Volum *gasit(const Panou &p, const QString &nume, bool montat)
    {
        for (const Volum &v : p.flux().volume)
            if (v.nume == nume && v.montat == montat)
                return &v;
        return nullptr;
    }

    std::unique_ptr<FixturaDiscuri> m_f;
    QStringList m_paza;
};

void TstMontareDiscuri::monteazaSiDemonteaza()
{
    const QString et = eticheta("DRV");
    const DiscTest d = m_f->nou(QStringLiteral("ext4"), et, QStringLiteral("64M"));
    QVERIFY(!d.loop.isEmpty());
    QVERIFY(FixturaDiscuri::program(QStringLiteral("umount"), { d.cale }));
    const QString media = OperatiiVolum::caleMontare(et);
    m_paza << media;

    Panou p;
    p.flux().reincarca();
    QTRY_VERIFY_WITH_TIMEOUT(gasit(p, et, false), DRAVONA_QTRY_MS);
    Volum v = *gasit(p, et, false);
    QCOMPARE(v.dev, d.nume());
    QWidget *r = rand(p, cheieRand(v));
    QCOMPARE(cuvantMontare(r), QStringLiteral("Montează"));
    QCOMPARE(linia2(r), QStringLiteral("0 GB  ·  demontat"));
    QCOMPARE(controlMontare(r)->objectName(), QStringLiteral("M|") + d.nume());

    controlMontare(r)->click();
    QTRY_VERIFY_WITH_TIMEOUT(gasit(p, et, true), DRAVONA_QTRY_MS);
    v = *gasit(p, et, true);
    QCOMPARE(v.cale, media);
    QVERIFY(TabelMontari::eRadacina(media));
    QTRY_VERIFY(rand(p, cheieRand(v)));
    r = rand(p, cheieRand(v));
    QCOMPARE(cuvantMontare(r), QStringLiteral("Demontează"));
    QVERIFY(inel(r)->activ());
    QVERIFY(linia2(r).endsWith(QStringLiteral(" liberi din 0 GB")));

    controlMontare(r)->click();
    QTRY_VERIFY_WITH_TIMEOUT(gasit(p, et, false), DRAVONA_QTRY_MS);
    QVERIFY(!TabelMontari::eRadacina(media));
    QTRY_COMPARE(
        cuvantMontare(rand(p, cheieRand(*gasit(p, et, false)))), QStringLiteral("Montează"));
}

void TstMontareDiscuri::demontareOcupata()
{
    const QString et = eticheta("OCUP");
    const DiscTest d = m_f->nou(QStringLiteral("ext4"), et, QStringLiteral("64M"));
    QVERIFY(!d.loop.isEmpty());
    QProcess somn;
    somn.setWorkingDirectory(d.cale);
    somn.start(QStringLiteral("sleep"), { QStringLiteral("120") });
    QVERIFY(somn.waitForStarted());

    Panou p;
    p.flux().reincarca();
    QTRY_VERIFY_WITH_TIMEOUT(gasit(p, et, true), DRAVONA_QTRY_MS);
    const QString cheie = cheieRand(*gasit(p, et, true));
    QPointer<QWidget> r = rand(p, cheie);
    Buton *b = controlMontare(r);
    QCOMPARE(b->objectName(), QStringLiteral("U|") + d.cale);
    b->click();
    QVERIFY(!b->activ());

    const QString mesaj = QStringLiteral("Discul %1 e încă folosit de: sleep (%2).")
                              .arg(QFileInfo(d.cale).fileName())
                              .arg(somn.processId());
    QTRY_COMPARE_WITH_TIMEOUT(p.confirmare->text(), mesaj, DRAVONA_QTRY_MS);
    QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(ROSU()));
    QVERIFY(TabelMontari::eRadacina(d.cale));
    // The list is rebuilt: a fresh control that can be clicked again.
    QTRY_VERIFY(!r);
    QVERIFY(controlMontare(rand(p, cheie))->activ());
    QCOMPARE(cuvantMontare(rand(p, cheie)), QStringLiteral("Demontează"));
    somn.kill();
    somn.waitForFinished();
}

void TstMontareDiscuri::refuzatInTimpulImportului()
{
    const QString et = eticheta("IMPORT");
    const DiscTest d = m_f->nou(QStringLiteral("ext4"), et, QStringLiteral("64M"));
    QVERIFY(!d.loop.isEmpty());
    QVERIFY(scrieAtomic(
        STARE(), QByteArray("state=copying\nsubtitle=") + d.cale.toUtf8() + "/Nunta/2024\n"));

    // The flow alone refuses and says why, in red: no panel is needed.
    {
        FluxImport f;
        f.inLucru = true;
        Volum v;
        v.nume = et;
        v.cale = d.cale;
        f.volume = { v };
        QSignalSpy mesaje(&f, &FluxImport::confirmat);
        QVERIFY(!f.comutaMontare(QStringLiteral("U|") + d.cale));
        QCOMPARE(mesaje.size(), 1);
        const Confirmare spus = mesaje.at(0).at(0).value<Confirmare>();
        QCOMPARE(
            spus.text, QStringLiteral("Nu pot demonta %1 cât timp importul scrie pe el.").arg(et));
        QCOMPARE(spus.ton, TonConfirmare::Rosu);
        QVERIFY(TabelMontari::eRadacina(d.cale));
    }

    Panou p;
    p.flux().reincarca();
    QTRY_VERIFY_WITH_TIMEOUT(gasit(p, et, true), DRAVONA_QTRY_MS);
    const QString cheie = cheieRand(*gasit(p, et, true));
    p.flux().inLucru = true;
    Buton *b = controlMontare(rand(p, cheie));
    b->click();
    QCOMPARE(p.confirmare->text(),
        QStringLiteral("Nu pot demonta %1 cât timp importul scrie pe el.").arg(et));
    QVERIFY(b->activ());
    QVERIFY(TabelMontari::eRadacina(d.cale));

    // Once the import is over the same click unmounts it.
    p.flux().inLucru = false;
    b->click();
    QTRY_VERIFY_WITH_TIMEOUT(!TabelMontari::eRadacina(d.cale), DRAVONA_QTRY_MS);
}

void TstMontareDiscuri::backupulElibereazaDiscul()
{
    const QString etB = eticheta("BKP");
    const DiscTest s = m_f->nou(QStringLiteral("ext4"), eticheta("SRC"), QStringLiteral("1G"));
    const DiscTest b = m_f->nou(QStringLiteral("ext4"), etB, QStringLiteral("1G"));
    QVERIFY(!s.loop.isEmpty() && !b.loop.isEmpty());
    QVERIFY(
        fixtura::scrie(s.cale + QStringLiteral("/Nunta/mare.bin"), test::octeti(300000000, 'm')));
    fixtura::configureaza(b.cale);
    CoadaBackup::scrie({ { s.cale, QStringLiteral("Nunta") } });

    Panou p;
    p.flux().reincarca();
    QTRY_VERIFY_WITH_TIMEOUT(gasit(p, etB, true), DRAVONA_QTRY_MS);
    const QString cheie = cheieRand(*gasit(p, etB, true));
    Backup::shared().porneste();
    const QString partial = b.cale + QStringLiteral("/Nunta/.mare.bin.dravona-partial");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partial).size() > 16 * 1048576, DRAVONA_QTRY_MS);
    QVERIFY(Backup::shared().stare().lucreaza);

    // The copy holds files open on the drive: unmounted only after the run stopped.
    controlMontare(rand(p, cheie))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!TabelMontari::eRadacina(b.cale), DRAVONA_QTRY_MS);
    QVERIFY(!Backup::shared().stare().lucreaza);
    QCOMPARE(p.confirmare->text(), QString());
    CoadaBackup::scrie({});
}

QTEST_MAIN(TstMontareDiscuri)
#include "tst_montare_discuri.moc"
