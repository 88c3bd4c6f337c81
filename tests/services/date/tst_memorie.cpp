/*
 * Checks the two JSON stores, one of card types and one of chosen icons, and then the lookup and
 * opening of the bundled documents. The store tests mostly put raw bytes at a store's own path,
 * call the code under test, and compare the parsed map or the bytes left on disk. Both stores are
 * held to the same rules: anything but an object of strings reads as empty, and a write replaces
 * the file as a whole. The document tests need DRAVONA_SHARE to point at the installed pages, and
 * the opening test puts its own opener first on PATH.
 */
#include "tools/fisiere_test.h"

#include "services/date/documente.h"
#include "services/date/memorie.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

using Dict = QHash<QString, QString>;

// QtTest pairs a slot with its _data slot by name and runs it once per row, so the two must be
// renamed together.
class TstMemorie : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cuvinteleTipului_data();
    void cuvinteleTipului();
    void citireaFisierelor_data();
    void citireaFisierelor();
    void felAles_data();
    void felAles();
    void puneInlocuiesteOriceNuEObiect_data();
    void puneInlocuiesteOriceNuEObiect();
    void stricatNepastratRamane();
    void puneTineCelelalteChei();
    void scriereaInlocuiesteFisierulIntreg();
    void documente();
    void deschideDoc_data();
    void deschideDoc();
};

// QtTest calls this slot by name before every test function and every data row. The rows named
// "lipsa" write nothing and depend on no file being left by the row or test before them.
void TstMemorie::init()
{
    test::golesteTot();
}

void TstMemorie::cuvinteleTipului_data()
{
    QTest::addColumn<QString>("cuvant");
    QTest::addColumn<int>("suport");
    QTest::addColumn<bool>("alCarui"); // the word is the medium's own (round trip)
    const std::pair<const char *, Suport> cuvinte[] = {
        { "sd", Suport::sd },
        { "microsd", Suport::microSD },
        { "cfexpress", Suport::cfexpress },
        { "cf", Suport::cf },
        { "usb", Suport::usb },
        { "ssd", Suport::ssd },
        { "hdd", Suport::hdd },
        { "mac", Suport::mac },
        { "nas", Suport::nas },
    };
    // The enumerator travels as int, so a failed comparison prints plain numbers.
    for (const auto &[c, s] : cuvinte)
        QTest::newRow(c) << QString::fromLatin1(c) << int(s) << true;
    // The match is exact: other case, a trailing space or a longer word all fall back to sd. These
    // rows skip the round trip, since the name of sd is "sd" and not the word given.
    QTest::newRow("Microsd") << "Microsd" << int(Suport::sd) << false;
    QTest::newRow("microSD") << "microSD" << int(Suport::sd) << false;
    // This is a valid word for an icon kind (FelIcon::cfexpressA), but not for a card type.
    QTest::newRow("cfexpress-a") << "cfexpress-a" << int(Suport::sd) << false;
    // The empty word matters because QHash::value returns an empty string for an absent key, so a
    // card with no entry also ends up as sd.
    QTest::newRow("gol") << "" << int(Suport::sd) << false;
    QTest::newRow("cu spatiu") << "ssd " << int(Suport::sd) << false;
}

void TstMemorie::cuvinteleTipului()
{
    QFETCH(QString, cuvant);
    QFETCH(int, suport);
    QFETCH(bool, alCarui);
    QCOMPARE(int(TipMemorat::tip(cuvant)), suport);
    if (alCarui)
        QCOMPARE(TipMemorat::nume(Suport(suport)), cuvant);

    // Card detection reads the file and sets the card's medium from it.
    test::scrie(TipMemorat::cale(), "{\"A1B2-C3D4\": \"" + cuvant.toUtf8() + "\"}");
    // A lost entry would read as the empty word and so as sd, which means only the rows expecting
    // another medium prove that the key was found.
    QCOMPARE(
        int(TipMemorat::tip(TipMemorat::citeste().value(QStringLiteral("A1B2-C3D4")))), suport);
}

