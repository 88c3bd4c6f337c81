/*
 * Checks how an import's state file is read and when its state word still counts as work in
 * progress. citesteStare turns the file into a map of texts, numarDin turns one of those texts
 * into a number, and stareDeLucruProaspata weighs the word against the file's age and the engine's
 * exit. The times it compares are seconds since the epoch, as modificatLa and acumEpoca give them.
 * The tests that need a file share one path and have no common setup, so each prepares or removes
 * that file itself.
 */
#include "tools/fisiere_test.h"

#include "services/date/stare.h"

#include <QTest>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>

using Dict = QHash<QString, QString>;

class TstStare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void citesteStare_data();
    void citesteStare();
    void numarDin_data();
    void numarDin();
    void numerelePrinFisier();
    void stareDeLucru_data();
    void stareDeLucru();
    void stareDeLucruProaspata_data();
    void stareDeLucruProaspata();
    void motorulNostruNuEVechi();
    void modificatLa();
};

// Builds the expected map from UTF-8 literals; a repeated key would keep its last value, as insert
// overwrites.
static Dict d(std::initializer_list<std::pair<const char *, const char *>> l)
{
    Dict r;
    for (const auto &[k, v] : l)
        r.insert(QString::fromUtf8(k), QString::fromUtf8(v));
    return r;
}

void TstStare::citesteStare_data()
{
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<Dict>("asteptat");
    QTest::newRow("lipsa") << QByteArray("<lipseste>") << Dict();
    QTest::newRow("gol") << QByteArray() << Dict();
    // Values stay text at this stage: "9e9" is kept as written, and only numarDin gives it a
    // numeric meaning.
    QTest::newRow("import tipic") << QByteArray("state=running\ndone=12\ntotal=300\nbytes_done="
                                                "1048576\nbytes_total=9e9\nstarted=1700000000\n")
                                  << d({ { "state", "running" }, { "done", "12" },
                                         { "total", "300" }, { "bytes_done", "1048576" },
                                         { "bytes_total", "9e9" }, { "started", "1700000000" } });
    // Only the first '=' separates: the key is "title" and the value "a=b=c".
    QTest::newRow("egal in valoare") << QByteArray("title=a=b=c\n") << d({ { "title", "a=b=c" } });
    // The space stays in the key, so a lookup of "state" would not find this line.
    QTest::newRow("spatiu inaintea cheii")
        << QByteArray(" state=running\n") << d({ { " state", "running" } });
    QTest::newRow("nimic taiat") << QByteArray("final= oprit \n") << d({ { "final", " oprit " } });
    QTest::newRow("ultima castiga")
        << QByteArray("state=running\nstate=finished\n") << d({ { "state", "finished" } });
    // A line without '=' is skipped and does not spoil the lines around it.
    QTest::newRow("fara egal si linii goale")
        << QByteArray("\n\nzgomot\n\nstate=idle\n\n") << d({ { "state", "idle" } });
    QTest::newRow("valoare goala, cheie goala")
        << QByteArray("dev=\n=x\n") << d({ { "dev", "" }, { "", "x" } });
    QTest::newRow("fara linie finala")
        << QByteArray("state=paused") << d({ { "state", "paused" } });
    QTest::newRow("UTF-8") << QByteArray("mesaj_titlu=IMPORT ÎNTRERUPT ă\n")
                           << d({ { "mesaj_titlu", "IMPORT ÎNTRERUPT ă" } });
    // The byte c3 opens a two-byte sequence that 28 cannot finish. One bad sequence rejects the
    // whole file, including the valid state line.
    QTest::newRow("nu e UTF-8") << QByteArray("state=running\ntitle=\xc3\x28\n") << Dict();
    // These three bytes would encode the surrogate U+D800, which UTF-8 does not allow.
    QTest::newRow("surogat codat") << QByteArray("state=running\ntitle=\xed\xa0\x80\n") << Dict();
}

void TstStare::citesteStare()
{
    QFETCH(QByteArray, continut);
    QFETCH(Dict, asteptat);
    const QString cale = caleDate(u"/import.stare");
    QFile::remove(cale);
    if (continut != "<lipseste>")
        test::scrie(cale, continut);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::citesteStare(cale), asteptat);
}

