// The browser over a real Avahi daemon, inside the namespaces and on the
// private system bus that retea_avahi.test.sh makes: services published with
// avahi-publish, counted across two interfaces and two IP protocols; the
// daemon stopped and started again by the test.
#include "services/retea/retea.h"
#include "services/retea/retea_randuri.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/volume_externe.h"

#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

const QString SMB = QStringLiteral("_smb._tcp");
const QString AFP = QStringLiteral("_afpovertcp._tcp");

// One avahi-publish, stopped (by its PID) when it goes out of scope.
class Publicare
{
public:
    explicit Publicare(const QStringList &argumente)
    {
        p.setProgram(QStringLiteral("avahi-publish"));
        p.setArguments(argumente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start();
    }
    static std::unique_ptr<Publicare> serviciu(const QString &nume, const QString &tip,
        const QString &host = QStringLiteral("altul.local"))
    {
        QStringList a{ QStringLiteral("-s") };
        if (!host.isEmpty())
            a << QStringLiteral("-H") << host;
        a << nume << tip << (tip == SMB ? QStringLiteral("445") : QStringLiteral("548"));
        return std::make_unique<Publicare>(a);
    }
    bool stabilit()
    {
        return QTest::qWaitFor(
            [this] {
                iesire += p.readAll();
                return iesire.contains("Established");
            },
            10000);
    }
    void opreste()
    {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            p.waitForFinished(5000);
        }
    }
    ~Publicare() { opreste(); }

private:
    QProcess p;
    QByteArray iesire;
};

// The daemon, started and stopped by the test.
class Daemon
{
public:
    bool porneste()
    {
        p.setProgram(QStringLiteral("avahi-daemon"));
        p.setArguments({ QStringLiteral("-f"), qEnvironmentVariable("AVAHI_CONF"),
            QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"),
            QStringLiteral("--no-rlimits"), QStringLiteral("--no-proc-title") });
        p.setProcessChannelMode(QProcess::MergedChannels);
        iesire.clear();
        p.start();
        if (!p.waitForStarted(5000))
            return false;
        QFile f(qEnvironmentVariable("AVAHI_PID"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::number(p.processId()));
        return QTest::qWaitFor(
            [this] {
                iesire += p.readAll();
                return iesire.contains("Server startup complete");
            },
            10000);
    }
    void opreste()
    {
        p.terminate();
        p.waitForFinished(5000);
    }
    ~Daemon() { opreste(); }

private:
    QProcess p;
    QByteArray iesire;
};

std::optional<Retea::Server> cauta(const Retea &r, const QString &nume)
{
    for (const Retea::Server &s : r.servere())
        if (s.nume == nume)
            return s;
    return std::nullopt;
}

} // namespace

class TstReteaAvahi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void ambeleProtocoale_data();
    void ambeleProtocoale();
    void unLotUnApel();
    void calculatorulAcesta();
    void daemonRepornit();

private:
    Daemon daemon;
    std::unique_ptr<Publicare> adresa;
    int apeluri = 0;
};

