/*
 * Checks the texts, colours and timings that the panel's state functions return for given inputs,
 * without showing a window. Apart from setari and oprit, which build their own inputs, the tests
 * are table driven: a slot ending in _data declares typed columns and fills rows, and the slot of
 * the same name without the suffix fetches one row, builds the input and compares the result. The
 * values in a row must follow the order and exact types of its addColumn calls, which Qt Test
 * checks only at run time. The tests share nothing but constant strings, so they may run in any
 * order.
 */
#include "panel/texte_stare.h"

#include "controls/formate.h"
#include "controls/paleta.h"
#include "services/volume/nume_disc.h"

#include <QTest>
#include <cmath>
#include <limits>

namespace {

// Two spaces, a middle dot and two spaces. The expected lines below are joined with it, so a
// change of spacing in the tested texts fails rows in several tables.
const QString S = QStringLiteral("  \u00b7  ");
const QString DRIVE = QStringLiteral("/media/ana/1TB");
const QString FOLDER = QStringLiteral("Foto/2026/Nunta");
// What DRIVE and FOLDER become on screen: the mount path shrinks to its last part, 1TB, and of the
// three folder levels the middle one gives way to an ellipsis, so Foto/2026/Nunta reads
// Foto/…/Nunta.
const QString DEST = QStringLiteral("Folder destinație: 1TB \u203a Foto/\u2026/Nunta");
const QString ALEGE = QStringLiteral("Alege un folder destinație ca să pornești.");

} // namespace

class TestTexteStare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void procent_data();
    void procent();
    void repaus_data();
    void repaus();
    void card_data();
    void card();
    void titluCard_data();
    void titluCard();
    void setari();
    void oprit();
    void finisat_data();
    void finisat();
    void anunt_data();
    void anunt();
    void trecere_data();
    void trecere();
};

// Inputs are free and total bytes; the result is the used share as a whole percent. The rows cover
// rounding first, then the clamp to 0..100 and values that cannot be divided sensibly.
void TestTexteStare::procent_data()
{
    QTest::addColumn<double>("liber");
    QTest::addColumn<double>("total");
    QTest::addColumn<int>("procent");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("64 GB, 16 liberi") << 16e9 << 64e9 << 75;
    // Halves go away from zero; "%.0f" would give 12.
    QTest::newRow("12,5 %") << 7e9 << 8e9 << 13;
    // 876 MB free of 1 GB is 12.4 % used, so it rounds down. With the row above it fixes the
    // rounding point between 12.4 and 12.5.
    QTest::newRow("12,4 %") << 876e6 << 1e9 << 12;
    // 5 used of 1000 is exactly half a percent and already shows as 1, so a barely used card does
    // not read as 0.
    QTest::newRow("0,5 %") << 995.0 << 1000.0 << 1;
    QTest::newRow("plin") << 0.0 << 64e9 << 100;
    QTest::newRow("gol") << 64e9 << 64e9 << 0;
    // fusefat reports a FAT32 card as 0 of 0.
    QTest::newRow("total 0") << 0.0 << 0.0 << 0;
    // Plain division would call this 100 % full, since nothing is free. A total below 1 counts as
    // no size at all and gives 0.
    QTest::newRow("total sub 1") << 0.0 << 0.5 << 0;
    // More free than total would be -25 %; it is clamped to 0. The next row is the other end: -64
    // of 64 free would be 200 % and is clamped to 100.
    QTest::newRow("liber peste total") << 80e9 << 64e9 << 0;
    QTest::newRow("liber negativ") << -64e9 << 64e9 << 100;
    // NaN fails every ordered comparison, so a clamp alone may let it through to the conversion to
    // int, which is undefined for it. The expected answer is 0.
    QTest::newRow("NaN") << std::nan("") << 64e9 << 0;
    // Infinity divided by infinity is NaN, so an infinite total needs the same care as a NaN
    // input.
    QTest::newRow("total infinit") << 1.0 << inf << 0;
    // Far beyond the 64-bit integer range: the ratio has to be taken in floating point before
    // anything is converted to an integer.
    QTest::newRow("1e300") << 0.0 << 1e300 << 100;
}

