/*
 * Checks the panel's layout arithmetic as plain numbers, without a window: block heights, the fit
 * to a display, and the frames inside the upper and lower block. Most tests build a StareAsezare
 * with stare() and pass it to calculeazaInaltimi; the Inaltimi they get back goes on to
 * cadreBlocuri or, through intrareJos, to cadreJos. The upper block's frames and the settings rows
 * are asked for directly. Frames have their origin at the lower left with y growing upwards, so
 * QRectF::bottom(), which is y plus height, gives the upper edge on screen. The tests share only a
 * constant list of state names, so none depends on another having run.
 */
#include "panel/asezare_calcul.h"

#include <QRect>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// A panel state by name, with the given cards and drive rows.
StareAsezare stare(const QString &nume, int carduri, int randuri, bool retea)
{
    // The display height and menuH keep their defaults here; a test that wants fitting sets them
    // on the returned state.
    StareAsezare s;
    s.carduri = carduri;
    // Derived from the same count as carduri, so the two cannot disagree. The expected totals
    // imply 112, 200 and 288 for one, two and three cards.
    s.cardH = inaltimeCarduri(carduri);
    s.randuriHard = randuri;
    s.randRetea = retea;
    // The guide and the first run count as done unless a name says otherwise, since either one
    // changes a height: the guide adds 40 to the upper block, the first run 26 to the lower one in
    // settings.
    s.ghidGata = true;
    s.primaPornireGata = true;
    if (nume == "card-ghid")
        s.ghidGata = false;
    else if (nume == "transfer")
        s.transferVizibil = true;
    else if (nume == "restrans")
        s.transferVizibil = s.restrans = true;
    else if (nume == "oprit")
        s.finisat = s.finisatOprit = true;
    else if (nume == "gata")
        s.finisat = true;
    else if (nume == "setari")
        s.setari = true;
    else if (nume == "setari-prima")
        s.setari = true, s.primaPornireGata = false;
    else if (nume == "setari-transfer")
        s.setari = s.transferVizibil = true;
    else if (nume == "setari-gata")
        s.setari = s.finisat = true;
    else if (nume == "restrans-fara-transfer")
        s.restrans = true;
    // "repaus" and "card" match no branch and differ only through the card count the caller
    // passes. A misspelt name also ends up here as the base state without any error, so check the
    // spelling when adding rows.
    return s;
}

// Drives the grid test, which sees only the states named here. A new branch in stare() needs its
// name added as well, or the general rules are not tried on it.
const QStringList STARI = { "repaus", "card", "card-ghid", "transfer", "restrans", "oprit", "gata",
    "setari", "setari-prima", "setari-transfer", "setari-gata", "restrans-fara-transfer" };

} // namespace

// Qt Test finds the tests through the private slots and runs a slot named like the test plus
// "_data" first to fill its table. Renaming one of such a pair without the other leaves the test
// without its rows.
class TestAsezareCalcul : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lista_data();
    void lista();
    void inaltimi_data();
    void inaltimi();
    void potrivireEcran_data();
    void potrivireEcran();
    void grila();
    void blocuri_data();
    void blocuri();
    void exempluJos();
    void restransJos();
    void setariJos_data();
    void setariJos();
    void listaTaiataJos();
    void sus_data();
    void sus();
    void setariRanduri();
    void iconite();
};

void TestAsezareCalcul::lista_data()
{
    QTest::addColumn<int>("randuri");
    QTest::addColumn<bool>("retea");
    // The type streamed into a row must match its column exactly, hence 38.0 and not 38, which
    // would be an int.
    QTest::addColumn<double>("inaltime");
    QTest::newRow("niciun rand") << 0 << false << 38.0;
    // With no drives the network flag adds nothing; with two drives it adds 26, as 164 against 190
    // below shows.
    QTest::newRow("niciun rand, retea ignorata") << 0 << true << 38.0;
    QTest::newRow("un hard") << 1 << false << 76.0;
    // Each drive after the first adds 88, a row of 76 and a gap of 12, so n drives take 88n - 12:
    // two give 164, three give 252.
    QTest::newRow("doua") << 2 << false << 164.0;
    QTest::newRow("doua, unul share") << 2 << true << 190.0;
    QTest::newRow("trei") << 3 << false << 252.0;
    // A negative count is treated like an empty list, which still takes 38.
    QTest::newRow("negativ") << -3 << false << 38.0;
}

