/*
 * Formats log lines and appends them to a file, opening and closing it for each line. Message text
 * is cleaned by curata or curataOcteti on its way into a line, and both the shared log and one
 * named by the caller are written by adaugaLinie. A failure to log is not returned to the caller.
 */
#include "services/date/jurnal.h"

#include "services/date/date.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// flaguri is O_CREAT or 0, which alone decides whether a missing log is created.
void adaugaLinie(const QString &fisier, const QByteArray &linie, int flaguri)
{
    // Never through a link, and never held up by a FIFO planted at the name:
    // the line goes into the log itself or nowhere.
    const int fd = ::open(QFile::encodeName(fisier).constData(),
        O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | flaguri, 0644);
    if (fd < 0) {
        // ELOOP is how O_NOFOLLOW reports a link at the name. The line then goes to the warning
        // output; other open errors drop it silently.
        if (errno == ELOOP)
            qWarning("%s is a symbolic link; not written: %s", qUtf8Printable(fisier),
                linie.trimmed().constData());
        return;
    }
    struct stat st;
    // A FIFO that has a reader, or a device, still opens, so the type is checked on the descriptor
    // itself.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // One write per line: O_APPEND keeps it whole next to the engine's lines.
    [[maybe_unused]] const ssize_t n = ::write(fd, linie.constData(), linie.size());
    ::close(fd);
}

void adauga(const QString &mesaj, int flaguri)
{
    adaugaLinie(LOGFILE(), Jurnal::linie(mesaj).toUtf8(), flaguri);
}

} // namespace

void Jurnal::scrie(const QString &mesaj)
{
    adauga(mesaj, O_CREAT);
}

void Jurnal::scrieDacaExista(const QString &mesaj)
{
    adauga(mesaj, 0);
}

QString Jurnal::linie(const QString &mesaj)
{
    return linie(mesaj, std::time(nullptr));
}

QString Jurnal::linie(const QString &mesaj, std::time_t cand)
{
    std::tm t{};
    ::localtime_r(&cand, &t);
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: March 2024 is held as 124 and 2.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
        t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return QLatin1String(stamp) + QLatin1String("  ") + curata(mesaj) + u'\n';
}

QString Jurnal::curata(const QString &mesaj)
{
    return QString::fromUtf8(curataOcteti(mesaj.toUtf8()));
}

QByteArray Jurnal::curataOcteti(QByteArrayView mesaj)
{
    QByteArray r;
    r.reserve(mesaj.size());
    // Reading past the end gives 0, which matches no continuation byte, so a sequence cut off at
    // the end is copied as it is.
    const auto octet = [&mesaj](qsizetype i) { return i < mesaj.size() ? uchar(mesaj[i]) : 0; };
    for (qsizetype i = 0; i < mesaj.size(); ++i) {
        const uchar c = octet(i);
        char esc[16];
        if (c == '\n') {
            r.append("\\n");
        } else if (c == '\r') {
            r.append("\\r");
        } else if (c == '\t') {
            r.append("\\t");
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(esc, sizeof esc, "\\x%02x", unsigned(c));
            r.append(esc);
        } else if (c == 0xc2 && octet(i + 1) >= 0x80 && octet(i + 1) <= 0x9f) {
            // U+0080 to U+009F, the C1 controls.
            std::snprintf(esc, sizeof esc, "\\x%02x", unsigned(octet(i + 1)));
            // The second byte equals the code point here: U+0085 is c2 85 and comes out as \x85.
            r.append(esc);
            ++i;
        } else if (c == 0xe2 && octet(i + 1) == 0x80
            && (octet(i + 2) == 0xa8 || octet(i + 2) == 0xa9)) {
            // The line and paragraph separators.
            r.append(octet(i + 2) == 0xa8 ? "\\u2028" : "\\u2029");
            // Together with the loop's own step this passes all three bytes.
            i += 2;
        } else {
            r.append(char(c));
        }
    }
    return r;
}

// The message stays in bytes because a trip through QString would replace invalid UTF-8.
// chopped(1) removes the line feed that linie puts after the stamp.
void Jurnal::scrieIn(const QString &fisier, QByteArrayView mesaj)
{
    // The stamp of an empty message, then the bytes, cleaned.
    const QByteArray linie = Jurnal::linie(QString(), std::time(nullptr)).toUtf8().chopped(1)
        + curataOcteti(mesaj) + '\n';
    adaugaLinie(fisier, linie, O_CREAT);
}
