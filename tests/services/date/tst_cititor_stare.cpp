// The status file's one reader sees every change: a rewrite of the same or
// another size, another time, another file at the name, the file gone.
#include "services/date/cititor_stare.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void scrie(const QString &cale, const QByteArray &text)
{
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(text), qint64(text.size()));
}

// Sets both file times (the change time follows on its own).
void timpi(const QString &cale, double secunde)
{
    const timespec t{ time_t(secunde), 0 };
    const timespec ambele[2] = { t, t };
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(cale).constData(), ambele, 0), 0);
}

double schimbatLa(const QString &cale)
{
    struct stat st;
    if (::stat(QFile::encodeName(cale).constData(), &st) != 0)
        return 0;
    return double(st.st_ctim.tv_sec);
}

} // namespace

class TstCititorStare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void citire()
    {
        QTemporaryDir d;
        const QString cale = d.filePath(QStringLiteral("import.stare"));
        CititorStare c(cale);

        // No file: nothing, and no time.
        QVERIFY(c.citeste(0).campuri.isEmpty());
        QVERIFY(!c.citeste(0).modificatLa);

        scrie(cale, "state=running\ndone=1\n");
        timpi(cale, 1700000000);
        // A file long after its last change.
        const double tarziu = schimbatLa(cale) + 60;
        QCOMPARE(c.citeste(tarziu).valoare(QStringLiteral("state")), QStringLiteral("running"));
        QCOMPARE(c.citeste(tarziu).modificatLa.value_or(0), 1700000000.0);

        // Read again after a rewrite of the same size, recent or not.
        scrie(cale, "state=stopped\ndone=1\n");
        timpi(cale, 1700000000);
        QCOMPARE(c.citeste(schimbatLa(cale) + 60).valoare(QStringLiteral("state")),
            QStringLiteral("stopped"));
        scrie(cale, "state=verify\ndone=1\n");
        QCOMPARE(c.citeste(schimbatLa(cale) + 1).valoare(QStringLiteral("state")),
            QStringLiteral("verify"));

        // Another size, another time, another file: read again.
        scrie(cale, "state=paused\n");
        timpi(cale, 1700000000);
        QCOMPARE(c.citeste(schimbatLa(cale) + 60).valoare(QStringLiteral("state")),
            QStringLiteral("paused"));
        scrie(cale, "state=idle\xc8\x99\n");
        timpi(cale, 1700000000);
        scrie(cale, "state=gata00\n");
        timpi(cale, 1700000005);
        QCOMPARE(c.citeste(schimbatLa(cale) + 60).valoare(QStringLiteral("state")),
            QStringLiteral("gata00"));
        QCOMPARE(c.citeste(schimbatLa(cale) + 60).modificatLa.value_or(0), 1700000005.0);
        const QString alta = d.filePath(QStringLiteral("alta"));
        scrie(alta, "state=vazut0\n");
        timpi(alta, 1700000005);
        QVERIFY(QFile::remove(cale));
        QVERIFY(QFile::rename(alta, cale));
        QCOMPARE(c.citeste(schimbatLa(cale) + 60).valoare(QStringLiteral("state")),
            QStringLiteral("vazut0"));

        // Gone again: empty.
        QVERIFY(QFile::remove(cale));
        QVERIFY(c.citeste(schimbatLa(cale) + 60).campuri.isEmpty());
        QVERIFY(!c.citeste(0).modificatLa);
    }
};

QTEST_GUILESS_MAIN(TstCititorStare)
#include "tst_cititor_stare.moc"
