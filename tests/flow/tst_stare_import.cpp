// The status rules without views: status and message files, their age, the
// time and earlier passes in; working flags, ring, status lines and what a
// finish records out.
#include "flow/stare_import.h"

#include "controls/paleta.h"
#include "flow/flux_import.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The fixed clock of these tests, passed in through the input, so no result depends on when the
// tests run. It equals 1800000000, so started=1799999000 in a status text means a run begun 1000 s
// ago.
constexpr double ACUM = 1.8e9;

// Cuts each line at its first '=', so a value may hold further '=' signs. A line without '=' or
// with nothing before it is dropped, and a key given twice keeps its last value.
QHash<QString, QString> dict(const QString &text)
{
    QHash<QString, QString> d;
    for (const QString &l : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype i = l.indexOf(u'=');
        if (i > 0)
            d.insert(l.left(i), l.mid(i + 1));
    }
    return d;
}

// Strips digits at the end, as sysfs maps sdb1 to sdb.
QString discDupaNume(const QString &dev)
{
    QString d = dev;
    while (!d.isEmpty() && d.back().isDigit())
        d.chop(1);
    return d;
}

// The path joins the title and the device, so two cards titled NO NAME still differ: /media/t/NO
// NAMEsdb1 and /media/t/NO NAMEsdc1.
Card card(const QString &nume, const QString &dev)
{
    Card c;
    c.nume = nume;
    c.cale = QStringLiteral("/media/t/") + nume + dev;
    c.dev = dev;
    return c;
}

// The base input: a status file written one second ago, with no card listed and no engine exit
// set. Tests that move only acum also age the file, because modificatLa stays at ACUM - 1.
IntrareImport intrare(const QString &stare, const QString &mesaj = QString())
{
    IntrareImport in;
    in.stare = dict(stare);
    in.mesaj = dict(mesaj);
    in.acum = ACUM;
    in.modificatLa = ACUM - 1;
    // The disk lookup is handed in as a function, so the rules run without real devices and a test
    // can make the lookup fail.
    in.discIntreg = discDupaNume;
    return in;
}

// A run 48 % in, with 04:21 left at its average speed.
QString lucru(const QString &stare)
{
    // With 48 % of the bytes done after 261 * 0.48 / 0.52 = 240.9 s, the average speed leaves
    // 240.9 * 0.52 / 0.48 = 261 s, shown as 04:21. The start is printed in fixed notation because
    // the default format of arg keeps six significant digits and would turn it into 1.8e+09.
    return QStringLiteral("state=%1\ndone=592\ntotal=1234\nbytes_done=480000\n"
                          "bytes_total=1000000\nstarted=%2\ntitle=EOS_R5\n")
        .arg(stare)
        .arg(ACUM - 261 * 0.48 / 0.52, 0, 'f', 6);
}

// Its title and device are the ones the status texts carry as title=EOS_R5 and dev=sdb1, so the
// run and the listed card can be matched.
const Card R5 = card(QStringLiteral("EOS_R5"), QStringLiteral("sdb1"));

// The pass as the flow runs it with the run's card listed and chosen.
IntrareImport cuCardulRularii(const QString &stare)
{
    // Takes the fresh input and adds the card, its choice by path and a set folder. Engine fields
    // stay as they are, so a test about our engine's life must set motorulNostru or motorIesitLa
    // itself.
    IntrareImport in = intrare(stare);
    in.carduri = { R5 };
    in.cardAles = R5.cale;
    in.folderSetat = true;
    return in;
}

