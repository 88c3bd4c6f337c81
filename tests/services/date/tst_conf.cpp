/*
 * Checks the KEY="value" configuration that the program reads and rewrites and that bash sources.
 * Conf::valoare is tried on single lines, while get, citeste, set and scrie work on the file at
 * CONF() and are compared with exact values or bytes. prinBash closes the loop: it writes a value,
 * sources the file in bash and expects the same value back. The remaining tests cover writes that
 * must fail without touching the file, and files that are not UTF-8, which are kept under a
 * ".stricat" name before being replaced. init clears the state before each row.
 */
#include "tools/fisiere_test.h"

#include "services/date/conf.h"
#include "services/date/date.h"

#include <QTest>

#include <pwd.h>
#include <unistd.h>

class TstConf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void valoare_data();
    void valoare();
    void get_data();
    void get();
    void citeste_data();
    void citeste();
    void set_data();
    void set();
    void scrie_data();
    void scrie();
    void prinBash_data();
    void prinBash();
    void mediulCastigaPentruMotor();
    void refuzaCeNuSePoateSursa_data();
    void refuzaCeNuSePoateSursa();
    void fisierStricatEstePastrat_data();
    void fisierStricatEstePastrat();
    void fisierStricatNepastratRamane_data();
    void fisierStricatNepastratRamane();
};

// The first line of a file that set or scrie creates, compared byte for byte.
static const QByteArray kAntet = "# Dravona: configurarea importului\n";
// As an input it means that no file is written. As an expected result it is what test::citeste
// returns for a missing file.
static const QByteArray kLipsa = "<lipseste>";

void TstConf::init()
{
    test::golesteTot();
}

void TstConf::valoare_data()
{
    QTest::addColumn<QString>("linie");
    QTest::addColumn<QString>("asteptat");
    // Raw strings keep the backslashes and quotes of a line as they stand in the file, and
    // fromUtf8 keeps the diacritics intact.
    auto r = [](const char *nume, const char *linie, const char *asteptat) {
        QTest::newRow(nume) << QString::fromUtf8(linie) << QString::fromUtf8(asteptat);
    };
    r("simplu", R"(BACKUP="da")", "da");
    r("fara ghilimele", "DEST_FOLDER=Poze/2024", "Poze/2024");
    // Spaces and quotes are trimmed from both ends, in whatever mix they come, as the next row
    // shows. Inner spaces stay, so that row gives "x y".
    r("spatii si ghilimele la capete", R"(PASTILA=" da ")", "da");
    r("amestec la capete", R"(K= "" " x y "" )", "x y");
    r("gol", R"(K="")", "");
    r("nimic dupa egal", "K=", "");
    // In the plain form a backslash is dropped before a double quote, $, backtick or another
    // backslash. Before other characters, such as n or } in the next row, it is kept.
    r("escape simplu", R"(K="a\"b\$c\`d\\e")", "a\"b$c`d\\e");
    r("backslash obisnuit", R"(K="a\nb\}")", "a\\nb\\}");
    // An escaped quote is content, so trimming the ends must not swallow it.
    r("ghilimea scapata ramane la capat", R"(K="\"x\"")", "\"x\"");
    // Both outer spaces go, even the one right after the escaped pair, and the pair becomes a
    // single backslash.
    r("spatiu dupa escape ramane", R"(K=" \\ ")", "\\");
    r("egal in valoare", R"(K="a=b")", "a=b");
    r("implicit gol", R"(DEST_DRIVE="${DEST_DRIVE:-}")", "");
    // In the ${KEY:-default} form the value is the default part, since that is what bash yields
    // when the variable is unset or empty.
    r("implicit", R"(DEST_DRIVE="${DEST_DRIVE:-/media/eu/T7}")", "/media/eu/T7");
    // Unlike a plain value, a default keeps its outer spaces.
    r("implicit netaiat", R"(DEST_FOLDER="${DEST_FOLDER:- a b }")", " a b ");
    // Inside a default, \} is an escape too, because a bare } would end the expansion.
    r("implicit cu escape", R"(DEST_FOLDER="${DEST_FOLDER:-x\}y\"\$\`\\z}")", "x}y\"$`\\z");
    r("implicit fara ghilimele", "DEST_FOLDER=${DEST_FOLDER:-Poze}", "Poze");
    // Without the closing brace, or with a variable name other than the line's own key, the text
    // is not taken as a default and is returned as a plain value.
    r("implicit neinchis", R"(DEST_FOLDER="${DEST_FOLDER:-abc")", "${DEST_FOLDER:-abc");
    r("implicit cu alt nume", R"(DEST_FOLDER="${ALTCEVA:-x}")", "${ALTCEVA:-x}");
    // A plain value holding ":-" and "}" is read as written, not as a default.
    r("simplu cu :- si }", R"(K="a:-b}c")", "a:-b}c");
    r("simplu cu ${ in interior", R"(K="x${K:-y}")", "x${K:-y}");
    r("diacritice", "K=\"ă î ș ț\"", "ă î ș ț");
    // Here the apostrophe stands between its own pair of double quotes inside the default. Those
    // two quotes are syntax and must vanish from the result.
    r("apostrof in forma implicita", R"(DEST_FOLDER="${DEST_FOLDER:-Andrei"'"s}")", "Andrei's");
    r("apostrof in forma simpla", R"(K="Andrei's")", "Andrei's");
}

