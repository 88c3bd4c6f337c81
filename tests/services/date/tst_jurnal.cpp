/*
 * Checks the shape of a log line, the visible form given to control characters, and when writing
 * may create the log file. One table of messages feeds two tests: the first calls Jurnal directly,
 * the second runs the executable named by DRAVONA_EXE with the engine's arguments, so both routes
 * must give the same bytes. Time stamps are compared exactly only where the test sets the time and
 * the zone.
 */
#include "tools/fisiere_test.h"

#include "services/date/jurnal.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <ctime>

class TstJurnal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void formaLiniei_data();
    void formaLiniei();
    void caractereDeControl_data();
    void caractereDeControl();
    void motorulScrieLaFel_data() { caractereDeControl_data(); }
    void motorulScrieLaFel();
    void octetiNeUtf8();
    void scrieCreeazaSiAdauga();
    void scrieDacaExistaNuCreeaza();
};

void TstJurnal::init()
{
    test::golesteTot();
}

void TstJurnal::formaLiniei_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<qint64>("cand");
    QTest::addColumn<QString>("asteptat");
    QTest::newRow("UTC") << QByteArray("UTC") << qint64(0) << "1970-01-01 00:00:00  mesaj\n";
    // 1700000000 is 22:13:20 UTC on 14 November; two hours of winter offset carry it into the next
    // day. The hour "00" also shows a 24-hour clock.
    QTest::newRow("Bucuresti, iarna")
        << QByteArray("Europe/Bucharest") << qint64(1700000000) << "2023-11-15 00:13:20  mesaj\n";
    // In summer the offset is three hours: 09:46:40 UTC becomes 12:46:40.
    QTest::newRow("Bucuresti, vara, dupa-amiaza")
        << QByteArray("Europe/Bucharest") << qint64(1720000000) << "2024-07-03 12:46:40  mesaj\n";
}

