// The files of the data folder: a symbolic link planted at one of their names
// is never written through (nor read through), the folder is kept private,
// and a status or configuration file far larger than any real one is not
// read whole at every poll.
#include "tools/fisiere_test.h"

#include "services/backup/coada.h"
#include "services/date/conf.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"
#include "services/date/memorie.h"
#include "services/date/stare.h"

#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes this process has read so far (counted by the kernel, not timed).
qint64 octetiCititi()
{
    // The rchar counter includes reads served from the page cache, so a big file read whole shows
    // up even when the disk is never touched. The prefix "rchar: " is 7 characters long, hence
    // mid(7). A result of -1 means the counter could not be read.
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (l.startsWith("rchar: "))
            return l.mid(7).toLongLong();
    }
    return -1;
}

// A sparse file of n bytes that begins with text.
bool mare(const QString &cale, const QByteArray &text, qint64 n)
{
    // Extending with ftruncate leaves a hole, so a file of 400 MB takes almost no disk space.
    // O_TRUNC lets a second call replace the big file with a small one.
    const int fd = ::open(QFile::encodeName(cale).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size()
        && ::ftruncate(fd, n) == 0;
    ::close(fd);
    return ok;
}

using Scriere = std::function<void()>;

} // namespace

// Lets a std::function travel as a column of the test table, so each row carries the write it has
// to try.
Q_DECLARE_METATYPE(Scriere)

class TstFisiereDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { test::golesteTot(); }

    void legaturaNuEScrisa_data();
    void legaturaNuEScrisa();
    void legaturaNuECitita();
    void dosarulDevinePrivat_data();
    void dosarulDevinePrivat();
    void fisierPreaMareNuECitit_data();
    void fisierPreaMareNuECitit();
};

// Each row pairs a name in the data folder with a call that writes to that name. The queue and the
// configuration file appear twice because two different calls write each of them.
void TstFisiereDate::legaturaNuEScrisa_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<Scriere>("scrie");
    QTest::newRow("config.conf") << "config.conf"
                                 << Scriere([] { Conf::set(QStringLiteral("BACKUP"), "da"); });
    QTest::newRow("config.conf, destinatia")
        << "config.conf" << Scriere([] { Conf::scrie(QStringLiteral("/media/x"), "Poze"); });
    QTest::newRow("jurnal.log") << "jurnal.log" << Scriere([] { Jurnal::scrie("linie"); });
    QTest::newRow("backup.coada") << "backup.coada" << Scriere([] {
        CoadaBackup::scrie({ { "/media/x", "Poze" } });
    });
    QTest::newRow("backup.coada, scoatere")
        << "backup.coada" << Scriere([] { CoadaBackup::scoate("/media/x", "Poze"); });
    QTest::newRow("tipuri-card.json") << "tipuri-card.json" << Scriere([] {
        TipMemorat::scrie({ { "card", "sd" } });
    });
    QTest::newRow("iconuri.json") << "iconuri.json"
                                  << Scriere([] { IconAles::pune("card:x", FelIcon::sd); });
    QTest::newRow("import.comanda")
        << "import.comanda" << Scriere([] { scrieAtomic(COMANDA(), "stop"); });
}