void TstConf::valoare()
{
    QFETCH(QString, linie);
    QFETCH(QString, asteptat);
    QCOMPARE(Conf::valoare(linie), asteptat);
}

void TstConf::get_data()
{
    QTest::addColumn<QByteArray>("fisier");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("implicit");
    QTest::addColumn<QString>("asteptat");
    QTest::newRow("lipsa") << kLipsa << "BACKUP"
                           << "nu"
                           << "nu";
    QTest::newRow("gasit") << QByteArray(kAntet + "BACKUP=\"da\"\n") << "BACKUP"
                           << "nu"
                           << "da";
    // get stops at the first line with the key, and an empty value there yields the caller's
    // default. The "da" further down is not consulted. citeste differs: there the last line wins.
    QTest::newRow("prima linie decide") << QByteArray("BACKUP=\"\"\nBACKUP=\"da\"\n") << "BACKUP"
                                        << "nu"
                                        << "nu";
    QTest::newRow("prima din doua") << QByteArray("BACKUP=\"da\"\nBACKUP=\"nu\"\n") << "BACKUP"
                                    << "x"
                                    << "da";
    QTest::newRow("fara linie") << QByteArray(kAntet) << "BACKUP"
                                << "nu"
                                << "nu";
    // A key matches when the line starts with exactly its name, in the same case, followed by "=".
    // This row and the next three each break that in one way: case, leading space, comment sign,
    // longer key.
    QTest::newRow("litere mici") << QByteArray("backup=\"da\"\n") << "BACKUP"
                                 << "nu"
                                 << "nu";
    QTest::newRow("spatiu in fata") << QByteArray(" BACKUP=\"da\"\n") << "BACKUP"
                                    << "nu"
                                    << "nu";
    QTest::newRow("comentariu") << QByteArray("# BACKUP=\"da\"\n") << "BACKUP"
                                << "nu"
                                << "nu";
    QTest::newRow("prefix al altei chei") << QByteArray("BACKUP_DRIVE=\"/m\"\n") << "BACKUP"
                                          << "nu"
                                          << "nu";
    QTest::newRow("spatii in jurul lui da") << QByteArray("PASTILA=\" da \"\n") << "PASTILA"
                                            << "nu"
                                            << "da";
    // The carriage return must not end up in the value, or it would shield the closing quote from
    // trimming.
    QTest::newRow("CRLF") << QByteArray("PASTILA=\"nu\"\r\n") << "PASTILA"
                          << "da"
                          << "nu";
    // The BACKUP line itself is fine, but one invalid byte elsewhere makes the whole file count as
    // unreadable, so the default is returned.
    QTest::newRow("nu e UTF-8") << QByteArray("BACKUP=\"da\"\n\xff\n") << "BACKUP"
                                << "nu"
                                << "nu";
    QTest::newRow("fara linie finala") << QByteArray("START_MODE=\"5s\"") << "START_MODE"
                                       << "intreaba"
                                       << "5s";
}

void TstConf::get()
{
    QFETCH(QByteArray, fisier);
    QFETCH(QString, cheie);
    QFETCH(QString, implicit);
    QFETCH(QString, asteptat);
    if (fisier != kLipsa)
        test::scrie(CONF(), fisier);
    QCOMPARE(Conf::get(cheie, implicit), asteptat);
}