void TstJurnal::formaLiniei()
{
    QFETCH(QByteArray, tz);
    QFETCH(qint64, cand);
    QFETCH(QString, asteptat);
    // TZ belongs to the whole process, and tzset() makes the C library read it again. It is put
    // back before the comparison because a failing QCOMPARE returns at once.
    const QByteArray vechi = qgetenv("TZ");
    qputenv("TZ", tz);
    ::tzset();
    const QString l = Jurnal::linie(QStringLiteral("mesaj"), std::time_t(cand));
    qputenv("TZ", vechi);
    ::tzset();
    QCOMPARE(l, asteptat);

    const QRegularExpression forma(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  BACKUP: x\n$"));
    QVERIFY(forma.match(Jurnal::linie(QStringLiteral("BACKUP: x"))).hasMatch());
}

void TstJurnal::caractereDeControl_data()
{
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<QString>("scris");
    QTest::newRow("obisnuit") << "Tinta schimbata din panou: /media/eu/T7 Poze ă î ș ț ″"
                              << "Tinta schimbata din panou: /media/eu/T7 Poze ă î ș ț ″";
    // Left as it is, the newline would make the rest of the message look like an entry of its own.
    QTest::newRow("linie falsa") << "a.jpg\n2024-01-01 00:00:00  BACKUP: gata"
                                 << "a.jpg\\n2024-01-01 00:00:00  BACKUP: gata";
    QTest::newRow("CR, tab") << "a\rb\tc"
                             << "a\\rb\\tc";
    // Controls without a short form become "\x" and two hex digits. The printable "[31m" after ESC
    // stays.
    QTest::newRow("NUL, ESC, DEL")
        << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b\x1b[31mc\x7f"))
        << "a\\x00b\\x1b[31mc\\x7f";
    QTest::newRow("NEL C1") << QString(QStringLiteral("a") + QChar(0x85) + QStringLiteral("b"))
                            << "a\\x85b";
    QTest::newRow("separatoare Unicode")
        << QString(QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029))
        << "a\\u2028b\\u2029";
}

void TstJurnal::caractereDeControl()
{
    QFETCH(QString, mesaj);
    QFETCH(QString, scris);
    // The time stamp takes 19 characters, 10 for the date, a space and 8 for the time, so mid(19)
    // leaves the part that does not depend on the clock.
    QCOMPARE(Jurnal::linie(mesaj).mid(19), QStringLiteral("  ") + scris + u'\n');

    Jurnal::scrie(mesaj);
    const QByteArray tot = test::citeste(LOGFILE());
    QCOMPARE(tot.count('\n'), 1);
    QVERIFY(tot.endsWith("  " + scris.toUtf8() + '\n'));
}

// The import engine's lines go through the program: one rule for both.
void TstJurnal::motorulScrieLaFel()
{
    QFETCH(QString, mesaj);
    QFETCH(QString, scris);
    if (mesaj.contains(QChar(0)))
        return; // no NUL passes a command line
    const QString log = DATE() + QStringLiteral("/motor.log");
    QFile::remove(log);
    QProcess p;
    p.start(qEnvironmentVariable("DRAVONA_EXE"),
        { QStringLiteral("--copiere-motor"), QStringLiteral("jurnal"), log, mesaj });
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray tot = test::citeste(log);
    QCOMPARE(tot.count('\n'), 1);
    QCOMPARE(tot.mid(19), "  " + scris.toUtf8() + '\n');

    p.start(qEnvironmentVariable("DRAVONA_EXE"),
        { QStringLiteral("--copiere-motor"), QStringLiteral("curata"), mesaj });
    QVERIFY(p.waitForFinished(20000));
    // The cleaned text ends in a NUL, not a newline.
    QCOMPARE(p.readAllStandardOutput(), scris.toUtf8() + '\0');
}

// Card file names need not be UTF-8: such bytes pass as they are, the
// controls among them still made visible.
void TstJurnal::octetiNeUtf8()
{
    QCOMPARE(Jurnal::curataOcteti("A\xff\x85\xc2\x85\xe2\x80\xa8\n."),
        QByteArray("A\xff\x85\\x85\\u2028\\n."));
}

void TstJurnal::scrieCreeazaSiAdauga()
{
    QVERIFY(!test::exista(LOGFILE()));
    Jurnal::scrie(QStringLiteral("unu"));
    // The engine's own lines sit between ours untouched.
    QFile f(LOGFILE());
    QVERIFY(f.open(QIODevice::Append));
    f.write("[motor] linia lui\n");
    f.close();
    Jurnal::scrie(QStringLiteral("doi"));
    const QList<QByteArray> linii = test::citeste(LOGFILE()).split('\n');
    // Three lines that each end in a newline split into four parts, the last one empty; a missing
    // newline would show here.
    QCOMPARE(linii.size(), 4);
    QVERIFY(linii[0].endsWith("  unu"));
    QCOMPARE(linii[1], QByteArray("[motor] linia lui"));
    QVERIFY(linii[2].endsWith("  doi"));
    QCOMPARE(linii[3], QByteArray());
}

void TstJurnal::scrieDacaExistaNuCreeaza()
{
    Jurnal::scrieDacaExista(QStringLiteral("BACKUP: nimeni nu vede"));
    QVERIFY(!test::exista(LOGFILE()));
    test::scrie(LOGFILE(), "vechi\n");
    Jurnal::scrieDacaExista(QStringLiteral("BACKUP: 3 fisiere copiate"));
    const QByteArray tot = test::citeste(LOGFILE());
    QVERIFY(tot.startsWith("vechi\n"));
    QVERIFY(tot.endsWith("  BACKUP: 3 fisiere copiate\n"));
    // Two newlines: the old line and the new one, with nothing kept from the first call, which
    // found no file.
    QCOMPARE(tot.count('\n'), 2);
}

QTEST_GUILESS_MAIN(TstJurnal)
#include "tst_jurnal.moc"
