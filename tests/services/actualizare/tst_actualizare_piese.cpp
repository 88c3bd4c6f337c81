// The update service's pieces on their own: the feed's fields, the signed
// manifest, the address rule, the archive checks and the prefix swap.

#include "app/cheie_test.h"
#include "services/actualizare/arhiva.h"
#include "services/actualizare/flux.h"
#include "services/actualizare/prefix.h"
#include "tools/arhiva_test.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Has the length and case of a SHA-256 in hex, so rows that leave it alone are not refused for
// their digest.
const QByteArray kSha(64, 'a');

// The defaults make an item that the feed reader accepts, so a row changes just the field it is
// about. Values go in unescaped and must not contain XML markup. The signature is a fixed text
// that signs nothing: reading the feed does not verify it.
QByteArray item(const QByteArray &build, const QByteArray &lungime = "100",
    const QByteArray &versiune = "0.2.0", const QByteArray &url = "https://d.ro/a.tar.gz",
    const QByteArray &sha = kSha, const QByteArray &critica = "nu")
{
    return "<item><dv:versiune>" + versiune + "</dv:versiune><dv:build>" + build
        + "</dv:build><dv:critica>" + critica + "</dv:critica><enclosure url=\"" + url
        + "\" length=\"" + lungime + "\" dv:sha256=\"" + sha
        + "\" dv:semnatura=\"c2Vtbg==\"/></item>";
}

// Binds the dv prefix to the namespace the reader looks for; without it the dv fields of an item
// would not be recognised.
QByteArray rss(const QByteArray &iteme)
{
    return "<rss version=\"2.0\" xmlns:dv=\"https://dravona.ro/actualizari/1\"><channel>" + iteme
        + "</channel></rss>";
}

// Creates the missing folders and replaces an existing file. A failed QVERIFY leaves only this
// helper: the test is marked as failed, but its caller carries on.
void scrie(const QString &cale, const QByteArray &date = "x")
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(date);
}

// A file that cannot be opened reads as empty, so comparing with a non-empty text also proves that
// the file exists.
QByteArray citeste(const QString &cale)
{
    QFile f(cale);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Each test builds its own input, and those that touch the disk use their own temporary folder, so
// they can run alone or in any order. Some slots share a name with the free function they test,
// which then has to be called with a leading "::".
class TestPiese : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flux_data();
    void flux();
    void fluxCitesteCampurile();
    void manifestSiSemnatura();
    void adrese_data();
    void adrese();
    void arhiva_data();
    void arhiva();
    void prefixDedicat_data();
    void prefixDedicat();
    void schimbare();
};

void TestPiese::flux_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Builds of the items kept, in order; -1: the whole feed refused.
    QTest::addColumn<QList<qint64>>("builduri");
    QTest::newRow("doua") << rss(item("43") + item("44")) << QList<qint64>{ 43, 44 };
    // A bad item is dropped on its own and the good one after it is kept; the whole feed is
    // refused only when the XML is broken or is not RSS.
    QTest::newRow("build 0") << rss(item("0") + item("44")) << QList<qint64>{ 44 };
    QTest::newRow("build cu litere") << rss(item("4a")) << QList<qint64>();
    QTest::newRow("build negativ") << rss(item("-4")) << QList<qint64>();
    // The highest build accepted is 2^53, 9007199254740992; the next row, one higher, loses its
    // item.
    QTest::newRow("build 2^53") << rss(item("9007199254740992"))
                                << QList<qint64>{ 9007199254740992 };
    QTest::newRow("build peste 2^53") << rss(item("9007199254740993")) << QList<qint64>();
    QTest::newRow("lungime peste 256 MB") << rss(item("43", "256000001")) << QList<qint64>();
    // The limit counts in decimal, 256000000 bytes, and is itself allowed; one byte more is
    // refused in the row above.
    QTest::newRow("lungime 256 MB") << rss(item("43", "256000000")) << QList<qint64>{ 43 };
    QTest::newRow("lungime 0") << rss(item("43", "0")) << QList<qint64>();
    // The manifest puts each field on a line of its own, so a version with a line break would
    // change its layout.
    QTest::newRow("versiune cu rand nou") << rss(item("43", "100", "0.2\n")) << QList<qint64>();
    QTest::newRow("versiune goala") << rss(item("43", "100", "")) << QList<qint64>();
    QTest::newRow("sha cu majuscule")
        << rss(item("43", "100", "1", "https://d.ro/a", QByteArray(64, 'A'))) << QList<qint64>();
    QTest::newRow("sha scurt") << rss(item("43", "100", "1", "https://d.ro/a", QByteArray(63, 'a')))
                               << QList<qint64>();
    QTest::newRow("url ftp") << rss(item("43", "100", "1", "ftp://d.ro/a")) << QList<qint64>();
    QTest::newRow("fara enclosure")
        << rss("<item><dv:build>43</dv:build></item>") << QList<qint64>();
    // The prefix is still dv, but it stands for another namespace, so the fields are not found.
    // The feed itself is valid and gives an empty list, not a refusal.
    QTest::newRow("alt spatiu de nume")
        << QByteArray("<rss xmlns:dv=\"https://alt/\"><channel>" + item("43") + "</channel></rss>")
        << QList<qint64>();
    // The first 60 bytes end inside the namespace address of the opening tag, so the document is
    // not well formed.
    QTest::newRow("xml stricat") << rss(item("43")).left(60) << QList<qint64>{ -1 };
    QTest::newRow("nu e rss") << QByteArray("<feed><item/></feed>") << QList<qint64>{ -1 };
    QTest::newRow("gol") << QByteArray() << QList<qint64>{ -1 };
}