// The time left at the end of a status line ("  ·  04:21", "  ·  3 h 5 min"),
// "" when the line has none.
QString estimareDin(const QString &linie)
{
    // The pattern is anchored at the end of the line and needs the separator with two spaces on
    // both sides, so counts such as 592 / 1234 earlier in the line are never taken for a time.
    static const QRegularExpression model(
        QStringLiteral("  \u00b7  ([0-9]{2}:[0-9]{2}|[0-9]+ h [0-9]+ min)$"));
    const QRegularExpressionMatch m = model.match(linie);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// Tests that call aplicaStareImport make their own MemorieImport, the one thing carried from pass
// to pass, so they don't depend on the order in which they run. A slot with a _data partner runs
// once for each of its rows.
class TstStareImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row is a single first pass over fresh memory. The values must follow the column order
    // and have the column's exact type, so ages are written 1.0 and not 1, and ring kinds are cast
    // to int.
    void tabel_data()
    {
        QTest::addColumn<QString>("stare");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<double>("varsta"); // of the status file, seconds
        QTest::addColumn<double>("iesire"); // since our engine exited; < 0: none
        QTest::addColumn<bool>("cuCard");
        QTest::addColumn<bool>("inLucru");
        QTest::addColumn<int>("inel");
        QTest::addColumn<QString>("textInel");
        QTest::addColumn<QString>("mare"); // "-": left as it is
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QColor>("culoareMic"); // invalid: none
        QTest::addColumn<bool>("butoaneAscunse");

        // Stands for a line the result leaves unset. An empty string in the same column is
        // different: there the result sets the line, to nothing.
        const QString nimic = QStringLiteral("-");
        const int P = int(FelInel::Progres), S = int(FelInel::Start), A = int(FelInel::Asteapta);
        QTest::newRow("running") << lucru("running") << QString() << 1.0 << -1.0 << true << true
                                 << P << "48%"
                                 << "592 / 1234 cadre  ·  04:21"
                                 << "" << QColor() << false;
        QTest::newRow("paused") << lucru("paused") << QString() << 1.0 << -1.0 << true << true << P
                                << "48%"
                                << "ÎN PAUZĂ  ·  592 / 1234 cadre  ·  04:21"
                                << "" << QColor() << false;
        // The ring keeps its 48 %, but the line drops both the counts and the time left.
        QTest::newRow("stopping") << lucru("stopping") << QString() << 1.0 << -1.0 << true << true
                                  << P << "48%"
                                  << "se oprește după fișierul curent…"
                                  << "" << QColor() << false;
        QTest::newRow("verifying")
            << lucru("verifying") << QString() << 1.0 << -1.0 << true << true << P << "48%"
            << "Verificare  ·  592 / 1234 fișiere  ·  04:21"
            << "" << QColor() << false;
        // The verification's counts under "paused" read as a verification,
        // never as a copy that went back.
        QTest::newRow("verification paused")
            << lucru("paused") + "phase=verifying\n"
            << QString() << 1.0 << -1.0 << true << true << P << "48%"
            << "ÎN PAUZĂ  ·  Verificare  ·  592 / 1234 fișiere  ·  04:21"
            << "" << QColor() << false;
        QTest::newRow("verification stopping")
            << lucru("stopping") + "phase=verifying\n"
            << QString() << 1.0 << -1.0 << true << true << P << "48%"
            << "se oprește după fișierul curent…"
            << "" << QColor() << false;
        // Without byte counts the ring falls back to files, 5 / 20 = 25 %, and the line ends
        // without a time.
        QTest::newRow("files only") << "state=running\ndone=5\ntotal=20" << QString() << 1.0 << -1.0
                                    << true << true << P << "25%"
                                    << "5 / 20 cadre"
                                    << "" << QColor() << false;
        // A total of zero must not be divided by: the ring stays at 0% and the line says the card
        // is being read.
        QTest::newRow("nothing counted yet") << "state=running\ndone=0\ntotal=0" << QString() << 1.0
                                             << -1.0 << true << true << P << "0%"
                                             << "se citește cardul…"
                                             << "" << QColor() << false;
        // 1 / 8 is 12.5 %, shown as 13%.
        QTest::newRow("half rounds up") << "state=running\ndone=1\ntotal=8" << QString() << 1.0
                                        << -1.0 << true << true << P << "13%"
                                        << "1 / 8 cadre"
                                        << "" << QColor() << false;
        // 150 of 100 bytes would be 150 %; the ring is held at 100%.
        QTest::newRow("bytes past total")
            << "state=running\ndone=3\ntotal=3\nbytes_done=150\nbytes_total=100" << QString() << 1.0
            << -1.0 << true << true << P << "100%"
            << "3 / 3 cadre"
            << "" << QColor() << false;
        // Numbers that parse but make no sense count as nothing done and nothing known, so neither
        // nan nor inf reaches the ring or the line.
        QTest::newRow("not finite, huge, negative")
            << "state=running\ndone=nan\ntotal=inf\nbytes_done=-5\nbytes_total=1e308" << QString()
            << 1.0 << -1.0 << true << true << P << "0%"
            << "se citește cardul…"
            << "" << QColor() << false;
        // Only the bad count is raised to 0; the total of 10 is still good and is shown.
        QTest::newRow("negative done") << "state=running\ndone=-5\ntotal=10" << QString() << 1.0
                                       << -1.0 << true << true << P << "0%"
                                       << "0 / 10 cadre"
                                       << "" << QColor() << false;
        // With a card listed and no work going on, the ring offers Start and both text lines are
        // left as they were.
        QTest::newRow("unknown word, card")
            << "state=zbor" << QString() << 1.0 << -1.0 << true << false << S << "" << nimic
            << nimic << QColor() << true;
        QTest::newRow("idle, no card")
            << "state=idle" << QString() << 1.0 << -1.0 << false << false << A << ""
            << "Aștept un card"
            << "" << QColor() << true;
        // An empty file gives an empty dictionary, which must read just like state=idle.
        QTest::newRow("empty file, no card")
            << "" << QString() << 1.0 << -1.0 << false << false << A << ""
            << "Aștept un card"
            << "" << QColor() << true;
        // This row and the next stand on both sides of the 60 s after which a working word from an
        // engine not known as ours is no longer believed.
        QTest::newRow("working, 59 s old")
            << lucru("running") << QString() << 59.0 << -1.0 << true << true << P << "48%"
            << "592 / 1234 cadre  ·  04:21"
            << "" << QColor() << false;
        QTest::newRow("working, 61 s old")
            << lucru("running") << QString() << 61.0 << -1.0 << true << false << S << "" << nimic
            << nimic << QColor() << true;
        // The file is 10 s old and the exit 3 s old, so the last write came before the exit. The
        // working word is still believed, because the 5 s grace has not run out.
        QTest::newRow("our engine exited 3 s ago")
            << lucru("running") << QString() << 10.0 << 3.0 << true << true << P << "48%"
            << "592 / 1234 cadre  ·  04:21"
            << "" << QColor() << false;
        // The same file once the grace is over. No earlier pass saw this run while our engine
        // worked, so it reads as idle and not as a failure.
        QTest::newRow("our engine exited 6 s ago")
            << lucru("running") << QString() << 10.0 << 6.0 << true << false << S << "" << nimic
            << nimic << QColor() << true;
        // The exit is 6 s old but the file only 1 s, so somebody wrote it after our engine was
        // gone and the run counts as working.
        QTest::newRow("rewritten after our engine exited")
            << lucru("running") << QString() << 1.0 << 6.0 << true << true << P << "48%"
            << "592 / 1234 cadre  ·  04:21"
            << "" << QColor() << false;
        // One second past the 600 s for which a finish counts: it reads as idle, and tabel also
        // checks that it is not recorded.
        QTest::newRow("finish 601 s old") << "state=finished\nfinal=gata\nstarted=5" << QString()
                                          << 601.0 << -1.0 << false << false << A << ""
                                          << "Aștept un card"
                                          << "" << QColor() << true;

        // Builds a message file whose age is separate from that of the status file, so a fresh
        // status can be paired with an old message.
        auto m = [](const char *titlu, const char *corp, double varsta, const char *fel) {
            return QStringLiteral("mesaj_titlu=%1\nmesaj=%2\nmesaj_la=%3\nmesaj_fel=%4")
                .arg(QString::fromUtf8(titlu), QString::fromUtf8(corp))
                .arg(ACUM - varsta, 0, 'f', 3)
                .arg(QLatin1String(fel));
        };
        // The two counts are picked out of the body, 120 and 300, and put into a new sentence. The
        // kind "stop" gives the red.
        QTest::newRow("drive removed, 119 s")
            << "state=idle" << m("HARDUL A FOST SCOS", "120 fisiere copiate din 300.", 119, "stop")
            << 1.0 << -1.0 << false << false << A << ""
            << "Hardul a fost scos, nu scoate cardul"
            << "120 din 300 copiate  ·  pune hardul la loc și apasă START" << ROSU() << true;
        // At exactly 120 s the message is gone, so the limit itself is already too old.
        QTest::newRow("drive removed, 120 s")
            << "state=idle" << m("HARDUL A FOST SCOS", "120 fisiere copiate din 300.", 120, "stop")
            << 1.0 << -1.0 << false << false << A << ""
            << "Aștept un card"
            << "" << QColor() << true;
        // A message overrides the lines with cards too.
        QTest::newRow("incomplete")
            << "state=idle" << m("IMPORT INCOMPLET", "7 AU ESUAT din 9 fisiere.", 5, "caution")
            << 1.0 << -1.0 << true << false << S << ""
            << "Import incomplet, nu scoate cardul"
            << "7 fișiere au eșuat  ·  verifică spațiul și apasă START" << AMBER() << true;
        // With no number to pick out, the second line keeps just the advice. A kind other than
        // "stop" or "caution" gives green.
        QTest::newRow("incomplete, no count")
            << "state=idle" << m("IMPORT INCOMPLET", "Ceva.", 5, "x") << 1.0 << -1.0 << false
            << false << A << ""
            << "Import incomplet, nu scoate cardul"
            << "verifică spațiul și apasă START" << VERDE() << true;
        // A title without a wording of its own is shown as it stands, and the body loses its
        // exclamation marks.
        QTest::newRow("other title") << "state=idle" << m("FOLDER NEPERMIS", "Nu! Aici!", 5, "")
                                     << 1.0 << -1.0 << false << false << A << ""
                                     << "FOLDER NEPERMIS"
                                     << "Nu Aici" << VERDE() << true;
        // This message is fresh enough to show, yet it is passed over because of its title.
        QTest::newRow("stopped, never shown") << "state=idle" << m("IMPORT OPRIT", "x", 5, "stop")
                                              << 1.0 << -1.0 << false << false << A << ""
                                              << "Aștept un card"
                                              << "" << QColor() << true;
        // Without mesaj_la the age can't be known, so the message is not shown.
        QTest::newRow("message without time")
            << "state=idle"
            << "mesaj_titlu=CEVA\nmesaj=x" << 1.0 << -1.0 << false << false << A << ""
            << "Aștept un card"
            << "" << QColor() << true;
    }

    // Turns the row's ages into points in time, runs one pass and compares every output the row
    // names.
    void tabel()
    {
        QFETCH(QString, stare);
        QFETCH(QString, mesaj);
        QFETCH(double, varsta);
        QFETCH(double, iesire);
        QFETCH(bool, cuCard);
        IntrareImport in = intrare(stare, mesaj);
        in.modificatLa = ACUM - varsta;
        // A negative value leaves the exit time unset, which is not the same as an exit long ago:
        // an old exit would put the file under the grace rule.
        if (iesire >= 0)
            in.motorIesitLa = ACUM - iesire;
        if (cuCard)
            in.carduri = { card(QStringLiteral("EOS_R5"), QStringLiteral("sdb1")) };
        in.folderSetat = true;
        MemorieImport m;
        const RezultatImport r = aplicaStareImport(in, m);

        QTEST(r.inLucru, "inLucru");
        QTEST(int(r.inel), "inel");
        QTEST(r.textInel, "textInel");
        QFETCH(QString, mare);
        QFETCH(QString, mic);
        // The fallback turns an unset line into "-", so a result that wrongly clears a line fails
        // against a row that expects it untouched, and the other way round.
        QCOMPARE(r.mare.value_or(QStringLiteral("-")), mare);
        QCOMPARE(r.mic.value_or(QStringLiteral("-")), mic);
        QFETCH(QColor, culoareMic);
        QCOMPARE(r.culoareMic.value_or(QColor()), culoareMic);
        QTEST(r.butoaneAscunse, "butoaneAscunse");
        // Holds for every row, the 601 s old finish included: nothing in this table may be
        // recorded as a finish.
        QVERIFY(!r.finalLuat);
    }

    // How each "final" line is recorded at the first sight of its finish.
    void final_data()
    {
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("oprit");
        QTest::addColumn<bool>("hardScos");
        QTest::addColumn<bool>("esuat");
        QTest::addColumn<QString>("finisatFinal");
        QTest::addColumn<QString>("fisiere");
        QTest::addColumn<int>("inel");
        QTest::addColumn<QString>("textInel");
        const int F = int(FelInel::Final);
        // A finish whose text shows neither a stop, a removed drive nor a failure is a success,
        // and its text is kept word for word.
        QTest::newRow("success") << "gata: 9 fisiere copiate si verificate" << false << false
                                 << false << "gata: 9 fisiere copiate si verificate"
                                 << "5 fișiere" << F << "GATA";
        // A user's stop is no failure: the ring text stays empty and the file count names both
        // numbers, 5 of 9, because the rest were not copied.
        QTest::newRow("stopped") << "oprit de utilizator" << true << false << false
                                 << "oprit de utilizator"
                                 << "5 din 9 fișiere copiate" << int(FelInel::Neatins) << "";
        // A removed drive sets two flags, hardScos and esuat, so code that asks only about failure
        // catches it too.
        QTest::newRow("drive removed") << "hard scos: 5 fisiere copiate din 9" << false << true
                                       << true << "hard scos: 5 fisiere copiate din 9"
                                       << "5 fișiere" << F << "!";
        // The capitals AU ESUAT mark the failure and are rewritten as "au eșuat" in the text that
        // is kept.
        QTest::newRow("failures") << "6 copiate, 3 AU ESUAT" << false << false << true
                                  << "6 copiate, 3 au eșuat"
                                  << "5 fișiere" << F << "!";
        // Neither a capital Oprit nor a small esuat is a mark, so this text counts as a success.
        QTest::newRow("case matters") << "Oprit, esuat" << false << false << false << "Oprit, esuat"
                                      << "5 fișiere" << F << "GATA";
    }

    // The name is legal because C++ treats final as special only in certain positions, such as
    // after a class name or a virtual function's parameters.
    void final()
    {
        QFETCH(QString, final);
        // The text ends in "final=" so that the row's words complete the last line. The run
        // started 999.5 s ago, far outside the opening ramp, so the very first pass may take the
        // finish.
        IntrareImport in = intrare(QStringLiteral("state=finished\ndone=5\ntotal=9\nbytes_done="
                                                  "1048576\nstarted=1799999000.5\ntitle=EOS_R5\n"
                                                  "subtitle=/media/t/1TB/Foto\ndev=sdb1\nfinal=")
            + final);
        MemorieImport m;
        const RezultatImport r = aplicaStareImport(in, m);
        QVERIFY(r.finalLuat);
        QVERIFY(m.finisat);
        QVERIFY(!r.inLucru);
        QTEST(m.finisatOprit, "oprit");
        QTEST(m.finisatHardScos, "hardScos");
        QTEST(m.finisatEsuat, "esuat");
        QTEST(m.finisatFinal, "finisatFinal");
        QTEST(m.finisatInfo.fisiere, "fisiere");
        QTEST(int(r.inel), "inel");
        QTEST(r.textInel, "textInel");
        QCOMPARE(m.finisatInfo.card, QStringLiteral("EOS_R5"));
        QCOMPARE(m.finisatInfo.gb, QStringLiteral("1 MB"));
        QCOMPARE(m.finisatInfo.tinta, QStringLiteral("/media/t/1TB/Foto"));
        // The partition sdb1 is stored as its whole disk, found through the discIntreg function of
        // the input.
        QCOMPARE(m.devCardFinal, QStringLiteral("sdb"));
        // The finish is remembered by the start of its run, fraction included. QCOMPARE allows
        // doubles a relative difference of about 1e-12, here some 2 ms, so losing the .5 would
        // fail.
        QCOMPARE(m.finalVazut, 1799999000.5);
    }

    // Ten polls of the same finish take it once; a new run clears it as soon
    // as it reports work.
    void finalLuatODataPeRulare()
    {
        const QString fin = QStringLiteral("state=finished\ndone=3\ntotal=3\nstarted=1799999000\n"
                                           "final=gata");
        MemorieImport m;
        int luate = 0;
        for (int i = 0; i < 10; ++i) {
            IntrareImport in = intrare(fin);
            in.acum = ACUM + i * 0.5;
            // The flag adds 0 or 1, so the sum counts how many polls took the finish. Meanwhile
            // m.finisat must hold on every poll, not just on the one that took it.
            luate += aplicaStareImport(in, m).finalLuat;
            QVERIFY(m.finisat);
        }
        QCOMPARE(luate, 1);
        // Another started value together with a working word marks a new run. The old finish is
        // cleared in this same pass, and the result asks for a new layout through reaseaza.
        const RezultatImport r
            = aplicaStareImport(intrare(QStringLiteral("state=running\nstarted=1799999100")), m);
        QVERIFY(r.inLucru);
        QVERIFY(r.reaseaza);
        QVERIFY(!m.finisat);
        // Its own finish is a new one.
        QVERIFY(aplicaStareImport(intrare(QStringLiteral("state=finished\nstarted=1799999100\n"
                                                         "final=gata")),
            m)
                    .finalLuat);
    }

    // A finish within 4.6 s of the visual start climbs along e / 3.6 and
    // shows "GATA" only after 4.6 s; one started long before gets no ramp.
    void rampa()
    {
        // One memory serves all the steps, because the ramp is measured from the visual start that
        // the first working pass stores.
        MemorieImport m;
        IntrareImport in = intrare(QStringLiteral("state=running\nstarted=1800000000"));
        aplicaStareImport(in, m);
        QCOMPARE(m.inceputVizual, ACUM);

        const QString fin = QStringLiteral("state=finished\ndone=4\ntotal=4\nstarted=1800000000\n"
                                           "final=gata");
        struct Pas
        {
            double dupa;
            bool rampa;
            QString text;
        };
        // At 1.8 s the ramp is at 1.8 / 3.6 = 50 %. At 3.7 s it would pass 100 % and is held
        // there, and it stays there until 4.6 s are over, which 4.55 and 4.61 bracket. The steps
        // must stay in rising order, since the last one records the finish.
        for (const Pas &p :
            { Pas{ 0.05, true, "2%" }, Pas{ 1.8, true, "50%" }, Pas{ 3.7, true, "100%" },
                Pas{ 4.55, true, "100%" }, Pas{ 4.61, false, "GATA" } }) {
            in = intrare(fin);
            in.acum = ACUM + p.dupa;
            const RezultatImport r = aplicaStareImport(in, m);
            QCOMPARE(r.rampa, p.rampa);
            // During the ramp the panel still counts as working although the engine has ended.
            // Code that needs to know about the engine must read motorLucreaza, which is false
            // throughout.
            QCOMPARE(r.inLucru, p.rampa);
            QVERIFY(!r.motorLucreaza);
            QCOMPARE(r.textInel, p.text);
            // The finish is not recorded until the ramp is over, so the two flags are always
            // opposite here.
            QCOMPARE(r.finalLuat, !p.rampa);
        }

        // This run began 10 s before it was first seen, beyond the 4.6 s, so its finish is taken
        // at once.
        MemorieImport vechi;
        aplicaStareImport(intrare(QStringLiteral("state=running\nstarted=1799999990")), vechi);
        const RezultatImport r
            = aplicaStareImport(intrare(QStringLiteral("state=finished\nstarted=1799999990\n"
                                                       "final=gata")),
                vechi);
        QVERIFY(!r.rampa);
        QVERIFY(r.finalLuat);
    }

    // 30 s paused are left out of the elapsed time; the speed survives the
    // pause; "verifying" clears the totals; a new run ends the user's pause.
    void pauza()
    {
        // The passes form one timeline over the same memory, so each check depends on all the
        // passes before it.
        MemorieImport m;
        auto pas = [&m](const char *stare, double dupa, double bd) {
            IntrareImport in
                = intrare(QStringLiteral("state=%1\nbytes_done=%2\nbytes_total=1000000\n"
                                         "started=1799999900\ndone=1\ntotal=9")
                              .arg(QLatin1String(stare))
                              .arg(bd));
            // Only the clock moves; the file keeps its time of ACUM - 1. At the last step, 35 s,
            // it is 36 s old and still under the 60 s limit, so a much longer timeline would need
            // newer file times.
            in.acum = ACUM + dupa;
            return aplicaStareImport(in, m);
        };
        pas("running", 0, 100000);
        pas("running", 1, 200000);
        // 100000 bytes in one second. The first sample becomes the speed as it is, with nothing to
        // smooth it against.
        QCOMPARE(m.vitezaNeteda, 100000.0);
        m.pauzat = true;
        pas("paused", 2, 200000);
        const RezultatImport r = pas("paused", 32, 200000);
        QCOMPARE(m.vitezaNeteda, 100000.0);
        // The 800000 bytes left at 100000 per second give 8 s. The average since the start, about
        // 100 s ago, would give several minutes, so the estimate must come from the smoothed
        // speed.
        QVERIFY(r.mare->endsWith(QStringLiteral("  ·  00:08")));
        QVERIFY(m.pauzat);
        pas("running", 32, 200000);
        // The pause was first seen at 2 s and ended at 32 s.
        QCOMPARE(m.pauzaTotala, 30.0);
        pas("verifying", 33, 300000);
        QCOMPARE(m.pauzaTotala, 0.0);

        // Going down: no sample until it passes the old value.
        pas("running", 34, 300000);
        // The speed is compared with itself across the drop from 300000 to 100 bytes, since a
        // negative sample would spoil the estimate.
        const double v = m.vitezaNeteda;
        pas("running", 35, 100);
        QCOMPARE(m.vitezaNeteda, v);

        // The started value differs from the one held, so this is a new run. The user's pause
        // belonged to the old one and is dropped, even though the new run's own word is "paused".
        IntrareImport nou = intrare(QStringLiteral("state=paused\nstarted=1799999950"));
        const RezultatImport n = aplicaStareImport(nou, m);
        QVERIFY(n.pauzaAnulata);
        QVERIFY(!m.pauzat);
        // Without "started" every pass is a new run.
        m.pauzat = true;
        QVERIFY(aplicaStareImport(intrare(QStringLiteral("state=paused")), m).pauzaAnulata);
    }

    // "dev" is taken only as a kernel name; same-title cards are told apart
    // by it; an unknown disk keeps the value held.
    void dev()
    {
        MemorieImport m;
        // A value held from before, to show that the rejected "../sda" neither replaces nor clears
        // it.
        m.devCardFinal = QStringLiteral("sdz");
        IntrareImport in = intrare(QStringLiteral("state=finished\nstarted=1\nfinal=gata\n"
                                                  "dev=../sda"));
        aplicaStareImport(in, m);
        QCOMPARE(m.devCardFinal, QStringLiteral("sdz"));

        IntrareImport lucru = intrare(QStringLiteral("state=running\nstarted=2\ntitle=NO NAME\n"
                                                     "dev=sdc1"));
        // Both cards match the title, so only dev=sdc1 can settle which one the run reads.
        // Choosing the first match would give sdb.
        lucru.carduri = { card(QStringLiteral("NO NAME"), QStringLiteral("sdb1")),
            card(QStringLiteral("NO NAME"), QStringLiteral("sdc1")) };
        aplicaStareImport(lucru, m);
        QCOMPARE(m.devCardFinal, QStringLiteral("sdc"));

        // Now the lookup finds no disk. An empty answer must not wipe out the sdc already known.
        lucru.discIntreg = [](const QString &) { return QString(); };
        aplicaStareImport(lucru, m);
        QCOMPARE(m.devCardFinal, QStringLiteral("sdc"));

        QVERIFY(devValid(QStringLiteral("mmcblk0p1")));
        QVERIFY(devValid(QStringLiteral("dm-0")));
        // The last case matters if the check is a regular expression: a plain $ also matches just
        // before a closing line break, so "sda\n" could slip through.
        for (const char *rau : { "", "../sda", "sda/1", "sd a", "sda\n" })
            QVERIFY2(!devValid(QString::fromLatin1(rau)), rau);
    }

    // Our engine gone without a final: the run it was seen doing failed. It
    // shows as a failed finish once the 5 s in which another engine might
    // still rewrite the file have passed, and stays until the user acts.
    void motorOprit_data()
    {
        QTest::addColumn<QString>("stare");
        QTest::addColumn<bool>("vazut"); // a pass saw the run working while our engine ran
        QTest::addColumn<bool>("rescris"); // the file was rewritten after our engine exited
        QTest::addColumn<bool>("esuat");
        QTest::addColumn<QString>("finisatFinal");
        // Appended straight to a status text, so that text must end in a line break or its last
        // value would swallow the first key.
        const QString sub = QStringLiteral("subtitle=1TB/Foto\ndev=sdb1\n");
        const QString copiate
            = QStringLiteral("importul s-a întrerupt, 592 din 1234 fișiere copiate");
        QTest::newRow("killed while copying")
            << lucru("running") + sub << true << false << true << copiate;
        QTest::newRow("killed while paused")
            << lucru("paused") + sub << true << false << true << copiate;
        QTest::newRow("killed while stopping")
            << lucru("stopping") + sub << true << false << true << copiate;
        // The counts of a verification are the verification's.
        QTest::newRow("killed while verifying")
            << lucru("verifying") + sub << true << false << true
            << "importul s-a întrerupt la verificare, 592 din 1234 fișiere verificate";
        QTest::newRow("killed during a paused verification")
            << lucru("paused") + sub + "phase=verifying\n"
            << true << false << true
            << "importul s-a întrerupt la verificare, 592 din 1234 fișiere verificate";
        // Nothing was counted before the exit, so the message names no numbers instead of saying 0
        // of 0.
        QTest::newRow("killed while reading the card")
            << "state=running\ndone=0\ntotal=0\nstarted=1799999990\ntitle=EOS_R5\n" + sub << true
            << false << true << "importul s-a întrerupt";
        // Another engine writes the file: its run goes on.
        QTest::newRow("rewritten after our exit")
            << lucru("running") + sub << true << true << false << QString();
        // A word nobody saw while our engine ran is not our run's.
        QTest::newRow("never seen while ours ran")
            << lucru("running") + sub << false << false << false << QString();
    }

    // Three moments decide each row: half a second before the exit, 3 s after it and 6 s after it.
    // All share one memory, because the verdict needs what was seen before the exit.
    void motorOprit()
    {
        QFETCH(QString, stare);
        QFETCH(bool, vazut);
        QFETCH(bool, rescris);
        QFETCH(bool, esuat);
        const double iesire = ACUM;
        MemorieImport m;
        IntrareImport in = cuCardulRularii(stare);
        in.modificatLa = iesire - 1;
        in.acum = iesire - 0.5;
        // When false, the pass still sees a working word, but nothing ties that run to our engine,
        // so its silence later is not our failure.
        in.motorulNostru = vazut;
        QVERIFY(aplicaStareImport(in, m).inLucru);

        in.motorulNostru = false;
        in.motorIesitLa = iesire;
        // A write 2 s after the exit can't come from our engine, so the run belongs to another
        // one.
        if (rescris)
            in.modificatLa = iesire + 2;
        // Inside the 5 s grace all rows look the same: still working, nothing recorded.
        in.acum = iesire + 3;
        RezultatImport r = aplicaStareImport(in, m);
        QVERIFY(r.inLucru);
        QVERIFY(!r.finalLuat);

        in.acum = iesire + 6;
        r = aplicaStareImport(in, m);
        QCOMPARE(r.finalLuat, esuat);
        QCOMPARE(m.finisat, esuat);
        if (!esuat) {
            // Without a failure two outcomes remain. The rewritten file is 4 s old and still
            // counts as work; the word nobody saw under our engine is dropped and the ring offers
            // Start.
            QCOMPARE(r.inLucru, rescris);
            QCOMPARE(int(r.inel), int(rescris ? FelInel::Progres : FelInel::Start));
            return;
        }
        QVERIFY(!r.inLucru);
        QVERIFY(r.butoaneAscunse);
        QVERIFY(m.finisatEsuat);
        QVERIFY(!m.finisatOprit);
        QVERIFY(!m.finisatHardScos);
        QTEST(m.finisatFinal, "finisatFinal");
        QCOMPARE(m.finisatInfo.card, QStringLiteral("EOS_R5"));
        QCOMPARE(m.finisatInfo.tinta, QStringLiteral("1TB/Foto"));
        QCOMPARE(m.devCardFinal, QStringLiteral("sdb"));
        QCOMPARE(int(r.inel), int(FelInel::Final));
        QCOMPARE(r.textInel, QStringLiteral("!"));
        // The finish is held, so neither a refreshed card list nor time ends it.
        QVERIFY(m.finalTinut());

        // Taken once, and kept past the message's 120 s and the finish's 600 s.
        for (const double dupa : { 6.5, 60.0, 130.0, 700.0 }) {
            // The status file never changes here, so each pass reads the same dead run again and
            // must neither take it twice nor let it go.
            in.acum = iesire + dupa;
            r = aplicaStareImport(in, m);
            QVERIFY(!r.finalLuat);
            QVERIFY(m.finisat);
            QCOMPARE(r.textInel, QStringLiteral("!"));
        }
        // START: the old word, fresh again while the new engine starts, is
        // never taken a second time.
        m.renuntaLaFinal();
        in.motorIesitLa.reset();
        in.motorulNostru = true;
        // The file looks one second old but still carries the old run's text, as it may before the
        // new engine's first write.
        in.modificatLa = in.acum - 1;
        QVERIFY(aplicaStareImport(in, m).inLucru);
        QVERIFY(!m.finisat);
        in.motorulNostru = false;
        in.motorIesitLa = in.acum;
        in.acum += 6;
        // This engine has also been gone for 6 s with the word seen under it, which would normally
        // be a failure. The run was already recorded once, so it is not recorded again.
        QVERIFY(!aplicaStareImport(in, m).finalLuat);
        QVERIFY(!m.finisat);
    }

    // A stalled engine (the card hangs: no byte moves, the file is not
    // rewritten) still runs: the panel keeps the transfer and never shows
    // the idle START; the estimate goes instead of growing without bound.
    void motorBlocat()
    {
        MemorieImport m;
        const double bt = 6e9;
        // Clock, bytes and last write move separately, so a stall can be played as a running clock
        // with the other two frozen. The byte counts are cast to whole numbers because arg would
        // print large doubles with an exponent.
        auto pas = [&](double t, double bd, double scris) {
            IntrareImport in = cuCardulRularii(
                QStringLiteral("state=running\ndone=0\ntotal=6\nbytes_done=%1\nbytes_total=%2\n"
                               "started=%3\ntitle=EOS_R5\n")
                    .arg(qint64(bd))
                    .arg(qint64(bt))
                    .arg(ACUM, 0, 'f', 3));
            in.acum = ACUM + t;
            in.modificatLa = ACUM + scris;
            in.motorulNostru = true;
            return aplicaStareImport(in, m);
        };
        // Declared outside the loops so that the stall goes on from the time the motion ended.
        double t = 0;
        // The engine copies 20 MB/s and rewrites its file at every pass. From the first second on
        // there must be an estimate, so that its later absence comes from the stall.
        for (; t <= 5; t += 0.5) {
            const RezultatImport r = pas(t, 1e6 + 20e6 * t, t);
            QVERIFY(r.inLucru);
            if (t >= 1)
                QVERIFY(!estimareDin(*r.mare).isEmpty());
        }
        const double bd = 1e6 + 20e6 * 5;
        // The file ends up 295 s old, far past the 60 s at which another engine's word would be
        // dropped. What keeps the run alive is motorulNostru.
        for (; t <= 300; t += 0.5) {
            const RezultatImport r = pas(t, bd, 5);
            QVERIFY2(r.inLucru, qPrintable(QString::number(t)));
            QCOMPARE(int(r.inel), int(FelInel::Progres));
            QVERIFY(!r.butoaneAscunse);
            QVERIFY(r.mare->startsWith(QStringLiteral("0 / 6 cadre")));
            // Once the bytes have stood still for 10 s the speed is unknown, and the line must be
            // exactly the counts, with no trace of a time.
            if (t > 5 + 10)
                QCOMPARE(*r.mare, QStringLiteral("0 / 6 cadre"));
        }

        // Killed at last: its silent file needs no grace to read as its own.
        IntrareImport in = cuCardulRularii(
            QStringLiteral("state=running\ndone=0\ntotal=6\nbytes_done=%1\nbytes_total=%2\n"
                           "started=%3\ntitle=EOS_R5\n")
                .arg(qint64(bd))
                .arg(qint64(bt))
                .arg(ACUM, 0, 'f', 3));
        in.modificatLa = ACUM + 5;
        // The exit is set to this very moment, so the grace has not begun to run. The file's last
        // write is 295 s old, which leaves no doubt that no other engine took over.
        in.motorIesitLa = ACUM + t;
        in.acum = ACUM + t;
        const RezultatImport r = aplicaStareImport(in, m);
        QVERIFY(r.finalLuat);
        QCOMPARE(r.textInel, QStringLiteral("!"));
        QCOMPARE(m.finisatFinal, QStringLiteral("importul s-a întrerupt, 0 din 6 fișiere copiate"));
    }

    // The time left, and when there is none: bytes still for 10 s mean the
    // speed is unknown; more than two days left means the speed is not a
    // copy's. A pause keeps the estimate it had.
    void estimare_data()
    {
        QTest::addColumn<double>("viteza"); // bytes per second while moving
        QTest::addColumn<double>("ramas"); // bytes left when it stops moving
        QTest::addColumn<QString>("apoi"); // the state after the motion
        QTest::addColumn<double>("secunde"); // of that state
        QTest::addColumn<QString>("estimare"); // "" none, "*" any
        // 100 MB left at 1 MB/s are 100 s, shown as 01:40.
        QTest::newRow("moving") << 1e6 << 100e6 << "running" << 0.0 << "01:40";
        // Before the 10 s are up an estimate must exist, but its value is left open.
        QTest::newRow("still for 9 s") << 1e6 << 100e6 << "running" << 9.0 << "*";
        QTest::newRow("still for 11 s") << 1e6 << 100e6 << "running" << 11.0 << "";
        QTest::newRow("verification still for 11 s") << 1e6 << 100e6 << "verifying" << 11.0 << "";
        QTest::newRow("paused for a minute") << 1e6 << 100e6 << "paused" << 60.0 << "01:40";
        // 172000 s is 47 h 46 min 40 s, with the seconds cut off. Two days are 172800 s, so this
        // row lies just below the limit and the next, with 173000 s, just above it.
        QTest::newRow("under two days left")
            << 1e6 << 172000e6 << "running" << 0.0 << "47 h 46 min";
        QTest::newRow("more than two days left") << 1e6 << 173000e6 << "running" << 0.0 << "";
    }

    void estimare()
    {
        QFETCH(double, viteza);
        QFETCH(double, ramas);
        QFETCH(QString, apoi);
        QFETCH(double, secunde);
        QFETCH(QString, estimare);
        MemorieImport m;
        const double miscare = 10;
        // The total is later set to this value plus ramas, so exactly ramas bytes are left when
        // the motion ends, whatever the speed.
        const double bdFinal = 1e6 + viteza * miscare;
        auto pas = [&](const QString &stare, double t, double bd) {
            IntrareImport in
                = cuCardulRularii(QStringLiteral("state=%1\ndone=3\ntotal=9\nbytes_done=%2\n"
                                                 "bytes_total=%3\nstarted=%4\ntitle=EOS_R5\n")
                                      .arg(stare)
                                      .arg(qint64(bd))
                                      .arg(qint64(bdFinal + ramas))
                                      .arg(ACUM, 0, 'f', 3));
            in.acum = ACUM + t;
            // The file is fresh at every pass, so its age can't end the run and a missing estimate
            // comes from the bytes alone.
            in.modificatLa = in.acum;
            return aplicaStareImport(in, m);
        };
        RezultatImport r;
        for (double t = 0; t <= miscare; t += 0.5)
            r = pas(QStringLiteral("running"), t, 1e6 + viteza * t);
        // Not entered when secunde is 0, so those rows judge the last moving pass.
        for (double t = 0.5; t <= secunde; t += 0.5)
            r = pas(apoi, miscare + t, bdFinal);
        QVERIFY(r.inLucru);
        const QString gasit = estimareDin(*r.mare);
        if (estimare == u"*")
            QVERIFY2(!gasit.isEmpty(), qPrintable(*r.mare));
        else
            QCOMPARE(gasit, estimare);
    }

    // A failed finish stays though its card is still listed, until the user
    // acts; a success or a stop ends when the card list names its card.
    void finalEsuatTinut_data()
    {
        QTest::addColumn<QString>("final");
        QTest::addColumn<bool>("tinut");
        QTest::newRow("failures") << "6 din 9 fisiere copiate, 3 AU ESUAT" << true;
        QTest::newRow("drive removed") << "hard scos: 5 fisiere copiate din 9" << true;
        QTest::newRow("success") << "gata: 9 fisiere copiate, 0 erau deja pe hard" << false;
        // The text names a failure too, but it begins with the stop, and the stop wins: this
        // finish is not held.
        QTest::newRow("stopped") << "oprit: 5 din 9 fisiere copiate, 1 AU ESUAT" << false;
    }

    void finalEsuatTinut()
    {
        QFETCH(QString, final);
        QFETCH(bool, tinut);
        MemorieImport m;
        IntrareImport in = cuCardulRularii(
            QStringLiteral("state=finished\ndone=5\ntotal=9\nstarted=1799999000\ntitle=EOS_R5\n"
                           "dev=sdb1\nfinal=")
            + final);
        in.motorIesitLa = ACUM - 1;
        QVERIFY(aplicaStareImport(in, m).finalLuat);
        QCOMPARE(m.finalTinut(), tinut);

        // The engine's exit refreshes the card list, which names the card.
        m.cardulFinaluluiListat();
        // Naming the card in the list ends an ordinary finish and leaves a held one alone.
        QCOMPARE(m.finisat, tinut);
        for (const double dupa : { 0.5, 130.0, 700.0 }) {
            in.acum = ACUM + dupa;
            const RezultatImport r = aplicaStareImport(in, m);
            QCOMPARE(m.finisat, tinut);
            QVERIFY(!r.finalLuat);
            // The file still says finished in both cases. For a finish already ended this must not
            // bring it back, so the ring goes to Start.
            QCOMPARE(int(r.inel), int(tinut ? FelInel::Final : FelInel::Start));
            if (tinut)
                QCOMPARE(r.textInel, QStringLiteral("!"));
            m.cardulFinaluluiListat();
        }

        // The user acts: it ends, and no refresh or pass brings it back.
        m.renuntaLaFinal();
        m.cardulFinaluluiListat();
        const RezultatImport r = aplicaStareImport(in, m);
        QVERIFY(!m.finisat);
        QVERIFY(!m.finalTinut());
        QCOMPARE(int(r.inel), int(FelInel::Start));
    }

    // A new run that works ends the held failure.
    void finalEsuatSiRulareNoua()
    {
        MemorieImport m;
        aplicaStareImport(
            cuCardulRularii(QStringLiteral("state=finished\nstarted=1799999000\n"
                                           "title=EOS_R5\nfinal=6 copiate, 3 AU ESUAT")),
            m);
        QVERIFY(m.finalTinut());
        QVERIFY(aplicaStareImport(
            cuCardulRularii(QStringLiteral("state=running\nstarted=1799999100")), m)
                    .inLucru);
        // The finish and its hold are cleared together; a hold left behind could keep the next
        // finish from ending as it should.
        QVERIFY(!m.finisat);
        QVERIFY(!m.esuatTinut);
    }

    // Every eject and unmount guard asks whether our engine still runs: a
    // stalled one reports nothing, yet holds the card.
    void motorulNostruTineCardul()
    {
        FluxImport f;
        f.carduri = { R5 };
        f.cardAles = R5.cale;
        // A listed and chosen card is not yet in use, so it may still be ejected.
        QVERIFY(!f.importRuleaza());
        QVERIFY(!f.cardInImport(R5.cale));
        QVERIFY(!f.importulCiteste(R5));
        // No status text is given, so the three answers below must follow from this flag alone, as
        // they have to when a stalled engine writes nothing.
        f.motorulNostru = true;
        QVERIFY(f.importRuleaza());
        QVERIFY(f.cardInImport(R5.cale));
        QVERIFY(f.importulCiteste(R5));
        // The guard covers the run's own card and leaves other paths free.
        QVERIFY(!f.cardInImport(QStringLiteral("/media/t/alt")));
    }

    // A working state closes the settings only once the first run's settings are done.
    void setari()
    {
        // Both passes are the same but for the first-run flag, and the settings must close exactly
        // when it is set. Closing them earlier would cut the first setup short.
        for (const bool gata : { false, true }) {
            MemorieImport m;
            IntrareImport in = intrare(QStringLiteral("state=running"));
            in.setari = true;
            in.primaPornireGata = gata;
            QCOMPARE(aplicaStareImport(in, m).setariInchise, gata);
        }
        MemorieImport m;
        IntrareImport in = intrare(QStringLiteral("state=idle"));
        in.setari = true;
        const RezultatImport r = aplicaStareImport(in, m);
        // While the settings are open and nothing runs, the ring is Gol and the large line stays
        // unset, where a closed panel without a card would get "Aștept un card".
        QCOMPARE(int(r.inel), int(FelInel::Gol));
        QVERIFY(!r.mare);
    }
};

// Runs on QCoreApplication, with no window system. QColor works there as a plain value, but a test
// that creates a widget would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TstStareImport)
#include "tst_stare_import.moc"
