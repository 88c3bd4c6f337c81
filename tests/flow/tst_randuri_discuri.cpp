// The drive list on the real panel: the rows it builds for each kind of
// drive, choosing the destination and the backup drive, the coalesced
// scans, the animated rebuild (also when the panel closes during it) and the
// server addresses handed to a recording opener.
#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/paleta.h"
#include "controls/strat.h"
#include "controls/timp_test.h"
#include "controls/vedere.h"
#include "flow/lista_discuri.h"
#include "randuri_test.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/retea/retea.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/volume_externe.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace randuri_test;

Q_DECLARE_METATYPE(Volum)

namespace {

Volum server(const QString &host)
{
    Volum v;
    v.nume = host;
    v.dev = QStringLiteral("smb://") + host;
    v.retea = true;
    return v;
}

// Rows the scans deliver after the root's, through the network rows' hook;
// every call counted.
std::atomic<int> g_scanari{ 0 };
QList<Volum> g_randuri;
QMutex g_lacat;

void randuriScanate(const QList<Volum> &l)
{
    QMutexLocker m(&g_lacat);
    g_randuri = l;
}

} // namespace

class TstRanduriDiscuri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        asiguraDate();
        folosesteRanduriRetea([](QList<Volum> &r, const QList<IntrareMontare> &) {
            ++g_scanari;
            QMutexLocker m(&g_lacat);
            r += g_randuri;
        });
    }
    void init()
    {
        QFile::remove(CONF());
        randuriScanate({});
    }

    void randPeFel_data();
    void randPeFel();
    void listaGoalaSiAntet();
    void alegeSiMarcheaza();
    void scanariComasate();
    void montareEsuataReface();
    void animatSiInchis();
    void adreseServer();
    void benzi_data();
    void benzi();
};

void TstRanduriDiscuri::randPeFel_data()
{
    QTest::addColumn<Volum>("v");
    QTest::addColumn<QString>("linia2");
    QTest::addColumn<QString>("cuvant");
    QTest::addColumn<int>("fel"); // FelIcon
    QTest::addColumn<bool>("activ");
    QTest::addColumn<bool>("backup"); // the BACKUP pill

    QTest::newRow("mounted") << drive("Arhiva") << "400 GB liberi din 1000 GB"
                             << "Demontează" << int(FelIcon::hdd) << true << true;
    QTest::newRow("unmounted") << drive("Rece", false) << "1000 GB  ·  demontat"
                               << "Montează" << int(FelIcon::hdd) << false << false;
    Volum s = drive("foto");
    s.cale = QStringLiteral("/run/user/0/gvfs/smb-share:server=nas,share=foto");
    s.share = true;
    QTest::newRow("share") << s << "400 GB liberi din 1000 GB"
                           << "Demontează" << int(FelIcon::hdd) << true << true;
    QTest::newRow("server") << server("nas.local") << "server în rețea  ·  neconectat"
                            << "Conectează" << int(FelIcon::nas) << false << false;
    Volum f;
    f.nume = QStringLiteral("Oglinda");
    f.cale = QStringLiteral("/media/test/Oglinda");
    QTest::newRow("placeholder") << f << "0 GB  ·  demontat"
                                 << "" << int(FelIcon::hdd) << false << false;
}