void TestPiese::flux()
{
    QFETCH(QByteArray, xml);
    QFETCH(QList<qint64>, builduri);
    const auto r = citesteFlux(xml);
    // The list with -1 is a marker and cannot be mistaken for a result, since negative builds are
    // dropped. An empty list means something else: a readable feed without a usable item.
    if (builduri == QList<qint64>{ -1 }) {
        QVERIFY(!r);
        return;
    }
    QVERIFY(r);
    QList<qint64> gasite;
    for (const ArticolFlux &a : *r)
        gasite << qint64(a.build);
    // Compares the order too, so the reader must keep the items as the feed lists them.
    QCOMPARE(gasite, builduri);
}

void TestPiese::fluxCitesteCampurile()
{
    // Written out by hand because item() has no description. The second item comes from item()
    // with "DA" in capitals, which must not count as critical.
    const auto r = citesteFlux(rss(
        "<item><dv:versiune>0.2.0</dv:versiune><dv:build>43</dv:build><dv:critica>da</dv:critica>"
        "<description><![CDATA[<ul><li>x</li></ul>]]></description>"
        "<enclosure url=\"https://d.ro/a.tar.gz\" length=\"12\" dv:sha256=\""
        + kSha + "\" dv:semnatura=\"c2Vtbg==\"/></item>"
        + item("44", "5", "1", "https://d.ro/b", kSha, "DA")));
    QVERIFY(r && r->size() == 2);
    const ArticolFlux &a = r->at(0);
    QCOMPARE(a.versiune, QStringLiteral("0.2.0"));
    QCOMPARE(a.build, 43u);
    QVERIFY(a.critica);
    // The CDATA content arrives with its tags intact, as text.
    QCOMPARE(a.descriere, std::optional<QString>(QStringLiteral("<ul><li>x</li></ul>")));
    QCOMPARE(a.url, QUrl(QStringLiteral("https://d.ro/a.tar.gz")));
    QCOMPARE(a.lungime, 12u);
    // The digest stays hex text and the signature stays base64 text; neither is decoded while
    // reading.
    QCOMPARE(a.sha256, kSha);
    QCOMPARE(a.semnatura, QByteArray("c2Vtbg=="));
    // Critical only for "da"; no description is none.
    QVERIFY(!r->at(1).critica);
    QVERIFY(!r->at(1).descriere);
}

void TestPiese::manifestSiSemnatura()
{
    ArticolFlux a;
    a.build = 43;
    a.versiune = QStringLiteral("0.2.0");
    a.lungime = 12345678;
    a.sha256 = kSha;
    const QByteArray m = manifest(a);
    // These exact bytes are what gets signed: the order of the fields, the plain decimal numbers
    // and the final line break all count. A change to the layout would make every signature over
    // the old text invalid.
    QCOMPARE(m,
        QByteArray("dravona-actualizare 1\nbuild=43\nversiune=0.2.0\nlungime=12345678\nsha256=")
            + kSha + "\n");

    CheieTest k;
    const QByteArray s = k.semneaza(m);
    QVERIFY(semnaturaValida(m, s, k.publica()));
    QByteArray schimbat = m;
    // Flips one bit of the byte at index 30, the line break after "build=43": the first line takes
    // bytes 0 to 21 and "build=43" takes 22 to 29.
    schimbat[30] = char(schimbat[30] ^ 1);
    QVERIFY(!semnaturaValida(schimbat, s, k.publica()));
    // Cut to 63 bytes and encoded again, so the base64 is well formed and only the length is
    // wrong.
    QVERIFY(!semnaturaValida(m, QByteArray::fromBase64(s).left(63).toBase64(), k.publica()));
    // A second CheieTest has a different key, so a correct signature must fail under it.
    QVERIFY(!semnaturaValida(m, s, CheieTest().publica()));
    // An empty key and a signature that is not base64 give a plain refusal, as a wrong signature
    // does.
    QVERIFY(!semnaturaValida(m, s, QByteArray()));
    QVERIFY(!semnaturaValida(m, "nu e base64!", k.publica()));

    // The key is configured as base64 text and used as raw bytes, so decoding must give back the
    // same bytes. A shortened text, 44 characters outside the alphabet and an empty text all give
    // no key.
    QCOMPARE(cheieDin(QString::fromLatin1(k.publica().toBase64())), std::optional(k.publica()));
    QVERIFY(!cheieDin(QString::fromLatin1(k.publica().toBase64()).left(43)));
    QVERIFY(!cheieDin(QString(44, u'!')));
    QVERIFY(!cheieDin(QString()));
}

