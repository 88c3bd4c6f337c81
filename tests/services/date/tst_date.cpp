/*
 * Checks where the data paths lie and what pregatesteDate prepares there at start. When
 * config.conf is absent it copies older files from ~/.claude without replacing targets that exist,
 * writes a default configuration if there was none to copy, and adds a line to an existing log if
 * older files were found. When config.conf is present it changes nothing. There is no init, so the
 * later tests empty HOME themselves, while primaPornireFaraVechi needs it untouched and depends on
 * QTest running slots in declaration order.
 */
#include "tools/fisiere_test.h"

#include "services/date/date.h"

#include <QDirIterator>
#include <QTest>

#include <sys/stat.h>

class TstDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void caile_data();
    void caile();
    void primaPornireFaraVechi();
    void preluare_data();
    void preluare();
    void copiereEsuataTotScrieLinia();
};

void TstDate::caile_data()
{
    QTest::addColumn<QString>("valoare");
    QTest::addColumn<QString>("asteptat");
    // The expected paths start from the environment variable rather than HOME(), so the functions
    // are not checked against themselves.
    const QString home = qEnvironmentVariable("HOME");
    const QString date = home + QStringLiteral("/.local/share/Dravona");
    QTest::newRow("HOME") << HOME() << home;
    QTest::newRow("DATE") << DATE() << date;
    QTest::newRow("CONF") << CONF() << date + QStringLiteral("/config.conf");
    QTest::newRow("LOGFILE") << LOGFILE() << date + QStringLiteral("/jurnal.log");
    QTest::newRow("STARE") << STARE() << date + QStringLiteral("/import.stare");
    QTest::newRow("MESAJ") << MESAJ() << date + QStringLiteral("/import.mesaj");
    QTest::newRow("COMANDA") << COMANDA() << date + QStringLiteral("/import.comanda");
    QTest::newRow("caleDate") << caleDate(u"/backup.coada")
                              << date + QStringLiteral("/backup.coada");
    // The test binary sits in the build tree, whose share/dravona has the engine.
    QTest::newRow("SCRIPT") << SCRIPT()
                            << qEnvironmentVariable("DRAVONA_SHARE")
            + QStringLiteral("/card-import.sh");
}

void TstDate::caile()
{
    QFETCH(QString, valoare);
    QFETCH(QString, asteptat);
    QCOMPARE(valoare, asteptat);
}