void TstConf::citeste_data()
{
    QTest::addColumn<QByteArray>("fisier");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("folder");
    std::vector<char> buf(16384);
    // getpwuid_r stores the strings in this buffer and pw_name points into it, so it has to stay
    // alive until the name has been copied into implicit.
    passwd pw{};
    passwd *rez = nullptr;
    QVERIFY(::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &rez) == 0 && rez);
    const QString implicit
        = QStringLiteral("/media/") + QString::fromLocal8Bit(rez->pw_name) + QStringLiteral("/1TB");

    QTest::newRow("lipsa") << kLipsa << implicit << "";
    QTest::newRow("gol") << QByteArray() << implicit << "";
    QTest::newRow("doar linii goale") << QByteArray("\n\n") << implicit << "";
    QTest::newRow("fara linii de destinatie") << QByteArray(kAntet) << implicit << "";
    // An empty default written in the file is a choice and is returned as empty. The
    // /media/<user>/1TB fallback applies when the drive line is absent or the file cannot be read.
    QTest::newRow("implicit gol nu e 1TB")
        << QByteArray("DEST_DRIVE=\"${DEST_DRIVE:-}\"\nDEST_FOLDER=\"${DEST_FOLDER:-}\"\n") << ""
        << "";
    // The last DEST_DRIVE line decides, as it would in bash for unset variables, and plain and
    // default forms may be mixed: /m/a gives way to /m/b.
    QTest::newRow("a doua linie castiga") << QByteArray(
        "DEST_DRIVE=\"/m/a\"\nDEST_FOLDER=\"x\"\nDEST_DRIVE=\"${DEST_DRIVE:-/m/b}\"\n")
                                          << "/m/b"
                                          << "x";
    QTest::newRow("folder fara ghilimele")
        << QByteArray("DEST_FOLDER=Poze 2024\n") << implicit << "Poze 2024";
    // \xc3 opens a two-byte sequence that the quote cannot complete, so the file is treated as if
    // it were missing.
    QTest::newRow("nu e UTF-8") << QByteArray("DEST_DRIVE=\"/m\xc3\"\n") << implicit << "";
}

void TstConf::citeste()
{
    QFETCH(QByteArray, fisier);
    QFETCH(QString, drive);
    QFETCH(QString, folder);
    if (fisier != kLipsa)
        test::scrie(CONF(), fisier);
    const Conf::Tinta t = Conf::citeste();
    QCOMPARE(t.drive, drive);
    QCOMPARE(t.folder, folder);
}

void TstConf::set_data()
{
    QTest::addColumn<QByteArray>("inainte");
    QTest::addColumn<QString>("cheie");
    QTest::addColumn<QString>("valoare");
    QTest::addColumn<QByteArray>("dupa");
    const QByteArray nou = test::citeste(qEnvironmentVariable("DRAVONA_SRC")
        + QStringLiteral("/tests/fixtures/config-implicit.conf"));
    // A missing file is created with the header line, whereas an existing empty one, further down,
    // gets just the new line.
    QTest::newRow("fisier lipsa") << kLipsa << "BACKUP"
                                  << "da" << QByteArray(kAntet + "BACKUP=\"da\"\n");
    QTest::newRow("GHID_CARD pe fisier nou") << nou << "GHID_CARD"
                                             << "gata" << QByteArray(nou + "GHID_CARD=\"gata\"\n");
    // Both BACKUP lines are rewritten. Changing one alone would let get, which takes the first,
    // and bash, where the last assignment holds, see different values.
    QTest::newRow("inlocuieste toate")
        << QByteArray("A=1\nBACKUP=\"nu\"\n# x\nBACKUP=\n") << "BACKUP"
        << "da" << QByteArray("A=1\nBACKUP=\"da\"\n# x\nBACKUP=\"da\"\n");
    // The unfinished last line is closed with a newline first, otherwise the new key would be
    // glued to it as A=1B="2".
    QTest::newRow("fara linie finala") << QByteArray("A=1") << "B"
                                       << "2" << QByteArray("A=1\nB=\"2\"\n");
    QTest::newRow("linii goale pastrate") << QByteArray("A=1\n\n\n") << "B"
                                          << "2" << QByteArray("A=1\n\n\nB=\"2\"\n");
    QTest::newRow("fisier gol") << QByteArray() << "B"
                                << "2" << QByteArray("B=\"2\"\n");
    // The quote, $, backtick and backslash are escaped, but } is not, because it has no special
    // meaning in a plain quoted value.
    QTest::newRow("escape") << QByteArray() << "BACKUP_DRIVE"
                            << "/m/a\"$`\\}"
                            << QByteArray("BACKUP_DRIVE=\"/m/a\\\"\\$\\`\\\\}\"\n");
    QTest::newRow("alte linii neatinse")
        << QByteArray("  X = 1 \nbackup=\"x\"\n") << "BACKUP"
        << "da" << QByteArray("  X = 1 \nbackup=\"x\"\nBACKUP=\"da\"\n");
}