void TestTexteStare::procent()
{
    QFETCH(double, liber);
    QFETCH(double, total);
    QFETCH(int, procent);
    QCOMPARE(procentPlin(liber, total), procent);
}

// Which titles give way to the waiting title once the panel is at rest, and which stay. The titles
// of finished, stopped and prepared states are replaced.
void TestTexteStare::repaus_data()
{
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("devine");
    const QString A = QStringLiteral("Aștept un card");
    QTest::newRow("gol") << "" << A;
    QTest::newRow("titlu de card") << "Card: EOS_R5" << A;
    QTest::newRow("card pregatit") << "Card pregătit: EOS_R5" << A;
    QTest::newRow("setari") << "Setări" << A;
    QTest::newRow("bun venit") << "Bun venit în Dravona" << A;
    QTest::newRow("copiat") << "Copiat și verificat" << A;
    QTest::newRow("import") << "Import incomplet, nu scoate cardul" << A;
    QTest::newRow("oprit") << "Import oprit, cardul e demontat" << A;
    QTest::newRow("gata") << "Gata de import" << A;
    // The waiting title maps to itself, so applying the rule twice changes nothing.
    QTest::newRow("deja") << A << A;
    // Messages of the import flow stay until something replaces them.
    QTest::newRow("mesaj") << "Motorul nu a pornit"
                           << "Motorul nu a pornit";
    QTest::newRow("poti scoate") << "Poți scoate cardul"
                                 << "Poți scoate cardul";
    // Ends in the same words as the incomplete import title above, which is replaced. The shared
    // ending must therefore not decide the outcome.
    QTest::newRow("hard scos") << "Hardul a fost scos, nu scoate cardul"
                               << "Hardul a fost scos, nu scoate cardul";
    // Only the exact settings title is replaced; a longer message that begins with the same word
    // stays.
    QTest::newRow("setari si ceva") << "Setări salvate"
                                    << "Setări salvate";
    // Lower case and without a colon, so it does not count as a card title.
    QTest::newRow("card mic") << "card"
                              << "card";
}

// Checks the large title from the row, then the small line with fixed inputs that repeat unchanged
// for each row. A card's statistics are cleared with or without the file count in front, because
// the count may not have arrived yet, while an ordinary message is kept.
void TestTexteStare::repaus()
{
    QFETCH(QString, titlu);
    QFETCH(QString, devine);
    QCOMPARE(titluRepaus(titlu), devine);
    QCOMPARE(micRepaus("1234 fișiere" + S + "48 GB de date" + S + "75% plin"), QString());
    QCOMPARE(micRepaus("48 GB de date" + S + "75% plin"), QString());
    QCOMPARE(micRepaus("Se verifică hardul"), QString("Se verifică hardul"));
}