void TestAsezareCalcul::lista()
{
    QFETCH(int, randuri);
    QFETCH(bool, retea);
    QFETCH(double, inaltime);
    QCOMPARE(inaltimeLista(randuri, retea), inaltime);
}

void TestAsezareCalcul::inaltimi_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<int>("carduri");
    QTest::addColumn<int>("randuri");
    QTest::addColumn<bool>("retea");
    // Expected stareSus is 0 at rest, 1 with cards, and 2 when a transfer, a result or the
    // settings take over the upper block.
    QTest::addColumn<int>("stareSus");
    QTest::addColumn<int>("continut");
    QTest::addColumn<double>("sus");
    QTest::addColumn<double>("jos");
    // No screen: nothing is fitted.
    const int R = int(ContinutSus::Repaus), C = int(ContinutSus::Card),
              S = int(ContinutSus::Setari), T = int(ContinutSus::Transfer),
              O = int(ContinutSus::Oprit), F = int(ContinutSus::Finisat);
    // Outside settings and the compact view the lower height is 331 plus the list plus the cards.
    // Here that is 331 + 38 = 369; one drive makes it 331 + 76 = 407.
    QTest::newRow("repaus gol") << "repaus" << 0 << 0 << false << 0 << R << 228.0 << 369.0;
    QTest::newRow("repaus, un hard") << "repaus" << 0 << 1 << false << 0 << R << 228.0 << 407.0;
    QTest::newRow("repaus, share") << "repaus" << 0 << 2 << true << 0 << R << 228.0 << 521.0;
    QTest::newRow("card, ghid") << "card-ghid" << 1 << 1 << false << 1 << C << 268.0 << 519.0;
    QTest::newRow("card") << "card" << 1 << 1 << false << 1 << C << 228.0 << 519.0;
    QTest::newRow("doua carduri trei harduri")
        << "card" << 2 << 3 << false << 1 << C << 228.0 << 783.0;
    // 331 + 288 for three cards + 190 for two drives with the network row = 809.
    QTest::newRow("trei carduri, retea") << "card" << 3 << 2 << true << 1 << C << 228.0 << 809.0;
    // The guide only ever shows in the card state.
    QTest::newRow("ghid fara card") << "card-ghid" << 0 << 1 << false << 0 << R << 228.0 << 407.0;
    QTest::newRow("transfer") << "transfer" << 2 << 3 << false << 2 << T << 228.0 << 783.0;
    // The compact lower block is 262 high whatever the cards, drives and network row are; the next
    // row gets the same number from an empty panel.
    QTest::newRow("restrans") << "restrans" << 2 << 3 << true << 2 << T << 228.0 << 262.0;
    QTest::newRow("restrans gol") << "restrans" << 0 << 0 << false << 2 << T << 228.0 << 262.0;
    QTest::newRow("restrans fara transfer")
        << "restrans-fara-transfer" << 1 << 1 << false << 1 << C << 228.0 << 519.0;
    // A stopped run has the lower upper block, 148 against 228, while the lower block keeps its
    // ordinary height.
    QTest::newRow("oprit") << "oprit" << 1 << 1 << false << 2 << O << 148.0 << 519.0;
    QTest::newRow("gata") << "gata" << 1 << 1 << false << 2 << F << 228.0 << 519.0;
    QTest::newRow("gata fara card") << "gata" << 0 << 1 << false << 2 << F << 228.0 << 407.0;
    QTest::newRow("setari prima data")
        << "setari-prima" << 2 << 3 << false << 2 << S << 88.0 << 863.0;
    // Settings replace cards and list, so their counts drop out: two cards and three drives give
    // 837, and so do one and one below. The first run adds 26, hence 863 above.
    QTest::newRow("setari") << "setari" << 2 << 3 << true << 2 << S << 88.0 << 837.0;
    // A running transfer keeps the upper block even with settings open, so 228 for the transfer
    // stands over 837 for the settings. A finished result does not: in the next row settings win
    // and the upper block shrinks to 88.
    QTest::newRow("setari in transfer")
        << "setari-transfer" << 1 << 1 << false << 2 << T << 228.0 << 837.0;
    QTest::newRow("setari peste rezultat")
        << "setari-gata" << 1 << 1 << false << 2 << S << 88.0 << 837.0;
}

