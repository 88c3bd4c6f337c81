// Addresses of network shares: what is accepted back from a memory file, what
// a mount line or a GVfs location gives as its source, and that no password
// survives any of them.
#include "services/retea/share.h"

#include <QtTest>

class TstShareAdresa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void adresaMemorata_data();
    void adresaMemorata();
    void sursaKernel_data();
    void sursaKernel();
    void sursaGvfs_data();
    void sursaGvfs();
    void faraParolaLaAfisare();
    void refuzatInainteDeGio();
    void caiLocale();
};

void TstShareAdresa::adresaMemorata_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("acceptat"); // "" = refused
    QTest::newRow("smb") << "smb://nas/foto"
                         << "smb://nas/foto";
    QTest::newRow("afp") << "afp://mac.local/Foto"
                         << "afp://mac.local/Foto";
    QTest::newRow("dav") << "dav://srv/d"
                         << "dav://srv/d";
    QTest::newRow("davs") << "davs://srv/d"
                          << "davs://srv/d";
    QTest::newRow("http") << "http://srv/webdav"
                          << "http://srv/webdav";
    QTest::newRow("https cu port") << "https://srv:8443/w"
                                   << "https://srv:8443/w";
    QTest::newRow("schema cu majuscule") << "SMB://nas/foto"
                                         << "smb://nas/foto";
    QTest::newRow("utilizator pastrat") << "smb://ion@nas/foto"
                                        << "smb://ion@nas/foto";
    QTest::newRow("parola scoasa") << "smb://ion:secret@nas/foto"
                                   << "smb://nas/foto";
    QTest::newRow("parola goala scoasa") << "smb://ion:@nas/foto"
                                         << "smb://nas/foto";
    QTest::newRow("parola in https") << "https://u:p@srv/w"
                                     << "https://srv/w";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "";
    QTest::newRow("sftp") << "sftp://srv/home"
                          << "";
    QTest::newRow("archive") << "archive://file%3A%2F%2F%2Ftmp%2Fx.zip/"
                             << "";
    QTest::newRow("ftp") << "ftp://srv/x"
                         << "";
    QTest::newRow("fara gazda") << "smb:///foto"
                                << "";
    QTest::newRow("cale goala") << ""
                                << "";
    QTest::newRow("relativ") << "//nas/foto"
                             << "";
    QTest::newRow("spatiu in gazda") << "smb://n as/foto"
                                     << "";
}

void TstShareAdresa::adresaMemorata()
{
    QFETCH(QString, text);
    QFETCH(QString, acceptat);
    const std::optional<QUrl> u = adresaShare(text);
    if (acceptat.isEmpty()) {
        QVERIFY2(!u, qPrintable(u ? u->toString() : QString()));
        return;
    }
    QVERIFY(u);
    QCOMPARE(u->toString(QUrl::FullyEncoded), acceptat);
    QVERIFY(u->password().isEmpty());
}

void TstShareAdresa::sursaKernel_data()
{
    QTest::addColumn<QString>("fstype");
    QTest::addColumn<QString>("sursa");
    QTest::addColumn<QString>("asteptat"); // "-" = none
    QTest::newRow("cifs") << "cifs"
                          << "//nas/foto"
                          << "smb://nas/foto";
    QTest::newRow("smb3") << "smb3"
                          << "//10.0.0.5/Poze Noi"
                          << "smb://10.0.0.5/Poze%20Noi";
    QTest::newRow("cifs fara //") << "cifs"
                                  << "nas:/foto"
                                  << "-";
    QTest::newRow("cifs cu parola") << "cifs"
                                    << "//u:p@nas/foto"
                                    << "smb://nas/foto";
    QTest::newRow("davfs https") << "davfs"
                                 << "https://srv/remote.php/dav"
                                 << "https://srv/remote.php/dav";
    QTest::newRow("fuse.davfs http") << "fuse.davfs"
                                     << "http://srv/w"
                                     << "http://srv/w";
    QTest::newRow("davfs altceva") << "davfs"
                                   << "srv/w"
                                   << "-";
    QTest::newRow("nfs") << "nfs"
                         << "nas:/export/foto"
                         << "-";
    QTest::newRow("nfs4") << "nfs4"
                          << "nas:/foto"
                          << "-";
    QTest::newRow("ext4") << "ext4"
                          << "/dev/sda1"
                          << "-";
}

void TstShareAdresa::sursaKernel()
{
    QFETCH(QString, fstype);
    QFETCH(QString, sursa);
    QFETCH(QString, asteptat);
    const std::optional<QString> s = sursaDinMontare(fstype, sursa);
    QCOMPARE(s.value_or(QStringLiteral("-")), asteptat);
    // What is remembered must be accepted when it is read back.
    if (s)
        QVERIFY(adresaShare(*s));
}

void TstShareAdresa::sursaGvfs_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("asteptat");
    QTest::newRow("smb") << "smb://127.0.0.1/share/"
                         << "smb://127.0.0.1/share";
    QTest::newRow("smb cu port si utilizator") << "smb://ion@127.0.0.1:4455/secret/"
                                               << "smb://ion@127.0.0.1:4455/secret";
    QTest::newRow("afp") << "afp://mac.local/Foto/"
                         << "afp://mac.local/Foto";
    QTest::newRow("dav") << "dav://srv/w/"
                         << "http://srv/w";
    QTest::newRow("davs") << "davs://srv/w/"
                          << "https://srv/w";
    QTest::newRow("nfs") << "nfs://nas/export/"
                         << "-";
    QTest::newRow("sftp") << "sftp://srv/"
                          << "-";
    QTest::newRow("nimic") << ""
                           << "-";
}

void TstShareAdresa::sursaGvfs()
{
    QFETCH(QString, uri);
    QFETCH(QString, asteptat);
    QCOMPARE(sursaDinUriGvfs(uri).value_or(QStringLiteral("-")), asteptat);
}

void TstShareAdresa::faraParolaLaAfisare()
{
    QCOMPARE(
        faraParola(QStringLiteral("smb://ion:secret@nas/foto")), QStringLiteral("smb://nas/foto"));
    QCOMPARE(
        faraParola(QStringLiteral("smb://ion@nas/foto")), QStringLiteral("smb://ion@nas/foto"));
    QCOMPARE(faraParola(QStringLiteral("nas")), QStringLiteral("nas"));
}

void TstShareAdresa::refuzatInainteDeGio()
{
    // Refused addresses answer before returning, once, and never reach GIO.
    int apeluri = 0;
    bool rezultat = true;
    monteazaShare(QUrl(QStringLiteral("file:///tmp")), true, [&](bool ok) {
        ++apeluri;
        rezultat = ok;
    });
    QCOMPARE(apeluri, 1);
    QVERIFY(!rezultat);
    monteazaShare(QUrl(QStringLiteral("sftp://srv/")), false, [&](bool) { ++apeluri; });
    QCOMPARE(apeluri, 2);
}

void TstShareAdresa::caiLocale()
{
    // Local and unknown paths are not network volumes and have no source.
    for (const QString &c :
        { QStringLiteral("/"), QDir::tempPath(), QString(), QStringLiteral("rel/x") }) {
        QVERIFY2(!eVolumDeRetea(c), qPrintable(c));
        QVERIFY2(!sursaRetea(c), qPrintable(c));
    }
}

QTEST_GUILESS_MAIN(TstShareAdresa)
#include "tst_share_adresa.moc"