// One drive of each kind beside the root: its icon, its second line, its
// mount control, its pills and its buttons' identifiers.
void TstRanduriDiscuri::randPeFel()
{
    QFETCH(Volum, v);
    Conf::scrie(QStringLiteral("/"), QStringLiteral("Poze"));
    Conf::set(QStringLiteral("BACKUP"), QStringLiteral("da"));
    Conf::set(QStringLiteral("BACKUP_DRIVE"), QStringLiteral("/media/test/Altul"));
    Panou p;
    Volum radacina;
    radacina.nume = QStringLiteral("Intern");
    radacina.cale = QStringLiteral("/");
    radacina.montat = radacina.intern = true;
    radacina.total = 100'000'000'000;
    radacina.liber = 25'000'000'000;
    p.flux().volume = { radacina, v };
    p.refaLista(false);

    const QWidget *r = rand(p, cheieRand(v));
    QVERIFY(r);
    QCOMPARE(Cadru::cadru(r), QRectF(Cadru::cadru(r).topLeft(), QSizeF(526, 76)));
    QTEST(linia2(r), "linia2");
    QTEST(cuvantMontare(r), "cuvant");
    QTEST(int(inel(r)->icon()->fel()), "fel");
    QTEST(inel(r)->activ(), "activ");
    QFETCH(bool, backup);
    QCOMPARE(
        !butoane(r, v.cale).isEmpty() &&
            [&] {
                for (Buton *b : butoane(r, v.cale))
                    if (b->titlu().text == QLatin1String("BACKUP"))
                        return true;
                return false;
            }(),
        backup);
    QVERIFY(!arePastila(r, QStringLiteral("DESTINAȚIE")));
    const AspectRand a = aspectRand(v, p.flux().ales, true, QStringLiteral("/media/test/Altul"));
    if (!a.idMontare.isEmpty())
        QVERIFY(controlMontare(r) && controlMontare(r)->objectName() == a.idMontare);
    else
        QVERIFY(!controlMontare(r));
    // The name and the overlay act on the same identifier.
    QCOMPARE(butoane(r, a.idNume).size() >= 2, true);

    // The root: chosen (the configured drive), its own icon, no mount control.
    const QWidget *rr = rand(p, QStringLiteral("disc:/"));
    QCOMPARE(linia2(rr), QStringLiteral("25 GB liberi din 100 GB  ·  discul calculatorului"));
    QCOMPARE(inel(rr)->icon()->fel(), FelIcon(FelIcon::mac));
    QCOMPARE(inel(rr)->fractie(), 0.75);
    QVERIFY(arePastila(rr, QStringLiteral("DESTINAȚIE")));
    QVERIFY(!controlMontare(rr));
    QCOMPARE(p.numeFolder->text(), QStringLiteral("Intern  ›  Poze"));
}

void TstRanduriDiscuri::listaGoalaSiAntet()
{
    Panou p;
    p.refaLista(false);
    QVERIFY(p.cheiAfisate.isEmpty());
    QCOMPARE(p.listaHard->findChildren<EtichetaSpatiata *>().size(), 1);
    QCOMPARE(p.listaHard->findChild<EtichetaSpatiata *>()->text(),
        QStringLiteral("Niciun hard extern conectat."));

    // A chosen drive that is gone: the configured one is chosen, and when that
    // one is not listed either, no row is chosen and the destination is dim.
    Conf::scrie(QStringLiteral("/media/test/Lipsa"), QString());
    p.flux().ales = QStringLiteral("/media/test/Plecat");
    Volum s = drive("foto");
    s.share = true;
    p.flux().volume = { drive("A"), s, server("nas.local") };
    p.refaLista(false);
    QCOMPARE(p.flux().ales, QStringLiteral("/media/test/Lipsa"));
    QCOMPARE(p.cheiAfisate,
        QStringList(
            { "disc:/media/test/A", "antet", "disc:/media/test/foto", "retea:smb://nas.local" }));
    QCOMPARE(p.vecheShare, QSet<QString>({ "disc:/media/test/foto" }));
    QCOMPARE(p.randuri.size(), 3);
    for (const QString &k : p.cheiAfisate)
        QVERIFY(!arePastila(rand(p, k), QStringLiteral("DESTINAȚIE")));
    QVERIFY(!p.icTinta->activ());
    QCOMPARE(p.numeFolder->text(), QStringLiteral("Lipsa"));
    // Rows stack from the top, 12 apart; the header is 14 high.
    QCOMPARE(Cadru::cadru(rand(p, "antet")).y(), 88.0);
    QCOMPARE(Cadru::cadru(rand(p, "disc:/media/test/foto")).y(), 114.0);

    // The Avahi daemon not reached: a grey line under the rows says that no
    // server can be looked for; it goes once the daemon answers again.
    auto linii = [&p] {
        QStringList t;
        for (auto *e : p.listaHard->findChildren<EtichetaSpatiata *>())
            t << e->text();
        return t;
    };
    const QString faraAvahi = QStringLiteral("Nu caut servere în rețea: avahi-daemon nu rulează.");
    QVERIFY(!linii().contains(faraAvahi));
    retea().faraDaemon();
    p.refaLista(false);
    QVERIFY(linii().contains(faraAvahi));
    retea().gazdaNoua(QStringLiteral("masina-test"));
    p.refaLista(false);
    QVERIFY(!linii().contains(faraAvahi));
}

