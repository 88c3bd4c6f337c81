/*
 * Tests a command-line mode that compares the file pairs named in a list and prints one result
 * line per usable pair. The hash and the argument parsing are called in this process; the other
 * tests start the real program and check its exit code and exact output bytes. initTestCase must
 * come first, as it fills the one temporary directory whose files the later tests name. A command
 * file, named to the run by DRAVONA_COMANDA, stops, pauses or resumes it, and tests rewrite that
 * file while a run waits. The last tests use fork and posix_spawn directly, because they need
 * control over the run's parent and its standard output.
 */
#include "services/motor/verificare.h"
#include "tools/octeti.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Spans several reads of both buffer halves and ends in a partial block.
constexpr qsizetype marimeMare = 9 * 1024 * 1024 + 5;

// A failed check here marks the current test as failed but returns only from this helper, so the
// caller carries on with its next line.
void scrieFisier(const QString &cale, const QByteArray &date)
{
    QFile f(cale);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(cale));
    QCOMPARE(f.write(date), date.size());
}

// The panel writes the command file atomically; so does the test.
void scrieComanda(const QString &cale, const QByteArray &cuvant)
{
    QSaveFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(cuvant);
    // An earlier write error also shows up here, since QSaveFile then refuses to commit.
    QVERIFY(f.commit());
}

// The program under test comes from the environment; initTestCase checks that it is executable
// before any test starts it.
QString exe()
{
    return qEnvironmentVariable("DRAVONA_EXE");
}

// The default code -1 means that the run timed out, crashed or did not start. A normal exit on
// Linux gives 0 to 255, so the two cannot be confused.
struct Iesire
{
    int cod = -1;
    QByteArray text;
};

// Runs the program to its end. With no `comanda`, the run gets no DRAVONA_COMANDA at all.
Iesire lanseaza(const QStringList &argumente, const QString &comanda = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first, so that a value inherited from the shell or left by another test cannot steer
    // this run.
    env.remove(QStringLiteral("DRAVONA_COMANDA"));
    if (!comanda.isEmpty())
        env.insert(QStringLiteral("DRAVONA_COMANDA"), comanda);
    p.setProcessEnvironment(env);
    // Standard error stays apart, so a diagnostic message cannot break the exact comparison of the
    // output.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(exe(), argumente);
    Iesire r;
    // On a timeout the QProcess destructor kills the program, so no run is left behind when this
    // returns early.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.cod = p.exitCode();
    r.text = p.readAllStandardOutput();
    return r;
}

// Waits until the running process has written exactly `asteptat` so far.
bool asteaptaIesirea(QProcess &p, QByteArray &primit, const QByteArray &asteptat)
{
    if (!p.waitForStarted(30000))
        return false;
    // One read may bring only part of a line, so pieces are gathered until the length is reached.
    // Output beyond the expected bytes ends the loop too, but then the comparison below fails.
    while (primit.size() < asteptat.size() && p.state() == QProcess::Running) {
        if (!p.waitForReadyRead(30000))
            break;
        primit += p.readAllStandardOutput();
    }
    return primit == asteptat;
}

// Arguments for posix_spawn, built before any fork (no allocation after it).
struct Argv
{
    explicit Argv(const QStringList &argumente)
    {
        octeti << QFile::encodeName(exe());
        for (const QString &a : argumente)
            octeti << QFile::encodeName(a);
        // Pointers are taken only once the list is complete, and from the stored arrays, not from
        // temporaries. They stay valid only while this object lives and `octeti` is left alone.
        for (QByteArray &a : octeti)
            v.push_back(a.data());
        // posix_spawn finds the end of the arguments by this null pointer.
        v.push_back(nullptr);
    }
    QList<QByteArray> octeti;
    std::vector<char *> v;
};

// Returns -1 on failure. The child gets this process's current environment through `environ`, so
// callers set or unset variables before calling.
pid_t spawn(Argv &argv, const posix_spawn_file_actions_t *actiuni)
{
    pid_t pid = -1;
    // posix_spawn returns the error number itself, hence the comparison with 0 and not with -1.
    if (posix_spawn(&pid, argv.v[0], actiuni, nullptr, argv.v.data(), environ) != 0)
        return -1;
    return pid;
}

