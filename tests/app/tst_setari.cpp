// The settings pane as the panel builds and refreshes it, over the real
// configuration file in a fresh home.
#include <QtTest>

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

#include "app/panou_setari.h"
#include "controls/buton.h"
#include "controls/comutator.h"
#include "controls/eticheta.h"
#include "controls/paleta.h"
#include "controls/vedere.h"
#include "gazduit.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/documente.h"
#include "services/date/fisier_atomic.h"

#include <QDir>
#include <QFile>

namespace {

// The name is the last part of the path: "/media/x/1TB" gives "1TB", and "/" gives an empty name.
// Fields not set here keep the defaults of Volum.
Volum volum(const QString &cale, bool montat = true, bool intern = false)
{
    Volum v;
    v.cale = cale;
    v.nume = QFileInfo(cale).fileName();
    v.montat = montat;
    v.intern = intern;
    return v;
}

QColor cuAlpha(const QColor &c, float a)
{
    QColor r = c;
    r.setAlphaF(a);
    return r;
}

// The glass view of a pill: the Hover's first Vedere.
Vedere *sticlaDin(QWidget *card)
{
    // Only direct children are looked at, in the order they were added. The result is null when
    // there is none.
    for (QObject *o : card->children())
        if (auto *v = qobject_cast<Vedere *>(o))
            return v;
    return nullptr;
}

void scrieConf(const QString &linii)
{
    QDir().mkpath(DATE());
    // The header line keeps the file from being empty even when no settings are passed. A failing
    // QVERIFY leaves only this helper; the failure is recorded but the calling test goes on.
    QVERIFY(scrieAtomic(CONF(), ("# Dravona\n" + linii).toUtf8()));
}

} // namespace

Q_DECLARE_METATYPE(QList<Volum>)

class TstSetari : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QDir().mkpath(DATE()); }
    // Runs after each test and after each data row, so no key stored by one row is read by the
    // next.
    void cleanup() { QFile::remove(CONF()); }

    void randuri_data();
    void randuri();
    void titluriInOrdine();
    void liniaLegala();
    void actiuni();
    void comutatorulDeBackup();
    void sonda();
};

void TstSetari::randuri_data()
{
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QList<Volum>>("volume");
    QTest::addColumn<QString>("pastila");
    QTest::addColumn<QString>("bPastila");
    QTest::addColumn<QString>("verif");
    QTest::addColumn<QString>("bVerif");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<bool>("comPornit");
    QTest::addColumn<bool>("comActiv");
    QTest::addColumn<QString>("mod");
    QTest::addColumn<int>("pastilaAleasa");

    const QString pastilaDa = "Pornită. Sus rămâne drAVONA; un clic deschide panoul.";
    const QString pastilaNu = "Oprită. Panoul dispare de tot; îl deschizi din bara de sistem.";
    const QString verifNu = "Oprită. Fiecare fișier se verifică după mărime.";
    const QString verifDa = "Pornită. Fiecare fișier copiat se compară integral.";
    const QString faraDisc = "Conectează încă un disc sau o partiție, apoi o poți porni.";
    const QString backupNu = "Oprită. Fiecare card se copiază pe un singur disc.";
    const QString intreaba = "Cardul intră, panoul apare, tu apeși START.";
    const QList<Volum> doarTinta = { volum("/", true, true), volum("/media/x/1TB") };
    const QList<Volum> cuRezerva
        = { volum("/", true, true), volum("/media/x/1TB"), volum("/media/x/Rezerva") };
    const QList<Volum> nemontat = { volum("/media/x/1TB"), volum("/media/x/Rezerva", false) };

    QTest::newRow("gol") << "" << doarTinta << pastilaDa << "Oprește" << verifNu << "Pornește"
                         << faraDisc << false << false << intreaba << 0;
    QTest::newRow("PASTILA=nu") << "PASTILA=\"nu\"\n"
                                << doarTinta << pastilaNu << "Pornește" << verifNu << "Pornește"
                                << faraDisc << false << false << intreaba << 0;
    QTest::newRow("VERIFICARE=da") << "VERIFICARE=\"da\"\n"
                                   << cuRezerva << pastilaDa << "Oprește" << verifDa << "Oprește"
                                   << backupNu << false << true << intreaba << 0;
    QTest::newRow("BACKUP=da cu disc")
        << "BACKUP=\"da\"\nBACKUP_DRIVE=\"/media/x/Rezerva\"\n"
        << doarTinta << pastilaDa << "Oprește" << verifNu << "Pornește"
        << "Pornită. Fiecare card se copiază și pe Rezerva." << true << true << intreaba << 0;
    QTest::newRow("BACKUP=da fara disc")
        << "BACKUP=\"da\"\n"
        << doarTinta << pastilaDa << "Oprește" << verifNu << "Pornește"
        << "Pornită. Alege discul de rezervă în Selecție hard." << true << true << intreaba << 0;
    QTest::newRow("BACKUP=DA") << "BACKUP=\"DA\"\n"
                               << nemontat << pastilaDa << "Oprește" << verifNu << "Pornește"
                               << faraDisc << false << false << intreaba << 0;
    QTest::newRow("START_MODE=xyz") << "START_MODE=\"xyz\"\n"
                                    << cuRezerva << pastilaDa << "Oprește" << verifNu << "Pornește"
                                    << backupNu << false << true << "" << -1;
    QTest::newRow("START_MODE=5s")
        << "START_MODE=\"5s\"\n"
        << doarTinta << pastilaDa << "Oprește" << verifNu << "Pornește" << faraDisc << false
        << false << "Panoul apare și pornește singur după 5 secunde, dacă nu îl oprești." << 1;
    QTest::newRow("START_MODE=automat")
        << "START_MODE=\"automat\"\n"
        << doarTinta << pastilaDa << "Oprește" << verifNu << "Pornește" << faraDisc << false
        << false << "Importul pornește imediat ce intră cardul, în folderul lui memorat." << 2;
}