void TstConf::set()
{
    QFETCH(QByteArray, inainte);
    QFETCH(QString, cheie);
    QFETCH(QString, valoare);
    QFETCH(QByteArray, dupa);
    if (inainte != kLipsa)
        test::scrie(CONF(), inainte);
    QVERIFY(Conf::set(cheie, valoare));
    QCOMPARE(test::citeste(CONF()), dupa);
    // Reading back must undo the escaping, so each row also proves a round trip through get.
    QCOMPARE(Conf::get(cheie, QStringLiteral("<implicit>")), valoare);
}

void TstConf::scrie_data()
{
    QTest::addColumn<QByteArray>("inainte");
    QTest::addColumn<QByteArray>("dupa");
    // The folder a}b$ is stored as a\}b\$ because it sits inside ${...:-...}, where } needs
    // escaping too.
    QTest::newRow("fisier lipsa") << kLipsa
                                  << QByteArray(kAntet
                                         + "DEST_DRIVE=\"${DEST_DRIVE:-/m/T7}\"\n"
                                           "DEST_FOLDER=\"${DEST_FOLDER:-a\\}b\\$}\"\n"
                                           "AUTO_EJECT=\"${AUTO_EJECT:-1}\"\n");
    // In an existing file scrie replaces the destination lines it finds and appends none, yet it
    // still reports success.
    QTest::newRow("fara linii de destinatie ramane la fel")
        << QByteArray("A=1\n") << QByteArray("A=1\n");
    // Both drive lines change, the order and the other line stay, and a missing final newline
    // stays missing, unlike with set.
    QTest::newRow("ambele DEST_DRIVE rescrise")
        << QByteArray("DEST_DRIVE=\"/x\"\nDEST_FOLDER=\nB=2\nDEST_DRIVE=\"${DEST_DRIVE:-/y}\"")
        << QByteArray("DEST_DRIVE=\"${DEST_DRIVE:-/m/"
                      "T7}\"\nDEST_FOLDER=\"${DEST_FOLDER:-a\\}b\\$}\"\nB=2\n"
                      "DEST_DRIVE=\"${DEST_DRIVE:-/m/T7}\"");
}

void TstConf::scrie()
{
    QFETCH(QByteArray, inainte);
    QFETCH(QByteArray, dupa);
    if (inainte != kLipsa)
        test::scrie(CONF(), inainte);
    QVERIFY(Conf::scrie(QStringLiteral("/m/T7"), QStringLiteral("a}b$")));
    QCOMPARE(test::citeste(CONF()), dupa);
}

// What the engine sees: bash sources the file we wrote.
void TstConf::prinBash_data()
{
    QTest::addColumn<QString>("valoare");
    // Quotes, expansions, command substitutions, globs and braces would all change or run if bash
    // saw them unescaped, so each must come back as literal text.
    const char *valori[] = { "a\"b", "$HOME", "`id`", "$(id)", "a\\b", "x}y", "a:-b}", "ă î ș ț",
        "  spatii la capete  ", "\\", "\\\"", "}", "${X:-y}", "a'b", "*", "~", "a\tb",
        "Poze/2024 (nunta)", "Andrei's", "'", "''x'", "\"'\"", "a{b", "a(b" };
    for (const char *v : valori)
        QTest::newRow(v) << QString::fromUtf8(v);
    QString ascii;
    // Covers 0x20 to 0x7e, which is 95 characters in a single value, so characters are also tested
    // next to each other.
    for (char16_t c = 0x20; c < 0x7f; ++c)
        ascii.append(QChar(c));
    QTest::newRow("tot ASCII tiparibil") << ascii;
}

