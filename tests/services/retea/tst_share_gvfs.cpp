// Mounting real shares through GVfs (run by share_gvfs.test.sh, which starts
// Samba on 127.0.0.1 and GVfs on a private bus): guest share, password share
// with and without questions, the time limit, a server that never answers.
#include "platform/gio_monitor.h"
#include "services/retea/retea_randuri.h"
#include "services/retea/share.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/volume_externe.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Questions the way a dialog would get them, answered (or not) by the test.
struct Intrebari : IntrebariMontare
{
    int cereri = 0;
    int inchideri = 0;
    bool raspunde = false;
    std::optional<RaspunsParola> raspuns;
    CerereParola ultima;
    void cereParola(
        const CerereParola &c, std::function<void(std::optional<RaspunsParola>)> r) override
    {
        ++cereri;
        ultima = c;
        if (raspunde)
            r(raspuns);
    }
    void intreaba(const QString &, const QStringList &, std::function<void(int)> r) override
    {
        if (raspunde)
            r(-1);
    }
    void inchide() override { ++inchideri; }
};

struct Apel
{
    int apeluri = 0;
    bool ok = false;
    qint64 ms = -1;
    QElapsedTimer ceas;
    std::function<void(bool)> functie()
    {
        ceas.start();
        return [this](bool r) {
            ++apeluri;
            ok = r;
            ms = ceas.elapsed();
        };
    }
};

// Accepts connections and never says a word.
class AscultatorTacut
{
public:
    explicit AscultatorTacut(const char *adresa)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int da = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &da, sizeof da);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(445);
        ::inet_pton(AF_INET, adresa, &a.sin_addr);
        bun = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd, 16) == 0;
        notif = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notif.get(), &QSocketNotifier::activated, [this] {
            const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                clienti.append(c);
        });
    }
    ~AscultatorTacut()
    {
        notif.reset();
        for (int c : clienti)
            ::close(c);
        ::close(fd);
    }
    bool bun = false;
    QList<int> clienti;

private:
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notif;
};

const QUrl oaspeti(QStringLiteral("smb://127.0.0.1/share"));
const QUrl secret(QStringLiteral("smb://127.0.0.1/secret"));

} // namespace

class TstShareGvfs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void shareDeOaspeti();
    void parolaFaraDialog();
    void parolaDinDialog();
    void dialogFaraRaspuns();
    void serverTacut();
    void monitorulVedeMontarile();

private:
    std::shared_ptr<Intrebari> intrebari = std::make_shared<Intrebari>();
    int fabricate = 0;
};