void TestAsezareCalcul::inaltimi()
{
    QFETCH(QString, nume);
    QFETCH(int, carduri);
    QFETCH(int, randuri);
    QFETCH(bool, retea);
    QFETCH(int, stareSus);
    QFETCH(int, continut);
    QFETCH(double, sus);
    QFETCH(double, jos);
    const Inaltimi i = calculeazaInaltimi(stare(nume, carduri, randuri, retea));
    QCOMPARE(i.stareSus, stareSus);
    QCOMPARE(int(i.continut), continut);
    QCOMPARE(i.sus, sus);
    QCOMPARE(i.jos, jos);
    QCOMPARE(i.latH, sus + jos);
    // With no display height set nothing may be cut or scrolled, so the visible list must equal
    // the full list.
    QCOMPARE(i.taiere, 0.0);
    QCOMPARE(i.depasire, 0.0);
    QCOMPARE(i.listaVizibila, i.lista);
}

void TestAsezareCalcul::potrivireEcran_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<int>("carduri");
    QTest::addColumn<int>("randuri");
    QTest::addColumn<double>("ecran"); // usable height, < 0 for none
    QTest::addColumn<double>("menuH");
    QTest::addColumn<double>("taiere");
    QTest::addColumn<double>("jos");
    QTest::addColumn<double>("depasire");
    QTest::addColumn<double>("latH");
    // 1920 x 1200: limit 1140, the worked example fits (228 + 783).
    QTest::newRow("1200, exemplu")
        << "card" << 2 << 3 << 1200.0 << 60.0 << 0.0 << 783.0 << 0.0 << 1011.0;
    // Ten drives on 1200: need 228 + 1199 = 1427, cut 287 of 868.
    QTest::newRow("1200, zece harduri")
        << "repaus" << 0 << 10 << 1200.0 << 60.0 << 287.0 << 912.0 << 0.0 << 1140.0;
    // A 24 px bar counts against the limit as well.
    QTest::newRow("1200, bara 24")
        << "repaus" << 0 << 10 << 1200.0 << 84.0 << 311.0 << 888.0 << 0.0 << 1116.0;
    // 1366 x 768: limit 744.
    QTest::newRow("768, cinci harduri")
        << "repaus" << 0 << 5 << 768.0 << 60.0 << 243.0 << 516.0 << 0.0 << 744.0;
    // The cut stops at one row and a gap; the rest scrolls.
    QTest::newRow("768, exemplu") << "card" << 2 << 3 << 768.0 << 60.0 << 164.0 << 619.0 << 103.0
                                  << 744.0;
    // The need is 268 + 519 = 787 against 744. A single row of 76 is already under the 88 the cut
    // must leave, so the list stays whole and all 43 go to scrolling.
    QTest::newRow("768, un hard, nimic taiat")
        << "card-ghid" << 1 << 1 << 768.0 << 60.0 << 0.0 << 519.0 << 43.0 << 744.0;
    QTest::newRow("768, gol") << "repaus" << 0 << 0 << 768.0 << 60.0 << 0.0 << 369.0 << 0.0
                              << 597.0;
    // Settings are never cut, only scrolled: 88 + 863 = 951.
    QTest::newRow("768, setari prima data")
        << "setari-prima" << 0 << 3 << 768.0 << 60.0 << 0.0 << 863.0 << 207.0 << 744.0;
    // The limit drops by what menuH has above 60: 744 - 24 = 720, so the overflow grows from 207
    // to 231.
    QTest::newRow("768, setari, bara 24")
        << "setari-prima" << 0 << 3 << 768.0 << 84.0 << 0.0 << 863.0 << 231.0 << 720.0;
    QTest::newRow("800, setari") << "setari" << 0 << 3 << 800.0 << 60.0 << 0.0 << 837.0 << 149.0
                                 << 776.0;
    // The compact view is not fitted and always fits.
    QTest::newRow("768, restrans")
        << "restrans" << 3 << 12 << 768.0 << 60.0 << 0.0 << 262.0 << 0.0 << 490.0;
    // A negative value means that the display height is left unset, so ten drives keep their full
    // 1427.
    QTest::newRow("fara ecran") << "repaus" << 0 << 10 << -1.0 << 60.0 << 0.0 << 1199.0 << 0.0
                                << 1427.0;
    // A display not finite reads as none high: everything scrolls, the upper block stays.
    QTest::newRow("ecran NaN") << "repaus" << 0 << 3 << std::nan("") << 60.0 << 164.0 << 419.0
                               << 419.0 << 228.0;
}