void TstSetari::randuri()
{
    QFETCH(QString, conf);
    QFETCH(QList<Volum>, volume);
    scrieConf(conf);
    Gazduit g;
    Panou &p = g.p;
    PanouSetari &s = *g.s;
    p.flux().volume = volume;
    p.flux().ales = "/media/x/1TB";
    // A probe would need a real folder: with access known, the row is fixed.
    s.accesStare = true;
    s.actualizeaza();

    QTEST(s.stPastila->text(), "pastila");
    QTEST(s.bPastila->titlu().text, "bPastila");
    QTEST(s.stVerif->text(), "verif");
    QTEST(s.bVerif->titlu().text, "bVerif");
    QTEST(s.stBackup->text(), "backup");
    auto *com = qobject_cast<ComutatorPortocaliu *>(s.comBackup);
    QVERIFY(com);
    QTEST(com->pornit(), "comPornit");
    QTEST(com->activ(), "comActiv");
    QFETCH(bool, comActiv);
    QCOMPARE(alphaDe(com), comActiv ? 1.0 : 0.4);
    QVERIFY(com->isEnabled());
    QTEST(s.stMod->text(), "mod");
    QFETCH(int, pastilaAleasa);
    QCOMPARE(s.pastileMod.size(), 3);
    for (int i = 0; i < 3; ++i) {
        Vedere *v = sticlaDin(s.pastileMod[i]);
        QVERIFY(v);
        QCOMPARE(v->aspect().fundal,
            std::optional<QColor>(
                i == pastilaAleasa ? cuAlpha(ORANGE(), 0.55f) : cuAlpha(Qt::white, 0.1f)));
        QCOMPARE(s.butoaneMod[i]->titlu().text, PanouSetari::moduri()[i].nume);
    }
    // No autostart entry in a fresh home; access granted.
    QCOMPARE(s.stLogin->text(), QString("Oprit. Deschizi Dravona de mână când ai carduri."));
    QCOMPARE(s.bLogin->titlu().text, QString("Pornește"));
    QCOMPARE(s.stAcces->text(), QString("Acordat. Dravona citește cardurile și scrie pe discuri."));
    QCOMPARE(s.bAcces->titlu().text, QString("Verifică"));
    QCOMPARE(
        s.stSuport->text(), QString("Ceva nu merge? Ne scrii din aplicație, cu jurnalul atașat."));
}