// waitpid with a limit, so a fault shows as a failure and not a hung test.
bool asteaptaSfarsit(pid_t pid, int &stare, int secunde)
{
    // Twenty polls of 50 ms make one second: a limit of 20 gives 400 polls.
    for (int i = 0; i < secunde * 20; ++i) {
        const pid_t r = ::waitpid(pid, &stare, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0)
            return false;
        QTest::qSleep(50);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &stare, 0);
    // After a timeout the child has been killed and reaped, so the caller must not signal or wait
    // for this pid again.
    return false;
}

} // namespace

// QtTest calls initTestCase first, then the slots in the order declared here, each test once per
// row of its _data function. The objects below are shared by all tests, so files made by one stay
// for the next.
class TstVerificare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void amprenta_data();
    void amprenta();
    void lista_data();
    void lista();
    void listaNecitita_data();
    void listaNecitita();

    void argumente_data();
    void argumente();
    void verificaCastigaOriunde_data();
    void verificaCastigaOriunde();
    void dataCreareNuSchimbaNimic();

    void comenziFaraEfect_data();
    void comenziFaraEfect();
    void stopLaInceput();
    void pauzaApoiContinua();
    void pauzaApoiStop();
    void pauzaCuParinteMort();
    void iesireInchisa_data();
    void iesireInchisa();

private:
    QString cale(const QString &nume) const { return m_dir.path() + u'/' + nume; }
    // Overloads the test slot lista(). It stands outside Q_SLOTS, so QtTest does not run it as a
    // test.
    QString lista(const QByteArray &continut);

    // The directory and everything in it are removed when the test object is destroyed.
    QTemporaryDir m_dir{ QStringLiteral("/tmp/dravona-verificare.XXXXXX") };
    QByteArray m_mare;
    // Number of lists written so far; it gives each list file its own name.
    int m_liste = 0;
};

void TstVerificare::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QFileInfo(exe()).isExecutable());
    // Orphans of the parent-death test are reparented here and can be reaped.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

    // amprenta_data calls this again with the same arguments and needs the same bytes back to work
    // out the expected hash.
    m_mare = test::octeti(marimeMare, 1);
    QByteArray altul = m_mare;
    // Flips one bit in the next to last byte, index 9437187 of 9437189. The sizes stay equal and
    // the difference lies in the final partial block, so only a comparison that reads to the end
    // finds it. Writing through `altul` detaches it and leaves m_mare as it was.
    altul[marimeMare - 2] = char(altul[marimeMare - 2] ^ 0x01);
    scrieFisier(cale("sursă mare"), m_mare);
    scrieFisier(cale("copie mare"), m_mare);
    scrieFisier(cale("copie stricată"), altul);
    scrieFisier(cale("gol"), {});
    scrieFisier(cale("gol 2"), {});
    scrieFisier(cale("mic"), "abc");
    // A TAB also separates the two names in a list, so this file tests where a line is split.
    scrieFisier(cale("nume\tcu tab"), "abc");
    // Raw bytes, not UTF-8: QFile would re-encode such a name.
    for (const char *nume : { "/\xff\xfe bin", "/copie \xe9" }) {
        const QByteArray c = QFile::encodeName(m_dir.path()) + nume;
        const int fd = ::open(c.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "12345", 5), ssize_t(5));
        QCOMPARE(::close(fd), 0);
    }
    QVERIFY(QDir().mkpath(cale("dosar")));
    QFile versiune(QStringLiteral("/proc/version"));
    QVERIFY(versiune.open(QIODevice::ReadOnly));
    // An ordinary file with the bytes of /proc/version, so that the two can be compared as equal
    // in either direction.
    scrieFisier(cale("versiune"), versiune.readAll());
}

// Writes a list and returns its path. Every "@" becomes the temporary directory, so "@" cannot be
// used in a name. The replacement works on bytes, which keeps names that are not UTF-8 intact.
QString TstVerificare::lista(const QByteArray &continut)
{
    QByteArray text = continut;
    text.replace("@", QFile::encodeName(m_dir.path()));
    const QString c = cale(QStringLiteral("lista-%1").arg(++m_liste));
    scrieFisier(c, text);
    return c;
}