void TestAsezareCalcul::potrivireEcran()
{
    QFETCH(QString, nume);
    QFETCH(int, carduri);
    QFETCH(int, randuri);
    QFETCH(double, ecran);
    QFETCH(double, menuH);
    QFETCH(double, taiere);
    QFETCH(double, jos);
    QFETCH(double, depasire);
    QFETCH(double, latH);
    StareAsezare s = stare(nume, carduri, randuri, false);
    s.menuH = menuH;
    // Written as a negation so that NaN gets through: NaN < 0 is false, so the value is assigned
    // and the NaN row really tests it. With ecran >= 0 that row would run as if there were no
    // display.
    if (!(ecran < 0))
        s.inaltimeEcran = ecran;
    const Inaltimi i = calculeazaInaltimi(s);
    QCOMPARE(i.taiere, taiere);
    // The cut comes out of the list alone; whatever still does not fit is counted in depasire and
    // leaves jos as it is.
    QCOMPARE(i.listaVizibila, i.lista - taiere);
    QCOMPARE(i.jos, jos);
    QCOMPARE(i.depasire, depasire);
    QCOMPARE(i.latH, latH);
}

// Every state x cards x drives x network row x display: the rules that tie the
// numbers together, and the lower block's steps using exactly its height.
void TestAsezareCalcul::grila()
{
    for (const QString &nume : STARI)
        for (int carduri = 0; carduri <= 3; ++carduri)
            for (int randuri = 0; randuri <= 6; ++randuri)
                for (bool retea : { false, true })
                    for (double ecran : { -1.0, 600.0, 768.0, 800.0, 1200.0 }) {
                        // The whole grid is one test without data rows, so this label is what
                        // identifies the failing combination. The first failure ends the function
                        // and later combinations are not tried.
                        const QByteArray cine = QStringLiteral("%1 c%2 h%3 r%4 e%5")
                                                    .arg(nume)
                                                    .arg(carduri)
                                                    .arg(randuri)
                                                    .arg(retea)
                                                    .arg(ecran)
                                                    .toUtf8();
                        StareAsezare s = stare(nume, carduri, randuri, retea);
                        if (ecran > 0)
                            s.inaltimeEcran = ecran;
                        const Inaltimi i = calculeazaInaltimi(s);
                        // 88 is one row of 76 and a gap of 12. The minimum covers lists that are
                        // shorter to begin with: 38 when empty, 76 for one drive.
                        QVERIFY2(i.listaVizibila >= std::min(i.lista, 88.0), cine);
                        QVERIFY2(i.taiere >= 0, cine);
                        // Overflow may use up the lower block at most, since the upper block does
                        // not scroll.
                        QVERIFY2(i.depasire >= 0 && i.depasire <= i.jos, cine);
                        // jos is already the height after the cut, so the cut must not be added
                        // again. For two cards and three drives on 768: 744 + 103 = 228 + 619.
                        QVERIFY2(i.latH + i.depasire == i.sus + i.jos, cine);
                        if (ecran > 0) {
                            const double limita = std::min(1140.0, ecran - 24);
                            QVERIFY2(i.latH <= limita + 1e-9, cine);
                            // Scrolling is left for what the cut could not take.
                            if (i.depasire > 0 && i.lista > 88 && !s.setari && !i.compact)
                                QVERIFY2(i.listaVizibila == 88, cine);
                        } else {
                            QVERIFY2(i.taiere == 0 && i.depasire == 0, cine);
                        }
                        // Ties the two calculations together: cadreJos steps down through the
                        // block by itself, and its cursor must end on the height
                        // calculeazaInaltimi promised. A gap changed in only one of them fails
                        // here.
                        const IntrareJos j
                            = intrareJos(i, s.setari, carduri, s.cardH, QSizeF(104, 25));
                        QVERIFY2(cadreJos(j).cursor == i.jos, cine);
                    }
}