// One row is a whole card state followed by the title, the two lines and their colours. The rows
// go from no folder chosen, through a known, missing or outdated count, to space warnings, the
// countdown and the start of an import.
void TestTexteStare::card_data()
{
    QTest::addColumn<qint64>("liber");
    QTest::addColumn<qint64>("total");
    // -1 stands for a count still running; the file entry is then left out of the line instead of
    // showing a number.
    QTest::addColumn<int>("fisiere");
    QTest::addColumn<int>("deja"); // < 0: no count entry
    QTest::addColumn<int>("deCopiat");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("tintaNumar");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("inPornire");
    QTest::addColumn<QString>("loc");
    // Seconds left before the automatic start; the rows with 0 have no countdown text.
    QTest::addColumn<int>("secunde");
    QTest::addColumn<bool>("setari");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("rand");
    QTest::addColumn<QColor>("culoareRand");
    QTest::addColumn<QString>("dest");
    QTest::addColumn<QColor>("culoareDest");

    // Decimal gigabyte, typed qint64 so that the products both fit and match the column type. A
    // bare 0 would be an int and be refused by a qint64 column, hence the qint64(0) casts in the
    // rows.
    const qint64 G = 1'000'000'000;
    // The target a count was made for, written as drive, slash, folder. A row's count is used only
    // when this string equals the one built from its own drive and folder.
    const QString T = DRIVE + "/" + FOLDER;
    const QString ULTIM = QStringLiteral("ultimul rând");
    // A ready-made warning; it is expected back word for word on the destination line.
    const QString LOC = QStringLiteral("Nu încape pe 1TB: lipsesc 3 GB");
    // 64 - 16 leaves 48 GB of data, which is 75 % of the card. With no folder the first line shows
    // these statistics in orange and the second asks for a folder.
    QTest::newRow("fara folder, 1234")
        << 16 * G << 64 * G << 1234 << -1 << 0 << qint64(0) << "" << DRIVE << "" << false << "" << 0
        << false << "Card: EOS_R5"
        << "1234 fișiere" + S + "48 GB de date" + S + "75% plin" << ORANGE() << ALEGE << GRI();
    QTest::newRow("fara folder, numarare in curs")
        << 16 * G << 64 * G << -1 << -1 << 0 << qint64(0) << "" << DRIVE << "" << false << "" << 0
        << false << "Card: EOS_R5"
        << "48 GB de date" + S + "75% plin" << ORANGE() << ALEGE << GRI();
    // 1 GB of 8 is 12.5 %, shown as 13 %: the line follows the same rounding as procentPlin.
    QTest::newRow("fara folder, 12,5 %")
        << 7 * G << 8 * G << 10 << -1 << 0 << qint64(0) << "" << DRIVE << "" << false << "" << 0
        << false << "Card: EOS_R5"
        << "10 fișiere" + S + "1 GB de date" + S + "13% plin" << ORANGE() << ALEGE << GRI();
    QTest::newRow("fusefat 0 din 0")
        << qint64(0) << qint64(0) << 3 << -1 << 0 << qint64(0) << "" << DRIVE << "" << false << ""
        << 0 << false << "Card: EOS_R5"
        << "3 fișiere" + S + "0 GB de date" + S + "0% plin" << ORANGE() << ALEGE << GRI();
    // The used size is clamped as well as the percentage: 64 - 70 shows 0 GB, not -6 GB.
    QTest::newRow("liber peste total")
        << 70 * G << 64 * G << 3 << -1 << 0 << qint64(0) << "" << DRIVE << "" << false << "" << 0
        << false << "Card: EOS_R5"
        << "3 fișiere" + S + "0 GB de date" + S + "0% plin" << ORANGE() << ALEGE << GRI();
    // A warning needs a folder: without one the line still asks for it.
    QTest::newRow("fara folder, avertisment")
        << 16 * G << 64 * G << 1234 << -1 << 0 << qint64(0) << "" << DRIVE << "" << false << LOC
        << 0 << false << "Card: EOS_R5"
        << "1234 fișiere" + S + "48 GB de date" + S + "75% plin" << ORANGE() << ALEGE << GRI();
    // The bytes to copy are counted in binary units: 1610612736 is 1.5 x 1024^3, shown as 1,5 GB
    // with a decimal comma. The card's data size above uses decimal units, so the two must not
    // share one divisor.
    QTest::newRow("1000 deja, 234 de copiat")
        << 16 * G << 64 * G << 1234 << 1000 << 234 << qint64(1610612736) << T << DRIVE << FOLDER
        << false << "" << 0 << false << "Card pregătit: EOS_R5"
        << "1234 fișiere pe card" + S + "1000 deja în destinație" + S + "234 de copiat" + S
            + "1,5 GB"
        << VERDE() << DEST << GRI();
    // With nothing left to copy the wording changes and the size is dropped, rather than showing 0
    // files and 0 MB.
    QTest::newRow("nimic de copiat")
        << 16 * G << 64 * G << 1234 << 1234 << 0 << qint64(0) << T << DRIVE << FOLDER << false << ""
        << 0 << false << "Card pregătit: EOS_R5"
        << "1234 fișiere pe card" + S + "toate sunt deja în destinație" + S + "nimic de copiat"
        << VERDE() << DEST << GRI();
    // A recount has begun (-1 files) while the old target count is still there. The last green
    // line stays, so the text does not flicker back to card statistics.
    QTest::newRow("numarare in curs pastreaza randul")
        << 16 * G << 64 * G << -1 << 1000 << 234 << qint64(5) << T << DRIVE << FOLDER << false << ""
        << 0 << false << "Card pregătit: EOS_R5" << ULTIM << VERDE() << DEST << GRI();
    QTest::newRow("fara intrare pastreaza randul")
        << 16 * G << 64 * G << 1234 << -1 << 0 << qint64(0) << "" << DRIVE << FOLDER << false << ""
        << 0 << false << "Card pregătit: EOS_R5" << ULTIM << VERDE() << DEST << GRI();
    // The count belongs to another folder on the same drive. Showing it would give wrong numbers
    // for the chosen folder, so the previous line stays until a matching count arrives.
    QTest::newRow("numar pentru alta tinta pastreaza randul")
        << 16 * G << 64 * G << 1234 << 1000 << 234 << qint64(5) << DRIVE + "/Altceva" << DRIVE
        << FOLDER << false << "" << 0 << false << "Card pregătit: EOS_R5" << ULTIM << VERDE()
        << DEST << GRI();
    // With the root as drive the count's path is "//" + folder, the same join.
    QTest::newRow("drive radacina")
        << 16 * G << 64 * G << 5 << 5 << 0 << qint64(0) << "//Foto"
        << "/"
        << "Foto" << false << "" << 0 << false << "Card pregătit: EOS_R5"
        << "5 fișiere pe card" + S + "toate sunt deja în destinație" + S + "nimic de copiat"
        << VERDE() << "Folder destinație: " + numeDiscIntern() + " \u203a Foto" << GRI();
    // The warning takes over the destination line in orange; the count line above keeps its text
    // and its green.
    QTest::newRow("avertisment de spatiu")
        << 16 * G << 64 * G << 1234 << 1000 << 234 << qint64(1610612736) << T << DRIVE << FOLDER
        << false << LOC << 0 << false << "Card pregătit: EOS_R5"
        << "1234 fișiere pe card" + S + "1000 deja în destinație" + S + "234 de copiat" + S
            + "1,5 GB"
        << VERDE() << LOC << ORANGE();
    const QString NUM
        = "Pornește singur în 7 s" + S + "alege alt card sau folder ca să oprești numărătoarea";
    // The countdown replaces the destination, with the seconds filled in from the input.
    QTest::newRow("numaratoare peste destinatie")
        << 16 * G << 64 * G << 1234 << 1234 << 0 << qint64(0) << T << DRIVE << FOLDER << false << ""
        << 7 << false << "Card pregătit: EOS_R5"
        << "1234 fișiere pe card" + S + "toate sunt deja în destinație" + S + "nimic de copiat"
        << VERDE() << NUM << GRI();
    // The countdown keeps the colour the warning gave the line.
    QTest::newRow("numaratoare peste avertisment")
        << 16 * G << 64 * G << 1234 << 1234 << 0 << qint64(0) << T << DRIVE << FOLDER << false
        << LOC << 7 << false << "Card pregătit: EOS_R5"
        << "1234 fișiere pe card" + S + "toate sunt deja în destinație" + S + "nimic de copiat"
        << VERDE() << NUM << ORANGE();
    // Same 7 seconds, but with the settings open the destination is shown instead of the
    // countdown.
    QTest::newRow("numaratoare cu setari deschise")
        << 16 * G << 64 * G << 1234 << 1234 << 0 << qint64(0) << T << DRIVE << FOLDER << false << ""
        << 7 << true << "Card pregătit: EOS_R5"
        << "1234 fișiere pe card" + S + "toate sunt deja în destinație" + S + "nimic de copiat"
        << VERDE() << DEST << GRI();
    // Starting changes the title alone; both lines match those of a prepared card with the same
    // count.
    QTest::newRow("pornire") << 16 * G << 64 * G << 1234 << 1000 << 234 << qint64(1610612736) << T
                             << DRIVE << FOLDER << true << "" << 0 << false
                             << "Pornește importul de pe EOS_R5\u2026"
                             << "1234 fișiere pe card" + S + "1000 deja în destinație" + S
            + "234 de copiat" + S + "1,5 GB"
                             << VERDE() << DEST << GRI();
    // Numbers are plain: no digit grouping.
    QTest::newRow("numere mari") << qint64(0) << 2000 * G << 1234567 << 1000000 << 234567
                                 << qint64(5368709120) << T << DRIVE << FOLDER << false << "" << 0
                                 << false << "Card pregătit: EOS_R5"
                                 << "1234567 fișiere pe card" + S + "1000000 deja în destinație" + S
            + "234567 de copiat" + S + "5,0 GB"
                                 << VERDE() << DEST << GRI();
    // Negative counts and sizes are shown as zero: -5 already there reads 0, and -9 bytes reads 0
    // MB. The valid 2 to copy is untouched.
    QTest::newRow("numar negativ de octeti")
        << qint64(0) << 64 * G << 3 << -5 << 2 << qint64(-9) << T << DRIVE << FOLDER << false << ""
        << 0 << false << "Card pregătit: EOS_R5"
        << "3 fișiere pe card" + S + "0 deja în destinație" + S + "2 de copiat" + S + "0 MB"
        << VERDE() << DEST << GRI();
}