void TstRanduriDiscuri::alegeSiMarcheaza()
{
    Conf::set(QStringLiteral("BACKUP"), QStringLiteral("da"));
    const Volum a = drive("A"), b = drive("B");
    randuriScanate({ a, b });
    Panou p;
    p.flux().reincarca();
    QTRY_VERIFY(rand(p, cheieRand(b)));

    // The BACKUP pill of B marks it; its second click gives it up.
    auto pastila = [&](const Volum &v) -> Buton * {
        for (Buton *x : butoane(rand(p, cheieRand(v)), v.cale))
            if (x->titlu().text == QLatin1String("BACKUP"))
                return x;
        return nullptr;
    };
    QVERIFY(pastila(b));
    QCOMPARE(pastila(b)->toolTip(), QStringLiteral("Folosește unitatea pentru backup"));
    QPointer<QWidget> vechi = rand(p, cheieRand(b));
    pastila(b)->click();
    QCOMPARE(Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()), b.cale);
    QTRY_VERIFY(!vechi);
    QCOMPARE(pastila(b)->toolTip(), QStringLiteral("Discul de backup. Clic: renunți la el."));
    QCOMPARE(pastila(b)->titlu().culoare, ORANGE());
    // Its ring and second line go to the backup line.
    QCOMPARE(p.inelBackup.data(), inel(rand(p, cheieRand(b))));
    QCOMPARE(p.subBackupNormal, QStringLiteral("400 GB liberi din 1000 GB"));
    QVERIFY(p.subBackup && p.subBackup->parentWidget() == rand(p, cheieRand(b)));
    pastila(b)->click();
    QCOMPARE(Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()), QString());
    pastila(b)->click();

    // Choosing the backup drive as destination stops using it for backup.
    p.confirmare->seteazaText(QStringLiteral("ceva"));
    vechi = rand(p, cheieRand(b));
    numeButon(rand(p, cheieRand(b)))->click();
    QCOMPARE(p.flux().ales, b.cale);
    QCOMPARE(Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()), QString());
    QCOMPARE(p.confirmare->text(), QString());
    QTRY_VERIFY(!vechi);
    QVERIFY(arePastila(rand(p, cheieRand(b)), QStringLiteral("DESTINAȚIE")));
    QVERIFY(!pastila(b));
    QVERIFY(pastila(a));
    // Only the folder changes the configured drive.
    QCOMPARE(Conf::citeste().drive, Conf::driveImplicit());
}

// However many refreshes come while a scan runs, one more scan follows it.
void TstRanduriDiscuri::scanariComasate()
{
    Panou p;
    auto poarta = std::make_shared<QSemaphore>();
    coadaDiscuri().adauga([poarta] { poarta->acquire(); });
    const int inainte = g_scanari;
    for (int i = 0; i < 5; ++i)
        p.flux().reincarca();
    QVERIFY(p.flux().scanVolume && p.flux().rescanVolume);
    poarta->release();
    QTRY_VERIFY(!p.flux().scanVolume);
    QCOMPARE(g_scanari - inainte, 2);
    QVERIFY(!p.flux().rescanVolume);
}

// A mount that fails still rebuilds the list; the clicked control is dimmed meanwhile.
void TstRanduriDiscuri::montareEsuataReface()
{
    const Volum v = drive("Nimic", false);
    randuriScanate({ v });
    Panou p;
    p.flux().reincarca();
    QTRY_VERIFY(rand(p, cheieRand(v)));
    QPointer<QWidget> vechi = rand(p, cheieRand(v));
    Buton *b = controlMontare(vechi);
    QVERIFY(b && b->activ());
    b->click();
    QVERIFY(!b->activ());
    QTRY_VERIFY(!vechi);
    QVERIFY(controlMontare(rand(p, cheieRand(v)))->activ());
}