void TestAsezareCalcul::blocuri_data()
{
    QTest::addColumn<double>("h");
    QTest::addColumn<bool>("ancoraSus");
    QTest::addColumn<double>("ecran");
    QTest::addColumn<double>("derulare");
    QTest::addColumn<QRectF>("blocSus");
    QTest::addColumn<QRectF>("blocJos");
    // Worked example on 1200: capsule 60 + 1011.
    QTest::newRow("asezat") << 1071.0 << false << 1200.0 << 0.0 << QRectF(0, 783, 600, 288)
                            << QRectF(0, 0, 600, 783);
    // Mid-animation, shorter capsule: the lower block hangs from the upper one.
    QTest::newRow("ancorat") << 900.0 << true << 1200.0 << 0.0 << QRectF(0, 612, 600, 288)
                             << QRectF(0, -171, 600, 783);
    // Without the anchor the lower block stays at y 0 while the capsule is short. With it, its top
    // follows the upper block's lower edge: 612 - 783 = -171.
    QTest::newRow("neancorat") << 900.0 << false << 1200.0 << 0.0 << QRectF(0, 612, 600, 288)
                               << QRectF(0, 0, 600, 783);
    // 768: latH 744, 103 hang below: unscrolled, scrolled to the end, beyond.
    QTest::newRow("768 sus") << 804.0 << false << 768.0 << 0.0 << QRectF(0, 516, 600, 288)
                             << QRectF(0, -103, 600, 619);
    // Scrolling raises the block from y -103 towards 0. The offset is held between 0 and the
    // overflow, so 500 acts like 103 and -20 like 0; NaN also counts as unscrolled.
    QTest::newRow("768 jos") << 804.0 << false << 768.0 << 103.0 << QRectF(0, 516, 600, 288)
                             << QRectF(0, 0, 600, 619);
    QTest::newRow("768 peste") << 804.0 << false << 768.0 << 500.0 << QRectF(0, 516, 600, 288)
                               << QRectF(0, 0, 600, 619);
    QTest::newRow("768 negativ") << 804.0 << false << 768.0 << -20.0 << QRectF(0, 516, 600, 288)
                                 << QRectF(0, -103, 600, 619);
    QTest::newRow("768 NaN") << 804.0 << false << 768.0 << std::nan("") << QRectF(0, 516, 600, 288)
                             << QRectF(0, -103, 600, 619);
}

void TestAsezareCalcul::blocuri()
{
    QFETCH(double, h);
    QFETCH(bool, ancoraSus);
    QFETCH(double, ecran);
    QFETCH(double, derulare);
    QFETCH(QRectF, blocSus);
    QFETCH(QRectF, blocJos);
    StareAsezare s = stare("card", 2, 3, false);
    s.inaltimeEcran = ecran;
    // h covers the whole capsule including menuH, so the upper block is 60 + 228 = 288 high and
    // starts at h - 288: 1071 gives 783.
    const CadreBlocuri c = cadreBlocuri(h, 60, calculeazaInaltimi(s), ancoraSus, derulare);
    QCOMPARE(c.blocSus, blocSus);
    QCOMPARE(c.blocJos, blocJos);
}

namespace {

// Takes the same path as the grid, from state to heights to lower block input, so each test below
// gets its height calculated and not typed in.
IntrareJos josDin(const StareAsezare &s, const QSizeF &semn = QSizeF(104, 25))
{
    return intrareJos(calculeazaInaltimi(s), s.setari, s.carduri, s.cardH, semn);
}

} // namespace