void TstShareGvfs::initTestCase()
{
    QVERIFY(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    folosesteIntrebari([this] {
        ++fabricate;
        return intrebari;
    });
}

void TstShareGvfs::shareDeOaspeti()
{
    Apel a;
    monteazaShare(oaspeti, false, a.functie());
    QTRY_COMPARE_WITH_TIMEOUT(a.apeluri, 1, DRAVONA_QTRY_MS);
    QVERIFY(a.ok);
    QCOMPARE(fabricate, 0);

    const QString gvfs = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/gvfs/");
    const QString cale = caleShare(oaspeti);
    QVERIFY2(cale.startsWith(gvfs), qPrintable(cale));
    QVERIFY(QFileInfo(cale).isDir());
    // The share is real: a file written through the path is there to read.
    QFile f(cale + QStringLiteral("/proba.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write("salut"), qint64(5));
    f.close();
    QVERIFY(QDir(cale).entryList().contains(QStringLiteral("proba.txt")));

    QVERIFY(eVolumDeRetea(cale));
    QVERIFY(eVolumDeRetea(cale + QStringLiteral("/proba.txt")));
    QCOMPARE(sursaRetea(cale).value_or(QString()), QStringLiteral("smb://127.0.0.1/share"));
    QCOMPARE(sursaRetea(cale + QStringLiteral("/proba.txt")).value_or(QString()),
        QStringLiteral("smb://127.0.0.1/share"));
    // The GVfs folder itself is not a share.
    QVERIFY(!sursaRetea(gvfs));
    // The source mounts again: already mounted counts as success.
    const std::optional<QUrl> inapoi = adresaShare(*sursaRetea(cale));
    QVERIFY(inapoi);
    Apel b;
    monteazaShare(*inapoi, false, b.functie());
    QTRY_COMPARE_WITH_TIMEOUT(b.apeluri, 1, DRAVONA_QTRY_MS);
    QVERIFY(b.ok);
    QCOMPARE(caleShare(*inapoi), cale);

    // The destination list shows it as a mounted share, among the volumes,
    // and its server counts as connected.
    QList<Volum> lista;
    coadaDiscuri().asteapta([&] { lista = volumeExterne(); });
    const auto rand = std::find_if(
        lista.cbegin(), lista.cend(), [&](const Volum &v) { return v.cale == cale; });
    QVERIFY(rand != lista.cend());
    QCOMPARE(rand->nume, QStringLiteral("share"));
    QVERIFY(rand->share && rand->montat && !rand->retea && !rand->intern);
    QVERIFY(rand->total > 0);
    QVERIFY(lista.first().intern);
    QVERIFY(servereConectate().contains(QStringLiteral("127.0.0.1")));
    // A server of that address found on the network gives no row then.
    QVERIFY(randuriServere({ Retea::Server{ QStringLiteral("Samba"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("smb") } },
        servereConectate(), {})
                .isEmpty());
}

void TstShareGvfs::parolaFaraDialog()
{
    Apel a;
    monteazaShare(secret, false, a.functie());
    QTRY_COMPARE_WITH_TIMEOUT(a.apeluri, 1, DRAVONA_QTRY_MS);
    QVERIFY(!a.ok);
    QVERIFY2(a.ms < 5000, qPrintable(QString::number(a.ms)));
    QCOMPARE(fabricate, 0);
    QCOMPARE(intrebari->cereri, 0);
    QVERIFY(caleShare(secret).isEmpty());
}

void TstShareGvfs::parolaDinDialog()
{
    // A wrong password is asked again; the dialog giving up ends the mount.
    *intrebari = Intrebari();
    intrebari->raspunde = true;
    intrebari->raspuns
        = RaspunsParola{ QStringLiteral("daemon"), QString(), QStringLiteral("gresit") };
    Apel gresit;
    int dupaPrima = 0;
    monteazaShare(secret, true, [&, f = gresit.functie()](bool ok) {
        dupaPrima = intrebari->cereri;
        f(ok);
    });
    // Second question: give up.
    QTRY_VERIFY_WITH_TIMEOUT(intrebari->cereri >= 1, DRAVONA_QTRY_MS);
    intrebari->raspuns.reset();
    QTRY_COMPARE_WITH_TIMEOUT(gresit.apeluri, 1, DRAVONA_QTRY_MS);
    QVERIFY(!gresit.ok);
    QVERIFY(dupaPrima >= 2);
    QCOMPARE(intrebari->ultima.server, QStringLiteral("127.0.0.1"));
    QVERIFY(intrebari->ultima.cereParola);

    *intrebari = Intrebari();
    intrebari->raspunde = true;
    intrebari->raspuns = RaspunsParola{ QStringLiteral("daemon"), QString(),
        qEnvironmentVariable("SHARE_PAROLA") };
    Apel a;
    monteazaShare(secret, true, a.functie());
    QTRY_COMPARE_WITH_TIMEOUT(a.apeluri, 1, DRAVONA_QTRY_MS);
    QVERIFY(a.ok);
    QCOMPARE(intrebari->cereri, 1);
    QVERIFY(intrebari->inchideri >= 1);
    const QString cale = caleShare(secret);
    QVERIFY2(!cale.isEmpty(), "no local path");
    QCOMPARE(sursaRetea(cale).value_or(QString()), QStringLiteral("smb://127.0.0.1/secret"));
}

void TstShareGvfs::dialogFaraRaspuns()
{
    // Another share, so the mount made above does not answer for it.
    *intrebari = Intrebari();
    const QUrl alt(QStringLiteral("smb://127.0.0.1/privat"));
    Apel a;
    monteazaShare(alt, true, a.functie());
    QTRY_COMPARE_WITH_TIMEOUT(a.apeluri, 1, msLimitaMontare + 5000);
    QVERIFY(!a.ok);
    QCOMPARE(intrebari->cereri, 1);
    QVERIFY2(a.ms >= msLimitaMontare - 50 && a.ms < msLimitaMontare + 2000,
        qPrintable(QString::number(a.ms)));
    QCOMPARE(intrebari->cereri, 1);
    // The dialog is closed by the time limit, and nothing comes after.
    QVERIFY(intrebari->inchideri >= 1);
    QTest::qWait(1500);
    QCOMPARE(a.apeluri, 1);
    QVERIFY(caleShare(alt).isEmpty());
}

void TstShareGvfs::serverTacut()
{
    AscultatorTacut tacut("127.0.0.2");
    QVERIFY(tacut.bun);
    Apel a;
    monteazaShare(QUrl(QStringLiteral("smb://127.0.0.2/foto")), false, a.functie());
    QTRY_COMPARE_WITH_TIMEOUT(a.apeluri, 1, msLimitaMontare + 5000);
    QVERIFY(!a.ok);
    QVERIFY(!tacut.clienti.isEmpty());
    // GVfs gives up by itself, before our limit would.
    QVERIFY2(a.ms < msLimitaMontare - 1000, qPrintable(QString::number(a.ms)));
}

void TstShareGvfs::monitorulVedeMontarile()
{
    // The kernel's mount table does not change for a GVfs share; the monitor
    // reports it.
    MonitorGvfs monitor;
    QSignalSpy montat(&monitor, &MonitorGvfs::montat);
    QSignalSpy demontat(&monitor, &MonitorGvfs::demontat);
    monitor.porneste();
    const QString cale = caleShare(oaspeti);
    QVERIFY(!cale.isEmpty());

    QProcess gio;
    gio.start(QStringLiteral("gio"),
        { QStringLiteral("mount"), QStringLiteral("-u"), oaspeti.toString() });
    QVERIFY(gio.waitForFinished(20000));
    QTRY_COMPARE_WITH_TIMEOUT(demontat.size(), 1, 60000);
    QCOMPARE(demontat.at(0).at(0).toString(), cale);
    QVERIFY(!eVolumDeRetea(cale));

    Apel a;
    monteazaShare(oaspeti, false, a.functie());
    QTRY_COMPARE_WITH_TIMEOUT(montat.size(), 1, DRAVONA_QTRY_MS);
    QCOMPARE(montat.at(0).at(0).toString(), cale);
    QTRY_COMPARE_WITH_TIMEOUT(a.apeluri, 1, DRAVONA_QTRY_MS);
    QVERIFY(a.ok);
    QVERIFY(eVolumDeRetea(cale));
}

QTEST_GUILESS_MAIN(TstShareGvfs)
#include "tst_share_gvfs.moc"