void TestTexteStare::card()
{
    QFETCH(qint64, liber);
    QFETCH(qint64, total);
    QFETCH(int, fisiere);
    QFETCH(int, deja);
    QFETCH(int, deCopiat);
    QFETCH(qint64, bytes);
    QFETCH(QString, tintaNumar);
    QFETCH(QString, drive);
    QFETCH(QString, folder);
    QFETCH(bool, inPornire);
    QFETCH(QString, loc);
    QFETCH(int, secunde);
    QFETCH(bool, setari);
    QFETCH(QString, titlu);
    QFETCH(QString, rand);
    QFETCH(QColor, culoareRand);
    QFETCH(QString, dest);
    QFETCH(QColor, culoareDest);
    IntrareCard in;
    in.nume = QStringLiteral("EOS_R5");
    in.liber = liber;
    in.total = total;
    in.fisiere = fisiere;
    // A count entry exists only when the row names a target; the sign of deja does not decide it.
    // That is how the row with -5 still reaches the negative number handling.
    if (!tintaNumar.isEmpty())
        in.numar = NumarTinta{ deja, deCopiat, bytes, tintaNumar };
    in.drive = drive;
    in.folder = folder;
    in.inPornire = inPornire;
    in.textLoc = loc;
    in.secundePornire = secunde;
    in.setari = setari;
    // Must equal ULTIM in the data slot: the rows that keep the previous line expect this text
    // back.
    in.ultimRandVerde = QStringLiteral("ultimul rând");
    const TexteCard t = texteCard(in);
    QCOMPARE(t.titlu, titlu);
    QCOMPARE(t.rand.text, rand);
    QCOMPARE(t.rand.culoare, culoareRand);
    QCOMPARE(t.destinatie.text, dest);
    QCOMPARE(t.destinatie.culoare, culoareDest);
    // The join is literal even at the edges: an empty folder leaves a trailing slash and the root
    // drive gives //Foto. Tidying the path here would stop stored counts from matching.
    QCOMPARE(tintaCompusa(drive, folder), drive + "/" + folder);
}

