// How changes reach the screen: the height animation, the transition
// chooser's guards, the card and removal timelines, opening and closing
// and the park rule. Everything runs on the test clock; the park timer is a
// real QTimer, checked and fired by hand.
#include <QtTest>

#include <QCursor>
#include <QLineEdit>
#include <QWindow>
#include <memory>

#include "controls/animatie.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/timp_test.h"
#include "controls/vedere.h"
#include "flux_test.h"
#include "panel/panou.h"
#include "panel/parcare.h"
#include "panel/semn.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "sonda_panou.h"

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

double inaltime(const Panou &p)
{
    return Cadru::model(SondaPanou(p).capsula).height();
}

} // namespace

class TstTranzitii : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void inaltimeaAjungeLaTinta();
    void inaltimeaInlocuita();
    void inaltimeaFaraMoale();
    void ceriDuranteInaltimii();
    void scoatereaRenuntaLaCereri();
    void trecereaPrincipala_data();
    void trecereaPrincipala();
    void strangereLenta_data();
    void strangereLenta();
    void cardIntra();
    void cardIese();
    void cardPrinAseaza();

    void deschidere_data();
    void deschidere();
    void inchidere_data();
    void inchidere();
    void ultimulApelCastiga_data();
    void ultimulApelCastiga();
    void inDeschidereSeStingeDupaUltima();
    void inchidereInTimpulInaltimii();
    void inchidereInTimpulScoaterii_data();
    void inchidereInTimpulScoaterii();

    void regulaParcarii_data();
    void regulaParcarii();
    void parcareaAsteapta();

private:
    // The panel opened from the pill and settled; H is its open height as
    // the layout pass computed it.
    void deschisSiAsezat();
    double H = 0;
    std::unique_ptr<TimpTest> t;
    std::unique_ptr<Panou> p;
};

void TstTranzitii::init()
{
    QFile::remove(CONF());
    QFile::remove(STARE());
    QDir().mkpath(QFileInfo(CONF()).path());
    QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
    t = std::make_unique<TimpTest>();
    p = std::make_unique<Panou>();
    scanari.leaga(p->flux());
}

void TstTranzitii::cleanup()
{
    p.reset();
    t.reset();
    QCursor::setPos(0, 0);
    QFile::remove(CONF());
}

void TstTranzitii::deschisSiAsezat()
{
    p->arataPastila();
    t->avanseaza(0.5, 30);
    p->deschide();
    t->avanseaza(2.0, 120);
    // Opening reads the cards and the drives again: their answers first.
    QTRY_VERIFY_WITH_TIMEOUT(!p->flux().scanCarduri && !p->flux().scanVolume, 60000);
    QVERIFY(p->deschis);
    QCOMPARE(alphaDe(p->continut), 1.0);
    H = p->menuH + p->inaltimi.latH;
    QCOMPARE(p->latH, p->inaltimi.latH);
    QCOMPARE(p->capsula->geometry(), QRect(40, 0, 600, qRound(H)));
}

// At the end the capsule sits exactly on the target, however late the last
// frame, and the window's shape follows it.
void TstTranzitii::inaltimeaAjungeLaTinta()
{
    deschisSiAsezat();
    int gata = 0;
    p->animeazaInaltime(300, 1.0, true, [&] { ++gata; });
    QVERIFY(p->cronInaltime);
    t->avanseaza(0.5, 5);
    // Ease-in-out cubic is half way at half the time.
    QCOMPARE(Cadru::cadru(p->capsula).height(), H + (300 - H) * 0.5);
    QCOMPARE(p->capsula->x(), 40);
    QCOMPARE(p->capsula->width(), 600);
    t->avanseaza(0.7, 1);
    QCOMPARE(Cadru::cadru(p->capsula), QRectF(40, 0, 600, 300));
    QCOMPARE(p->gradient, QRectF(0, 0, 600, 300));
    QCOMPARE(p->win->mask().boundingRect(), p->capsula->geometry());
    QVERIFY(!p->cronInaltime);
    QCOMPARE(gata, 1);
}