void TstDate::primaPornireFaraVechi()
{
    // Fails early if something has already created data here, since the full listing below would
    // then prove nothing.
    QVERIFY(!test::exista(HOME() + QStringLiteral("/.local")));
    pregatesteDate();

    const QString fixtura = qEnvironmentVariable("DRAVONA_SRC")
        + QStringLiteral("/tests/fixtures/config-implicit.conf");
    QCOMPARE(test::citeste(CONF()), test::citeste(fixtura));
    // The fixed size guards the comparison above: if both files were missing, both reads would
    // give the same marker and compare equal.
    QCOMPARE(test::citeste(CONF()).size(), 125);

    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(DATE()).constData(), &st), 0);
    // The mask keeps the setuid, setgid and sticky bits as well, so the mode must be exactly 0700.
    QCOMPARE(st.st_mode & 07777, mode_t(0700));

    // Nothing else anywhere in HOME.
    QStringList tot;
    QDirIterator it(HOME(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        tot << it.next().mid(HOME().size());
    // QDirIterator promises no order, so the list is sorted before it is compared.
    tot.sort();
    QCOMPARE(tot,
        (QStringList{ QStringLiteral("/.local"), QStringLiteral("/.local/share"),
            QStringLiteral("/.local/share/Dravona"),
            QStringLiteral("/.local/share/Dravona/config.conf") }));

    // A second run with the configuration present changes nothing.
    test::scrie(CONF(), "X=1\n");
    // An existing config.conf marks the setup as done, so even contents unlike the default are
    // left alone.
    pregatesteDate();
    QCOMPARE(test::citeste(CONF()), QByteArray("X=1\n"));
}

// Columns name files as bits: legacy sources present, targets already present.
enum Fisier { Conf = 1, Tipuri = 2, Tinte = 4, Jurnal = 8 };

void TstDate::preluare_data()
{
    QTest::addColumn<int>("vechi"); // legacy sources that exist
    QTest::addColumn<int>("deja"); // targets in the data directory that exist
    QTest::addColumn<int>("copiate"); // targets expected to hold the legacy content
    QTest::addColumn<bool>("implicit"); // the default configuration is written
    QTest::addColumn<bool>("linie"); // the takeover line ends the log

    // All four older files exist, yet none is copied, because the configuration is already there.
    QTest::newRow("configurare prezenta: nimic")
        << (Conf | Tipuri | Tinte | Jurnal) << int(Conf) << 0 << false << false;
    // The casts are needed because the columns hold int: combining values with | gives an int, a
    // single enumerator does not. No log exists here, so no takeover line is written and no log is
    // created.
    QTest::newRow("doar configurarea veche, fara jurnal")
        << int(Conf) << 0 << int(Conf) << false << false;
    QTest::newRow("configurare si jurnal vechi")
        << (Conf | Jurnal) << 0 << (Conf | Jurnal) << false << true;
    QTest::newRow("toate patru") << (Conf | Tipuri | Tinte | Jurnal) << 0
                                 << (Conf | Tipuri | Tinte | Jurnal) << false << true;
    // A target already in place keeps its content, and the other three are still copied.
    QTest::newRow("tipuri deja in date") << (Conf | Tipuri | Tinte | Jurnal) << int(Tipuri)
                                         << (Conf | Tinte | Jurnal) << false << true;
    // The other files are taken over even without an older configuration, and the default one is
    // written beside them.
    QTest::newRow("fara configurare veche")
        << (Tipuri | Jurnal) << 0 << (Tipuri | Jurnal) << true << true;
    QTest::newRow("jurnal existent, doar tinte vechi")
        << int(Tinte) << int(Jurnal) << int(Tinte) << true << true;
    QTest::newRow("nimic vechi, jurnal existent") << 0 << int(Jurnal) << 0 << true << false;
}

void TstDate::preluare()
{
    QFETCH(int, vechi);
    QFETCH(int, deja);
    QFETCH(int, copiate);
    QFETCH(bool, implicit);
    QFETCH(bool, linie);
    test::golesteTot();

    const QString h = HOME();
    // Pairs each bit with its source and target, so one table drives both the setup and the
    // checks.
    const struct
    {
        Fisier bit;
        QString sursa;
        QString tinta;
    } perechi[] = {
        { Conf, h + QStringLiteral("/.claude/card-import.conf"), CONF() },
        { Tipuri, h + QStringLiteral("/.claude/dravona-tipuri-card.json"),
            caleDate(u"/tipuri-card.json") },
        { Tinte, h + QStringLiteral("/.claude/dravona-tinte-card.json"),
            caleDate(u"/tinte-card.json") },
        { Jurnal, h + QStringLiteral("/.claude/logs/card-import.log"), LOGFILE() },
    };
    // The content names its own source path, so a file copied to the wrong target would be
    // noticed.
    for (const auto &p : perechi) {
        if (vechi & p.bit)
            test::scrie(p.sursa, "vechi " + p.sursa.toUtf8() + '\n');
        if (deja & p.bit)
            test::scrie(p.tinta, "deja\n");
    }

    pregatesteDate();

    const QByteArray implicitConf = test::citeste(qEnvironmentVariable("DRAVONA_SRC")
        + QStringLiteral("/tests/fixtures/config-implicit.conf"));
    const QByteArray randPreluare = "Date preluate din ~/.claude in " + DATE().toUtf8() + '\n';
    for (const auto &p : perechi) {
        // The expectation goes from strongest to weakest: copied content, then content already
        // there, then the default configuration. Otherwise the target must be missing.
        QByteArray asteptat = "<lipseste>";
        if (copiate & p.bit)
            asteptat = "vechi " + p.sursa.toUtf8() + '\n';
        else if (deja & p.bit)
            asteptat = "deja\n";
        else if (p.bit == Conf && implicit)
            asteptat = implicitConf;
        // The line is added after whatever the log held. The missing-file marker is dropped first,
        // as it is not real content.
        if (p.bit == Jurnal && linie)
            asteptat = (asteptat == "<lipseste>" ? QByteArray() : asteptat) + randPreluare;
        QCOMPARE(test::citeste(p.tinta), asteptat);
        // The legacy files are copied, never moved.
        if (vechi & p.bit)
            QCOMPARE(test::citeste(p.sursa), "vechi " + p.sursa.toUtf8() + '\n');
    }
}

void TstDate::copiereEsuataTotScrieLinia()
{
    test::golesteTot();
    // A source that cannot be copied (a folder), and a target that is a folder
    // and therefore blocks its copy.
    QVERIFY(QDir().mkpath(HOME() + QStringLiteral("/.claude/dravona-tinte-card.json")));
    test::scrie(HOME() + QStringLiteral("/.claude/dravona-tipuri-card.json"), "{}");
    QVERIFY(QDir().mkpath(caleDate(u"/tipuri-card.json")));
    test::scrie(LOGFILE(), "inainte\n");

    pregatesteDate();

    // Neither copy could succeed: one target is a folder and stays one, and the other source is a
    // folder and produces no target. The log line and the default configuration are still written.
    QVERIFY(QFileInfo(caleDate(u"/tipuri-card.json")).isDir());
    QVERIFY(!test::exista(caleDate(u"/tinte-card.json")));
    QCOMPARE(test::citeste(LOGFILE()),
        "inainte\nDate preluate din ~/.claude in " + DATE().toUtf8() + '\n');
    QCOMPARE(test::citeste(CONF()).size(), 125);
}

QTEST_GUILESS_MAIN(TstDate)
#include "tst_date.moc"