void TstConf::prinBash()
{
    QFETCH(QString, valoare);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The lines scrie writes give way to variables that are already set, so inherited ones would
    // hide what the file holds.
    env.remove(QStringLiteral("DEST_FOLDER"));
    env.remove(QStringLiteral("DEST_DRIVE"));
    env.insert(QStringLiteral("CONF"), CONF());

    QVERIFY(Conf::scrie(QStringLiteral("/m/d"), valoare));
    QCOMPARE(test::bash(QStringLiteral("source \"$CONF\"; printf '%s|%s|%s' \"$DEST_DRIVE\" "
                                       "\"$DEST_FOLDER\" \"$AUTO_EJECT\""),
                 {}, env),
        "/m/d|" + valoare.toUtf8() + "|1");
    QCOMPARE(Conf::citeste().folder, valoare);

    // set stores the plain form, whose escaping differs from that of scrie, so the same value
    // needs its own pass through bash.
    QVERIFY(Conf::set(QStringLiteral("BACKUP_DRIVE"), valoare));
    QCOMPARE(test::bash(QStringLiteral("source \"$CONF\"; printf %s \"$BACKUP_DRIVE\""), {}, env),
        valoare.toUtf8());
    // The plain form is read back trimmed of spaces, as the file always was.
    QCOMPARE(Conf::get(QStringLiteral("BACKUP_DRIVE"), QString()), valoare.trimmed());
}

// The ${KEY:-default} form lets a variable set by the caller override the file. The folder comes
// from the environment and the drive, which is removed from it, from the file.
void TstConf::mediulCastigaPentruMotor()
{
    QVERIFY(Conf::scrie(QStringLiteral("/m/din-fisier"), QStringLiteral("din fisier")));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CONF"), CONF());
    env.insert(QStringLiteral("DEST_FOLDER"), QStringLiteral("din mediu"));
    env.remove(QStringLiteral("DEST_DRIVE"));
    QCOMPARE(test::bash(QStringLiteral(
                            "source \"$CONF\"; printf '%s|%s' \"$DEST_DRIVE\" \"$DEST_FOLDER\""),
                 {}, env),
        QByteArray("/m/din-fisier|din mediu"));
}

void TstConf::refuzaCeNuSePoateSursa_data()
{
    QTest::addColumn<bool>("fisierExista");
    QTest::addColumn<int>("unde"); // 0 set, 1 drive, 2 folder
    QTest::addColumn<QString>("valoare");
    const QString marcaj = HOME() + QStringLiteral("/ATINS");
    // Written raw, this would close the quoted value, put touch on a line of its own and comment
    // out the rest. Sourcing the file would then create ATINS in HOME.
    const QString lf = QStringLiteral("x\"\ntouch ") + marcaj + QStringLiteral("\n#");
    const QString cr = QStringLiteral("x\rtouch ") + marcaj;
    const QString nul = QStringLiteral("x") + QChar(0) + QStringLiteral("y");
    // Three places for the value times four cases gives twelve rows.
    for (int unde = 0; unde < 3; ++unde) {
        const char *n = unde == 0 ? "set" : unde == 1 ? "scrie drive" : "scrie folder";
        QTest::addRow("%s LF", n) << true << unde << lf;
        QTest::addRow("%s CR", n) << true << unde << cr;
        QTest::addRow("%s NUL", n) << true << unde << nul;
        QTest::addRow("%s LF, fara fisier", n) << false << unde << lf;
    }
}