// A second animation starts from where the first has got to; the first's
// completion never runs.
void TstTranzitii::inaltimeaInlocuita()
{
    deschisSiAsezat();
    int primul = 0, alDoilea = 0;
    p->animeazaInaltime(300, 1.0, true, [&] { ++primul; });
    t->avanseaza(0.5, 5);
    const double atins = p->capsula->height();
    p->animeazaInaltime(500, 1.0, true, [&] { ++alDoilea; });
    QCOMPARE(p->capsula->height(), qRound(atins));
    t->avanseaza(2.0, 20);
    QCOMPARE(p->capsula->height(), 500);
    QCOMPARE(primul, 0);
    QCOMPARE(alDoilea, 1);
}

// Not smooth: ease-out cubic, already 7/8 of the way at half the time.
void TstTranzitii::inaltimeaFaraMoale()
{
    deschisSiAsezat();
    p->animeazaInaltime(H - 400, 1.0, false);
    t->avanseaza(0.5, 5);
    QCOMPARE(p->capsula->height(), qRound(H - 400 * 0.875));
}

// Calls during a height animation are laid out at once and bring exactly one
// more pass, after the completion has run.
void TstTranzitii::ceriDuranteInaltimii()
{
    deschisSiAsezat();
    QList<QString> ordine;
    p->animeazaInaltime(500, 1.0, true, [&] { ordine << QStringLiteral("gata"); });
    const int inainte = p->treceri;
    for (int i = 0; i < 3; ++i)
        p->aseaza();
    QCOMPARE(p->treceri, inainte + 3);
    QVERIFY(p->reasezareDupa);
    t->avanseaza(1.1, 11);
    QCOMPARE(ordine, QList<QString>{ QStringLiteral("gata") });
    QCOMPARE(p->treceri, inainte + 3);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(p->treceri, inainte + 4);
    QVERIFY(!p->reasezareDupa);
    // That pass, animated now, found the height unchanged: nothing more.
    t->avanseaza(2.0, 20);
    QCoreApplication::processEvents();
    QCOMPARE(p->treceri, inainte + 4);
}

// The last card leaving the card view: the block fades, every request in
// the next 0.34 s is dropped, then one pass glides everything up.
void TstTranzitii::scoatereaRenuntaLaCereri()
{
    deschisSiAsezat();
    p->stareSus = 1;
    p->blocCard->hide();
    const int inainte = p->treceri;
    p->aseaza();
    QVERIFY(p->inScoatere);
    QVERIFY(!p->blocCard->isHidden());
    QCOMPARE(alphaDe(p->blocCard), 0.0);
    QCOMPARE(alphaDe(p->stareMic), 0.0);
    t->avanseaza(0.2, 12);
    p->aseaza();
    p->aseaza();
    QCOMPARE(p->treceri, inainte);
    t->avanseaza(0.13, 8);
    QCOMPARE(p->treceri, inainte);
    t->avanseaza(0.02, 2);
    // The rise step: one pass, the small lines back, the glide and the height.
    QVERIFY(!p->inScoatere);
    QCOMPARE(p->treceri, inainte + 1);
    QCOMPARE(alphaDe(p->stareMic), 1.0);
    QCOMPARE(alphaDe(p->stareMic2), 1.0);
    QVERIFY(Strat::din(p->blocJos)->are(QStringLiteral("urca")));
    QVERIFY(Strat::din(p->semn)->are(QStringLiteral("urca")));
    QVERIFY(p->cronInaltime);
    QVERIFY(p->ancoraSus());
    t->avanseaza(1.0, 60);
    QVERIFY(!p->cronInaltime);
    QVERIFY(!p->ancoraSus());
    QCOMPARE(alphaDe(p->blocCard), 1.0);
    QCOMPARE(Cadru::masca(p->blocJos), unsigned(Cadru::Fix));
}

