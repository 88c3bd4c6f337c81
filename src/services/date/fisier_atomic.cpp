#include "services/date/fisier_atomic.h"

#include "platform/descriptor.h"
#include "services/date/jurnal.h"

#include <QFile>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Refuzuri
{
    QMutex lacat;
    QSet<QString> anuntate;
    std::atomic<bool> vreuna{ false };
};

Refuzuri &refuzuri()
{
    static Refuzuri r;
    return r;
}

// A path read well again may be refused and logged again later.
void uitaRefuzul(const char *cale)
{
    Refuzuri &r = refuzuri();
    if (!r.vreuna.load(std::memory_order_relaxed))
        return;
    const QString c = QFile::decodeName(cale);
    QMutexLocker l(&r.lacat);
    for (auto it = r.anuntate.begin(); it != r.anuntate.end();) {
        if (it->startsWith(c + u'\n'))
            it = r.anuntate.erase(it);
        else
            ++it;
    }
    r.vreuna = !r.anuntate.isEmpty();
}

QString legatura()
{
    return QStringLiteral("e o legătură simbolică");
}

QString neobisnuit()
{
    return QStringLiteral("nu e un fișier obișnuit");
}

} // namespace

void anuntaRefuz(const QString &cale, const QString &motiv)
{
    // Once per thing at the name: the same link or file met again at the
    // next poll is not logged again, a new one is.
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(cale).constData(), &st);
    const QString cheie = cale + u'\n' + motiv
        + QStringLiteral("\n%1:%2.%3")
              .arg(st.st_ino)
              .arg(st.st_mtim.tv_sec)
              .arg(st.st_mtim.tv_nsec);
    Refuzuri &r = refuzuri();
    {
        QMutexLocker l(&r.lacat);
        if (r.anuntate.contains(cheie))
            return;
        r.anuntate.insert(cheie);
        r.vreuna = true;
    }
    const QString text
        = QStringLiteral("Fișier de date refuzat (") + motiv + QStringLiteral("): ") + cale;
    qWarning("%s", qUtf8Printable(text));
    Jurnal::scrieDacaExista(text);
}

bool scrieAtomic(const QString &cale, const QByteArray &continut)
{
    const QByteArray c = QFile::encodeName(cale);
    const qsizetype bara = c.lastIndexOf('/');
    const QByteArray dosar
        = bara < 0 ? QByteArrayLiteral(".") : (bara == 0 ? QByteArrayLiteral("/") : c.left(bara));
    const QByteArray nume = c.mid(bara + 1);
    if (nume.isEmpty())
        return false;
    Descriptor d(::open(dosar.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d)
        return false;
    // Everything below goes through the folder's descriptor, and the rename
    // replaces the name itself: a link planted there is never written through.
    mode_t mod = 0600;
    struct stat st;
    if (::fstatat(d.fd(), nume.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) {
            anuntaRefuz(cale, S_ISLNK(st.st_mode) ? legatura() : neobisnuit());
            return false;
        }
        mod = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }

    thread_local std::mt19937_64 aleator{ std::random_device{}() };
    QByteArray tmp;
    Descriptor f;
    for (int i = 0; i < 16 && !f; ++i) {
        tmp = '.' + nume + ".tmp-" + QByteArray::number(quint64(aleator()), 36);
        f = Descriptor(::openat(
            d.fd(), tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!f && errno != EEXIST)
            return false;
    }
    if (!f)
        return false;
    const auto renunta = [&] {
        f.inchide();
        ::unlinkat(d.fd(), tmp.constData(), 0);
        return false;
    };
    for (qsizetype scris = 0; scris < continut.size();) {
        const ssize_t n
            = ::write(f.fd(), continut.constData() + scris, size_t(continut.size() - scris));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return renunta();
        scris += n;
    }
    if (::fchmod(f.fd(), mod) != 0)
        return renunta();
    if (::fsync(f.fd()) != 0 || f.inchide() != 0)
        return renunta();
    if (::renameat(d.fd(), tmp.constData(), d.fd(), nume.constData()) != 0)
        return renunta();
    // The rename itself is only durable once the folder is synced. A file
    // system that cannot sync a folder at all (EINVAL) makes it as durable as
    // it gets there.
    if (::fsync(d.fd()) != 0 && errno != EINVAL)
        return false;
    return d.inchide() == 0;
}

namespace {

// Everything left in the descriptor, at most maxim bytes (*preaMare set
// when there is more); nothing on a read error.
std::optional<std::string> citesteTot(int fd, std::size_t maxim, bool *preaMare)
{
    std::string text;
    char bucata[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bucata, sizeof bucata);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return text;
        if (text.size() + std::size_t(n) > maxim) {
            *preaMare = true;
            return std::nullopt;
        }
        text.append(bucata, std::size_t(n));
    }
}

} // namespace

std::optional<std::string> citesteOcteti(const char *cale)
{
    const Descriptor d(::open(cale, O_RDONLY | O_CLOEXEC));
    if (!d)
        return std::nullopt;
    bool preaMare = false;
    return citesteTot(d.fd(), std::string::npos, &preaMare);
}

std::optional<std::string> citesteFisierDate(const char *cale, std::size_t maxim)
{
    // O_NONBLOCK: a FIFO at the name would otherwise hold open() until some
    // writer came; it changes nothing for a regular file.
    const Descriptor d(::open(cale, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!d) {
        if (errno == ELOOP)
            anuntaRefuz(QFile::decodeName(cale), legatura());
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(d.fd(), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        // A folder is simply no file here; only the odd kinds are worth a line.
        if (!S_ISDIR(st.st_mode))
            anuntaRefuz(QFile::decodeName(cale), neobisnuit());
        return std::nullopt;
    }
    const auto preaMare = [&] {
        anuntaRefuz(QFile::decodeName(cale), QStringLiteral("mai mare de %1 octeți").arg(maxim));
        return std::nullopt;
    };
    if (std::size_t(st.st_size) > maxim)
        return preaMare();
    // The file may still grow after the fstat: the cap holds while reading.
    bool prea = false;
    std::optional<std::string> text = citesteTot(d.fd(), maxim, &prea);
    if (prea)
        return preaMare();
    if (!text)
        return std::nullopt;
    uitaRefuzul(cale);
    return text;
}

QString citesteUtf8(const QString &cale, bool *ok, std::size_t maxim)
{
    *ok = false;
    const std::optional<std::string> octeti
        = citesteFisierDate(QFile::encodeName(cale).constData(), maxim);
    if (!octeti)
        return {};
    QStringDecoder dec(QStringDecoder::Utf8);
    QString text = dec(QByteArrayView(octeti->data(), qsizetype(octeti->size())));
    if (dec.hasError())
        return {};
    *ok = true;
    return text;
}

bool pastreazaStricat(const QString &cale)
{
    const QByteArray c = QFile::encodeName(cale);
    struct stat st;
    if (::lstat(c.constData(), &st) != 0)
        return errno == ENOENT;
    const std::optional<std::string> octeti = citesteFisierDate(c.constData());
    if (!octeti)
        return false;
    return scrieAtomic(
        cale + QStringLiteral(".stricat"), QByteArray(octeti->data(), qsizetype(octeti->size())));
}