void TstMemorie::citireaFisierelor_data()
{
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<Dict>("asteptat");
    // The same name under "card:" and "disc:" makes two independent entries.
    Dict doua{ { QStringLiteral("card:X"), QStringLiteral("sd") },
        { QStringLiteral("disc:X"), QStringLiteral("nas") } };
    // The marker "<lipseste>" is never written to disk; it tells the test to leave the file
    // absent.
    QTest::newRow("lipsa") << QByteArray("<lipseste>") << Dict();
    QTest::newRow("obiect") << QByteArray("{\n  \"card:X\" : \"sd\",\n  \"disc:X\" : \"nas\"\n}\n")
                            << doua;
    QTest::newRow("gol") << QByteArray() << Dict();
    QTest::newRow("obiect gol") << QByteArray("{}") << Dict();
    QTest::newRow("tablou") << QByteArray("[\"sd\"]") << Dict();
    // One value that is not a string rejects the whole file, so the good pair "a": "sd" is dropped
    // too.
    QTest::newRow("un numar printre texte") << QByteArray("{\"a\": \"sd\", \"b\": 3}") << Dict();
    QTest::newRow("null") << QByteArray("{\"a\": null}") << Dict();
    // The first pair is complete, yet nothing is recovered from a file that breaks off later.
    QTest::newRow("trunchiat") << QByteArray("{\"card:X\": \"sd\", \"disc:X\": \"na") << Dict();
    QTest::newRow("text simplu") << QByteArray("\"sd\"") << Dict();
    QTest::newRow("UTF-8") << QByteArray("{\"Card Ștefan\": \"cf\"}")
                           << Dict{ { QStringLiteral("Card Ștefan"), QStringLiteral("cf") } };
}

void TstMemorie::citireaFisierelor()
{
    QFETCH(QByteArray, continut);
    QFETCH(Dict, asteptat);
    // One reading routine serves both files.
    if (continut != "<lipseste>") {
        test::scrie(TipMemorat::cale(), continut);
        test::scrie(IconAles::cale(), continut);
    }
    // Missing, empty and malformed files all give an empty map, so a caller cannot tell them apart
    // from this result.
    QCOMPARE(TipMemorat::citeste(), asteptat);
    QCOMPARE(IconAles::citeste(), asteptat);
}

void TstMemorie::felAles_data()
{
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("asteptat"); // "" for no kind
    // This row and the next share a name and differ only in prefix, so a lookup that ignored the
    // prefix would fail one of them.
    QTest::newRow("card") << "card:1234-ABCD"
                          << "xqd";
    QTest::newRow("disc cu acelasi nume") << "disc:1234-ABCD"
                                          << "nvme-rack";
    // The key exists here, but its stored word "cfexpress-b" names no kind, and the answer is the
    // same as for an absent key.
    QTest::newRow("cuvant necunoscut") << "card:vechi"
                                       << "";
    QTest::newRow("nume afisat, nu cuvant") << "disc:T7"
                                            << "";
    QTest::newRow("cheie absenta") << "card:altul"
                                   << "";
    QTest::newRow("fara prefix") << "1234-ABCD"
                                 << "";
}

void TstMemorie::felAles()
{
    QFETCH(QString, cheie);
    QFETCH(QString, asteptat);
    test::scrie(IconAles::cale(),
        "{\"card:1234-ABCD\": \"xqd\", \"disc:1234-ABCD\": \"nvme-rack\","
        " \"card:vechi\": \"cfexpress-b\", \"disc:T7\": \"SSD portabil\"}");
    // No kind is an empty optional; the line below turns it into a null QString, which compares
    // equal to the "" in the rows.
    const std::optional<FelIcon> f = IconAles::fel(cheie);
    QCOMPARE(f ? f->rawValue() : QString(), asteptat);
}

void TstMemorie::puneInlocuiesteOriceNuEObiect_data()
{
    QTest::addColumn<QByteArray>("inainte");
    QTest::newRow("lipsa") << QByteArray("<lipseste>");
    QTest::newRow("tablou") << QByteArray("[\"card:X\", \"sd\"]");
    QTest::newRow("trunchiat") << QByteArray("{\"card:Y\": \"cf\"");
    // This is well-formed JSON, but the number makes it unreadable as a store, so it is treated
    // like the truncated row.
    QTest::newRow("valoare nestring") << QByteArray("{\"card:Y\": 1}");
}

void TstMemorie::puneInlocuiesteOriceNuEObiect()
{
    QFETCH(QByteArray, inainte);
    if (inainte != "<lipseste>")
        test::scrie(IconAles::cale(), inainte);
    IconAles::pune(QStringLiteral("card:X"), FelIcon::cfexpressA);
    const QJsonDocument doc = QJsonDocument::fromJson(test::citeste(IconAles::cale()));
    QVERIFY(doc.isObject());
    // The result holds card:X alone: the card:Y entry of the last two rows is not carried over.
    QCOMPARE(
        doc.object(), QJsonObject({ { QStringLiteral("card:X"), QStringLiteral("cfexpress-a") } }));
    // What was there before is kept aside, byte for byte.
    const QString stricat = IconAles::cale() + QStringLiteral(".stricat");
    if (inainte == "<lipseste>")
        QVERIFY(!QFile::exists(stricat));
    else
        QCOMPARE(test::citeste(stricat), inainte);
}