void TstStare::numarDin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("asteptat");
    auto r = [](const char *t, double v) { QTest::newRow(t) << QString::fromUtf8(t) << v; };
    r("", 0);
    r("0", 0);
    r("42", 42);
    r("2.5", 2.5);
    r("-3", -3);
    r("+7", 7);
    // A single sign is accepted, as in "+7", but a second one makes the text no number.
    r("+-7", 0);
    r("+", 0);
    r("-", 0);
    r("1e3", 1000);
    r("1700000000.25", 1700000000.25);
    r("9007199254740992", 9007199254740992.0);
    r("abc", 0);
    r("12abc", 0);
    // Nothing is trimmed or read in part: a space on either side or a trailing letter turns the
    // whole text into 0.
    r(" 5", 0);
    r("5 ", 0);
    r("5,5", 0);
    r("0x10", 0);
    r("inf", 0);
    r("-inf", 0);
    r("infinity", 0);
    r("nan", 0);
    r("NaN", 0);
    r("1e400", 0);
    r("-1e400", 0);
    // This one fits a double and still gives 0, as does 2^64 below, while 2^53 above is accepted.
    // A finite value can therefore be refused for its size alone.
    r("1e300", 0);
    r("18446744073709551616", 0);
    r("1e-400", 0);
    // An Arabic-Indic digit three: digits outside ASCII are not read as numbers.
    r("٣", 0);
}

void TstStare::numarDin()
{
    QFETCH(QString, text);
    QFETCH(double, asteptat);
    // QCOMPARE allows doubles a relative difference of about 1e-12, so the fraction in
    // 1700000000.25 still has to survive.
    QCOMPARE(::numarDin(text), asteptat);
}

void TstStare::numerelePrinFisier()
{
    const QString cale = caleDate(u"/import.stare");
    test::scrie(cale,
        "state=running\ndone=inf\ntotal=nan\nbytes_done=1e999\nbytes_total=12x\nstarted="
        "1700000000\n");
    const Dict s = ::citesteStare(cale);
    QCOMPARE(::numarDin(s.value(QStringLiteral("done"))), 0.0);
    QCOMPARE(::numarDin(s.value(QStringLiteral("total"))), 0.0);
    QCOMPARE(::numarDin(s.value(QStringLiteral("bytes_done"))), 0.0);
    QCOMPARE(::numarDin(s.value(QStringLiteral("bytes_total"))), 0.0);
    // An absent key gives an empty string and so 0, the same as an unusable value.
    QCOMPARE(::numarDin(s.value(QStringLiteral("lipsa"))), 0.0);
    QCOMPARE(::numarDin(s.value(QStringLiteral("started"))), 1700000000.0);
}

void TstStare::stareDeLucru_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("lucreaza");
    for (const char *w : { "running", "paused", "stopping", "verifying" })
        QTest::newRow(w) << QString::fromLatin1(w) << true;
    // The match is exact in case, spacing and length. The empty word gets the row name "gol",
    // since an empty name would not identify the row.
    for (const char *w : { "finished", "idle", "", "Running", "running ", "run" })
        QTest::newRow(*w ? w : "gol") << QString::fromLatin1(w) << false;
}

void TstStare::stareDeLucru()
{
    QFETCH(QString, state);
    QFETCH(bool, lucreaza);
    QCOMPARE(::stareDeLucru(state), lucreaza);
}

using Timp = std::optional<double>;
// Lets the test data columns carry an optional time.
Q_DECLARE_METATYPE(Timp)