// An empty `asteptat` means that no hash must come back, as for a missing file or a directory. An
// empty file still has a hash of its own.
void TstVerificare::amprenta_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QByteArray>("asteptat");

    QTest::newRow("gol") << "gol"
                         << QByteArray(
                                "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    QTest::newRow("abc") << "mic"
                         << QByteArray(
                                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QTest::newRow("mai multe citiri")
        << "sursă mare"
        << QCryptographicHash::hash(test::octeti(marimeMare, 1), QCryptographicHash::Sha256)
               .toHex();
    // /proc refuses O_DIRECT at open: the plain-read path.
    QFile versiune(QStringLiteral("/proc/version"));
    QVERIFY(versiune.open(QIODevice::ReadOnly));
    QTest::newRow("fara O_DIRECT")
        << "/proc/version"
        << QCryptographicHash::hash(versiune.readAll(), QCryptographicHash::Sha256).toHex();
    QTest::newRow("lipsa") << "nu exista" << QByteArray();
    QTest::newRow("dosar") << "dosar" << QByteArray();
}

void TstVerificare::amprenta()
{
    QFETCH(QString, nume);
    QFETCH(QByteArray, asteptat);
    // A name with a leading slash, such as /proc/version, is used as it is; the others are looked
    // up in the temporary directory.
    const QString c = nume.startsWith(u'/') ? nume : cale(nume);
    const auto a = Verificare::amprenta(QFile::encodeName(c).constData());
    if (asteptat.isEmpty()) {
        QVERIFY(!a);
    } else {
        // Checked before the dereference below, as a missing result would make that undefined.
        QVERIFY(a);
        QCOMPARE(QByteArray::fromStdString(*a), asteptat);
    }
}

// Each input line is source, TAB, destination. The answer is OK with a size, or DIF or LIPSA with
// the destination's name, even when it is the source that is missing.
void TstVerificare::lista_data()
{
    QTest::addColumn<QByteArray>("continut");
    QTest::addColumn<QByteArray>("asteptat");

    // 9437189 in digits, the size printed for the large equal pair.
    const QByteArray mare = QByteArray::number(marimeMare);
    QTest::newRow("lista goala") << QByteArray() << QByteArray();
    QTest::newRow("egale") << QByteArray("@/sursă mare\t@/copie mare\n") << "OK\t" + mare + "\n";
    QTest::newRow("ultimul octet diferit")
        << QByteArray("@/sursă mare\t@/copie stricată\n") << QByteArray("DIF\t@/copie stricată\n");
    QTest::newRow("destinatie lipsa")
        << QByteArray("@/mic\t@/nu exista\n") << QByteArray("LIPSA\t@/nu exista\n");
    QTest::newRow("sursa lipsa") << QByteArray("@/nu exista\t@/mic\n")
                                 << QByteArray("LIPSA\t@/mic\n");
    QTest::newRow("sursa e dosar")
        << QByteArray("@/dosar\t@/mic\n") << QByteArray("LIPSA\t@/mic\n");
    // The last line has no newline and must still be handled. Two empty files count as equal, with
    // size 0.
    QTest::newRow("doua goale") << QByteArray("@/gol\t@/gol 2") << QByteArray("OK\t0\n");
    // The size shown is the destination's from its attributes (0 in /proc).
    QTest::newRow("fara O_DIRECT")
        << QByteArray("/proc/version\t@/versiune\n@/versiune\t/proc/version\n")
        << "OK\t" + QByteArray::number(QFileInfo(cale("versiune")).size()) + "\nOK\t0\n";
    // The first five lines lack a source or a destination and must give no output, not even an
    // error line. Only the sixth is a pair, so one OK is expected.
    QTest::newRow("linii rele sarite")
        << QByteArray("fara tab\n\n@/mic\t\n\t@/mic\n\t\t\n@/mic\t@/mic\n")
        << QByteArray("OK\t3\n");
    // Leading TABs are skipped before the line is split; otherwise the source here would be empty.
    QTest::newRow("taburi la inceput") << QByteArray("\t\t@/mic\t@/mic\n") << QByteArray("OK\t3\n");
    // The destination keeps its own TAB: this name exists, "@/nume" does not.
    QTest::newRow("doua taburi") << QByteArray("@/mic\t@/nume\tcu tab\n") << QByteArray("OK\t3\n");
    // Names are bytes: a list holding names that are not UTF-8 is valid input.
    QTest::newRow("nume care nu sunt UTF-8")
        << QByteArray("@/mic\t@/mic\n\xff\xfe\n@/\xff\xfe bin\t@/copie \xe9\n"
                      "@/\xff\xfe bin\t@/mic\n@/mic\t@/lipsa \xff\n")
        << QByteArray("OK\t3\nOK\t5\nDIF\t@/mic\nLIPSA\t@/lipsa \xff\n");
    // One result per pair, in list order. The large pair comes last, after a difference and a
    // missing file, so neither may end the run early.
    QTest::newRow("in ordine") << QByteArray(
        "@/mic\t@/gol\n@/gol\t@/gol 2\n@/mic\t@/lipsa\n@/sursă mare\t@/copie mare\n")
                               << "DIF\t@/gol\nOK\t0\nLIPSA\t@/lipsa\nOK\t" + mare + "\n";
}

void TstVerificare::lista()
{
    QFETCH(QByteArray, continut);
    QFETCH(QByteArray, asteptat);
    // The program prints full paths, so the expected text needs the same replacement as the list.
    asteptat.replace("@", QFile::encodeName(m_dir.path()));
    const Iesire r = lanseaza({ QStringLiteral("--verifica"), lista(continut) });
    // Differences and missing files are results, not errors: the exit code is 0 for every row.
    QCOMPARE(r.cod, 0);
    QCOMPARE(r.text, asteptat);
}

// Here the list itself cannot be read, unlike a missing file named inside a list. That gives code
// 2 and no output.
void TstVerificare::listaNecitita_data()
{
    QTest::addColumn<QString>("lista");
    QTest::newRow("lipsa") << cale("nu exista");
    QTest::newRow("dosar") << cale("dosar");
}

void TstVerificare::listaNecitita()
{
    QFETCH(QString, lista);
    const Iesire r = lanseaza({ QStringLiteral("--verifica"), lista });
    QCOMPARE(r.cod, 2);
    QCOMPARE(r.text, QByteArray());
}

// Run in this process: these never reach a list, so nothing is printed.
void TstVerificare::argumente_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("cod"); // -1: the application starts

    const QString f = cale("mic");
    // ruleaza returns no value when the arguments are not for it, and the test turns that into -1.
    // An option counts only in its exact spelling and with all its values after it: one for
    // --verifica, two for --data-creare.
    QTest::newRow("nimic") << QStringList() << -1;
    QTest::newRow("alta optiune") << QStringList{ "--VERIFICA", "x" } << -1;
    QTest::newRow("verifica ultimul") << QStringList{ "--verifica" } << -1;
    QTest::newRow("data-creare fara secunde") << QStringList{ "--data-creare", f } << -1;
    // The final --verifica has no list after it, so it does not count and --data-creare decides
    // the result.
    QTest::newRow("verifica ultimul, data-creare inainte")
        << QStringList{ "--data-creare", f, "12.5", "--verifica" } << 1;
    // The first --data-creare has "x" for its number, which gives 2; the valid 5 after the second
    // one is not used instead.
    QTest::newRow("doar primul data-creare conteaza")
        << QStringList{ "--data-creare", f, "x", "--data-creare", f, "5" } << 2;
    QTest::newRow("primul data-creare fara secunde")
        << QStringList{ "--data-creare", f, "5", "--data-creare", f } << 1;
    // A sign, a fraction, an exponent and a leading dot are all accepted, and each gives 1.
    const char *numere[] = { "0", "1700000000", "1700000000.25", "-3", "+7", "1e3", ".5" };
    for (const char *n : numere)
        QTest::addRow("numar %s", n) << QStringList{ "--data-creare", f, n } << 1;
    // The whole text must be one finite number: spaces, trailing letters, nan, infinities and the
    // overflowing 1e999 give 2.
    const char *nenumere[] = { "", "abc", "5s", " 5", "5 ", "nan", "inf", "-inf", "1e999", "+-3" };
    for (const char *n : nenumere)
        QTest::addRow("nu e numar '%s'", n) << QStringList{ "--data-creare", f, n } << 2;
}