// When an unreadable file cannot be kept aside, it is not replaced either.
void TstMemorie::stricatNepastratRamane()
{
    // The number makes this content unreadable for both stores, so each write below first has to
    // move it aside.
    const QByteArray vechi = "{\"card:Y\": 1}";
    for (const QString &cale : { IconAles::cale(), TipMemorat::cale() }) {
        test::scrie(cale, vechi);
        // A directory stands at the name the old file would be moved to. A file cannot be renamed
        // over a directory, and the child "ocupat" also keeps that directory from being removed as
        // an empty one.
        QVERIFY(QDir().mkpath(cale + QStringLiteral(".stricat/ocupat")));
    }
    IconAles::pune(QStringLiteral("card:X"), FelIcon::sd);
    TipMemorat::scrie({ { QStringLiteral("A"), QStringLiteral("cf") } });
    // Both files must still hold the old bytes: losing the new choice is preferred to losing
    // content that could not be kept.
    QCOMPARE(test::citeste(IconAles::cale()), vechi);
    QCOMPARE(test::citeste(TipMemorat::cale()), vechi);

    // A readable file is rewritten in place of the old, and nothing is kept aside.
    test::scrie(TipMemorat::cale(), "{\"A\": \"sd\"}");
    // The obstacle has to go first, or the last check would find it and take it for a file kept
    // aside.
    QVERIFY(QDir(TipMemorat::cale() + QStringLiteral(".stricat")).removeRecursively());
    TipMemorat::scrie({ { QStringLiteral("A"), QStringLiteral("cf") } });
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(TipMemorat::citeste(), (Dict{ { QStringLiteral("A"), QStringLiteral("cf") } }));
    QVERIFY(!QFile::exists(TipMemorat::cale() + QStringLiteral(".stricat")));
}

void TstMemorie::puneTineCelelalteChei()
{
    IconAles::pune(QStringLiteral("card:X"), FelIcon::sd);
    IconAles::pune(QStringLiteral("disc:X"), FelIcon::hdd35);
    // The third call replaces the first one's value and must leave disc:X, written in between,
    // untouched.
    IconAles::pune(QStringLiteral("card:X"), FelIcon::microSD);
    QCOMPARE(IconAles::citeste(),
        (Dict{ { QStringLiteral("card:X"), QStringLiteral("microsd") },
            { QStringLiteral("disc:X"), QStringLiteral("hdd-3.5") } }));
    QCOMPARE(IconAles::fel(QStringLiteral("card:X")), std::optional<FelIcon>(FelIcon::microSD));
    QCOMPARE(IconAles::fel(QStringLiteral("disc:X")), std::optional<FelIcon>(FelIcon::hdd35));

    // Pretty-printed: one member per line.
    const QList<QByteArray> linii = test::citeste(IconAles::cale()).trimmed().split('\n');
    // Two members plus the two brace lines make four; trimmed() drops a final newline that would
    // otherwise add an empty fifth piece.
    QCOMPARE(linii.size(), 4);
    QCOMPARE(linii.first(), QByteArray("{"));
    QCOMPARE(linii.last(), QByteArray("}"));
}

// A write goes to a new file that replaces the old one, never into the old
// file: an interrupted write then leaves the old, whole object behind.
void TstMemorie::scriereaInlocuiesteFisierulIntreg()
{
    const QByteArray vechi = "{\"A\": \"cf\", \"B\": \"nas\"}";
    test::scrie(TipMemorat::cale(), vechi);
    const QString martor = DATE() + QStringLiteral("/martor");
    // The hard link gives the old file a second name before the write. Had the write gone into the
    // same file, the new bytes would show up under "martor" as well.
    QCOMPARE(::link(QFile::encodeName(TipMemorat::cale()).constData(),
                 QFile::encodeName(martor).constData()),
        0);

    TipMemorat::scrie({ { QStringLiteral("A"), QStringLiteral("microsd") },
        { QStringLiteral("C"), QStringLiteral("ssd") } });

    QCOMPARE(test::citeste(martor), vechi);
    // Unlike IconAles::pune, which merges one key, this call stores exactly the map it is given: B
    // is gone, A is changed and C is new.
    QCOMPARE(TipMemorat::citeste(),
        (Dict{ { QStringLiteral("A"), QStringLiteral("microsd") },
            { QStringLiteral("C"), QStringLiteral("ssd") } }));
    // QDir::Hidden is included so that a leftover temporary file with a dot name would show too.
    // The list comes sorted by name, which fixes the expected order.
    QCOMPARE(QDir(DATE()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{ QStringLiteral("martor"), QStringLiteral("tipuri-card.json") }));

    IconAles::pune(QStringLiteral("card:A"), FelIcon::nas);
    QCOMPARE(QDir(DATE()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{ QStringLiteral("iconuri.json"), QStringLiteral("martor"),
            QStringLiteral("tipuri-card.json") }));
}