void TestPiese::adrese_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("permisa");
    QTest::newRow("https") << "https://dravona.ro/flux.xml" << true;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080/a" << true;
    QTest::newRow("http 127.1.2.3") << "http://127.1.2.3/a" << true;
    QTest::newRow("http ::1") << "http://[::1]:9/a" << true;
    QTest::newRow("http localhost") << "http://localhost/a" << false;
    QTest::newRow("http alta adresa") << "http://192.0.2.1/a" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/a" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    // A user name in the address is refused even over https.
    QTest::newRow("cu utilizator") << "https://a:b@dravona.ro/" << false;
    QTest::newRow("gol") << "" << false;
}

void TestPiese::adrese()
{
    QFETCH(QString, url);
    QFETCH(bool, permisa);
    QCOMPARE(adresaPermisa(QUrl(url)), permisa);
}

void TestPiese::arhiva_data()
{
    QTest::addColumn<QList<IntrareTest>>("intrari");
    QTest::addColumn<int>("rezultat");
    // Adds one entry at the end of a prefix that is accepted by itself, so a refusal can only come
    // from that entry, after good ones have gone before it.
    const auto cu = [](IntrareTest i) {
        auto l = prefixTest(43);
        l.append(i);
        return l;
    };
    const int nepermis = int(RezultatArhiva::Nepermis);
    QTest::newRow("prefix") << prefixTest(43) << int(RezultatArhiva::Bine);
    QTest::newRow("..") << cu({ "../rau", IntrareTest::Fisier, "x", 0644, {} }) << nepermis;
    QTest::newRow(".. in mijloc") << cu({ "bin/../../rau", IntrareTest::Fisier, "x", 0644, {} })
                                  << nepermis;
    QTest::newRow("absoluta") << cu({ "/tmp/rau-dravona-test", IntrareTest::Fisier, "x", 0644, {} })
                              << nepermis;
    // An empty or "." component is refused although the path would still end up inside the tree.
    QTest::newRow("componenta goala")
        << cu({ "bin//x", IntrareTest::Fisier, "x", 0644, {} }) << nepermis;
    QTest::newRow("punct") << cu({ "./bin/x", IntrareTest::Fisier, "x", 0644, {} }) << nepermis;
    QTest::newRow("simlink afara")
        << cu({ "share/l", IntrareTest::Simlink, {}, 0777, "/etc" }) << nepermis;
    // Links are refused whatever they point to, so a target inside the tree makes no difference.
    QTest::newRow("simlink inauntru")
        << cu({ "share/l", IntrareTest::Simlink, {}, 0777, "dravona" }) << nepermis;
    QTest::newRow("hard link") << cu({ "share/h", IntrareTest::Hardlink, {}, 0644, "bin/dravona" })
                               << nepermis;
    QTest::newRow("fifo") << cu({ "share/f", IntrareTest::Fifo, {}, 0644, {} }) << nepermis;
    // Special mode bits are refused on files and on folders: setuid (04000) here, setgid (02000)
    // in the next row.
    QTest::newRow("setuid") << cu({ "share/s", IntrareTest::Fisier, "x", 04755, {} }) << nepermis;
    QTest::newRow("setgid pe dosar")
        << cu({ "share/d/", IntrareTest::Dosar, {}, 02755, {} }) << nepermis;
}

