#include "services/date/jurnal.h"

#include "services/date/date.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void adauga(const QString &mesaj, int flaguri)
{
    const QByteArray linie = Jurnal::linie(mesaj).toUtf8();
    // Never through a link, and never held up by a FIFO planted at the name:
    // the line goes into the log itself or nowhere.
    const int fd = ::open(QFile::encodeName(LOGFILE()).constData(),
        O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | flaguri, 0644);
    if (fd < 0) {
        if (errno == ELOOP)
            qWarning("jurnal.log is a symbolic link; not written: %s", qUtf8Printable(mesaj));
        return;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // One write per line: O_APPEND keeps it whole next to the engine's lines.
    [[maybe_unused]] const ssize_t n = ::write(fd, linie.constData(), linie.size());
    ::close(fd);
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
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900,
        t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return QLatin1String(stamp) + QLatin1String("  ") + curata(mesaj) + u'\n';
}

QString Jurnal::curata(const QString &mesaj)
{
    QString r;
    r.reserve(mesaj.size());
    for (const QChar c : mesaj) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
        if (!control) {
            r.append(c);
        } else if (u == '\n') {
            r.append(QLatin1String("\\n"));
        } else if (u == '\r') {
            r.append(QLatin1String("\\r"));
        } else if (u == '\t') {
            r.append(QLatin1String("\\t"));
        } else {
            char esc[16];
            std::snprintf(esc, sizeof esc, u < 0x100 ? "\\x%02x" : "\\u%04x", unsigned(u));
            r.append(QLatin1String(esc));
        }
    }
    return r;
}