// Decides whether a card title change is crossfaded. A fade needs two different, non-empty titles,
// neither of them the starting title, and no height animation or removal running at the time.
void TestTexteStare::titluCard_data()
{
    QTest::addColumn<QString>("ultim");
    QTest::addColumn<QString>("nou");
    QTest::addColumn<bool>("animat");
    QTest::addColumn<bool>("scoatere");
    QTest::addColumn<bool>("trece");
    QTest::newRow("card spre pregatit") << "Card: X"
                                        << "Card pregătit: X" << false << false << true;
    QTest::newRow("acelasi") << "Card: X"
                             << "Card: X" << false << false << false;
    QTest::newRow("pornirea apare direct")
        << "Card pregătit: X"
        << "Pornește importul de pe X\u2026" << false << false << false;
    // The starting title also leaves without a fade, so the rule holds in both directions.
    QTest::newRow("dupa pornire") << "Pornește importul de pe X\u2026"
                                  << "Card pregătit: X" << false << false << false;
    QTest::newRow("primul titlu") << ""
                                  << "Card: X" << false << false << false;
    // The titles differ, but a running height animation rules out the fade; the next row does the
    // same for a removal.
    QTest::newRow("inaltime animata") << "Card: X"
                                      << "Card: Y" << true << false << false;
    QTest::newRow("in scoatere") << "Card: X"
                                 << "Card: Y" << false << true << false;
}