// Rows that leave fade, the rest slide and the panel's height follows; a
// close during the fade or during the height animation leaves the closed
// panel as a close with nothing else going on leaves it.
void TstRanduriDiscuri::animatSiInchis()
{
    TimpTest t;
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    // inchidePeste: 0 no change, 1 close during the fade, 2 during the height animation.
    auto cadruInchis = [&](int inchidePeste, QRectF &cadru) {
        randuriScanate({ drive("A"), drive("B"), drive("C") });
        auto p = std::make_unique<Panou>();
        p->deschide();
        t.avanseaza(2.5, 150);
        QTRY_VERIFY(!p->flux().scanVolume);
        t.avanseaza(2, 120);
        QVERIFY(!p->cronInaltime);
        QVERIFY(p->cheiAfisate.contains("disc:/media/test/B"));
        if (inchidePeste > 0) {
            randuriScanate({ drive("A"), drive("C") });
            p->flux().reincarca();
            QTRY_VERIFY(p->inScoatere);
        }
        if (inchidePeste == 2) {
            t.avanseaza(0.4, 6);
            QVERIFY(p->cronInaltime);
        }
        p->inchide();
        t.avanseaza(3, 180);
        QVERIFY(!p->inScoatere && !p->cronInaltime);
        if (inchidePeste > 0)
            QVERIFY(!p->cheiAfisate.contains("disc:/media/test/B"));
        cadru = Cadru::cadru(p->capsula);
    };
    QRectF fara, inFade, inInaltime;
    cadruInchis(0, fara);
    cadruInchis(1, inFade);
    cadruInchis(2, inInaltime);
    QCOMPARE(inFade, fara);
    QCOMPARE(inInaltime, fara);

    // Open all along: the leaving row fades, the height animation runs, and
    // requests meanwhile wait for it and then rebuild once.
    randuriScanate({ drive("A"), drive("B"), drive("C") });
    Panou p;
    p.deschide();
    t.avanseaza(2.5, 150);
    QTRY_VERIFY(!p.flux().scanVolume);
    t.avanseaza(2, 120);
    QVERIFY(!p.cronInaltime);
    const double h0 = Cadru::cadru(p.capsula).height();
    QPointer<QWidget> b = rand(p, "disc:/media/test/B");
    QPointer<QWidget> c = rand(p, "disc:/media/test/C");
    randuriScanate({ drive("A"), drive("C") });
    p.flux().reincarca();
    QTRY_VERIFY(p.inScoatere);
    t.avanseaza(0.2);
    QVERIFY(b && alphaDe(b) == 0);
    t.avanseaza(0.2);
    QVERIFY(!p.inScoatere);
    QVERIFY(p.cronInaltime);
    QVERIFY(!c || !c->isVisible());
    // The kept row that moved up slides from where it stood.
    QWidget *c2 = rand(p, "disc:/media/test/C");
    QVERIFY(Strat::existent(c2) && Strat::existent(c2)->are(QStringLiteral("aluneca")));
    QVERIFY(!Strat::existent(rand(p, "disc:/media/test/A"))
        || !Strat::existent(rand(p, "disc:/media/test/A"))->are(QStringLiteral("aluneca")));
    for (int i = 0; i < 10; ++i)
        p.reincarcaLista();
    QVERIFY(p.listaAmanata);
    t.avanseaza(1.5, 90);
    QVERIFY(!p.cronInaltime && !p.listaAmanata);
    QCOMPARE(p.cheiAfisate, QStringList({ "disc:/", "disc:/media/test/A", "disc:/media/test/C" }));
    QCOMPARE(Cadru::cadru(p.capsula).height(), p.menuH + p.latH);
    QVERIFY(p.latH <= h0);
    QCOMPARE(Cadru::cadru(p.capsula).width(), 600.0);
}

