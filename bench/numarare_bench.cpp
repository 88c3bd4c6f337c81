// The panel's count of a card's files against a destination folder, timed.
//   numarare_bench genereaza CARD TINTA N   N files of 2 KB in camera folders
//                                           of 999, every second one also in TINTA
//   numarare_bench numara CARD TINTA [ORI]  the best of ORI counts (default 3)
//                                           and the first one, in ms
#include "flow/numarare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

int genereaza(const QString &card, const QString &tinta, int n)
{
    const QByteArray date(2048, 'x');
    const timespec t[2] = { { 1700000000, 0 }, { 1700000000, 0 } };
    for (int i = 0; i < n; ++i) {
        const QString nume = QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
        const QString dosar = card + QStringLiteral("/DCIM/%1CANON").arg(100 + i / 999);
        QDir().mkpath(dosar);
        QStringList cai{ dosar + u'/' + nume };
        if (i % 2 == 0)
            cai << tinta + u'/' + nume;
        for (const QString &c : cai) {
            QFile f(c);
            if (!f.open(QIODevice::WriteOnly) || f.write(date) != date.size())
                return 1;
            f.close();
            ::utimensat(AT_FDCWD, QFile::encodeName(c).constData(), t, 0);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && QByteArray(argv[1]) == "genereaza") {
        QDir().mkpath(QString::fromLocal8Bit(argv[3]));
        return genereaza(
            QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), atoi(argv[4]));
    }
    if (argc >= 4 && QByteArray(argv[1]) == "numara") {
        const int ori = argc >= 5 ? atoi(argv[4]) : 3;
        const QString card = QString::fromLocal8Bit(argv[2]);
        const QString tinta = QString::fromLocal8Bit(argv[3]);
        double primul = 0, cel = 1e18;
        Numarare n;
        for (int i = 0; i < ori; ++i) {
            QElapsedTimer t;
            t.start();
            n = numaraCardul(card, tinta);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i == 0)
                primul = ms;
            cel = std::min(cel, ms);
        }
        std::printf("%d %d %lld %.1f %.1f\n", n.fisiere, n.deja, static_cast<long long>(n.bytes),
            primul, cel);
        return 0;
    }
    std::fprintf(
        stderr, "usage: numarare_bench genereaza CARD TINTA N | numara CARD TINTA [ORI]\n");
    return 2;
}