void TestTexteStare::titluCard()
{
    QFETCH(QString, ultim);
    QFETCH(QString, nou);
    QFETCH(bool, animat);
    QFETCH(bool, scoatere);
    QFETCH(bool, trece);
    QCOMPARE(treceTitluCard(ultim, nou, animat, scoatere), trece);
}

// The argument tells the first run (false) from later visits (true): the welcome title with its
// introduction, or the plain settings title with an empty small line. Of the guide note only the
// beginning and end are fixed, so its middle can be reworded freely.
void TestTexteStare::setari()
{
    const TexteSetari prima = texteSetari(false);
    QCOMPARE(prima.titlu, QString("Bun venit în Dravona"));
    QCOMPARE(prima.mic,
        QString("Patru lucruri de pus la punct, apoi Dravona lucrează singur. "
                "Ghidul complet e în meniul Ajutor."));
    const TexteSetari dupa = texteSetari(true);
    QCOMPARE(dupa.titlu, QString("Setări"));
    QCOMPARE(dupa.mic, QString());
    QVERIFY(notaGhid().startsWith("Prima dată cu acest card: alege hardul"));
    QVERIFY(notaGhid().endsWith("data viitoare merge direct acolo."));
}

// The small line of a stopped import joins the card, file count and size, and adds the target only
// when there is one. The first case has an empty target and must not end in a dangling separator.
void TestTexteStare::oprit()
{
    InfoFinisat info{ "EOS_R5", "600 din 1234 fișiere", "30 GB", "" };
    TexteOprit t = texteOprit(info);
    QCOMPARE(t.titlu, QString("Import oprit, cardul e demontat"));
    QCOMPARE(t.mic, "EOS_R5" + S + "600 din 1234 fișiere" + S + "30 GB");
    QCOMPARE(t.nota,
        QString("Restul au rămas pe card, nimic nu s-a șters.\n"
                "La următorul START se reia procesul."));
    info.tinta = "1TB/Foto/2026/Nunta";
    t = texteOprit(info);
    QCOMPARE(
        t.mic, "EOS_R5" + S + "600 din 1234 fișiere" + S + "30 GB" + S + "1TB/Foto/2026/Nunta");
}