void TstTranzitii::trecereaPrincipala_data()
{
    // How much taller than the new layout an earlier pass left the capsule.
    QTest::addColumn<double>("inainte");
    QTest::addColumn<bool>("lenta");
    QTest::addColumn<double>("durata");
    QTest::newRow("same height") << 0.0 << false << 0.0;
    QTest::newRow("under half a point") << 0.4 << false << 0.0;
    QTest::newRow("shorter") << 300.0 << false << 1.17;
    QTest::newRow("shorter, released collapse") << 300.0 << true << 1.04;
}

// The general animated pass: without a height change it only lays out (no
// picture of the old block, no crossfade of an unchanged title); with one,
// the old block fades out over 0.55 s, the new one in from 0.35 s, and the
// height follows over 1.17 s (1.04 s once after a released collapse).
void TstTranzitii::trecereaPrincipala()
{
    QFETCH(double, inainte);
    QFETCH(bool, lenta);
    QFETCH(double, durata);
    deschisSiAsezat();
    // Same state, same title: only the capsule's old height differs.
    if (inainte != 0) {
        Cadru::seteaza(p->capsula, QRectF(40, 0, 600, H + inainte));
        Cadru::seteaza(p->continut, Cadru::limite(p->capsula));
    }
    p->strangereLenta = lenta;
    const int treceri = p->treceri;
    p->aseaza();
    QCOMPARE(p->treceri, treceri + 1);
    QCOMPARE(p->menuH + p->latH, H);
    QVERIFY(!Strat::din(p->stareMare)->are(QStringLiteral("aprinde")));
    QWidget *vechi = p->continut->findChild<QWidget *>(QStringLiteral("_josVechi"));
    if (durata == 0) {
        QVERIFY(!vechi);
        QVERIFY(!p->cronInaltime);
        QVERIFY(!p->ancoraSus());
        QCOMPARE(p->strangereLenta, lenta);
        return;
    }
    QVERIFY(vechi);
    QVERIFY(p->ancoraSus());
    QVERIFY(!p->strangereLenta);
    QCOMPARE(alphaDe(p->blocJos), 0.0);
    t->avanseaza(0.34, 34);
    QCOMPARE(alphaDe(p->blocJos), 0.0);
    t->avanseaza(0.02, 2);
    QCOMPARE(alphaDe(p->blocJos), 1.0);
    t->avanseaza(0.21, 21);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!p->continut->findChild<QWidget *>(QStringLiteral("_josVechi")));
    t->avanseaza(durata - 0.59, 100);
    QVERIFY(p->cronInaltime);
    t->avanseaza(0.03, 3);
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->capsula->height(), qRound(H));
    QVERIFY(!p->ancoraSus());
    QCOMPARE(Cadru::masca(p->blocJos), unsigned(Cadru::Fix));
}

void TstTranzitii::strangereLenta_data()
{
    QTest::addColumn<bool>("lenta");
    QTest::addColumn<double>("durata");
    QTest::newRow("released collapse") << true << 1.04;
    QTest::newRow("finished card removed") << false << 1.17;
}

