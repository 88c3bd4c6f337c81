/*
 * Makes one process the first instance and turns each later launch into a single reopen request to
 * it. The claim goes to the session bus name; with no bus connection, or an error reply to the
 * registration, it goes to a file lock with a local socket beside it. On both paths the winner
 * keeps the callback and runs it when a request arrives, while the loser asks, waits about two
 * seconds at most and gets false. Giving the claim up undoes whichever of the name, server and
 * lock is held, and the destructor does the same.
 */
#include "app/instanta.h"

#include "services/date/date.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QVariantMap>

#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int asteptareMs = 2000;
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
    // The kernel drops this lock when its holder dies, so a crash leaves at most a stale socket
    // file behind.
    if (m_blocare && ::flock(m_blocare.fd(), LOCK_EX | LOCK_NB) == 0) {
        const QString sock = caleSocket();
        if (sock.isEmpty())
            return true;
        // Held lock: a socket file left there is a dead instance's.
        QLocalServer::removeServer(sock);
        m_server = new QLocalServer(this);
        // The access option takes effect only if set before listen.
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        m_server->setMaxPendingConnections(4);
        connect(m_server, &QLocalServer::newConnection, this, &Instanta::laConexiune);
        m_server->listen(sock);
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
        // Connecting and writing share one deadline: a connection made after 1500 ms leaves 500 ms
        // for the write.
        if (s.waitForConnected(int(termen.remainingTime()))) {
            s.write(cerere.data(), cerere.size());
            s.waitForBytesWritten(int(termen.remainingTime()));
            s.disconnectFromServer();
            break;
        }
        // Connecting to a socket that does not exist yet fails at once; without this pause the
        // loop would spin.
        QThread::msleep(50);
    }
    return false;
}

void Instanta::laConexiune()
{
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // The request may arrive in several pieces, so each run of the reader appends to this
        // shared buffer.
        auto primit = std::make_shared<QByteArray>();
        auto citeste = [this, s, primit] {
            // At most 8 bytes are kept, one more than the 7 of the request, so that a longer
            // message compares unequal. With "reo" the reader waits for more; 8 bytes without a
            // newline end the connection.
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
        // Bytes that came before the connection to readyRead raise no new signal for it, so they
        // are read here.
        if (s->bytesAvailable())
            citeste();
    }
}

void Instanta::elibereaza()
{
    if (m_peBus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(caleBus));
        bus.interface()->unregisterService(QString::fromLatin1(numeBus));
        m_peBus = false;
    }
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // The lock goes last: if it went earlier, a new first instance could listen on the path and
    // then lose its socket file to the close above.
    m_blocare = Descriptor();
}

#include "instanta.moc"