void TestAsezareCalcul::exempluJos()
{
    // Two cards, three local drives, nothing cut: lower height 783.
    StareAsezare s = stare("card", 2, 3, false);
    s.inaltimeEcran = 1200;
    const CadreJos f = cadreJos(josDin(s, QSizeF(110, 26)));
    QVERIFY(!f.setariVizibile);
    QVERIFY(!f.blocSetari);
    QVERIFY(f.cardVizibil);
    // Frames are stacked from the top: 783 less 26 of air is 757, less 200 for the cards is 557.
    QCOMPARE(f.blocCard, QRectF(0, 557, 600, 200));
    // Relative to the card block, not to the lower block: 186 + 14 reaches the card block's own
    // top at 200.
    QCOMPARE(f.tCard, QRectF(46, 186, 508, 14));
    QVERIFY(f.listaVizibila);
    QCOMPARE(*f.tHard, QRectF(46, 543, 508, 14));
    // The scroll view is the list plus 6 of margin above and below, 252 + 12 = 264. Its top at 539
    // lies 4 under the title, which starts at 543.
    QCOMPARE(*f.derulareHard, QRectF(40, 275, 546, 264));
    QCOMPARE(*f.docHard, QRectF(0, 0, 546, 264));
    QCOMPARE(*f.listaHard, QRectF(6, 6, 526, 252));
    QCOMPARE(*f.sep1, QRectF(28, 258, 544, 1));
    QVERIFY(f.folderVizibil);
    QCOMPARE(*f.tFolder, QRectF(46, 222, 508, 14));
    QCOMPARE(*f.campCont, QRectF(28, 175, 436, 34));
    QCOMPARE(*f.creeazaCont, QRectF(476, 175, 96, 34));
    QCOMPARE(*f.confirmare, QRectF(46, 132, 418, 34));
    QCOMPARE(f.latimeConfirmare, 418.0);
    QCOMPARE(f.confirmare->y() - 22, f.sep2.y()); // 22 of air above the footer
    QVERIFY(f.butoaneSetari);
    QCOMPARE(f.sep2, QRectF(28, 110, 544, 1));
    QCOMPARE(f.semn, QRectF(46, 56, 110, 26));
    // Placed after the sign, whose width is an input: 46 + 110 + 12 = 168. A wider sign moves this
    // text to the right.
    QCOMPARE(f.stVer, QRectF(168, 56, 140, 18));
    QCOMPARE(f.stCopy, QRectF(48, 30, 300, 18));
    QCOMPARE(f.btnSetari, QRectF(524, 51, 30, 30));
    QCOMPARE(f.txtSetari, QRectF(468, 56, 48, 18));
}

void TestAsezareCalcul::restransJos()
{
    const CadreJos f = cadreJos(josDin(stare("restrans", 2, 3, false)));
    QVERIFY(!f.cardVizibil);
    // The hidden card block keeps its size and waits 10 under the lower edge: -200 - 10 = -210.
    QCOMPARE(f.blocCard, QRectF(0, -210, 600, 200));
    QVERIFY(!f.listaVizibila);
    QVERIFY(!f.tHard && !f.derulareHard && !f.sep1);
    QVERIFY(f.folderVizibil);
    // Same place as in the full view, because the parts that stay visible end at the same
    // distances from the bottom; 262 - 26 - 14 = 222.
    QCOMPARE(*f.tFolder, QRectF(46, 222, 508, 14));
    QCOMPARE(*f.campCont, QRectF(28, 175, 436, 34));
    QCOMPARE(*f.confirmare, QRectF(46, 132, 418, 34));
    QVERIFY(!f.butoaneSetari);
    QCOMPARE(f.sep2, QRectF(28, 110, 544, 1));
}

void TestAsezareCalcul::setariJos_data()
{
    QTest::addColumn<bool>("primaData");
    QTest::addColumn<double>("jos");
    QTest::newRow("prima data") << true << 863.0;
    QTest::newRow("dupa") << false << 837.0;
}

void TestAsezareCalcul::setariJos()
{
    QFETCH(bool, primaData);
    QFETCH(double, jos);
    const IntrareJos in = josDin(stare(primaData ? "setari-prima" : "setari", 2, 3, false));
    QCOMPARE(in.jos, jos);
    const CadreJos f = cadreJos(in);
    QVERIFY(f.setariVizibile);
    // At y 110 in both; on the first run its top edge is 26 below the block's top.
    QCOMPARE(*f.blocSetari, QRectF(0, 110, 600, 727));
    // bottom() is the upper edge here: 110 + 727 = 837, which leaves 26 of 863 on the first run
    // and nothing otherwise.
    QCOMPARE(in.jos - f.blocSetari->bottom(), primaData ? 26.0 : 0.0);
    QVERIFY(!f.cardVizibil);
    QVERIFY(!f.listaVizibila && !f.tHard);
    QVERIFY(!f.folderVizibil && !f.tFolder && !f.campCont && !f.confirmare);
    QVERIFY(!f.butoaneSetari);
}