void TstConf::refuzaCeNuSePoateSursa()
{
    QFETCH(bool, fisierExista);
    QFETCH(int, unde);
    QFETCH(QString, valoare);
    const QByteArray inainte = kAntet + "DEST_DRIVE=\"${DEST_DRIVE:-/m}\"\nBACKUP=\"nu\"\n";
    if (fisierExista)
        test::scrie(CONF(), inainte);

    // Exactly one argument carries the bad value, so a refusal can be traced to that argument
    // alone.
    const bool rez = unde == 0 ? Conf::set(QStringLiteral("BACKUP"), valoare)
        : unde == 1            ? Conf::scrie(valoare, QStringLiteral("f"))
                               : Conf::scrie(QStringLiteral("/m"), valoare);
    QVERIFY(!rez);
    QCOMPARE(test::citeste(CONF()), fisierExista ? inainte : kLipsa);
    // The listing includes hidden entries, so a temporary file or a ".stricat" copy left by a
    // refused write would show up.
    QCOMPARE(QDir(DATE()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        fisierExista ? QStringList{ QStringLiteral("config.conf") } : QStringList{});

    // The file is sourced as the engine would do it, and the marker file then tells whether any
    // command ran.
    if (fisierExista) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CONF"), CONF());
        test::bash(QStringLiteral("source \"$CONF\""), {}, env);
    }
    QVERIFY(!test::exista(HOME() + QStringLiteral("/ATINS")));
}

void TstConf::fisierStricatEstePastrat_data()
{
    QTest::addColumn<bool>("prinSet");
    QTest::newRow("set") << true;
    QTest::newRow("scrie") << false;
}

void TstConf::fisierStricatEstePastrat()
{
    QFETCH(bool, prinSet);
    // A lone \xe9 followed by } is not valid UTF-8, which makes the entire file unreadable even
    // though its BACKUP line is plain ASCII.
    const QByteArray stricat = kAntet
        + "DEST_DRIVE=\"${DEST_DRIVE:-/media/eu/Discul lui Andrei \xe9}\"\nBACKUP=\"da\"\n";
    test::scrie(CONF(), stricat);
    if (prinSet) {
        QVERIFY(Conf::set(QStringLiteral("PASTILA"), QStringLiteral("nu")));
        // The new file starts over from the header. BACKUP="da" is not carried across and survives
        // in the ".stricat" copy.
        QCOMPARE(test::citeste(CONF()), QByteArray(kAntet + "PASTILA=\"nu\"\n"));
    } else {
        QVERIFY(Conf::scrie(QStringLiteral("/m"), QStringLiteral("f")));
        QCOMPARE(test::citeste(CONF()),
            QByteArray(kAntet
                + "DEST_DRIVE=\"${DEST_DRIVE:-/m}\"\nDEST_FOLDER=\"${DEST_FOLDER:-f}\"\n"
                  "AUTO_EJECT=\"${AUTO_EJECT:-1}\"\n"));
    }
    QCOMPARE(test::citeste(CONF() + QStringLiteral(".stricat")), stricat);
    // A valid file is never copied aside.
    QFile::remove(CONF() + QStringLiteral(".stricat"));
    // The file written above is valid by now. With the earlier copy removed, a new one could come
    // just from this call.
    QVERIFY(Conf::set(QStringLiteral("BACKUP"), QStringLiteral("nu")));
    QVERIFY(!test::exista(CONF() + QStringLiteral(".stricat")));
}

// When the bytes cannot be kept aside (here a folder holds the name), the
// file is not replaced: losing the user's settings silently is worse than
// not storing one.
void TstConf::fisierStricatNepastratRamane_data()
{
    // Called directly, the other data function adds its column and its two rows to the table of
    // the current test.
    fisierStricatEstePastrat_data();
}

void TstConf::fisierStricatNepastratRamane()
{
    QFETCH(bool, prinSet);
    const QByteArray stricat = kAntet + "BACKUP_DRIVE=\"/media/eu/\xe9\"\nBACKUP=\"da\"\n";
    test::scrie(CONF(), stricat);
    // The inner folder keeps the outer one from being empty, so a plain directory removal cannot
    // clear the name either.
    QVERIFY(QDir().mkpath(CONF() + QStringLiteral(".stricat/ocupat")));
    QVERIFY(prinSet ? !Conf::set(QStringLiteral("PASTILA"), QStringLiteral("nu"))
                    : !Conf::scrie(QStringLiteral("/m"), QStringLiteral("f")));
    QCOMPARE(test::citeste(CONF()), stricat);
    // Besides the untouched file and the blocking folder nothing may remain, such as a
    // half-finished temporary file.
    QCOMPARE(QDir(DATE()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList{ QStringLiteral("config.conf"), QStringLiteral("config.conf.stricat") }));
}

QTEST_GUILESS_MAIN(TstConf)
#include "tst_conf.moc"