void TstVerificare::argumente()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, cod);
    // Takes the place of argv[0], the program name, so the options start at index 1.
    argumente.prepend(exe());
    QList<QByteArray> octeti;
    std::vector<char *> argv;
    for (const QString &a : argumente)
        octeti << a.toUtf8();
    for (QByteArray &a : octeti)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The closing null pointer is not counted: with no options argv holds two entries and the
    // count passed is 1.
    const std::optional<int> r = Verificare::ruleaza(int(argv.size()) - 1, argv.data());
    QCOMPARE(r.value_or(-1), cod);
}

void TstVerificare::verificaCastigaOriunde_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("cod");
    QTest::addColumn<QByteArray>("asteptat");

    // The list can be written in a data function because initTestCase has already made the
    // directory and its files.
    const QString l = lista("@/mic\t@/mic\n");
    const QString f = cale("mic");
    QTest::newRow("dupa data-creare")
        << QStringList{ "--data-creare", f, "5", "--verifica", l } << 0 << QByteArray("OK\t3\n");
    QTest::newRow("primul verifica") << QStringList{ "--verifica", l, "--verifica",
        cale("nu exista") } << 0 << QByteArray("OK\t3\n");
    // Whatever follows it is the list, even another option.
    QTest::newRow("lista numita --data-creare")
        << QStringList{ "--verifica", "--data-creare", f, "5" } << 2 << QByteArray();
}