// A finished import's card removed: the card block fades, and 0.34 s later
// the height follows over 1.04 s or 1.17 s; the flags are consumed.
void TstTranzitii::strangereLenta()
{
    QFETCH(bool, lenta);
    QFETCH(double, durata);
    deschisSiAsezat();
    p->flux().finisat = true;
    p->cardTocmaiAscuns = true;
    p->strangereLenta = lenta;
    // The capsule still as tall as the card view left it.
    Cadru::seteaza(p->capsula, QRectF(40, 0, 600, H + 300));
    Cadru::seteaza(p->continut, Cadru::limite(p->capsula));
    p->aseaza();
    QVERIFY(p->inScoatere);
    QVERIFY(!p->cardTocmaiAscuns);
    QVERIFY(!p->strangereLenta);
    QCOMPARE(alphaDe(p->blocCard), 0.0);
    t->avanseaza(0.35, 35);
    QVERIFY(!p->inScoatere);
    QVERIFY(p->cronInaltime);
    // The finished state's own height, from the rise step's layout pass.
    const double tinta = p->menuH + p->inaltimi.latH;
    QCOMPARE(p->latH, p->inaltimi.latH);
    const int stari = p->treceriStare;
    t->avanseaza(durata - 0.02, 100);
    QVERIFY(p->cronInaltime);
    QVERIFY(Cadru::cadru(p->capsula).height() > tinta);
    t->avanseaza(0.03, 3);
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->capsula->height(), qRound(tinta));
    // The status file is read again once the transition ended.
    QCOMPARE(p->treceriStare, stari + 1);
    QCOMPARE(alphaDe(p->blocJos), 1.0);
}

// A card entering: the card block fades in over 1.0 s while the capsule
// grows for 1.0 s; the second small line fades in from 0.5 s to 1.3 s.
void TstTranzitii::cardIntra()
{
    deschisSiAsezat();
    p->stareMic->seteazaText(QStringLiteral("rand"));
    p->ultimRandVerde = QStringLiteral("rand");
    const Panou::TexteVechi vechi{ p->urma(p->stareMare), p->urma(p->stareMic),
        p->urma(p->stareMic2) };
    p->coregrafieCard(true, 500, vechi);
    QVERIFY(p->stareMic->text().isEmpty());
    QVERIFY(p->ultimRandVerde.isEmpty());
    QVERIFY(!p->ancoraSus());
    Strat *mic2 = Strat::din(p->stareMic2);
    QVERIFY(mic2->are(QStringLiteral("aprinde")));
    t->avanseaza(0.49, 49);
    QCOMPARE(mic2->prezentare(Strat::Opacitate), 0.0);
    t->avanseaza(0.4, 40);
    QVERIFY(mic2->prezentare(Strat::Opacitate) > 0);
    QVERIFY(mic2->prezentare(Strat::Opacitate) < 1);
    t->avanseaza(0.1, 10);
    // 0.99 s: not yet on target.
    QVERIFY(p->cronInaltime);
    QVERIFY(Cadru::cadru(p->capsula).height() > 500);
    t->avanseaza(0.02, 2);
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->capsula->height(), 500);
    QCOMPARE(alphaDe(p->blocCard), 1.0);
    t->avanseaza(0.3, 30);
    QVERIFY(!mic2->are(QStringLiteral("aprinde")));
}

// A card leaving: the lower block cross-dissolves for 0.6 s and the capsule
// starts shrinking at 0.3 s, for 1.0 s.
void TstTranzitii::cardIese()
{
    deschisSiAsezat();
    const Panou::TexteVechi vechi{ p->urma(p->stareMare), p->urma(p->stareMic),
        p->urma(p->stareMic2) };
    p->latH = 300;
    p->coregrafieCard(false, 360, vechi, Strat::poza(p->blocJos));
    QVERIFY(p->ancoraSus());
    QCOMPARE(Cadru::masca(p->blocJos), unsigned(Cadru::MargineJos));
    QVERIFY(Strat::din(p->blocJos)->are(QStringLiteral("lista")));
    t->avanseaza(0.29, 29);
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->capsula->height(), qRound(H));
    t->avanseaza(0.02, 2);
    QVERIFY(p->cronInaltime);
    t->avanseaza(0.3, 30);
    QVERIFY(!Strat::din(p->blocJos)->are(QStringLiteral("lista")));
    QVERIFY(p->capsula->height() < qRound(H));
    t->avanseaza(0.68, 68);
    QVERIFY(p->cronInaltime);
    t->avanseaza(0.02, 2);
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->capsula->height(), 360);
    QVERIFY(!p->ancoraSus());
    QCOMPARE(Cadru::masca(p->blocJos), unsigned(Cadru::Fix));
}