void TstMemorie::documente()
{
    // Without DRAVONA_SHARE in the environment this path would begin at the root directory and the
    // pages would not be found.
    const QString dosar = qEnvironmentVariable("DRAVONA_SHARE") + QStringLiteral("/Documentatie/");
    for (const char *n :
        { "index", "ghid", "intrebari", "termeni", "licenta", "confidentialitate", "retur" }) {
        const QString nume = QString::fromLatin1(n);
        QCOMPARE(Documente::urlDoc(nume), dosar + nume + QStringLiteral(".html"));
        bool ok = false;
        QFile f(Documente::urlDoc(nume));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray octeti = f.readAll();
        QStringDecoder dec(QStringDecoder::Utf8);
        // The decoding happens in this conversion to QString, so hasError() has an answer only
        // after it.
        const QString html = dec(octeti);
        ok = !dec.hasError();
        // The page name is passed as the message because a loop, unlike data rows, does not say
        // which page failed.
        QVERIFY2(ok, n);
        QVERIFY2(html.startsWith(QLatin1String("<!DOCTYPE html>")), n);
        QVERIFY2(html.contains(QLatin1String("<html lang=\"ro\">")), n);
        QVERIFY2(html.contains(QLatin1String("<meta charset=\"utf-8\">")), n);
        QVERIFY2(html.contains(QLatin1String("href=\"stil.css\"")), n);
        QVERIFY2(html.contains(QLatin1String("<title>"))
                && html.trimmed().endsWith(QLatin1String("</html>")),
            n);
    }
    // The shared stylesheet ships beside the pages that link it.
    QVERIFY(QFileInfo(dosar + QStringLiteral("stil.css")).isFile());
    QCOMPARE(Documente::urlDoc(QStringLiteral("nu-exista")), QString());
    QCOMPARE(Documente::urlDoc(QString()), QString());
    // The path would lead to the index page that the loop has just opened, yet the answer is
    // empty: a name is not followed as a path.
    QCOMPARE(Documente::urlDoc(QStringLiteral("../Documentatie/index")), QString());
}

void TstMemorie::deschideDoc_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("deschis");
    QTest::newRow("document") << "ghid"
                              << QUrl::fromLocalFile(qEnvironmentVariable("DRAVONA_SHARE")
                                     + QStringLiteral("/Documentatie/ghid.html"))
                                     .toString();
    // A name without a document opens the product page instead of nothing.
    QTest::newRow("fara document: pagina produsului") << "nu-exista" << Documente::paginaProdus();
}

void TstMemorie::deschideDoc()
{
    QFETCH(QString, nume);
    QFETCH(QString, deschis);
    // A stand-in for the desktop's opener records what it was asked to open.
    const QString bin = HOME() + QStringLiteral("/bin");
    const QString jurnal = HOME() + QStringLiteral("/deschis.txt");
    // The wait below only looks for the file's existence, so a log from an earlier row would end
    // it at once with the wrong content.
    QFile::remove(jurnal);
    // Each argument goes on a line of its own, so an extra one would break the comparison. The log
    // is written under another name and then moved, so the wait cannot see it half written.
    test::scrie(bin + QStringLiteral("/xdg-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"" + jurnal.toUtf8() + ".tmp\"; mv \"" + jurnal.toUtf8()
            + ".tmp\" \"" + jurnal.toUtf8() + "\"\n");
    QVERIFY(QFile::setPermissions(
        bin + QStringLiteral("/xdg-open"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray cale = qgetenv("PATH");
    // The directory goes in front so that this xdg-open is found first; the rest of PATH stays
    // because the script itself needs mv.
    qputenv("PATH", QFile::encodeName(bin) + ':' + cale);
    Documente::deschideDoc(nume);
    // Restored before the checks, since a failing one returns from the function at once and would
    // leave the changed PATH to later tests.
    qputenv("PATH", cale);
    // The opener runs as a separate process, so its log may appear well after deschideDoc has
    // returned.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(jurnal), 60000);
    QCOMPARE(test::citeste(jurnal), deschis.toUtf8() + '\n');
}

QTEST_GUILESS_MAIN(TstMemorie)
#include "tst_memorie.moc"