void TstSetari::titluriInOrdine()
{
    Gazduit g;
    PanouSetari &s = *g.s;
    const QStringList asteptat = { "Acces la carduri și discuri", "Pornire odată cu calculatorul",
        "Pastila de la marginea de sus", "Când intră un card", "Verificare completă",
        "Copie de rezervă", "Suport" };
    QStringList titluri;
    for (EtichetaSpatiata *t : s.titluriSetari)
        titluri << t->text();
    QCOMPARE(titluri, asteptat);
    // The block's 16 px labels are exactly these, in the order they were added.
    QStringList de16;
    for (QObject *o : s.blocSetari->children())
        if (auto *e = qobject_cast<EtichetaSpatiata *>(o))
            if (e->fontul() && e->fontul()->pixelSize() == 16)
                de16 << e->text();
    QCOMPARE(de16, asteptat);
    for (EtichetaSpatiata *t : s.titluriSetari)
        QCOMPARE(t->parentWidget(), s.blocSetari);
    // Status lines are 11.5 pt: not mistaken for titles.
    QVERIFY(!s.stAcces->fontul() || s.stAcces->fontul()->pixelSize() != 16);
}

void TstSetari::liniaLegala()
{
    Gazduit g;
    PanouSetari &s = *g.s;
    auto *t = qobject_cast<QTextBrowser *>(s.stDocs);
    QVERIFY(t);
    QCOMPARE(t->toPlainText(),
        QString("Prin folosire accepți Termenii și condițiile, Contractul de licență și "
                "Politica de confidențialitate."));
    QVERIFY(!t->openLinks());
    QCOMPARE(t->document()->documentMargin(), 0.0);
    QMap<QString, QString> legaturi;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isAnchor())
                legaturi.insert(f.text(), f.charFormat().anchorHref());
        }
    QMap<QString, QString> asteptat;
    for (const auto &[fraza, doc] : PanouSetari::legaturiLegale())
        if (!Documente::urlDoc(doc).isEmpty())
            asteptat.insert(fraza, QUrl::fromLocalFile(Documente::urlDoc(doc)).toString());
    QCOMPARE(asteptat.size(), 3); // the build ships the three documents
    QCOMPARE(legaturi, asteptat);
}

void TstSetari::actiuni()
{
    scrieConf("");
    Gazduit g;
    Panou &p = g.p;
    PanouSetari &s = *g.s;
    p.seteazaSetari(true);
    // The pill twice: off, then on again.
    s.comutaPastila();
    QCOMPARE(Conf::get("PASTILA", "?"), QString("nu"));
    s.comutaPastila();
    QCOMPARE(Conf::get("PASTILA", "?"), QString("da"));
    // An absent VERIFICARE turns on at the first press.
    s.comutaVerificare();
    QCOMPARE(Conf::get("VERIFICARE", "?"), QString("da"));
    // A pill's click stores its mode and the refresh highlights it.
    scrieConf("START_MODE=\"xyz\"\n");
    s.butoaneMod[2]->click();
    QCOMPARE(Conf::get("START_MODE", "?"), QString("automat"));
    s.actualizeaza();
    QCOMPARE(sticlaDin(s.pastileMod[2])->aspect().fundal,
        std::optional<QColor>(cuAlpha(ORANGE(), 0.55f)));
    // Login at start: the entry written, read as on, removed by a second press.
    s.bLogin->click();
    QVERIFY(QFileInfo::exists(HOME() + "/.config/autostart/ro.volantiro.dravona.desktop"));
    s.actualizeaza();
    QCOMPARE(
        s.stLogin->text(), QString("Pornit. Dravona e gata la fiecare pornire a calculatorului."));
    QCOMPARE(s.bLogin->titlu().text, QString("Oprește"));
    s.bLogin->click();
    QVERIFY(!QFileInfo::exists(HOME() + "/.config/autostart/ro.volantiro.dravona.desktop"));
    // A file where the autostart folder should be: the reason shows in the
    // confirmation line, in red.
    QVERIFY(QDir(HOME() + "/.config/autostart").removeRecursively());
    {
        QFile f(HOME() + "/.config/autostart");
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    s.bLogin->click();
    QVERIFY(p.confirmare->text().startsWith("Nu am putut schimba pornirea la login: "));
    QVERIFY(p.confirmare->text().size() > 40);
    QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(ROSU()));
    QFile::remove(HOME() + "/.config/autostart");
    // "Gata" ends the first run.
    s.gataSetari();
    QCOMPARE(Conf::get("PRIMA_PORNIRE", "?"), QString("gata"));
    QVERIFY(!p.setariDeschise());
}