void TstStare::stareDeLucruProaspata_data()
{
    // Times relative to now = 1000; a row gives the file's age and how long
    // ago our engine exited (none: it runs, or we launched none).
    QTest::addColumn<QString>("state");
    // No value means that the file's date could not be read.
    QTest::addColumn<Timp>("varstaFisier");
    QTest::addColumn<Timp>("deLaIesire");
    QTest::addColumn<bool>("lucreaza");
    const Timp nu;
    for (const char *w : { "running", "paused", "stopping", "verifying" }) {
        const QString s = QString::fromLatin1(w);
        QTest::addRow("%s proaspat", w) << s << Timp(2) << nu << true;
        QTest::addRow("%s 61 s", w) << s << Timp(61) << nu << false;
        // The file was written at 992 and the engine left at 994. At 8 s the file is still young,
        // but its word stopped counting 5 s after the exit.
        QTest::addRow("%s 6 s dupa iesire", w) << s << Timp(8) << Timp(6) << false;
    }
    // The age limit includes 60 s itself, while the limit after an exit, tested below, excludes 5
    // s.
    QTest::newRow("exact 60 s") << QStringLiteral("running") << Timp(60) << nu << true;
    QTest::newRow("60.5 s") << QStringLiteral("running") << Timp(60.5) << nu << false;
    QTest::newRow("data necitita") << QStringLiteral("running") << nu << nu << true;
    // Without a date nothing shows whether the word was written before or after the exit, so it
    // stands even 30 s later.
    QTest::newRow("data necitita, motorul iesit")
        << QStringLiteral("running") << nu << Timp(30) << true;
    // Written at 996, exit at 997: within the first 5 s the last word still counts.
    QTest::newRow("3 s dupa iesire") << QStringLiteral("running") << Timp(4) << Timp(3) << true;
    QTest::newRow("exact 5 s dupa iesire")
        << QStringLiteral("running") << Timp(5) << Timp(5) << false;
    // File and exit share the time 994; a tie counts as written by the engine that left, so the
    // exit rule applies.
    QTest::newRow("scris chiar la iesire, 6 s")
        << QStringLiteral("running") << Timp(6) << Timp(6) << false;
    // Another engine took over after ours ended: it keeps its state.
    QTest::newRow("rescris dupa iesire")
        << QStringLiteral("running") << Timp(1) << Timp(20) << true;
    // Written at 930, after the exit at 910, so the exit no longer matters, but 70 s of silence is
    // over the 60 s limit.
    QTest::newRow("rescris dupa iesire, apoi tacere")
        << QStringLiteral("running") << Timp(70) << Timp(90) << false;
    // The file is dated 1030, ahead of now; a negative age counts as fresh.
    QTest::newRow("ceas dat inapoi") << QStringLiteral("running") << Timp(-30) << nu << true;
    QTest::newRow("finished proaspat") << QStringLiteral("finished") << Timp(1) << nu << false;
    QTest::newRow("gol") << QString() << Timp(1) << nu << false;
}

void TstStare::stareDeLucruProaspata()
{
    QFETCH(QString, state);
    QFETCH(Timp, varstaFisier);
    QFETCH(Timp, deLaIesire);
    QFETCH(bool, lucreaza);
    constexpr double acum = 1000;
    // motorulNostru keeps its default here. Set to true, it would turn the 61 s rows into work, as
    // the next test shows.
    VarstaStare v;
    v.acum = acum;
    if (varstaFisier)
        v.modificatLa = acum - *varstaFisier;
    if (deLaIesire)
        v.motorIesitLa = acum - *deLaIesire;
    QCOMPARE(::stareDeLucruProaspata(state, v), lucreaza);
}

// While the engine we launched runs, its working word never goes stale: a
// hanging card stops its rewrites, not its run. Its other words are no work.
void TstStare::motorulNostruNuEVechi()
{
    VarstaStare v;
    v.acum = 1000;
    v.motorulNostru = true;
    // The ages lie on both sides of the 60 s limit, the last one far beyond it, and the answers
    // must not change.
    for (const double varsta : { 2.0, 61.0, 3600.0 }) {
        v.modificatLa = v.acum - varsta;
        QVERIFY(::stareDeLucruProaspata(QStringLiteral("running"), v));
        QVERIFY(::stareDeLucruProaspata(QStringLiteral("verifying"), v));
        QVERIFY(!::stareDeLucruProaspata(QStringLiteral("finished"), v));
    }
}

void TstStare::modificatLa()
{
    const QString cale = caleDate(u"/import.stare");
    test::scrie(cale, "state=running\n");
    // The first entry is the access time, the second the modification time. They differ so that
    // reading the wrong one shows, and half a second is exact in a double.
    const timespec t[2] = { { 1700000000, 250000000 }, { 1700000123, 500000000 } };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(cale).constData(), t, 0), 0);
    QCOMPARE(::modificatLa(cale), Timp(1700000123.5));
    QFile::remove(cale);
    // A missing file gives no value rather than 0, which would read as a date in 1970.
    QCOMPARE(::modificatLa(cale), Timp());
    // The wall clock, not a monotonic one: comparable with file dates.
    test::scrie(cale, "x");
    // The file has just been written, so the optional holds a value; 5 s leaves room for a slow
    // run.
    QVERIFY(std::fabs(::acumEpoca() - *::modificatLa(cale)) < 5);
}

QTEST_GUILESS_MAIN(TstStare)
#include "tst_stare.moc"