void TstVerificare::verificaCastigaOriunde()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, cod);
    QFETCH(QByteArray, asteptat);
    const Iesire r = lanseaza(argumente);
    QCOMPARE(r.cod, cod);
    QCOMPARE(r.text, asteptat);
}

// Both a valid and an invalid number must leave the file's times alone; only the exit code tells
// them apart, 1 for "1000" and 2 for "nu".
void TstVerificare::dataCreareNuSchimbaNimic()
{
    const QString f = cale("mic");
    struct stat inainte;
    QCOMPARE(::stat(QFile::encodeName(f).constData(), &inainte), 0);
    // Lets the file system clock move on, so that a change made by the run would get a different
    // time from the one saved above.
    QTest::qSleep(20);
    for (const char *secunde : { "1000", "nu" }) {
        const Iesire r
            = lanseaza({ QStringLiteral("--data-creare"), f, QString::fromLatin1(secunde) });
        QCOMPARE(r.cod, secunde[0] == 'n' ? 2 : 1);
        QCOMPARE(r.text, QByteArray());
    }
    struct stat dupa;
    QCOMPARE(::stat(QFile::encodeName(f).constData(), &dupa), 0);
    QCOMPARE(dupa.st_mtim.tv_nsec, inainte.st_mtim.tv_nsec);
    QCOMPARE(dupa.st_mtim.tv_sec, inainte.st_mtim.tv_sec);
    // The change time moves on any update of the file's attributes and cannot be set by a program,
    // so it shows a touch even if the modification time was put back.
    QCOMPARE(dupa.st_ctim.tv_nsec, inainte.st_ctim.tv_nsec);
    QCOMPARE(dupa.st_ctim.tv_sec, inainte.st_ctim.tv_sec);
}

// None of these may stop or pause a run. The command must match in case and stand alone in the
// file, and the file is read only when the variable names it.
void TstVerificare::comenziFaraEfect_data()
{
    QTest::addColumn<QByteArray>("cuvant");
    QTest::addColumn<bool>("cuVariabila");

    QTest::newRow("continua") << QByteArray("continua") << true;
    QTest::newRow("gol") << QByteArray() << true;
    QTest::newRow("STOP mare") << QByteArray("STOP") << true;
    QTest::newRow("Pauza mare") << QByteArray("Pauza") << true;
    QTest::newRow("stop in text") << QByteArray("stop acum") << true;
    // A marker, not a command: the test leaves the file out for this value.
    QTest::newRow("fisier lipsa") << QByteArray("<lipsa>") << true;
    QTest::newRow("stop fara variabila") << QByteArray("stop") << false;
}

void TstVerificare::comenziFaraEfect()
{
    QFETCH(QByteArray, cuvant);
    QFETCH(bool, cuVariabila);
    const QString c = cale(QStringLiteral("comanda-fara-efect"));
    // Every row uses the same path, so the file of the row before must go, or the row without a
    // file would find it.
    QFile::remove(c);
    if (cuvant != "<lipsa>")
        scrieComanda(c, cuvant);
    const Iesire r
        = lanseaza({ QStringLiteral("--verifica"), lista("@/mic\t@/mic\n@/gol\t@/gol 2\n") },
            cuVariabila ? c : QString());
    // Both pairs are answered, so the command did not cut the run short either.
    QCOMPARE(r.cod, 0);
    QCOMPARE(r.text, QByteArray("OK\t3\nOK\t0\n"));
}

