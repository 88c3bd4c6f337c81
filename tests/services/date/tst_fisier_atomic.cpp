#include "services/date/fisier_atomic.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The error the next fsync of a folder reports (0: none, the real call).
int g_eroareDosar = 0;

} // namespace

// Stands in for the C library's fsync in this program: a folder's sync fails
// on request, as a failing disk or a lost network share would make it.
extern "C" int fsync(int fd)
{
    struct stat st;
    if (g_eroareDosar && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = g_eroareDosar;
        return -1;
    }
    return int(::syscall(SYS_fsync, fd));
}

// A replaced file is only reported written once its folder is synced too.
class TstFisierAtomic : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sincronizareDosar_data();
    void sincronizareDosar();
};

void TstFisierAtomic::sincronizareDosar_data()
{
    QTest::addColumn<int>("eroare");
    QTest::addColumn<bool>("reusit");
    QTest::newRow("synced") << 0 << true;
    QTest::newRow("sync fails") << EIO << false;
    QTest::newRow("no room for the sync") << ENOSPC << false;
    // A file system that cannot sync a folder at all.
    QTest::newRow("not supported") << EINVAL << true;
}

void TstFisierAtomic::sincronizareDosar()
{
    QFETCH(int, eroare);
    QFETCH(bool, reusit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cale = dir.filePath(QStringLiteral("conf"));
    QVERIFY(scrieAtomic(cale, "vechi"));
    g_eroareDosar = eroare;
    const bool r = scrieAtomic(cale, "nou");
    g_eroareDosar = 0;
    QCOMPARE(r, reusit);
    // The rename happened either way; only its durability is in doubt.
    QFile f(cale);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("nou"));
}

QTEST_GUILESS_MAIN(TstFisierAtomic)
#include "tst_fisier_atomic.moc"