void TstReteaAvahi::initTestCase()
{
    QVERIFY(qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS"));
    QVERIFY(daemon.porneste());
    // A host of its own for the services "on the network".
    adresa = std::make_unique<Publicare>(QStringList{ QStringLiteral("-a"), QStringLiteral("-R"),
        QStringLiteral("altul.local"), QStringLiteral("10.77.0.9") });
    QVERIFY(adresa->stabilit());
    retea().laSchimbare = [this] { ++apeluri; };
    retea().porneste();
    QTRY_COMPARE_WITH_TIMEOUT(retea().gazdaAvahi(), QStringLiteral("gazda.local"), 60000);
}

void TstReteaAvahi::ambeleProtocoale_data()
{
    QTest::addColumn<bool>("afpIntai");
    QTest::newRow("smb apoi afp") << false;
    QTest::newRow("afp apoi smb") << true;
}

void TstReteaAvahi::ambeleProtocoale()
{
    QFETCH(bool, afpIntai);
    const QString nume = afpIntai ? QStringLiteral("Birou A") : QStringLiteral("Birou S");
    auto intai = Publicare::serviciu(nume, afpIntai ? AFP : SMB);
    QVERIFY(intai->stabilit());
    QTRY_VERIFY_WITH_TIMEOUT(
        cauta(retea(), nume) && !cauta(retea(), nume)->host.isEmpty(), DRAVONA_QTRY_MS);
    auto alDoilea = Publicare::serviciu(nume, afpIntai ? SMB : AFP);
    QVERIFY(alDoilea->stabilit());
    auto smb = afpIntai ? alDoilea.get() : intai.get();
    auto afp = afpIntai ? intai.get() : alDoilea.get();

    // One entry, SMB, with the host it resolved to.
    QTRY_COMPARE_WITH_TIMEOUT(cauta(retea(), nume).value_or(Retea::Server{}).protocol_,
        QStringLiteral("smb"), DRAVONA_QTRY_MS);
    QTest::qWait(1500); // every interface and protocol has reported by now
    int aceleasi = 0;
    for (const Retea::Server &s : retea().servere())
        aceleasi += s.nume == nume;
    QCOMPARE(aceleasi, 1);
    QCOMPARE(cauta(retea(), nume)->host, QStringLiteral("altul.local"));

    // The AFP publisher ends: the name goes, though SMB is still announced.
    afp->opreste();
    QTRY_VERIFY_WITH_TIMEOUT(!cauta(retea(), nume), DRAVONA_QTRY_MS);
    QTest::qWait(2000);
    QVERIFY(!cauta(retea(), nume));
    // It comes back with a new find of that name.
    auto inapoi = Publicare::serviciu(nume, AFP);
    QVERIFY(inapoi->stabilit());
    QTRY_VERIFY_WITH_TIMEOUT(cauta(retea(), nume), DRAVONA_QTRY_MS);

    inapoi->opreste();
    smb->opreste();
    QTRY_VERIFY_WITH_TIMEOUT(!cauta(retea(), nume), DRAVONA_QTRY_MS);
}

void TstReteaAvahi::unLotUnApel()
{
    std::vector<std::unique_ptr<Publicare>> lot;
    for (int i = 0; i < 5; ++i) {
        lot.push_back(Publicare::serviciu(QStringLiteral("Lot %1").arg(i), SMB));
        QVERIFY(lot.back()->stabilit());
    }
    // A browser started now gets the five (each on four interface x protocol
    // pairs) as its first batch.
    Retea r;
    int n = 0;
    QList<int> marimi;
    r.laSchimbare = [&] {
        ++n;
        marimi << int(r.servere().size());
    };
    r.porneste();
    auto rezolvate = [&] {
        const auto s = r.servere();
        return s.size() == 5 && std::all_of(s.begin(), s.end(), [](const Retea::Server &x) {
            return !x.host.isEmpty();
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(rezolvate(), DRAVONA_QTRY_MS);
    QTest::qWait(2500);
    // One call for the batch, one per resolution.
    QCOMPARE(n, 6);
    QVERIFY2(marimi.contains(5), qPrintable(QString::number(marimi.size())));
    const QList<Retea::Server> gasite = r.servere();
    QVERIFY(std::all_of(gasite.begin(), gasite.end(),
        [](const Retea::Server &x) { return x.host == QLatin1String("altul.local"); }));

    // The publishers end: every instance goes, and with the last one the name.
    for (auto &p : lot)
        p->opreste();
    QTRY_VERIFY_WITH_TIMEOUT(r.servere().isEmpty(), DRAVONA_QTRY_MS);
}

void TstReteaAvahi::calculatorulAcesta()
{
    // Published by this computer (on Avahi's own host), named like this
    // computer, and a real other server.
    auto eu = Publicare::serviciu(QStringLiteral("Partajare"), SMB, QString());
    auto nume = Publicare::serviciu(QStringLiteral("statia"), SMB);
    auto altul = Publicare::serviciu(QStringLiteral("Altul"), SMB);
    QVERIFY(eu->stabilit() && nume->stabilit() && altul->stabilit());
    QTRY_VERIFY_WITH_TIMEOUT(cauta(retea(), QStringLiteral("Partajare"))
            && cauta(retea(), QStringLiteral("Partajare"))->host == QLatin1String("gazda.local")
            && cauta(retea(), QStringLiteral("Altul"))
            && !cauta(retea(), QStringLiteral("Altul"))->host.isEmpty(),
        DRAVONA_QTRY_MS);
    QVERIFY(cauta(retea(), QStringLiteral("statia")));

    QList<Volum> lista;
    auto servere = [&] {
        coadaDiscuri().asteapta([&] { lista = volumeExterne(); });
        QStringList s;
        for (const Volum &v : lista)
            if (v.retea)
                s << v.nume + QLatin1Char(' ') + v.dev;
        return s;
    };
    // Withdrawals of earlier tests may still be on their way.
    QTRY_COMPARE_WITH_TIMEOUT(
        servere(), QStringList{ QStringLiteral("Altul smb://altul.local") }, 60000);
    QVERIFY(lista.first().intern);
    QVERIFY(lista.last().retea);
}

void TstReteaAvahi::daemonRepornit()
{
    auto s = Publicare::serviciu(QStringLiteral("Ramane"), SMB);
    QVERIFY(s->stabilit());
    QTRY_VERIFY_WITH_TIMEOUT(cauta(retea(), QStringLiteral("Ramane")), DRAVONA_QTRY_MS);

    // The daemon goes: nothing it reported holds any more.
    const int inainte = apeluri;
    s.reset();
    adresa.reset();
    daemon.opreste();
    QTRY_VERIFY_WITH_TIMEOUT(retea().servere().isEmpty(), 60000);
    QVERIFY(apeluri > inainte);

    // A browser started while there is no daemon waits for one.
    Retea tarziu;
    tarziu.porneste();
    QTest::qWait(500);
    QVERIFY(daemon.porneste());
    adresa = std::make_unique<Publicare>(QStringList{ QStringLiteral("-a"), QStringLiteral("-R"),
        QStringLiteral("altul.local"), QStringLiteral("10.77.0.9") });
    QVERIFY(adresa->stabilit());
    auto nou = Publicare::serviciu(QStringLiteral("Revenit"), AFP);
    QVERIFY(nou->stabilit());
    // Both browsers find it: the one that was running and lost the daemon,
    // and the one that started without it.
    QTRY_VERIFY_WITH_TIMEOUT(cauta(retea(), QStringLiteral("Revenit")), DRAVONA_QTRY_MS);
    QTRY_VERIFY_WITH_TIMEOUT(cauta(tarziu, QStringLiteral("Revenit")), DRAVONA_QTRY_MS);
    QTRY_COMPARE_WITH_TIMEOUT(cauta(retea(), QStringLiteral("Revenit"))->host,
        QStringLiteral("altul.local"), DRAVONA_QTRY_MS);
}

QTEST_GUILESS_MAIN(TstReteaAvahi)
#include "tst_retea_avahi.moc"