// The end of an import, from success to a removed drive. Failing rows build the small line from
// the final text instead of the file count and size, and use the failure ring and colour.
void TestTexteStare::finisat_data()
{
    QTest::addColumn<bool>("esuat");
    QTest::addColumn<bool>("hardScos");
    QTest::addColumn<bool>("anuntat");
    QTest::addColumn<QString>("final");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QString>("inel");
    QTest::addColumn<QColor>("culoare");
    QTest::addColumn<QString>("mic");
    QTest::addColumn<bool>("micAscuns");
    QTest::addColumn<QString>("sfat");
    QTest::addColumn<bool>("sfatAscuns");
    QTest::addColumn<bool>("cronGata");
    // The success line leaves out both the target, although the input carries one, and the final
    // text OK.
    const QString rez = "EOS_R5" + S + "1234 fișiere" + S + "64 GB";
    QTest::newRow("reusit") << false << false << false << "OK"
                            << "Copiat și verificat"
                            << "GATA" << VERDE() << rez << false << "" << true << true;
    // Once removal is announced the small line keeps its text but is hidden, and the timer that
    // leads to the announcement is not started a second time.
    QTest::newRow("anuntat") << false << false << true << "OK"
                             << "Poți scoate cardul"
                             << "GATA" << VERDE() << rez << true << "" << true << false;
    QTest::newRow("esuat") << true << false << false << "ESUAT: 3 fișiere"
                           << "Import incomplet, nu scoate cardul"
                           << "!" << ROSU() << "EOS_R5" + S + "ESUAT: 3 fișiere" << false
                           << "Apasă START din nou: se copiază doar ce lipsește." << false << false;
    // A failure is never announced, even once the flag is set.
    QTest::newRow("esuat si anuntat")
        << true << false << true << "ESUAT: 3 fișiere"
        << "Import incomplet, nu scoate cardul"
        << "!" << ROSU() << "EOS_R5" + S + "ESUAT: 3 fișiere" << false
        << "Apasă START din nou: se copiază doar ce lipsește." << false << false;
    // The engine ended without a final: what its last status knew.
    QTest::newRow("motor oprit") << true << false << false
                                 << "importul s-a întrerupt, 592 din 1234 fișiere copiate"
                                 << "Import incomplet, nu scoate cardul"
                                 << "!" << ROSU()
                                 << "EOS_R5" + S
            + "importul s-a întrerupt, 592 din 1234 fișiere copiate"
                                 << false << "Apasă START din nou: se copiază doar ce lipsește."
                                 << false << false;
    // The final text carries the "hard scos: " prefix twice, once per part. Both are removed,
    // since the title already says it, and the advice asks for the drive to be reconnected first.
    QTest::newRow("hard scos")
        << true << true << false << "hard scos: 600 din 1234  ·  hard scos: reluare posibilă"
        << "Hardul a fost scos, nu scoate cardul"
        << "!" << ROSU() << "EOS_R5" + S + "600 din 1234  ·  reluare posibilă" << false
        << "Conectează hardul la loc și apasă START: se copiază doar ce lipsește." << false
        << false;
}

void TestTexteStare::finisat()
{
    QFETCH(bool, esuat);
    QFETCH(bool, hardScos);
    QFETCH(bool, anuntat);
    QFETCH(QString, final);
    QFETCH(QString, titlu);
    QFETCH(QString, inel);
    QFETCH(QColor, culoare);
    QFETCH(QString, mic);
    QFETCH(bool, micAscuns);
    QFETCH(QString, sfat);
    QFETCH(bool, sfatAscuns);
    QFETCH(bool, cronGata);
    IntrareFinisat in;
    in.esuat = esuat;
    in.hardScos = hardScos;
    in.gataAnuntat = anuntat;
    in.info = { "EOS_R5", "1234 fișiere", "64 GB", "1TB/Foto" };
    in.final = final;
    const TexteFinisat t = texteFinisat(in);
    QCOMPARE(t.titlu, titlu);
    QCOMPARE(t.textInel, inel);
    QCOMPARE(t.culoareInel, culoare);
    QCOMPARE(t.mic.text, mic);
    // The small line takes the colour of the ring, so one column serves both checks.
    QCOMPARE(t.mic.culoare, culoare);
    QCOMPARE(t.micAscuns, micAscuns);
    QCOMPARE(t.sfat, sfat);
    QCOMPARE(t.sfatAscuns, sfatAscuns);
    QCOMPARE(t.pornesteCronGata, cronGata);
    // Does not depend on the row. It fixes the red itself, which the comparisons above cannot do
    // because they use ROSU() on both sides.
    QCOMPARE(ROSU(), QColor::fromRgbF(0.95f, 0.33f, 0.28f, 1.0f));
}