// Through the chooser: a card mounting on the idle panel is the card
// entering (the layout pass turns the top state to 1), and the last card
// going is the card block leaving; the capsule ends at each layout's height.
void TstTranzitii::cardPrinAseaza()
{
    deschisSiAsezat();
    QCOMPARE(p->stareSus, 0);
    QTemporaryDir dosar;
    Card c;
    c.nume = QStringLiteral("CARD");
    c.cale = dosar.path();
    c.uuid = QStringLiteral("1234-ABCD");
    scanari.carduri(p->flux(), p->flux().carduri + QList<Card>{ c });
    p->aseaza();
    QCOMPARE(p->stareSus, 1);
    const double hCard = p->menuH + p->inaltimi.latH;
    QVERIFY(hCard > H);
    // The card's own choreography, not the general pass: no top anchor, the
    // second small line lit from 0.5 s.
    QVERIFY(!p->blocCard->isHidden());
    QVERIFY(!p->ancoraSus());
    QVERIFY(!p->continut->findChild<QWidget *>(QStringLiteral("_josVechi")));
    QVERIFY(Strat::din(p->stareMic2)->are(QStringLiteral("aprinde")));
    QVERIFY(p->cronInaltime);
    t->avanseaza(1.5, 150);
    QCoreApplication::processEvents();
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->capsula->height(), qRound(hCard));
    QCOMPARE(alphaDe(p->blocCard), 1.0);

    scanari.carduri(p->flux(), {});
    p->aseaza();
    QVERIFY(p->inScoatere);
    t->avanseaza(0.36, 36);
    QVERIFY(!p->inScoatere);
    QCOMPARE(p->stareSus, 0);
    t->avanseaza(1.5, 150);
    QCoreApplication::processEvents();
    QVERIFY(!p->cronInaltime);
    QCOMPARE(p->menuH + p->inaltimi.latH, H);
    QCOMPARE(p->capsula->height(), qRound(H));
}

void TstTranzitii::deschidere_data()
{
    QTest::addColumn<bool>("dinPastila");
    QTest::addColumn<double>("cade");
    QTest::addColumn<double>("lateste");
    QTest::addColumn<double>("continutul");
    QTest::newRow("from the pill") << true << 0.2 << 0.505 << 0.625;
    QTest::newRow("from hidden") << false << 1.32 << 1.625 << 1.745;
}

// The opening's three steps: the drop to full height, the widen, and the
// content, each at its time and not a frame before.
void TstTranzitii::deschidere()
{
    QFETCH(bool, dinPastila);
    QFETCH(double, cade);
    QFETCH(double, lateste);
    QFETCH(double, continutul);
    if (dinPastila) {
        p->arataPastila();
        t->avanseaza(0.5, 30);
        QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 100));
    }
    QCOMPARE(p->win->isVisible(), dinPastila);
    p->deschide();
    QVERIFY(p->deschis);
    QVERIFY(p->inDeschidere);
    QVERIFY(p->win->isVisible());
    QVERIFY(!p->pastila);
    QCOMPARE(inaltime(*p), 60.0 + 78);
    QCOMPARE(p->capsula->height(), dinPastila ? 100 : 60);
    // The full height is the open layout's.
    const double h = p->menuH + p->inaltimi.latH;

    double acum = 0;
    auto pana = [&](double la) {
        t->avanseaza(la - acum, qMax(1, int((la - acum) * 200)));
        acum = la;
    };
    pana(cade - 0.01);
    QCOMPARE(inaltime(*p), 60.0 + 78);
    pana(cade + 0.01);
    QCOMPARE(inaltime(*p), h);
    QCOMPARE(Cadru::model(p->capsula).width(), 220.0);
    pana(lateste - 0.01);
    QCOMPARE(Cadru::model(p->capsula).width(), 220.0);
    pana(lateste + 0.01);
    QCOMPARE(Cadru::model(p->capsula), QRectF(40, 0, 600, h));
    QCOMPARE(Cadru::model(p->semn).topLeft(), QPointF(46, 56));
    QCOMPARE(alphaDe(p->continut), 0.0);
    pana(continutul - 0.01);
    QCOMPARE(alphaDe(p->continut), 0.0);
    pana(continutul + 0.01);
    QCOMPARE(alphaDe(p->continut), 1.0);
    pana(continutul + 1.5);
    QCOMPARE(p->capsula->geometry(), QRect(40, 0, 600, qRound(h)));
    QCOMPARE(Cadru::cadru(p->semn).topLeft(), QPointF(46, 56));
    QCOMPARE(p->win->mask().boundingRect(), p->capsula->geometry());
}