void TstFisiereDate::legaturaNuEScrisa()
{
    QFETCH(QString, nume);
    QFETCH(Scriere, scrie);
    QTemporaryDir afara; // anywhere the user can write
    const QString victima = afara.filePath(QStringLiteral("victima"));
    test::scrie(victima, "neatins\n");
    // QFile::link fails on a name already taken, so the row that plants its link at the log's own
    // name must not create the log first.
    if (nume != QLatin1String("jurnal.log"))
        test::scrie(LOGFILE(), "");
    const QString cale = caleDate(u"/") + nume;
    QVERIFY(QFile::link(victima, cale));

    scrie();
    QCOMPARE(test::citeste(victima), QByteArray("neatins\n"));
    // An unchanged target is not enough: a rename over the link would spare the target too, but
    // put a regular file in the link's place.
    QVERIFY(QFileInfo(cale).isSymLink());
    QCOMPARE(QFileInfo(cale).symLinkTarget(), victima);
    // Nothing else was made beside it either (no temporary file left behind).
    const QStringList aici
        = QDir(DATE()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // The "backup.coada" prefix allows for the queue's lock file beside the link. Any other extra
    // name fails the test and is printed.
    for (const QString &n : aici)
        QVERIFY2(n == nume || n == QLatin1String("jurnal.log") || n.startsWith(u"backup.coada"),
            qPrintable(n));
    // The refusal is looked for in the log, which in the skipped row is itself the refused link.
    if (nume != QLatin1String("jurnal.log")) {
        QVERIFY2(test::citeste(LOGFILE()).contains(
                     "Fișier de date refuzat (e o legătură simbolică): " + QFile::encodeName(cale)),
            test::citeste(LOGFILE()).constData());
    }
}

void TstFisiereDate::legaturaNuECitita()
{
    QTemporaryDir afara;
    // Both targets hold valid content, so following a link would give "running" or "da" instead of
    // the empty result and the default.
    const QString stare = afara.filePath(QStringLiteral("stare"));
    test::scrie(stare, "state=running\n");
    const QString conf = afara.filePath(QStringLiteral("conf"));
    test::scrie(conf, "BACKUP=\"da\"\n");
    QVERIFY(QFile::link(stare, STARE()));
    QVERIFY(QFile::link(conf, CONF()));
    QCOMPARE(citesteStare(STARE()), (QHash<QString, QString>()));
    QCOMPARE(Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")), QStringLiteral("nu"));
}

void TstFisiereDate::dosarulDevinePrivat_data()
{
    QTest::addColumn<int>("mod");
    QTest::newRow("755") << 0755;
    QTest::newRow("777") << 0777;
    QTest::newRow("711") << 0711;
    QTest::newRow("700") << 0700;
}

// Whatever mode the folder starts with, pregatesteDate() must leave exactly 0700. The mask 07777
// drops the file type but keeps the setuid, setgid and sticky bits in the comparison.
void TstFisiereDate::dosarulDevinePrivat()
{
    QFETCH(int, mod);
    const QByteArray d = QFile::encodeName(DATE());
    QCOMPARE(::chmod(d.constData(), mode_t(mod)), 0);
    pregatesteDate();
    struct stat st;
    QCOMPARE(::stat(d.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    // A new data file is private too.
    QVERIFY(scrieAtomic(COMANDA(), "stop"));
    QCOMPARE(::stat(QFile::encodeName(COMANDA()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

void TstFisiereDate::fisierPreaMareNuECitit_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<qint64>("marime");
    QTest::newRow("import.stare, 400 MB") << "import.stare" << qint64(400) * 1000 * 1000;
    QTest::newRow("config.conf, 100 MB") << "config.conf" << qint64(100) * 1000 * 1000;
    // The log message below names 65536 bytes as the limit, so this is the smallest size refused.
    QTest::newRow("import.stare, 64 KiB + 1") << "import.stare" << qint64(65537);
}

void TstFisiereDate::fisierPreaMareNuECitit()
{
    QFETCH(QString, nume);
    QFETCH(qint64, marime);
    test::scrie(LOGFILE(), "");
    const QString cale = caleDate(u"/") + nume;
    // The same text serves both readers: it holds a status line and a configuration line, and the
    // row's name decides which reader meets the big file. The other one finds no file at all.
    QVERIFY(mare(cale, "state=running\nBACKUP=\"da\"\n", marime));

    const qint64 inainte = octetiCititi();
    QVERIFY(inainte >= 0);
    for (int i = 0; i < 3; ++i) {
        // Unreadable: read as empty, as a missing file is.
        QCOMPARE(citesteStare(STARE()), (QHash<QString, QString>()));
        QCOMPARE(Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")), QStringLiteral("nu"));
    }
    // Reading the 100 MB file whole even once would pass this bound many times over. In the row of
    // 65537 bytes three full reads come to only 196611, so there the empty results and the log
    // line carry the check.
    QVERIFY2(octetiCititi() - inainte < 1024 * 1024,
        qPrintable(QString::number(octetiCititi() - inainte)));
    // One line for the file, however often it is read.
    const QByteArray log = test::citeste(LOGFILE());
    // Three rounds of reading, one line: a poll that meets the same oversized file again does not
    // fill the log.
    QCOMPARE(
        log.count("Fișier de date refuzat (mai mare de 65536 octeți): " + QFile::encodeName(cale)),
        qsizetype(1));

    // One of the right size is read again, and a later oversized one logged again.
    QVERIFY(mare(cale, "state=running\nBACKUP=\"da\"\n", 26));
    // The text is exactly 26 bytes long, 14 for the status line and 12 for the configuration line,
    // so ftruncate changes nothing here. The refusal must not stick to the name once the file is
    // small again.
    const QString cheie = nume == QLatin1String("import.stare") ? QStringLiteral("state")
                                                                : QStringLiteral("BACKUP");
    const QString asteptat
        = nume == QLatin1String("import.stare") ? QStringLiteral("running") : QStringLiteral("da");
    if (nume == QLatin1String("import.stare"))
        QCOMPARE(citesteStare(STARE()).value(cheie), asteptat);
    else
        QCOMPARE(Conf::get(cheie, QStringLiteral("nu")), asteptat);
}

QTEST_GUILESS_MAIN(TstFisiereDate)
#include "tst_fisiere_date.moc"
