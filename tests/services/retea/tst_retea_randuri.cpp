// The network rows of the destination list, from given servers and names:
// the normal form of names, the server of a mount source, and which servers
// become rows.
#include "services/retea/retea_randuri.h"

#include <QtTest>

class TstReteaRanduri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formaNumelui_data();
    void formaNumelui();
    void serverulSursei_data();
    void serverulSursei();
    void randuri_data();
    void randuri();
    void numelePropriiNuSuntGoale();
};

void TstReteaRanduri::formaNumelui_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("forma");
    QTest::newRow("local") << "NAS.local"
                           << "nas";
    QTest::newRow("smb") << "Birou._smb._tcp.local"
                         << "birou";
    QTest::newRow("afp") << "Mac._afpovertcp._tcp.local"
                         << "mac";
    QTest::newRow("o singura data") << "x.local.local"
                                    << "x.local";
    QTest::newRow("ordinea sufixelor") << "a._smb._tcp.local.local"
                                       << "a._smb._tcp.local";
    QTest::newRow("nimic de scos") << "Server"
                                   << "server";
    QTest::newRow("gol") << ""
                         << "";
}

void TstReteaRanduri::formaNumelui()
{
    QFETCH(QString, nume);
    QFETCH(QString, forma);
    QCOMPARE(numeServer(nume), forma);
}

void TstReteaRanduri::serverulSursei_data()
{
    QTest::addColumn<QString>("sursa");
    QTest::addColumn<QString>("server"); // through numeServer
    QTest::newRow("cifs") << "//NAS._smb._tcp.local/foto"
                          << "nas";
    QTest::newRow("cu utilizator") << "//ion@NAS._smb._tcp.local/foto"
                                   << "nas";
    QTest::newRow("utilizator fara //") << "ion@nas.local/foto"
                                        << "nas";
    QTest::newRow("procente") << "//Birou%20Ion.local/x"
                              << "birou ion";
    QTest::newRow("nfs") << "nas.local:/export/foto"
                         << "nas";
    QTest::newRow("webdav") << "https://cloud.example/remote.php/dav"
                            << "cloud.example";
    QTest::newRow("webdav cu utilizator") << "https://u@cloud.example/dav"
                                          << "cloud.example";
    QTest::newRow("doar gazda") << "//nas"
                                << "nas";
}

void TstReteaRanduri::serverulSursei()
{
    QFETCH(QString, sursa);
    QFETCH(QString, server);
    QCOMPARE(numeServer(serverDinSursa(sursa)), server);
}

void TstReteaRanduri::randuri_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("dev"); // "" = no row
    const QString smb = QStringLiteral("smb");
    QTest::newRow("rezolvat") << "Nas"
                              << "nas-1.local" << smb << "smb://nas-1.local";
    QTest::newRow("nerezolvat") << "Nas"
                                << "" << smb << "smb://Nas.local";
    QTest::newRow("afp") << "Mac"
                         << "mac.local"
                         << "afp"
                         << "afp://mac.local";
    QTest::newRow("numele acestui calculator") << "Statia"
                                               << "alta.local" << smb << "";
    QTest::newRow("gazda acestui calculator") << "Partajare"
                                              << "Gazda.local" << smb << "";
    QTest::newRow("conectat dupa gazda") << "Birou"
                                         << "birou-nas.local" << smb << "";
    QTest::newRow("conectat dupa nume") << "Depozit"
                                        << "10.0.0.9" << smb << "";
    QTest::newRow("conectat, nerezolvat") << "Arhiva"
                                          << "" << smb << "";
}

void TstReteaRanduri::randuri()
{
    QFETCH(QString, nume);
    QFETCH(QString, host);
    QFETCH(QString, protocol);
    QFETCH(QString, dev);
    const QSet<QString> proprii{ QStringLiteral("statia"), QStringLiteral("gazda") };
    const QSet<QString> conectate{ QStringLiteral("birou-nas"), QStringLiteral("depozit"),
        QStringLiteral("arhiva") };
    const QList<Volum> r
        = randuriServere({ Retea::Server{ nume, host, protocol } }, conectate, proprii);
    if (dev.isEmpty()) {
        QVERIFY(r.isEmpty());
        return;
    }
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].nume, nume);
    QCOMPARE(r[0].dev, dev);
    QVERIFY(r[0].retea);
    QVERIFY(!r[0].montat && !r[0].share && !r[0].intern);
    QVERIFY(r[0].cale.isEmpty());
    QCOMPARE(r[0].liber, 0);
    QCOMPARE(r[0].total, 0);
}

void TstReteaRanduri::numelePropriiNuSuntGoale()
{
    const QSet<QString> p = numeProprii();
    QVERIFY(!p.contains(QString()));
    QVERIFY(p.contains(numeServer(QSysInfo::machineHostName())));
}

QTEST_GUILESS_MAIN(TstReteaRanduri)
#include "tst_retea_randuri.moc"