void TstTranzitii::inchidere_data()
{
    QTest::addColumn<QString>("pastila");
    QTest::newRow("pill on") << "da";
    QTest::newRow("pill off") << "nu";
}

// Closing narrows, shortens and ends on the resting pill, or with the
// window ordered out.
void TstTranzitii::inchidere()
{
    QFETCH(QString, pastila);
    deschisSiAsezat();
    QVERIFY(Conf::set(QStringLiteral("PASTILA"), pastila));
    p->inchide();
    QVERIFY(!p->deschis);
    t->avanseaza(0.07, 7);
    QCOMPARE(Cadru::model(p->capsula), QRectF(230, 0, 220, H));
    t->avanseaza(0.28, 28);
    QCOMPARE(Cadru::model(p->capsula), QRectF(230, 0, 220, 138));
    t->avanseaza(1.0, 100);
    if (pastila == QLatin1String("da")) {
        QVERIFY(p->pastila);
        QVERIFY(p->win->isVisible());
        QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 100));
        QCOMPARE(Cadru::cadru(p->semn), p->cadruSemn(220, false, true));
    } else {
        QVERIFY(!p->pastila);
        QVERIFY(!p->win->isVisible());
        QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 60));
    }
    QCOMPARE(alphaDe(p->continut), 0.0);
    QCOMPARE(p->win->mask().boundingRect(), p->capsula->geometry());
}

void TstTranzitii::ultimulApelCastiga_data()
{
    // Times of the calls after the panel settled open: close at 0, then
    // open at the first time and, when given, close again at the second.
    QTest::addColumn<double>("redeschide");
    QTest::addColumn<double>("reinchide");
    QTest::newRow("reopen at 0.2 s") << 0.2 << -1.0;
    QTest::newRow("reopen at 0.5 s") << 0.5 << -1.0;
    QTest::newRow("reopen at 0.9 s") << 0.9 << -1.0;
    QTest::newRow("reopen, close at 0.6 s") << 0.3 << 0.6;
    QTest::newRow("reopen, close at 1.0 s") << 0.1 << 1.0;
}

// An open, close and reopen within a second ends in the state of the last
// call: no step of an older motion replays over it.
void TstTranzitii::ultimulApelCastiga()
{
    QFETCH(double, redeschide);
    QFETCH(double, reinchide);
    deschisSiAsezat();
    p->inchide();
    t->avanseaza(redeschide, int(redeschide * 100));
    p->deschide();
    if (reinchide > 0) {
        t->avanseaza(reinchide - redeschide, int((reinchide - redeschide) * 100));
        p->inchide();
    }
    t->avanseaza(4.0, 400);
    if (reinchide > 0) {
        QVERIFY(!p->deschis);
        QVERIFY(p->pastila);
        QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 100));
        QCOMPARE(alphaDe(p->continut), 0.0);
    } else {
        QVERIFY(p->deschis);
        QVERIFY(!p->pastila);
        QVERIFY(p->win->isVisible());
        QCOMPARE(p->capsula->geometry(), QRect(40, 0, 600, qRound(H)));
        QCOMPARE(alphaDe(p->continut), 1.0);
        QCOMPARE(Cadru::cadru(p->semn).topLeft(), QPointF(46, 56));
    }
    QCOMPARE(p->win->mask().boundingRect(), p->capsula->geometry());
}

