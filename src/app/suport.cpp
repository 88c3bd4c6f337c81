#include "app/suport.h"

#include "app/panou_setari.h"
#include "controls/animatie.h"
#include "platform/pachet.h"
#include "services/date/conf.h"
#include "services/volume/nume_disc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSharedPointer>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString textInfo(const char *cheie)
{
    const QJsonValue v = Pachet::info().value(QLatin1String(cheie));
    return v.isString() ? v.toString() : QString();
}

// The computer's model as the firmware names it, up to its first NUL or line
// feed and at most 63 bytes, cut on a character boundary; "" without one.
QString modelCalculator()
{
    QFile f(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray b = f.read(64);
    for (qsizetype i = 0; i < b.size(); ++i)
        if (b[i] == '\0' || b[i] == '\n') {
            b.truncate(i);
            break;
        }
    if (b.size() > 63) {
        qsizetype n = 63;
        // Back off continuation bytes so no character is split.
        while (n > 0 && (uchar(b[n]) & 0xC0) == 0x80)
            --n;
        b.truncate(n);
    }
    return QString::fromUtf8(b);
}

constexpr qint64 kBloc = 64 * 1024;
constexpr int kLinii = 400;
// A log without line feeds would otherwise be read whole.
constexpr qint64 kMaxCoada = 8 * 1024 * 1024;

bool scrieTot(int fd, const QByteArray &b)
{
    qsizetype scris = 0;
    while (scris < b.size()) {
        const ssize_t n = ::write(fd, b.constData() + scris, size_t(b.size() - scris));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        scris += n;
    }
    return true;
}

} // namespace

namespace SuportEmail {

QString adresa()
{
    return QStringLiteral("suport@dravona.ro");
}

QString textCopiat()
{
    // Without a mail program the user writes from elsewhere: to this address.
    return QStringLiteral("Jurnalul e copiat: trimite-l la ") + adresa()
        + QStringLiteral(", cu Ctrl+V.");
}

QString build()
{
    const QString b = textInfo("CFBundleVersion");
    for (const QChar c : b)
        if (c < u'0' || c > u'9')
            return {};
    return b;
}

QString raport()
{
    const QString versiune = textInfo("CFBundleShortVersionString");
    const QString nrBuild = textInfo("CFBundleVersion");
    const Conf::Tinta t = Conf::citeste();
    QString backup;
    if (Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) != QLatin1String("da"))
        backup = QStringLiteral("oprită");
    else {
        const QString disc = Conf::get(QStringLiteral("BACKUP_DRIVE"), QString());
        backup = disc.isEmpty() ? QStringLiteral("pornită, disc nealeas")
                                : QStringLiteral("pornită pe ") + numeDisc(disc);
    }
    const bool verif
        = Conf::get(QStringLiteral("VERIFICARE"), QStringLiteral("nu")) == QLatin1String("da");
    const QString mod = Conf::get(QStringLiteral("START_MODE"), QStringLiteral("intreaba"));
    QString numeMod = QStringLiteral("Întreabă");
    for (const PanouSetari::ModPornire &m : PanouSetari::moduri())
        if (m.cheie == mod) {
            numeMod = m.nume;
            break;
        }
    const QStringList linii = {
        QStringLiteral("Dravona ") + versiune + QStringLiteral(" (build ") + nrBuild
            + QStringLiteral(")"),
        QStringLiteral("Linux ") + QSysInfo::prettyProductName() + QStringLiteral(" · ")
            + QSysInfo::kernelVersion(),
        QStringLiteral("Calculator: ") + modelCalculator(),
        QStringLiteral("Destinație: ") + numeDisc(t.drive) + QStringLiteral(" › ")
            + (t.folder.isEmpty() ? QStringLiteral("(nealeasă)") : t.folder),
        QStringLiteral("Copie de rezervă: ") + backup,
        QStringLiteral("Verificare completă: ")
            + (verif ? QStringLiteral("pornită") : QStringLiteral("oprită")),
        QStringLiteral("Când intră un card: ") + numeMod,
    };
    return linii.join(u'\n');
}

QString corp(const QString &raport)
{
    return QStringLiteral("Bună,\n\nCe s-a întâmplat:\n\n\nCe te așteptai să se întâmple:\n\n\n"
                          "Dacă poți, adaugă o captură de ecran. Jurnalul aplicației e atașat; "
                          "ne ajută să vedem exact ce a făcut Dravona.\n\n——\n")
        + raport;
}

