// Helper of bench/backup.sh: makes the files, drops them from the page cache,
// mirrors a folder through the backup engine and times a release.
//
//   backup_bench genereaza DIR N BYTES       N files of BYTES random bytes
//   backup_bench uita DIR                    drop DIR's files from the page cache
//   backup_bench oglinda DRIVE FOLDER B      seconds to mirror DRIVE/FOLDER onto B
//   backup_bench oprire DRIVE FOLDER B N     ms from elibereaza to the record that says the
//                                            run stopped, and to its callback, N times
#include "services/backup/backup.h"
#include "services/backup/coada.h"
#include "services/date/conf.h"
#include "services/date/date.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Fills DIR with N files of pseudo-random bytes, drawn eight at a time: 1,048,576 bytes take
// 131,072 draws. Returns 1 at the first file that can't be opened or is written short, leaving the
// earlier ones in place.
int genereaza(const QString &dir, int n, qint64 octeti)
{
    QDir().mkpath(dir);
    // The seed depends on N and BYTES alone, so the same arguments give the same contents on every
    // run. One generator serves the whole loop, so its state carries on from file to file instead
    // of repeating.
    std::mt19937_64 g(n * 7919 + octeti);
    QByteArray b(octeti, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) {
        auto *p = reinterpret_cast<quint64 *>(b.data());
        for (qint64 k = 0; k < octeti / 8; ++k)
            p[k] = g();
        QFile f(dir + QStringLiteral("/f%1.bin").arg(i, 5, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
            return 1;
    }
    return 0;
}

// The sync comes first because POSIX_FADV_DONTNEED doesn't discard dirty pages: freshly generated
// files would otherwise stay cached. A length of 0 means up to the end of the file. A file that
// can't be opened is skipped.
int uita(const QString &dir)
{
    ::sync();
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const int fd = ::open(QFile::encodeName(it.next()).constData(), O_RDONLY);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
    return 0;
}

// Both timed modes call this before porneste, so the settings and the one queued folder are
// written outside the timed span.
void pregateste(const QString &drive, const QString &folder, const QString &b)
{
    asiguraDate();
    Conf::set(QStringLiteral("BACKUP"), QStringLiteral("da"));
    Conf::set(QStringLiteral("BACKUP_DRIVE"), b);
    Conf::set(QStringLiteral("VERIFICARE"), QStringLiteral("nu"));
    CoadaBackup::scrie({ { drive, folder } });
}

int oglinda(const QString &drive, const QString &folder, const QString &b)
{
    pregateste(drive, folder, b);
    QElapsedTimer t;
    Backup &bk = Backup::shared();
    // The event loop ends on the first report that work has stopped. The exit code is 0 only with
    // no failures, no wait for a drive and no full disk; exec hands it back as the result.
    bk.laSchimbare = [&] {
        if (!bk.stare().lucreaza)
            QCoreApplication::exit(
                bk.stare().esuate == 0 && !bk.stare().asteaptaDisc && !bk.stare().discPlin ? 0 : 1);
    };
    t.start();
    bk.porneste();
    const int cod = QCoreApplication::exec();
    std::printf("%.3f\n", t.nsecsElapsed() / 1e9);
    return cod;
}

int oprire(const QString &drive, const QString &folder, const QString &b, int ori)
{
    Backup &bk = Backup::shared();
    QList<double> ms, oprit;
    for (int i = 0; i < ori; ++i) {
        QDir(b + u'/' + QDir::cleanPath(folder).section(u'/', -1)).removeRecursively();
        pregateste(drive, folder, b);
        bool cerut = false;
        QElapsedTimer t;
        bk.laSchimbare = [&] {
            // The run's own share: from the request to the record that it stopped.
            if (t.isValid() && !bk.stare().lucreaza && oprit.size() == ms.size())
                oprit.append(t.nsecsElapsed() / 1e6);
            if (!cerut && bk.stare().lucreaza) {
                cerut = true;
                // Into the copy of the first (large) file.
                QTimer::singleShot(300 + 37 * i, [&] {
                    t.start();
                    bk.elibereaza(b, [&] {
                        ms.append(t.nsecsElapsed() / 1e6);
                        QCoreApplication::exit(0);
                    });
                });
            }
        };
        bk.porneste();
        QCoreApplication::exec();
        bk.laSchimbare = nullptr;
        QElapsedTimer pauza;
        pauza.start();
        while (pauza.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(oprit.begin(), oprit.end());
    std::printf("%.1f %.1f %.1f %.1f\n", oprit.value(oprit.size() / 2),
        oprit.value(oprit.size() - 1), ms.value(ms.size() / 2), ms.value(ms.size() - 1));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 5 && a[1] == QLatin1String("genereaza"))
        return genereaza(a[2], a[3].toInt(), a[4].toLongLong());
    if (a.size() == 3 && a[1] == QLatin1String("uita"))
        return uita(a[2]);
    if (a.size() == 5 && a[1] == QLatin1String("oglinda"))
        return oglinda(a[2], a[3], a[4]);
    if (a.size() == 6 && a[1] == QLatin1String("oprire"))
        return oprire(a[2], a[3], a[4], a[5].toInt());
    std::fprintf(stderr, "folosire: vezi antetul lui bench/backup_bench.cpp\n");
    return 2;
}