// The opening flag clears 1.3 s after the newest opening, also when a close
// came in between.
void TstTranzitii::inDeschidereSeStingeDupaUltima()
{
    p->deschide();
    t->avanseaza(0.2, 20);
    p->inchide();
    t->avanseaza(1.12, 112);
    QVERIFY(!p->inDeschidere);
    p->deschide();
    t->avanseaza(0.3, 30);
    p->inchide();
    p->deschide();
    t->avanseaza(1.25, 125);
    QVERIFY(p->inDeschidere);
    t->avanseaza(0.06, 6);
    QVERIFY(!p->inDeschidere);
}

// A close during a height change ends on the pill, not on an open-sized
// empty capsule; the height animation's completion still runs.
void TstTranzitii::inchidereInTimpulInaltimii()
{
    deschisSiAsezat();
    int gata = 0;
    p->animeazaInaltime(400, 1.0, true, [&] { ++gata; });
    t->avanseaza(0.3, 3);
    p->inchide();
    QVERIFY(!p->cronInaltime);
    QCOMPARE(gata, 1);
    t->avanseaza(2.0, 200);
    QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 100));
    QVERIFY(p->pastila);
}

void TstTranzitii::inchidereInTimpulScoaterii_data()
{
    // Which removal runs, when the panel closes after it began, and whether
    // it opens again right after.
    QTest::addColumn<int>("scoatere"); // 0 card block, 1 slow collapse, 2 card exit
    QTest::addColumn<double>("inchideLa");
    QTest::addColumn<double>("redeschideLa");
    QTest::newRow("card block, close at 0.05 s") << 0 << 0.05 << -1.0;
    QTest::newRow("card block, close at 0.33 s") << 0 << 0.33 << -1.0;
    QTest::newRow("slow collapse, close at 0.2 s") << 1 << 0.2 << -1.0;
    QTest::newRow("card exit, close at 0.2 s") << 2 << 0.2 << -1.0;
    QTest::newRow("card block, close at 0.1 s, reopen at 0.2 s") << 0 << 0.1 << 0.2;
    QTest::newRow("slow collapse, close at 0.1 s, reopen at 0.3 s") << 1 << 0.1 << 0.3;
}

// A close within the removals' 0.34 s: their delayed rise step (or the card
// exit's shrink) must not grow the closed capsule again, and the panel is
// back at rest, its next layout passes not dropped.
void TstTranzitii::inchidereInTimpulScoaterii()
{
    QFETCH(int, scoatere);
    QFETCH(double, inchideLa);
    QFETCH(double, redeschideLa);
    deschisSiAsezat();
    if (scoatere == 0) {
        p->stareSus = 1;
        p->aseaza();
        QVERIFY(p->inScoatere);
    } else if (scoatere == 1) {
        p->flux().finisat = true;
        p->cardTocmaiAscuns = true;
        Cadru::seteaza(p->capsula, QRectF(40, 0, 600, H + 300));
        Cadru::seteaza(p->continut, Cadru::limite(p->capsula));
        p->aseaza();
        QVERIFY(p->inScoatere);
    } else {
        const Panou::TexteVechi vechi{ p->urma(p->stareMare), p->urma(p->stareMic),
            p->urma(p->stareMic2) };
        p->coregrafieCard(false, H, vechi, Strat::poza(p->blocJos));
    }
    t->avanseaza(inchideLa, int(inchideLa * 100) + 1);
    p->inchide();
    if (redeschideLa > 0) {
        t->avanseaza(redeschideLa - inchideLa, 10);
        p->deschide();
    }
    // Past every step, in steps of 10 ms.
    t->avanseaza(3.0, 300);
    QVERIFY(!p->inScoatere);
    QVERIFY(!p->cronInaltime);
    QVERIFY(!p->ancoraSus());
    if (redeschideLa > 0) {
        QVERIFY(p->deschis);
        const double h = p->menuH + p->inaltimi.latH;
        QCOMPARE(p->capsula->geometry(), QRect(40, 0, 600, qRound(h)));
        QCOMPARE(alphaDe(p->continut), 1.0);
    } else {
        QVERIFY(!p->deschis);
        QVERIFY(p->pastila);
        QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 100));
    }
    QCOMPARE(p->win->mask().boundingRect(), p->capsula->geometry());
    QCOMPARE(alphaDe(p->stareMic), 1.0);
    QCOMPARE(alphaDe(p->stareMic2), 1.0);
    QCOMPARE(alphaDe(p->blocJos), 1.0);
    QCOMPARE(alphaDe(p->blocCard), 1.0);
    // Later changes reach the layout again.
    const int treceri = p->treceri;
    p->aseaza();
    QCOMPARE(p->treceri, treceri + 1);
}

