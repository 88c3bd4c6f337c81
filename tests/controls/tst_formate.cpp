/*
 * Checks three text formatters against tables of rows: gb() for decimal gigabytes, gbD() for
 * binary megabytes and gigabytes, timp() for durations. Qt Test pairs each slot with the _data
 * slot of the same name and runs it once per row. The gbD() table is used a second time on the
 * output of the program itself, so a change of wording or rounding has to reach both places.
 */
#include "controls/formate.h"

#include <QProcess>
#include <QTest>
#include <cmath>
#include <limits>

class TestFormate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gigaZecimal_data();
    void gigaZecimal();
    void giga_data();
    void giga();
    void gigaMotor_data() { giga_data(); }
    void gigaMotor();
    void durata_data();
    void durata();
};

void TestFormate::gigaZecimal_data()
{
    QTest::addColumn<qint64>("octeti");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0 GB";
    QTest::newRow("64 GB") << qint64(64'000'000'000) << "64 GB";
    // Units here are powers of ten: 1610612736 / 1e9 is 1.61, hence 2 GB, where gbD() gives 1,5 GB
    // for the same count.
    QTest::newRow("1,5 GiB") << qint64(1610612736) << "2 GB";
    // printf rounds ties to even; Qt's formatting would say 3 GB.
    QTest::newRow("2,5e9 la par") << qint64(2'500'000'000) << "2 GB";
    QTest::newRow("3,5e9 la par") << qint64(3'500'000'000) << "4 GB";
    QTest::newRow("sub jumatate") << qint64(499'999'999) << "0 GB";
    QTest::newRow("negativ") << qint64(-2'500'000'000) << "-2 GB";
}

void TestFormate::gigaZecimal()
{
    QFETCH(qint64, octeti);
    QFETCH(QString, text);
    QCOMPARE(gb(octeti), text);
}

void TestFormate::giga_data()
{
    QTest::addColumn<double>("octeti");
    QTest::addColumn<QString>("text");
    const double MiB = 1048576.0, GiB = 1073741824.0;
    QTest::newRow("zero") << 0.0 << "0 MB";
    // The unit is chosen before rounding: one byte short of a GiB still counts in MB, and
    // 1023.999999 then rounds up to 1024.
    QTest::newRow("sub GiB ajunge la 1024 MB") << GiB - 1 << "1024 MB";
    QTest::newRow("un GiB") << GiB << "1,0 GB";
    QTest::newRow("1,5 GiB") << 1.5 * GiB << "1,5 GB";
    QTest::newRow("1,25 GiB la par") << 1.25 * GiB << "1,2 GB";
    QTest::newRow("1,75 GiB la par") << 1.75 * GiB << "1,8 GB";
    QTest::newRow("2,5 MiB la par") << 2.5 * MiB << "2 MB";
    QTest::newRow("mare") << 1000 * GiB << "1000,0 GB";
    QTest::newRow("negativ") << -5 * MiB << "-5 MB";
}

void TestFormate::giga()
{
    QFETCH(double, octeti);
    QFETCH(QString, text);
    QCOMPARE(gbD(octeti), text);
}

// The import engine's messages give sizes through the program: the same text
// as the panel's, ties included.
void TestFormate::gigaMotor()
{
    QFETCH(double, octeti);
    QFETCH(QString, text);
    if (octeti < 0)
        return; // the engine never has a negative count
    QProcess p;
    p.start(qEnvironmentVariable("DRAVONA_EXE"),
        { QStringLiteral("--copiere-motor"), QStringLiteral("marime"),
            QString::number(qint64(octeti)) });
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
    // The output must be the text and exactly one NUL, with no newline.
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), text + QChar(u'\0'));
}

void TestFormate::durata_data()
{
    QTest::addColumn<double>("secunde");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "00:00";
    QTest::newRow("59,4") << 59.4 << "00:59";
    QTest::newRow("59,5 urca") << 59.5 << "01:00";
    // Halves go away from zero, not to even.
    QTest::newRow("0,5 urca") << 0.5 << "00:01";
    QTest::newRow("2,5 urca") << 2.5 << "00:03";
    QTest::newRow("3599,4") << 3599.4 << "59:59";
    // Rounding to whole seconds comes before the choice of form: 3599.5 becomes 3600 and takes the
    // hour form. Past the hour, leftover seconds are dropped, so 7199 s stays at 59 min.
    QTest::newRow("3599,5 trece la ore") << 3599.5 << "1 h 0 min";
    QTest::newRow("3725") << 3725.0 << "1 h 2 min";
    QTest::newRow("7199") << 7199.0 << "1 h 59 min";
    QTest::newRow("90000") << 90000.0 << "25 h 0 min";
    QTest::newRow("172800") << 172800.0 << "48 h 0 min";
    QTest::newRow("-0,4") << -0.4 << "00:00";
    QTest::newRow("-0,5") << -0.5 << "00:00";
    QTest::newRow("-3") << -3.0 << "00:00";
    QTest::newRow("NaN") << std::nan("") << "00:00";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << "00:00";
    // Infinity gives the same text as the largest qint64: 9223372036854775807 s is
    // 2562047788015215 h and 1807 s, hence 30 min.
    QTest::newRow("+inf") << std::numeric_limits<double>::infinity() << "2562047788015215 h 30 min";
}

void TestFormate::durata()
{
    QFETCH(double, secunde);
    QFETCH(QString, text);
    QCOMPARE(timp(secunde), text);
}

QTEST_GUILESS_MAIN(TestFormate)
#include "tst_formate.moc"