void TstSetari::comutatorulDeBackup()
{
    scrieConf("");
    Gazduit g;
    Panou &p = g.p;
    PanouSetari &s = *g.s;
    p.seteazaSetari(true);
    p.flux().volume = { volum("/media/x/1TB"), volum("/media/x/Rezerva") };
    p.flux().ales = "/media/x/1TB";
    s.actualizeaza();
    auto *com = qobject_cast<ComutatorPortocaliu *>(s.comBackup);
    QVERIFY(com && com->activ() && !com->pornit());
    // The switch flips itself, then its action stores what it shows.
    QTest::mousePress(com, Qt::LeftButton, {}, QPoint(29, 16));
    QCOMPARE(Conf::get("BACKUP", "?"), QString("da"));
    QTest::mousePress(com, Qt::LeftButton, {}, QPoint(29, 16));
    QCOMPARE(Conf::get("BACKUP", "?"), QString("nu"));
    // Only the destination left: the switch is inactive and swallows presses.
    p.flux().volume = { volum("/media/x/1TB") };
    s.actualizeaza();
    QVERIFY(!com->activ());
    QTest::mousePress(com, Qt::LeftButton, {}, QPoint(29, 16));
    QCOMPARE(Conf::get("BACKUP", "?"), QString("nu"));
    QVERIFY(!com->pornit());
}

void TstSetari::sonda()
{
    Gazduit g;
    Panou &p = g.p;
    PanouSetari &s = *g.s;
    p.seteazaSetari(true);
    QTemporaryDir dir;
    // A folder that was never there (a card pulled): undetermined, nothing
    // stored, and the next refresh may probe again.
    Card plecat;
    plecat.cale = dir.path() + "/plecat";
    p.flux().carduri = { plecat };
    s.actualizeaza();
    QVERIFY(s.accesInCurs);
    QCOMPARE(s.stAcces->text(), QString("Se verifică accesul…"));
    // A second probe while one runs is dropped, its completion with it.
    bool alDoilea = false;
    s.verificaAccesInFundal(dir.path(), [&](bool) { alDoilea = true; });
    QTRY_VERIFY_WITH_TIMEOUT(!s.accesInCurs, DRAVONA_QTRY_MS);
    QVERIFY(!s.accesStare.has_value());
    QVERIFY(!alDoilea);

    // A readable folder: granted, and the row says so.
    Card c;
    c.cale = dir.path();
    p.flux().carduri = { c };
    s.actualizeaza();
    QTRY_VERIFY_WITH_TIMEOUT(s.accesStare.has_value(), DRAVONA_QTRY_MS);
    QVERIFY(*s.accesStare);
    QCOMPARE(s.stAcces->text(), QString("Acordat. Dravona citește cardurile și scrie pe discuri."));

    // Pressing the button probes again; a result after the pane was left
    // is stored without a refresh.
    s.stAcces->seteazaText("neschimbat");
    p.seteazaSetari(false);
    s.verificaAcces();
    QVERIFY(!s.accesStare.has_value());
    QTRY_VERIFY_WITH_TIMEOUT(s.accesStare.has_value(), DRAVONA_QTRY_MS);
    QCOMPARE(s.stAcces->text(), QString("neschimbat"));

    // Nothing to probe (a network share is never probed): the row explains
    // that it checks itself later.
    p.flux().carduri.clear();
    Volum share = volum(dir.path());
    share.share = true;
    p.flux().volume = { volum("/", true, true), share };
    p.seteazaSetari(true);
    s.actualizeaza();
    QCOMPARE(s.stAcces->text(), QString("Se verifică singur la primul card sau disc introdus."));
    QVERIFY(!s.accesInCurs);
}

QTEST_MAIN(TstSetari)
#include "tst_setari.moc"