void TstTranzitii::regulaParcarii_data()
{
    QTest::addColumn<int>("caz");
    QTest::addColumn<bool>("permis");
    CondParcare toate;
    toate.deschis = true;
    toate.mouseAFostPe = true;
    QTest::newRow("all hold") << -1 << true;
    const char *nume[] = { "closed", "import works", "START 20 s ago or less", "settings shown",
        "modal window", "countdown runs", "finished card listed",
        "finished card physically present", "pointer never over the capsule" };
    for (int i = 0; i < 9; ++i)
        QTest::newRow(nume[i]) << i << false;
    QTest::newRow("finished, pointer never over it") << 9 << true;
}

// Every condition must hold: each failing alone forbids parking.
void TstTranzitii::regulaParcarii()
{
    QFETCH(int, caz);
    QFETCH(bool, permis);
    CondParcare c;
    c.deschis = true;
    c.mouseAFostPe = true;
    switch (caz) {
    case 0:
        c.deschis = false;
        break;
    case 1:
        c.inLucru = true;
        break;
    case 2:
        c.startRecent = true;
        break;
    case 3:
        c.setari = true;
        break;
    case 4:
        c.modal = true;
        break;
    case 5:
        c.secundePornire = 3;
        break;
    case 6:
        c.finisat = true;
        c.cardListat = true;
        break;
    case 7:
        c.finisat = true;
        c.cardFizicPrezent = true;
        break;
    case 8:
        c.mouseAFostPe = false;
        break;
    case 9:
        c.mouseAFostPe = false;
        c.finisat = true;
        break;
    default:
        break;
    }
    QCOMPARE(parcarePermisa(c), permis);
}

// The park timer leaves the panel open while the pointer rests on the
// capsule, while the folder field is being edited and while a modal window
// (the folder picker) is up; otherwise it closes it.
void TstTranzitii::parcareaAsteapta()
{
    deschisSiAsezat();
    // Armed by the opening 1.2 s after it, once the pointer had been over it.
    QVERIFY(!p->cronAsteptare || !p->cronAsteptare->isActive());
    p->capsula->laIntrare();
    p->capsula->laIesire();
    QVERIFY(p->cronAsteptare && p->cronAsteptare->isActive());
    QCOMPARE(p->cronAsteptare->interval(), 5000);

    QCursor::setPos(p->capsula->mapToGlobal(QPoint(300, 300)));
    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(p->deschis);
    QCursor::setPos(p->win->mapToGlobal(QPoint(5, 1000)));

    p->campFolder->setFocus();
    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(p->deschis);
    p->campFolder->clearFocus();

    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    QVERIFY(QGuiApplication::modalWindow());
    QVERIFY(!p->parcareaPermisa());
    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(p->deschis);
    modal.hide();
    QCoreApplication::processEvents();

    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(!p->deschis);
}

QTEST_MAIN(TstTranzitii)
#include "tst_tranzitii.moc"