void TestAsezareCalcul::listaTaiataJos()
{
    // Cut as far as it goes: the scroll view keeps one row and a gap, the
    // document keeps the whole list.
    StareAsezare s = stare("card", 3, 6, false);
    s.inaltimeEcran = 768;
    const IntrareJos in = josDin(s);
    // Six drives need 516, and the display is too low even after the largest cut, 516 - 88 = 428.
    QCOMPARE(in.listaVizibila, 88.0);
    const CadreJos f = cadreJos(in);
    QCOMPARE(f.derulareHard->height(), 100.0);
    QCOMPARE(f.docHard->height(), inaltimeLista(6, false) + 12);
    QCOMPARE(f.listaHard->height(), inaltimeLista(6, false));
    // The stacking must use the cut height; with the full list it would end 428 away from jos.
    QCOMPARE(f.cursor, in.jos);
}

void TestAsezareCalcul::sus_data()
{
    QTest::addColumn<int>("continut");
    QTest::addColumn<double>("ghid");
    QTest::addColumn<QString>("vedere");
    QTest::addColumn<QRectF>("cadru"); // null: not placed
    const int T = int(ContinutSus::Transfer), C = int(ContinutSus::Card),
              S = int(ContinutSus::Setari), R = int(ContinutSus::Repaus),
              O = int(ContinutSus::Oprit), F = int(ContinutSus::Finisat);
    // Ring and icons share the centre line y 150: 98 + 52 for the ring, 114 + 36 for the icons.
    QTest::newRow("transfer inel") << T << 0.0 << "inel" << QRectF(248, 98, 104, 104);
    QTest::newRow("transfer icHard") << T << 0.0 << "icHard" << QRectF(86, 114, 72, 72);
    QTest::newRow("transfer icTinta") << T << 0.0 << "icTinta" << QRectF(442, 114, 72, 72);
    QTest::newRow("transfer numeHard") << T << 0.0 << "numeHard" << QRectF(22, 96, 200, 16);
    QTest::newRow("transfer numeFolder") << T << 0.0 << "numeFolder" << QRectF(383, 78, 190, 34);
    QTest::newRow("transfer stareMare") << T << 0.0 << "stareMare" << QRectF(28, 54, 544, 28);
    // The two buttons sit around the ring's centre x 300 with 8 between them: 200 + 96 = 296, then
    // 304.
    QTest::newRow("transfer pauza") << T << 0.0 << "bPauzaCont" << QRectF(200, 16, 96, 28);
    QTest::newRow("transfer stop") << T << 0.0 << "bStopCont" << QRectF(304, 16, 96, 28);
    QTest::newRow("transfer stareMic") << T << 0.0 << "stareMic" << QRectF();
    QTest::newRow("card nota") << C << 40.0 << "nota" << QRectF(28, 2, 544, 34);
    QTest::newRow("card fara ghid nota") << C << 0.0 << "nota" << QRectF();
    // The guide's 40 is added at the bottom, so everything above the note moves up by it: the ring
    // goes from 98 to 138, and stareMic2 from 6 to 46.
    QTest::newRow("card inel") << C << 40.0 << "inel" << QRectF(248, 138, 104, 104);
    QTest::newRow("card stareMare") << C << 40.0 << "stareMare" << QRectF(28, 94, 544, 28);
    QTest::newRow("card stareMic") << C << 40.0 << "stareMic" << QRectF(28, 68, 544, 18);
    QTest::newRow("card stareMic2") << C << 40.0 << "stareMic2" << QRectF(28, 46, 544, 18);
    QTest::newRow("card fara ghid stareMic2") << C << 0.0 << "stareMic2" << QRectF(28, 6, 544, 18);
    // The icons keep their places while they fold into the ring.
    QTest::newRow("card icHard") << C << 0.0 << "icHard" << QRectF();
    QTest::newRow("setari stareMare") << S << 0.0 << "stareMare" << QRectF(28, 34, 544, 28);
    QTest::newRow("setari stareMic") << S << 0.0 << "stareMic" << QRectF(28, 14, 544, 18);
    QTest::newRow("setari inel") << S << 0.0 << "inel" << QRectF();
    QTest::newRow("repaus inel") << R << 0.0 << "inel" << QRectF(248, 98, 104, 104);
    QTest::newRow("repaus stareMic") << R << 0.0 << "stareMic" << QRectF(28, 28, 544, 18);
    QTest::newRow("oprit stareMare") << O << 0.0 << "stareMare" << QRectF(28, 92, 544, 28);
    QTest::newRow("oprit stareMic") << O << 0.0 << "stareMic" << QRectF(28, 70, 544, 18);
    QTest::newRow("oprit stareMic2") << O << 0.0 << "stareMic2" << QRectF(28, 22, 544, 44);
    QTest::newRow("gata inel") << F << 0.0 << "inel" << QRectF(248, 98, 104, 104);
    QTest::newRow("gata stareMic") << F << 0.0 << "stareMic" << QRectF(28, 26, 544, 18);
    QTest::newRow("gata stareMic2") << F << 0.0 << "stareMic2" << QRectF(28, -2, 544, 18);
}

