#include "app/instanta.h"

#include "services/date/date.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QVariantMap>

#include <memory>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int asteptareMs = 2000;
// After an accept that failed for want of descriptors or memory: the waiting
// launch stays queued on the socket and is taken once this has passed.
constexpr int reluareMs = 250;
// The whole request; anything else on the socket is dropped.
constexpr QByteArrayView cerere = "reopen\n";

// The object at the bus path: the desktop's standard activation and nothing
// more (Open and ActivateAction are left out on purpose).
class Activare : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit Activare(std::function<void()> f, QObject *parinte)
        : QObject(parinte)
        , m_f(std::move(f))
    { }

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QVariantMap &)
    {
        if (m_f)
            m_f();
    }

private:
    std::function<void()> m_f;
};

} // namespace

Instanta::Instanta(QObject *parinte)
    : QObject(parinte)
{ }

Instanta::~Instanta()
{
    elibereaza();
}

QString Instanta::caleBlocare()
{
    return caleDate(u"/.instanta");
}

QString Instanta::caleSocket()
{
    const QString cale = caleDate(u"/.instanta.sock");
    // The length is taken after encoding, because a letter outside ASCII takes more than one byte
    // in the file name. A path of 106 bytes is used as it is; one of 107 moves to the runtime
    // folder.
    if (QFile::encodeName(cale).size() < 107)
        return cale;
    const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or relative variable gives an empty path: the lock holder then runs without a
    // server, and a later launch returns false without asking.
    if (!run.startsWith(QLatin1Char('/')))
        return QString();
    return run + QStringLiteral("/dravona.sock");
}

bool Instanta::ia(std::function<void()> redeschide)
{
    m_redeschide = std::move(redeschide);
    if (QDBusConnection::sessionBus().isConnected())
        return iaBus();
    return iaBlocare();
}

bool Instanta::iaBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface *dbus = bus.interface();
    const QString nume = QString::fromLatin1(numeBus);
    // Without queueing, a taken name is reported at once, so the reply separates the first process
    // from a later one.
    const auto r = dbus->registerService(nume, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    // A bus that answers with an error (a policy refusing the name) is no
    // bus for this purpose.
    if (!r.isValid())
        return iaBlocare();
    if (r.value() == QDBusConnectionInterface::ServiceRegistered) {
        m_peBus = true;
        auto *a = new Activare(
            [this] {
                if (m_redeschide)
                    m_redeschide();
            },
            this);
        bus.registerObject(QString::fromLatin1(caleBus), a, QDBusConnection::ExportScriptableSlots);
        return true;
    }
    // Another process has the name: ask it, and go whatever it answers.
    QDBusMessage m = QDBusMessage::createMethodCall(nume, QString::fromLatin1(caleBus),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    m << QVariantMap();
    bus.call(m, QDBus::Block, asteptareMs);
    return false;
}

bool Instanta::iaBlocare()
{
    asiguraDate();
    m_blocare = Descriptor(::open(QFile::encodeName(caleBlocare()).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (m_blocare && ::flock(m_blocare.fd(), LOCK_EX | LOCK_NB) == 0) {
        const QString sock = caleSocket();
        if (sock.isEmpty())
            return true;
        asculta(sock);
        return true;
    }
    // The first instance may be between its lock and its listen: keep trying
    // for the same two seconds.
    m_blocare = Descriptor();
    const QString sock = caleSocket();
    const QDeadlineTimer termen(asteptareMs);
    while (!sock.isEmpty() && !termen.hasExpired()) {
        QLocalSocket s;
        s.connectToServer(sock);
        if (s.waitForConnected(int(termen.remainingTime()))) {
            s.write(cerere.data(), cerere.size());
            s.waitForBytesWritten(int(termen.remainingTime()));
            s.disconnectFromServer();
            break;
        }
        QThread::msleep(50);
    }
    return false;
}

void Instanta::asculta(const QString &sock)
{
    const QByteArray c = QFile::encodeName(sock);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (size_t(c.size()) >= sizeof a.sun_path)
        return;
    std::memcpy(a.sun_path, c.constData(), size_t(c.size()));
    // Held lock: a socket file left there is a dead instance's.
    ::unlink(c.constData());
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd)
        return;
    // Created private: only this user may connect (the folder is 0700 too).
    const mode_t masca = ::umask(0077);
    const int legat = ::bind(fd.fd(), reinterpret_cast<const sockaddr *>(&a), sizeof a);
    ::umask(masca);
    if (legat != 0 || ::listen(fd.fd(), 4) != 0)
        return;
    m_ascultare = std::move(fd);
    m_caleSocket = sock;
    m_notificare = new QSocketNotifier(qintptr(m_ascultare.fd()), QSocketNotifier::Read, this);
    connect(m_notificare, &QSocketNotifier::activated, this, &Instanta::laConexiune);
}

void Instanta::laConexiune()
{
    for (;;) {
        const int c = ::accept4(m_ascultare.fd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c >= 0) {
            primeste(c);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        // No descriptor (EMFILE, ENFILE) or no memory: the connection stays
        // queued, and the socket would wake us again at once. Rest a moment
        // and take it then; the channel itself stays open.
        m_notificare->setEnabled(false);
        QTimer::singleShot(reluareMs, m_notificare, [n = m_notificare] { n->setEnabled(true); });
        return;
    }
}

void Instanta::primeste(int fd)
{
    auto *s = new QLocalSocket(this);
    if (!s->setSocketDescriptor(qintptr(fd))) {
        ::close(fd);
        delete s;
        return;
    }
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    auto primit = std::make_shared<QByteArray>();
    auto citeste = [this, s, primit] {
        primit->append(s->read(cerere.size() + 1 - primit->size()));
        if (!primit->contains('\n') && primit->size() <= cerere.size())
            return;
        const bool eCererea = *primit == cerere;
        s->disconnectFromServer();
        if (eCererea && m_redeschide)
            m_redeschide();
    };
    connect(s, &QLocalSocket::readyRead, this, citeste);
    // A client that says nothing is dropped.
    QTimer::singleShot(asteptareMs, s, [s] { s->abort(); });
    if (s->bytesAvailable())
        citeste();
}

void Instanta::elibereaza()
{
    if (m_peBus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(caleBus));
        bus.interface()->unregisterService(QString::fromLatin1(numeBus));
        m_peBus = false;
    }
    if (m_notificare) {
        delete m_notificare;
        m_notificare = nullptr;
        m_ascultare = Descriptor();
        ::unlink(QFile::encodeName(m_caleSocket).constData());
    }
    m_blocare = Descriptor();
}

#include "instanta.moc"