void TestPiese::arhiva()
{
    QFETCH(QList<IntrareTest>, intrari);
    QFETCH(int, rezultat);
    QTemporaryDir tmp;
    const QString ar = tmp.path() + QStringLiteral("/a.tar.gz");
    scrie(ar, arhivaTarGz(intrari));
    const QString tinta = tmp.path() + QStringLiteral("/sub/nou");
    // Only the parent is made; "nou" does not exist when the extraction starts.
    QDir().mkpath(tmp.path() + QStringLiteral("/sub"));
    QList<double> progres;
    QCOMPARE(int(extrageArhiva(ar, tinta, {}, [&](double p) { progres << p; })), rezultat);
    // Nothing ever lands outside the new tree.
    QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/rau")));
    // From "sub/nou", both "../rau" and "bin/../../rau" would resolve to "sub/rau".
    QVERIFY(!QFileInfo::exists(tmp.path() + QStringLiteral("/sub/rau")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/rau-dravona-test")));
    if (rezultat == int(RezultatArhiva::Bine)) {
        QCOMPARE(
            citeste(tinta + QStringLiteral("/bin/dravona")), QByteArray("#!/bin/sh\necho nou\n"));
        // The execute bit has to survive extraction, or the new program could not be started.
        QVERIFY(QFileInfo(tinta + QStringLiteral("/bin/dravona")).isExecutable());
        // Progress is a fraction; the last report has to be above 0 and at most 1, but need not be
        // exactly 1.
        QVERIFY(!progres.isEmpty() && progres.last() > 0 && progres.last() <= 1.0);
    }
}

void TestPiese::prefixDedicat_data()
{
    QTest::addColumn<QStringList>("fisiere");
    QTest::addColumn<bool>("dedicat");
    // The full set of places a dedicated prefix may use. The rows below add one foreign file or
    // leave something out: a missing share is fine, a missing program in bin is not.
    const QStringList baza{ "bin/dravona", "share/dravona/info.json",
        "share/applications/d.desktop", "share/icons/hicolor/x.png" };
    QTest::newRow("al programului") << baza << true;
    QTest::newRow("fara share") << QStringList{ "bin/dravona" } << true;
    QTest::newRow("alt program in bin") << (baza + QStringList{ "bin/altul" }) << false;
    QTest::newRow("lib") << (baza + QStringList{ "lib/x.so" }) << false;
    QTest::newRow("share/doc") << (baza + QStringList{ "share/doc/x" }) << false;
    QTest::newRow("fara bin") << QStringList{ "share/dravona/info.json" } << false;
    QTest::newRow("arbore de build") << QStringList{ "bin/dravona", "CMakeCache.txt" } << false;
}

void TestPiese::prefixDedicat()
{
    QFETCH(QStringList, fisiere);
    QFETCH(bool, dedicat);
    QTemporaryDir tmp;
    const QString p = tmp.path() + QStringLiteral("/pref");
    // The files hold just "x", so a prefix can be accepted without a valid info.json.
    for (const QString &f : fisiere)
        scrie(p + u'/' + f);
    QCOMPARE(::prefixDedicat(p), dedicat);
}

void TestPiese::schimbare()
{
    // The root folder is never a dedicated prefix, whatever it contains.
    QVERIFY(!::prefixDedicat(QStringLiteral("/")));
    QTemporaryDir tmp;
    const QString p = tmp.path() + QStringLiteral("/pref");
    scrie(p + QStringLiteral("/bin/dravona"), "vechi");
    // An open file of the old tree keeps reading the old bytes.
    QFile deschis(p + QStringLiteral("/bin/dravona"));
    QVERIFY(deschis.open(QIODevice::ReadOnly));

    // The staging folder is created next to the prefix, in the same parent, so the new tree need
    // not cross filesystems to take its place.
    const QString staging = creeazaStaging(p);
    QVERIFY(staging.startsWith(tmp.path() + QStringLiteral("/.dravona-nou-")));
    // Other users get no read access to the staging folder.
    QCOMPARE(QFileInfo(staging).permissions() & QFileDevice::ReadOther, QFileDevice::Permissions());
    // A missing new tree fails and leaves the prefix.
    QCOMPARE(schimbaPrefix(staging + QStringLiteral("/lipsa"), p, 42), ENOENT);
    QCOMPARE(citeste(p + QStringLiteral("/bin/dravona")), QByteArray("vechi"));

    // The new tree is a subfolder of the staging folder, so the swap moves it out and leaves the
    // staging folder itself to be cleaned up.
    scrie(staging + QStringLiteral("/prefix/bin/dravona"), "nou");
    QCOMPARE(schimbaPrefix(staging + QStringLiteral("/prefix"), p, 42), 0);
    QCOMPARE(citeste(p + QStringLiteral("/bin/dravona")), QByteArray("nou"));
    // The old tree is kept whole beside the new one until stergeVechi removes it.
    QCOMPARE(citeste(p + QStringLiteral(".vechi-42/bin/dravona")), QByteArray("vechi"));
    QCOMPARE(deschis.readAll(), QByteArray("vechi"));

    // Both cleanups get only the prefix and find the leftovers beside it by name; the last check
    // makes sure that neither touches the prefix now in use.
    stergeStagingVechi(p);
    QVERIFY(!QFileInfo::exists(staging));
    stergeVechi(p);
    QVERIFY(!QFileInfo::exists(p + QStringLiteral(".vechi-42")));
    QCOMPARE(citeste(p + QStringLiteral("/bin/dravona")), QByteArray("nou"));
}

QTEST_GUILESS_MAIN(TestPiese)
#include "tst_actualizare_piese.moc"