void TestAsezareCalcul::sus()
{
    QFETCH(int, continut);
    QFETCH(double, ghid);
    QFETCH(QString, vedere);
    QFETCH(QRectF, cadru);
    const CadreSus f = cadreSus(ContinutSus(continut), ghid);
    // Lets each row name one view as text. A name absent from this map makes at() throw instead of
    // passing unnoticed.
    const std::map<QString, std::optional<QRectF>> dupaNume = { { "inel", f.inel },
        { "icHard", f.icHard }, { "icTinta", f.icTinta }, { "numeHard", f.numeHard },
        { "numeFolder", f.numeFolder }, { "stareMare", f.stareMare }, { "stareMic", f.stareMic },
        { "stareMic2", f.stareMic2 }, { "nota", f.nota }, { "bPauzaCont", f.bPauzaCont },
        { "bStopCont", f.bStopCont } };
    const std::optional<QRectF> r = dupaNume.at(vedere);
    if (cadru.isNull())
        QVERIFY(!r);
    else
        QCOMPARE(r.value_or(QRectF()), cadru);
}

void TestAsezareCalcul::setariRanduri()
{
    // The mode pills fill 544 from x 28 with gaps of 10.
    QCOMPARE(pastilaMod(0).x(), 28.0);
    // Three pills and two gaps fill the width, so each pill is (544 - 20) / 3 wide, a fraction;
    // the checks use the outer edges and one gap instead of that width.
    QCOMPARE(pastilaMod(2).right(), 572.0);
    QCOMPARE(pastilaMod(1).x() - pastilaMod(0).right(), 10.0);
    QCOMPARE(randSetari(3).control, pastilaMod(0));
    // Rows listed in the order their titles are added: start mode fourth.
    QCOMPARE(randSetari(3).titlu, QRectF(46, 369, 508, 24));
    QCOMPARE(randSetari(4).titlu, QRectF(46, 505, 358, 24));
    QCOMPARE(randSetari(5).control, QRectF(496, 421, 58, 32));
    QCOMPARE(randSetari(6).stare, QRectF(47, 90, 358, 16));
    // Every row inside the block and none overlapping another.
    for (int i = 0; i < RANDURI_SETARI; ++i) {
        const RandSetari &r = randSetari(i);
        // contains() accepts touching edges, so a frame may lie flush with the block. The pairwise
        // check below compares the titles.
        for (const QRectF &c : { r.titlu, r.stare, r.control })
            QVERIFY(QRectF(0, 0, 600, INALTIME_SETARI).contains(c));
        for (int j = i + 1; j < RANDURI_SETARI; ++j)
            QVERIFY(!r.titlu.intersects(randSetari(j).titlu));
    }
    // With y growing upwards this puts cadruGata under cadruDocs, and the strict comparison
    // demands a gap between them.
    QVERIFY(cadruGata().bottom() < cadruDocs().y());
}

void TestAsezareCalcul::iconite()
{
    // Only a content that places the ring and both icons may be used here, since the optional
    // frames are dereferenced without a check.
    const CadreSus t = cadreSus(ContinutSus::Transfer, 0);
    // The shift runs from the icon's centre to the ring's: 300 - 122 = 178 for the left icon, 300
    // - 478 = -178 for the right one.
    QCOMPARE(dxSpreInel(*t.inel, *t.icHard), 178.0);
    QCOMPARE(dxSpreInel(*t.inel, *t.icTinta), -178.0);
    QVERIFY(T_CURATARE_ICONITE > T_STRANGERE);
}

// No application object is created, which is enough because the tests only calculate; a test that
// needs a screen or a window would need another main macro.
QTEST_APPLESS_MAIN(TestAsezareCalcul)
#include "tst_asezare_calcul.moc"