// Only the change from the success title to the removal title is an announcement. The same removal
// title arriving from a running transfer is not, so both the old and the new text have to be
// checked.
void TestTexteStare::anunt_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("nou");
    QTest::addColumn<bool>("anunta");
    QTest::newRow("succes spre scoate") << "Copiat și verificat"
                                        << "Poți scoate cardul" << true;
    QTest::newRow("neschimbat") << "Copiat și verificat"
                                << "Copiat și verificat" << false;
    QTest::newRow("succes spre esec") << "Copiat și verificat"
                                      << "Import incomplet, nu scoate cardul" << false;
    QTest::newRow("succes spre hard scos") << "Copiat și verificat"
                                           << "Hardul a fost scos, nu scoate cardul" << false;
    QTest::newRow("din transfer") << "Copiez 48%"
                                  << "Poți scoate cardul" << false;
}

void TestTexteStare::anunt()
{
    QFETCH(QString, actual);
    QFETCH(QString, nou);
    QFETCH(bool, anunta);
    QCOMPARE(anuntaScoaterea(actual, nou), anunta);
}

// Timings in seconds for replacing one text by another: a copy of the old text fades out and is
// then removed while the new text fades in.
void TestTexteStare::trecere_data()
{
    QTest::addColumn<bool>("vechiAscuns");
    QTest::addColumn<bool>("nouVizibil");
    QTest::addColumn<double>("dupa");
    QTest::addColumn<bool>("copie");
    QTest::addColumn<double>("stingeDe");
    QTest::addColumn<double>("stingeLa");
    QTest::addColumn<double>("eliminata");
    QTest::addColumn<bool>("aprinde");
    QTest::addColumn<double>("aprindeDe");
    QTest::addColumn<double>("aprindeLa");
    // The old text is gone at 0.55 s and its copy removed 0.05 s later. The new one starts at 0.35
    // s, so the two overlap for 0.2 s.
    QTest::newRow("text spre text")
        << false << true << 0.0 << true << 0.0 << 0.55 << 0.6 << true << 0.35 << 1.15;
    // With no old text there is nothing to wait for: the fade in starts at once and keeps its
    // length of 0.8 s, the same as 1.15 - 0.35 above.
    QTest::newRow("fara text vechi")
        << true << true << 0.0 << false << 0.0 << 0.0 << 0.0 << true << 0.0 << 0.8;
    // Nothing new to show, so only the fade out runs and the unused times are 0.
    QTest::newRow("text golit") << false << false << 0.0 << true << 0.0 << 0.55 << 0.6 << false
                                << 0.0 << 0.0;
    // The delay shifts every time of the first row by 1.05 s: 0.55 becomes 1.6, 0.6 becomes 1.65,
    // 0.35 becomes 1.4 and 1.15 becomes 2.2.
    QTest::newRow("anunt") << false << true << 1.05 << true << 1.05 << 1.6 << 1.65 << true << 1.4
                           << 2.2;
}

void TestTexteStare::trecere()
{
    QFETCH(bool, vechiAscuns);
    QFETCH(bool, nouVizibil);
    QFETCH(double, dupa);
    QFETCH(bool, copie);
    QFETCH(double, stingeDe);
    QFETCH(double, stingeLa);
    QFETCH(double, eliminata);
    QFETCH(bool, aprinde);
    QFETCH(double, aprindeDe);
    QFETCH(double, aprindeLa);
    const PasiTrecere p = pasiTrecere(vechiAscuns, nouVizibil, dupa);
    QCOMPARE(p.copie, copie);
    // QCOMPARE allows a tiny relative error between doubles, so a sum such as 1.05 + 0.55 may
    // differ from 1.6 in its last bits. Against 0 that tolerance vanishes, so unused times must be
    // exactly 0.
    QCOMPARE(p.stingeDe, stingeDe);
    QCOMPARE(p.stingeLa, stingeLa);
    QCOMPARE(p.copieEliminata, eliminata);
    QCOMPARE(p.aprinde, aprinde);
    QCOMPARE(p.aprindeDe, aprindeDe);
    QCOMPARE(p.aprindeLa, aprindeLa);
}

// No application object is created, so the functions tested here must work without an event loop,
// a screen or fonts. A test that needs any of these calls for a different main macro.
QTEST_APPLESS_MAIN(TestTexteStare)
#include "tst_texte_stare.moc"