void TstVerificare::stopLaInceput()
{
    const QString c = cale(QStringLiteral("comanda-stop"));
    // Blanks and a newline around the word are ignored, unlike the extra word in "stop acum".
    scrieComanda(c, " stop\n");
    const Iesire r
        = lanseaza({ QStringLiteral("--verifica"), lista("@/mic\t@/mic\n@/gol\t@/gol 2\n") }, c);
    QCOMPARE(r.cod, 0);
    // The command is looked at before the first pair, so no OK line comes out. A stopped run still
    // exits with 0.
    QCOMPARE(r.text, QByteArray("STOP\n"));
}

// Starts the program without lanseaza, which would wait for the end, as the command has to change
// while the run is alive.
void TstVerificare::pauzaApoiContinua()
{
    const QString c = cale(QStringLiteral("comanda-pauza"));
    scrieComanda(c, "pauza\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVONA_COMANDA"), c);
    p.setProcessEnvironment(env);
    p.start(exe(), { QStringLiteral("--verifica"), lista("@/mic\t@/mic\n@/gol\t@/gol 2\n") });
    QByteArray primit;
    // Arrives while the run waits: the line is not held in a buffer.
    QVERIFY2(asteaptaIesirea(p, primit, "PAUZA\n"), primit.constData());
    QTest::qSleep(1000);
    QCOMPARE(p.state(), QProcess::Running);
    primit += p.readAllStandardOutput();
    QCOMPARE(primit, QByteArray("PAUZA\n"));

    scrieComanda(c, "continua");
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    primit += p.readAllStandardOutput();
    // The whole output is compared, so the pause must be reported once and neither pair lost or
    // repeated.
    QCOMPARE(primit, QByteArray("PAUZA\nCONTINUA\nOK\t3\nOK\t0\n"));
}

void TstVerificare::pauzaApoiStop()
{
    const QString c = cale(QStringLiteral("comanda-pauza-stop"));
    scrieComanda(c, "pauza");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVONA_COMANDA"), c);
    p.setProcessEnvironment(env);
    p.start(exe(), { QStringLiteral("--verifica"), lista("@/mic\t@/mic\n") });
    QByteArray primit;
    QVERIFY2(asteaptaIesirea(p, primit, "PAUZA\n"), primit.constData());

    scrieComanda(c, "stop");
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    primit += p.readAllStandardOutput();
    // Stop is obeyed straight from the pause: no CONTINUA comes first, and the pair is not
    // compared.
    QCOMPARE(primit, QByteArray("PAUZA\nSTOP\n"));
}