// What a server row's "Conectează" hands to the desktop: a recording
// xdg-open first in PATH writes down each address it is given.
void TstRanduriDiscuri::adreseServer()
{
    QTemporaryDir bin;
    const QString jurnal = bin.path() + QStringLiteral("/deschise");
    QFile s(bin.path() + QStringLiteral("/xdg-open"));
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"" + jurnal.toLocal8Bit() + "\"\n");
    s.close();
    s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    auto deschise = [&] {
        QFile f(jurnal);
        return f.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)
            : QStringList();
    };
    TimpTest t;
    Panou p;
    struct Caz
    {
        const char *id;
        bool deschis;
    };
    const Caz cazuri[] = {
        { "M|smb://nas.local", true },
        { "M|smb://a$(touch x)", false },
        { "M|smb://nas.local/foto", false },
        { "M|smb://NAS de acasa.local", false },
        { "M|smb://", false },
        { "M|afp://[fe80::1]:548", true },
        { "M|smb://192.168.7.9", true },
    };
    QStringList asteptat;
    for (const Caz &c : cazuri) {
        p.flux().conectareInCurs.reset();
        p.deschide();
        t.avanseaza(2.5, 100);
        p.comutaMontare(QString::fromUtf8(c.id));
        QVERIFY(!p.deschis);
        QVERIFY(p.flux().conectareInCurs);
        // Nothing is asked of the desktop before 0.3 s.
        t.avanseaza(0.28, 4);
        QCOMPARE(Animatie::active() > 0 || !c.deschis, true);
        t.avanseaza(0.05, 2);
        if (c.deschis) {
            asteptat << QString::fromUtf8(c.id).mid(2);
            QTRY_COMPARE(deschise(), asteptat);
        }
        t.avanseaza(1.5, 20);
    }
    // The refused ones were never opened, not even late.
    QTRY_COMPARE(deschise(), asteptat);
}

void TstRanduriDiscuri::benzi_data()
{
    QTest::addColumn<double>("inaltimeDoc");
    QTest::addColumn<int>("derulat");
    QTest::addColumn<bool>("ascuns");
    QTest::addColumn<double>("sus");
    QTest::addColumn<double>("jos");
    QTest::newRow("fits") << 100.0 << 0 << false << 0.0 << 0.0;
    QTest::newRow("more below") << 400.0 << 0 << false << 0.0 << 1.0;
    QTest::newRow("scrolled 1") << 400.0 << 1 << false << 0.0 << 1.0;
    QTest::newRow("scrolled 2") << 400.0 << 2 << false << 1.0 << 1.0;
    QTest::newRow("1 above the end") << 400.0 << 299 << false << 1.0 << 0.0;
    QTest::newRow("2 above the end") << 400.0 << 298 << false << 1.0 << 1.0;
    QTest::newRow("at the end") << 400.0 << 300 << false << 1.0 << 0.0;
    QTest::newRow("hidden list") << 400.0 << 100 << true << 0.0 << 0.0;
}

// The fade bands over the list's edges show only where rows lie beyond them.
void TstRanduriDiscuri::benzi()
{
    QFETCH(double, inaltimeDoc);
    QFETCH(int, derulat);
    QFETCH(bool, ascuns);
    Panou p;
    p.derulareHard->setVisible(!ascuns);
    Cadru::seteaza(p.derulareHard, QRectF(40, 200, 546, 100));
    Cadru::seteaza(p.docHard, QRectF(0, 0, 546, inaltimeDoc));
    p.derulareHard->verticalScrollBar()->setRange(0, int(inaltimeDoc) - 100);
    p.derulareHard->verticalScrollBar()->setValue(derulat);
    p.actualizeazaMascaLista();
    QTEST(alphaDe(p.benziLista[0]), "sus");
    QTEST(alphaDe(p.benziLista[1]), "jos");
    QCOMPARE(Cadru::cadru(p.benziLista[0]), QRectF(40, 256, 546, 44));
    QCOMPARE(Cadru::cadru(p.benziLista[1]), QRectF(40, 200, 546, 44));
}

QTEST_MAIN(TstRanduriDiscuri)
#include "tst_randuri_discuri.moc"