QString subiect()
{
    return QStringLiteral("Dravona · suport · build ") + textInfo("CFBundleVersion");
}

QString coadaJurnal(const QString &cale, qint64 *cititi)
{
    if (cititi)
        *cititi = 0;
    const QByteArray c = QFile::encodeName(cale);
    const int fd = ::open(c.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    // Blocks from the end until the 400th line feed from the end is found:
    // what follows it is the last 400 pieces.
    QList<QByteArray> blocuri;
    qint64 pos = st.st_size;
    qint64 inceput = -1;
    int lf = 0;
    while (pos > 0 && inceput < 0 && st.st_size - pos < kMaxCoada) {
        const qint64 n = std::min(kBloc, pos);
        QByteArray b(n, Qt::Uninitialized);
        qint64 citit = 0;
        while (citit < n) {
            const ssize_t r = ::pread(fd, b.data() + citit, size_t(n - citit), pos - n + citit);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            citit += r;
        }
        if (cititi)
            *cititi += citit;
        if (citit < n) {
            // The file shrank or failed under us: keep the blocks already
            // read whole, which lie after this one.
            inceput = pos;
            break;
        }
        pos -= n;
        for (qint64 i = n - 1; i >= 0; --i)
            if (b[i] == '\n' && ++lf == kLinii) {
                inceput = pos + i + 1;
                break;
            }
        blocuri.prepend(b);
    }
    ::close(fd);
    if (inceput < 0)
        inceput = pos;
    QByteArray tot;
    tot.reserve(st.st_size - pos);
    for (const QByteArray &b : blocuri)
        tot += b;
    return QString::fromUtf8(tot.mid(inceput - pos));
}

QString redacteaza(const QString &text, const QString &home)
{
    QString t = text;
    // "scheme://user:password@host" and "//user@host": the credentials go.
    static const QRegularExpression acreditari(QStringLiteral(R"(//[^/\s@]+@)"));
    t.replace(acreditari, QStringLiteral("//***@"));
    // Any name that ends in a secret's word, as in access_token or api_key:
    // its value as key=value and as a JSON member.
    static const QString nume
        = QStringLiteral(R"([A-Za-z0-9_.-]*?(?:password|passwd|parola|token|key|secret))");
    static const QRegularExpression secrete(
        QStringLiteral(R"((?<![A-Za-z0-9_.-])(%1)=[^\s&;,"']*)").arg(nume),
        QRegularExpression::CaseInsensitiveOption);
    t.replace(secrete, QStringLiteral("\\1=***"));
    static const QRegularExpression json(
        QStringLiteral(R"x(("%1"\s*:\s*)"(?:[^"\\]|\\.)*")x").arg(nume),
        QRegularExpression::CaseInsensitiveOption);
    t.replace(json, QStringLiteral("\\1\"***\""));
    static const QRegularExpression purtator(
        QStringLiteral(R"(\b(Bearer)\s+[^\s"',;]+)"), QRegularExpression::CaseInsensitiveOption);
    t.replace(purtator, QStringLiteral("\\1 ***"));
    // A GVfs share's folder names its user: smb-share:server=nas,user=ana.
    static const QRegularExpression utilizator(
        QStringLiteral(R"((?<![A-Za-z0-9_.-])user=[^\s&;,"'/]*)"));
    t.replace(utilizator, QStringLiteral("user=***"));
    QString h = home;
    while (h.size() > 1 && h.endsWith(u'/'))
        h.chop(1);
    if (!h.isEmpty() && h != QLatin1String("/")) {
        // Only the whole folder: not "/home/anabela" for "/home/ana", nor a
        // path that merely ends in it.
        const QRegularExpression acasa(
            QStringLiteral(R"((?<![^\s"'=:(\[<,;])%1(?=$|[/\s"'):,;\]>]))")
                .arg(QRegularExpression::escape(h)));
        t.replace(acasa, QStringLiteral("~"));
    }
    return t;
}

QString dosarAtasament()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/suport");
}

QString scrieAtasament(const QString &continut)
{
    const QString dosar = dosarAtasament();
    QDir().mkpath(QFileInfo(dosar).path());
    const QByteArray d = QFile::encodeName(dosar);
    if (::mkdir(d.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    const int dfd = ::open(d.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dfd < 0)
        return {};
    auto gata = [dfd](const QString &r) {
        ::close(dfd);
        return r;
    };
    struct stat st;
    // Our own folder, no one else's and no link to one.
    if (::fstat(dfd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return gata({});
    if ((st.st_mode & 07777) != 0700 && ::fchmod(dfd, 0700) != 0)
        return gata({});

    const QString nume = QStringLiteral("Dravona-jurnal-") + build() + QStringLiteral(".txt");
    static std::atomic<unsigned> serie{ 0 };
    const QByteArray temporar = QFile::encodeName(
        QStringLiteral(".%1.%2.%3").arg(nume).arg(::getpid()).arg(serie.fetch_add(1)));
    const int fd = ::openat(
        dfd, temporar.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return gata({});
    bool ok = ::fchmod(fd, 0600) == 0 && scrieTot(fd, continut.toUtf8()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // The rename replaces whatever sits at the name, a link included, and
    // never writes through it.
    const QByteArray final = QFile::encodeName(nume);
    if (!ok || ::renameat(dfd, temporar.constData(), dfd, final.constData()) != 0) {
        ::unlinkat(dfd, temporar.constData(), 0);
        return gata({});
    }
    ::fsync(dfd);
    return gata(dosar + u'/' + nume);
}

QString mailto(const QString &adresa, const QString &subiect, const QString &corp)
{
    auto enc = [](QString s) {
        s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        s.replace(u'\n', QStringLiteral("\r\n"));
        return QString::fromLatin1(QUrl::toPercentEncoding(s));
    };
    return QStringLiteral("mailto:") + adresa + QStringLiteral("?subject=") + enc(subiect)
        + QStringLiteral("&body=") + enc(corp);
}

QString mesaj(const QString &subiect, const QString &corp, const QString &atasament)
{
    return mailto(adresa(), subiect, corp) + QStringLiteral("&attach=")
        + QString::fromLatin1(QUrl::toPercentEncoding(atasament));
}

void compune(const QString &subiect, const QString &corp, const QString &atasament,
    QObject *context, std::function<void(bool)> gata)
{
    QPointer<QObject> ctx(context);
    // Exactly one answer, whichever comes first.
    auto raspuns = QSharedPointer<bool>::create(false);
    auto raspunde = [ctx, raspuns, gata](bool ok) {
        if (*raspuns)
            return;
        *raspuns = true;
        if (ctx)
            gata(ok);
    };
    const QString email = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (email.isEmpty() || mime.isEmpty()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [raspunde] { raspunde(false); }, Qt::QueuedConnection);
        return;
    }
    // Without a mailto handler xdg-email opens a web browser and still
    // reports success: ask first.
    auto *intrebare = new QProcess;
    intrebare->setStandardInputFile(QProcess::nullDevice());
    intrebare->setProcessChannelMode(QProcess::SeparateChannels);
    intrebare->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(intrebare, &QProcess::errorOccurred, intrebare,
        [intrebare, raspunde](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart)
                return;
            raspunde(false);
            intrebare->deleteLater();
        });
    QObject::connect(
        intrebare, &QProcess::finished, intrebare, [=](int cod, QProcess::ExitStatus stare) {
            intrebare->deleteLater();
            const QByteArray handler = intrebare->readAllStandardOutput().trimmed();
            if (stare != QProcess::NormalExit || cod != 0 || handler.isEmpty()) {
                raspunde(false);
                return;
            }
            // Not parented: the composer may outlive every window, and a
            // QProcess going away kills its child.
            auto *p = new QProcess;
            p->setStandardInputFile(QProcess::nullDevice());
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            QObject::connect(
                p, &QProcess::errorOccurred, p, [p, raspunde](QProcess::ProcessError e) {
                    if (e != QProcess::FailedToStart)
                        return;
                    raspunde(false);
                    p->deleteLater();
                });
            QObject::connect(
                p, &QProcess::finished, p, [p, raspunde](int c, QProcess::ExitStatus s) {
                    raspunde(s == QProcess::NormalExit && c == 0);
                    p->deleteLater();
                });
            // The whole message as one address, encoded here: xdg-email
            // passes its --subject and --body through echo, which reads
            // backslash sequences in them ("\c" ends the text there).
            p->start(email, { QStringLiteral("--utf8"), mesaj(subiect, corp, atasament) });
            // Some clients keep xdg-email in the foreground until they close:
            // still running by then means the message is open.
            amana(10, nullptr, [raspunde] { raspunde(true); });
        });
    intrebare->start(mime,
        { QStringLiteral("query"), QStringLiteral("default"),
            QStringLiteral("x-scheme-handler/mailto") });
}

} // namespace SuportEmail
