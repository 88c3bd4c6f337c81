// The presence rule asked with a card file's time that costs a call to the
// card (the engine's space check): the time is asked only when a name of the
// folder holds a file of the card file's size, once at most, and a time that
// cannot be read proves nothing there.
#include "services/motor/prezenta.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file of n bytes in dir with modification time t.
bool fisier(const QString &dir, const char *nume, off_t n, time_t t)
{
    const QByteArray cale = QFile::encodeName(dir) + '/' + nume;
    const int fd = ::open(cale.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::ftruncate(fd, n) == 0;
    const timespec timpi[2] = { { t, 0 }, { t, 0 } };
    return ::futimens(fd, timpi) == 0 && ::close(fd) == 0 && ok;
}

} // namespace

class TstPrezenta : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void timpCerutDoarLaNevoie_data();
    void timpCerutDoarLaNevoie();
};

void TstPrezenta::timpCerutDoarLaNevoie_data()
{
    // In the folder: A.JPG and A__2.JPG with these sizes (0: none) and times
    // (seconds from the card file's); the card file: 1000 bytes.
    QTest::addColumn<int>("marime1");
    QTest::addColumn<int>("dupa1");
    QTest::addColumn<int>("marime2");
    QTest::addColumn<int>("dupa2");
    QTest::addColumn<bool>("timpCitit"); // the card answers
    QTest::addColumn<int>("fel"); // prezenta::Fel
    QTest::addColumn<QString>("nume");
    QTest::addColumn<int>("cereri");

    using F = prezenta::Fel;
    QTest::newRow("folder empty") << 0 << 0 << 0 << 0 << true << int(F::Lipsa) << "A.JPG" << 0;
    QTest::newRow("other size") << 999 << 0 << 0 << 0 << true << int(F::Lipsa) << "A__2.JPG" << 0;
    QTest::newRow("there") << 1000 << 0 << 0 << 0 << true << int(F::Prezent) << "A.JPG" << 1;
    QTest::newRow("other time") << 1000 << 5 << 0 << 0 << true << int(F::Lipsa) << "A__2.JPG" << 1;
    QTest::newRow("second name, one question")
        << 1000 << 5 << 1000 << 0 << true << int(F::Prezent) << "A__2.JPG" << 1;
    QTest::newRow("card does not answer")
        << 1000 << 0 << 0 << 0 << false << int(F::Lipsa) << "A__2.JPG" << 1;
}

void TstPrezenta::timpCerutDoarLaNevoie()
{
    QFETCH(int, marime1);
    QFETCH(int, dupa1);
    QFETCH(int, marime2);
    QFETCH(int, dupa2);
    QFETCH(bool, timpCitit);
    QFETCH(int, fel);
    QFETCH(QString, nume);
    QFETCH(int, cereri);

    const time_t card = 1700000000;
    QTemporaryDir d;
    QVERIFY(d.isValid());
    if (marime1)
        QVERIFY(fisier(d.path(), "A.JPG", marime1, card + dupa1));
    if (marime2)
        QVERIFY(fisier(d.path(), "A__2.JPG", marime2, card + dupa2));
    const int dir = ::open(QFile::encodeName(d.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(dir >= 0);

    int intrebat = 0;
    prezenta::Potrivire p(dir, {}, {});
    const prezenta::Gasit g = p.cautaCuTimp("A.JPG", 1000, [&](timespec *t) {
        ++intrebat;
        *t = { card, 0 };
        return timpCitit;
    });
    ::close(dir);
    QCOMPARE(int(g.fel), fel);
    QCOMPARE(QString::fromStdString(g.nume), nume);
    QCOMPARE(intrebat, cereri);
}

QTEST_GUILESS_MAIN(TstPrezenta)
#include "tst_prezenta.moc"