void TstVerificare::pauzaCuParinteMort()
{
    const QString c = cale(QStringLiteral("comanda-orfan"));
    scrieComanda(c, "pauza");
    // Set before the fork, because the run gets its environment from the forked process.
    qputenv("DRAVONA_COMANDA", QFile::encodeName(c));
    const QString l = lista("@/mic\t@/mic\n");

    // `iesire` carries the run's standard output, `raport` the run's pid from the forked process.
    int iesire[2];
    int raport[2];
    QCOMPARE(::pipe(iesire), 0);
    QCOMPARE(::pipe(raport), 0);
    Argv argv({ QStringLiteral("--verifica"), l });
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    posix_spawn_file_actions_adddup2(&a, iesire[1], STDOUT_FILENO);
    // A stand-in for the engine: starts the run, reports its pid, then waits
    // to be killed.
    pid_t motor = ::fork();
    QVERIFY(motor >= 0);
    if (motor == 0) {
        // Spawned from the fork, so that the fork and not this test is the run's parent. A failed
        // spawn reports -1, which the check on `verificare` below catches.
        const pid_t pid = spawn(argv, &a);
        (void)!::write(raport[1], &pid, sizeof pid);
        for (;;)
            ::pause();
    }
    // A check failing half-way must not leave the stand-in or the run behind:
    // they hold ctest's output open and the test would hang to its timeout.
    pid_t verificare = -1;
    struct Curata
    {
        // References, so that setting a pid to -1 after reaping it also takes it off this cleanup.
        // A reaped number may be reused, and a late kill could then hit another process.
        pid_t &motor;
        pid_t &verificare;
        ~Curata()
        {
            for (pid_t *p : { &motor, &verificare }) {
                if (*p > 0) {
                    ::kill(*p, SIGKILL);
                    ::waitpid(*p, nullptr, 0);
                }
            }
        }
    } curata{ motor, verificare };
    posix_spawn_file_actions_destroy(&a);
    // Cleared at once, so that later tests do not inherit the command file.
    qunsetenv("DRAVONA_COMANDA");
    ::close(iesire[1]);
    ::close(raport[1]);
    QCOMPARE(::read(raport[0], &verificare, sizeof verificare), ssize_t(sizeof verificare));
    ::close(raport[0]);
    QVERIFY(verificare > 0);

    // Six bytes are exactly "PAUZA\n", with no room for a terminator, so the length is always
    // given when this is read.
    char linie[6] = {};
    pollfd pf{ iesire[0], POLLIN, 0 };
    // Waits up to 30 seconds for output, so the read below does not block for ever on a silent
    // run.
    QCOMPARE(::poll(&pf, 1, 30000), 1);
    QCOMPARE(::read(iesire[0], linie, sizeof linie), ssize_t(sizeof linie));
    // The run must be known to be paused before its parent is killed, or this would test a
    // different moment.
    QCOMPARE(QByteArray(linie, sizeof linie), QByteArray("PAUZA\n"));

    ::kill(motor, SIGKILL);
    int stare = 0;
    QCOMPARE(::waitpid(motor, &stare, 0), motor);
    motor = -1;
    // Reparented to this process, which can now reap it.
    const bool aIesit = asteaptaSfarsit(verificare, stare, 20);
    verificare = -1; // reaped either way
    QVERIFY2(aIesit, "the paused run outlived its engine");
    // The run must end by itself with its own code; being killed by a signal does not count.
    QVERIFY(WIFEXITED(stare));
    QCOMPARE(WEXITSTATUS(stare), Verificare::codAbandon);
    char rest[64];
    // Zero means end of file: nothing was printed after PAUZA. It can come only once both the fork
    // and the run are gone, since each held the write end.
    QCOMPARE(::read(iesire[0], rest, sizeof rest), ssize_t(0));
    ::close(iesire[0]);
}

void TstVerificare::iesireInchisa_data()
{
    QTest::addColumn<bool>("faraDescriptor");
    QTest::newRow("teava fara cititor") << false;
    QTest::newRow("descriptor inchis") << true;
}

// With nowhere to write, the run must end normally with codAbandon. In one row the pipe's reader
// is closed before the start, so a write fails; in the other the run starts without descriptor 1.
void TstVerificare::iesireInchisa()
{
    QFETCH(bool, faraDescriptor);
    int teava[2];
    QCOMPARE(::pipe(teava), 0);
    ::close(teava[0]);
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    if (faraDescriptor)
        posix_spawn_file_actions_addclose(&a, STDOUT_FILENO);
    else
        posix_spawn_file_actions_adddup2(&a, teava[1], STDOUT_FILENO);
    qunsetenv("DRAVONA_COMANDA");
    Argv argv({ QStringLiteral("--verifica"), lista("@/mic\t@/mic\n@/gol\t@/gol 2\n") });
    const pid_t pid = spawn(argv, &a);
    posix_spawn_file_actions_destroy(&a);
    ::close(teava[1]);
    // Must hold before waiting: waitpid with -1 would wait for any child, not this one.
    QVERIFY(pid > 0);
    int stare = 0;
    QVERIFY(asteaptaSfarsit(pid, stare, 60));
    // Writing to a pipe without a reader raises SIGPIPE, which kills a process by default. If that
    // happens, the failure message names the signal.
    QVERIFY2(WIFEXITED(stare), WIFSIGNALED(stare) ? strsignal(WTERMSIG(stare)) : "?");
    QCOMPARE(WEXITSTATUS(stare), Verificare::codAbandon);
}

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstVerificare)
#include "tst_verificare.moc"
