// The update service against a loopback feed: a signed build is checked,
// downloaded, proven, unpacked and swapped in; every hostile answer leaves the
// installed tree exactly as it was.

#include "app/actualizare_serviciu.h"
#include "app/actualizari.h"
#include "app/sofer_inregistrat.h"
#include "controls/ceas.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "tools/arhiva_test.h"
#include "tools/server_flux.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Parent folders are created first and old content is cut off, so one call serves both a new file
// and a rewrite. The mode is set by chmod after writing, which makes it exact whatever the umask
// is. QVERIFY returns from this helper alone: on failure the calling test is marked failed but
// runs on.
void scrie(const QString &cale, const QByteArray &date, int mod = 0644)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(date);
    f.close();
    ::chmod(QFile::encodeName(cale).constData(), mode_t(mod));
}

// Every entry under a folder: name, type, mode, size, bytes or link target.
QByteArray amprentaArbore(const QString &radacina)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList toate;
    QDirIterator it(radacina, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        toate << it.next();
    // QDirIterator promises no order, so the paths are sorted before hashing; otherwise two equal
    // trees could give different prints.
    toate.sort();
    for (const QString &c : toate) {
        // lstat describes a link itself, where stat would follow it and report the target's mode
        // and size.
        struct stat st;
        ::lstat(QFile::encodeName(c).constData(), &st);
        // The path goes in relative to the root, so a tree that was only renamed keeps its print;
        // caleaFericita relies on this to compare the set-aside old prefix with the one it started
        // from. The zero bytes keep neighbouring fields apart: mode and size cannot run together
        // into the same digits.
        h.addData(c.mid(radacina.size()).toUtf8() + '\0' + QByteArray::number(st.st_mode) + '\0'
            + QByteArray::number(qint64(st.st_size)) + '\0');
        if (S_ISREG(st.st_mode)) {
            QFile f(c);
            f.open(QIODevice::ReadOnly);
            h.addData(f.readAll());
        } else if (S_ISLNK(st.st_mode)) {
            h.addData(QFile::encodeName(QFile::symLinkTarget(c)));
        }
    }
    return h.result().toHex();
}

// Returns bare names, not paths. Hidden entries must be included because the staging folders
// looked for begin with a dot. The prefix becomes part of a wildcard pattern, so a *, ? or [ in it
// would match as a wildcard.
QStringList frati(const QString &dosar, const QString &inceput)
{
    return QDir(dosar).entryList(
        { inceput + u'*' }, QDir::AllEntries | QDir::Hidden | QDir::System);
}

// One update scene: an installed prefix of build 42, a loopback server, a
// key made for this run and an offered build 43.
struct Scena
{
    // Members are destroyed in reverse order: the service in s goes before the driver, key and
    // server declared above it, and the temporary folder goes last.
    QTemporaryDir tmp;
    QString P;
    ServerFlux srv;
    CheieTest cheie;
    SoferInregistrat sofer;
    ServiciuActualizare::Config cfg;
    std::unique_ptr<ServiciuActualizare> s;
    // Filled by the relaunch callback in place of starting a program. The tests wait for it to
    // become non-empty as the sign that the installation has gone through.
    QStringList relansari;
    bool ocupat = false;
    int testeOcupat = 0;

    ArticolFlux a;
    QByteArray arhiva;
    // Three states, read by porneste: null means build the feed from the article, "-" means put no
    // feed on the server, and any other text is served as it stands.
    QByteArray fluxText;

    Scena()
    {
        P = tmp.path() + QStringLiteral("/dravona");
        scrie(P + QStringLiteral("/bin/dravona"), "#!/bin/sh\necho vechi\n", 0755);
        // The build number here and cfg.buildCurent below describe the same installed program, so
        // they are changed together.
        scrie(P + QStringLiteral("/share/dravona/info.json"),
            "{\"CFBundleShortVersionString\": \"0.1.0\", \"CFBundleVersion\": \"42\"}\n");
        scrie(P + QStringLiteral("/share/dravona/card-import.sh"), "# vechi\n");
        cfg.flux = QUrl(srv.url(QStringLiteral("/flux.xml")));
        cfg.cheie = cheie.publica();
        cfg.prefix = P;
        cfg.buildCurent = 42;
        cfg.versiuneCurenta = QStringLiteral("0.1.0");
        // The memory file lies beside the prefix, not in it, so writing it does not change the
        // print of the installed tree. The listing in ostil has to leave it out for the same
        // reason.
        cfg.fisierStare = tmp.path() + QStringLiteral("/actualizari.json");
        // The callbacks capture this, so they are valid only as long as the scene stays alive at
        // the same address.
        cfg.ocupat = [this] {
            ++testeOcupat;
            return ocupat;
        };
        cfg.relanseaza = [this](const QString &exe) { relansari << exe; };
        // Kept short so that asteaptaImportul sees its repeated busy checks quickly.
        cfg.asteptareOcupat = 0.02;
        a.versiune = QStringLiteral("0.2.0");
        a.build = 43;
        a.descriere = QStringLiteral("<ul><li>Mai rapid</li></ul>");
        a.url = QUrl(srv.url(QStringLiteral("/a.tar.gz")));
        // Comes after the version, build and description are set, because it signs the manifest
        // made from them.
        foloseste(arhivaTarGz(prefixTest(43)));
    }

    // Serves this archive and signs a manifest that matches it.
    void foloseste(const QByteArray &ar)
    {
        // Kept so that a hostile row can serve a damaged or cut copy while the article still
        // describes the good one.
        arhiva = ar;
        a.lungime = quint64(ar.size());
        a.sha256 = QCryptographicHash::hash(ar, QCryptographicHash::Sha256).toHex();
        // Length and hash must be in place before this call; signed earlier, the signature would
        // cover the old values.
        semneaza();
        srv.pune("/a.tar.gz", { 200, ar, {}, -1, -1, false });
    }
    // Call this after a change to the article that should still count as genuine. The rows that
    // test signatures change the article and leave this call out.
    void semneaza() { a.semnatura = cheie.semneaza(manifest(a)); }

    // Writes the article as it is now, with whatever signature it holds, and signs nothing itself.
    // Values are pasted in without XML escaping, so a version with "<" or a description with "]]>"
    // would break the feed.
    QByteArray flux() const
    {
        return QByteArray("<?xml version=\"1.0\"?>\n<rss version=\"2.0\" xmlns:dv=\"") + kSpatiuFlux
            + "\"><channel><title>Dravona</title>\n<item><dv:versiune>" + a.versiune.toUtf8()
            + "</dv:versiune><dv:build>" + QByteArray::number(a.build)
            + "</dv:build><dv:critica>nu</dv:critica><description><![CDATA["
            + a.descriere.value_or(QString()).toUtf8() + "]]></description><enclosure url=\""
            + a.url.toEncoded() + "\" length=\"" + QByteArray::number(a.lungime)
            + "\" type=\"application/gzip\" dv:sha256=\"" + a.sha256 + "\" dv:semnatura=\""
            + a.semnatura + "\"/></item>\n</channel></rss>\n";
    }

    // Builds the service last, so what a test changed in cfg, the article or the answers is
    // already there when the service gets its configuration. It does not start the service's own
    // schedule: a test that wants that calls s->porneste() as well.
    void porneste()
    {
        if (fluxText.isNull())
            fluxText = flux();
        // This looks at requests already received, not at answers already set. A test that put its
        // own answer for the feed must therefore set fluxText to "-", or the default feed with
        // status 200 is put in its place.
        if (!srv.cereri.contains("/flux.xml") && fluxText != "-")
            srv.pune("/flux.xml", { 200, fluxText, {}, -1, -1, false });
        s = std::make_unique<ServiciuActualizare>(sofer, cfg);
    }

    bool gata() const { return s && !s->inCiclu() && !sofer.operatii.isEmpty(); }
};

} // namespace

// Each test makes its own scene and waits with the QTRY macros, which run the event loop. The
// driver's answers to 3 and 13 come from a zero timer, so without a turning loop the cycle would
// stop at the first question.
class TestServiciu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caleaFericita();
    void ostil_data();
    void ostil();
    void anulareInTimpulDescarcarii();
    void sariPeste();
    void verificareProgramata();
    void ciclulCurentInFocus();
    void asteaptaImportul();
    void progresDeCatevaOriPeSecunda();
};

void TestServiciu::caleaFericita()
{
    Scena sc;
    const QByteArray vechi = amprentaArbore(sc.P);
    sc.porneste();
    sc.s->cautaAcum();
    QTRY_VERIFY_WITH_TIMEOUT(!sc.relansari.isEmpty(), DRAVONA_QTRY_MS);

    // Operation 1 is absent because s->porneste() was not called, only a check by hand. The runs
    // of 10 and 12 vary in length with the timing of the data, so the folded list is compared.
    QCOMPARE(sc.sofer.pasi(), (QList<int>{ 2, 3, 8, 9, 10, 11, 12, 13, 14 }));
    quint64 suma = 0;
    for (quint64 n : sc.sofer.bucati)
        suma += n;
    // Each report carries the bytes newly arrived, not a running total, so the sum must equal the
    // signed length.
    QCOMPARE(suma, sc.a.lungime);
    QCOMPARE(sc.sofer.oferita.versiune, QStringLiteral("0.2.0"));
    QCOMPARE(sc.relansari, QStringList{ sc.P + QStringLiteral("/bin/dravona") });
    // The exact list also proves that neither the feed nor the archive was asked for twice.
    QCOMPARE(sc.srv.cereri, (QList<QByteArray>{ "/flux.xml", "/a.tar.gz" }));

    // The new tree in place, the old one beside it, the staging gone.
    QFile exe(sc.P + QStringLiteral("/bin/dravona"));
    QVERIFY(exe.open(QIODevice::ReadOnly));
    QCOMPARE(exe.readAll(), QByteArray("#!/bin/sh\necho nou\n"));
    QVERIFY(QFileInfo(exe).isExecutable());
    QCOMPARE(amprentaArbore(sc.P + QStringLiteral(".vechi-42")), vechi);
    QCOMPARE(frati(sc.tmp.path(), QStringLiteral(".dravona-nou-")), QStringList());
    bool ok = false;
    const QJsonObject mem
        = QJsonDocument::fromJson(citesteUtf8(sc.cfg.fisierStare, &ok).toUtf8()).object();
    QCOMPARE(mem.value(QStringLiteral("instalat")).toInt(), 43);

    // The relaunched program of build 43 acknowledges: the record and the
    // old tree go.
    SoferInregistrat dupa;
    // Same prefix and memory file, but the running build is now 43, equal to the recorded
    // "instalat"; this is how the relaunched program looks to the service. The copied callbacks
    // still point into sc, which outlives this service.
    auto cfg = sc.cfg;
    cfg.buildCurent = 43;
    ServiciuActualizare nou(dupa, cfg);
    nou.porneste();
    // Checked without waiting: the driver confirms inside the call, so the record and the old tree
    // must be gone by the time porneste returns.
    QCOMPARE(dupa.nr(15), 1);
    QCOMPARE(frati(sc.tmp.path(), QStringLiteral("dravona.vechi-")), QStringList());
    QVERIFY(!QJsonDocument::fromJson(citesteUtf8(sc.cfg.fisierStare, &ok).toUtf8())
                 .object()
                 .contains(QStringLiteral("instalat")));
}

namespace {

// One hostile case: what to spoil, the number of the last driver operation expected, and the error
// text expected with it.
struct Ostil
{
    const char *nume;
    // Runs after the scene is built and before it starts, so it may change the article, the
    // configuration, the server's answers or the files in the prefix.
    std::function<void(Scena &)> strica;
    int operatie;
    // Empty for the rows that end in operation 6, where the driver receives no error and its text
    // stays unset.
    QString text;
};

// A good archive plus one extra entry. Passed through foloseste it is correctly hashed and signed,
// so the extra entry is the sole reason to refuse it.
QList<IntrareTest> cu(IntrareTest extra, quint64 build = 43)
{
    auto l = prefixTest(build);
    l.append(extra);
    return l;
}

const QList<Ostil> &ostile()
{
    const QString semn = ServiciuActualizare::textSemnatura();
    const QString flux = ServiciuActualizare::textFlux();
    const QString desc = ServiciuActualizare::textDescarcare();
    const QString nepermis
        = ServiciuActualizare::textInstalare(QStringLiteral("arhiva conține ceva nepermis"));
    const QString versiune = ServiciuActualizare::textInstalare(
        QStringLiteral("versiunea din arhivă nu se potrivește"));
    // Built once, on the first call, and kept for the whole run, so a row's index means the same
    // in ostil_data and in ostil.
    static const QList<Ostil> t = {
        { "octet schimbat in arhiva",
            [](Scena &s) {
                // One bit of the middle byte is flipped: the length still matches and only the
                // hash differs. The mismatch is expected under the signature text, not the
                // download text.
                QByteArray b = s.arhiva;
                b[b.size() / 2] = char(b[b.size() / 2] ^ 0x01);
                s.srv.pune("/a.tar.gz", { 200, b, {}, -1, -1, false });
            },
            7, semn },
        { "fara semnatura", [](Scena &s) { s.a.semnatura.clear(); }, 7, semn },
        { "semnatura scurta",
            [](Scena &s) {
                // Cut as bytes and encoded again, so it is still well-formed base64 and must be
                // refused for its length of 63 bytes.
                s.a.semnatura = QByteArray::fromBase64(s.a.semnatura).left(63).toBase64();
            },
            7, semn },
        { "cheie straina", [](Scena &s) { s.a.semnatura = CheieTest().semneaza(manifest(s.a)); }, 7,
            semn },
        { "cheie goala", [](Scena &s) { s.cfg.cheie.clear(); }, 7, semn },
        { "manifest cu alta versiune",
            [](Scena &s) {
                // The version changes without a new signature, so the signature still covers 0.2.0
                // while the feed says 9.9.9.
                const QByteArray sig = s.a.semnatura;
                s.a.versiune = QStringLiteral("9.9.9");
                s.a.semnatura = sig;
            },
            7, semn },
        { "arhiva altui build", [](Scena &s) { s.foloseste(arhivaTarGz(prefixTest(44))); }, 7,
            versiune },
        { "corp mai lung",
            [](Scena &s) {
                // Seven bytes more than the signed length; the row expects the download text, so
                // the excess is caught before the hash is judged.
                s.srv.pune("/a.tar.gz", { 200, s.arhiva + "in plus", {}, -1, -1, false });
            },
            7, desc },
        { "corp taiat",
            [](Scena &s) {
                // The fifth field stops the body after half of its bytes, and the last one, false,
                // means the server does not stall there as it does in anulareInTimpulDescarcarii.
                s.srv.pune("/a.tar.gz", { 200, s.arhiva, {}, -1, s.arhiva.size() / 2, false });
            },
            7, desc },
        { "../ in arhiva",
            [](Scena &s) {
                // From bin, the two steps up lead first to the archive's root and then out of it.
                s.foloseste(
                    arhivaTarGz(cu({ "bin/../../rau", IntrareTest::Fisier, "x", 0644, {} })));
            },
            7, nepermis },
        { "cale absoluta",
            [](Scena &s) {
                // The absolute path points into this scene's own temporary folder, so a file
                // written there would show up in the listing that ostil compares.
                s.foloseste(
                    arhivaTarGz(cu({ QFile::encodeName(s.tmp.path() + QStringLiteral("/rau")),
                        IntrareTest::Fisier, "x", 0644, {} })));
            },
            7, nepermis },
        { "link afara",
            [](Scena &s) {
                s.foloseste(arhivaTarGz(
                    cu({ "share/dravona/etc", IntrareTest::Simlink, {}, 0777, "/etc" })));
            },
            7, nepermis },
        { "link dinauntru",
            [](Scena &s) {
                // The target stays inside the tree, yet the row expects a refusal: symbolic links
                // are not accepted at all, wherever they lead.
                s.foloseste(arhivaTarGz(
                    cu({ "share/dravona/l", IntrareTest::Simlink, {}, 0777, "info.json" })));
            },
            7, nepermis },
        { "hard link",
            [](Scena &s) {
                s.foloseste(arhivaTarGz(
                    cu({ "share/dravona/h", IntrareTest::Hardlink, {}, 0644, "bin/dravona" })));
            },
            7, nepermis },
        { "fifo",
            [](Scena &s) {
                s.foloseste(
                    arhivaTarGz(cu({ "share/dravona/f", IntrareTest::Fifo, {}, 0644, {} })));
            },
            7, nepermis },
        { "setuid",
            [](Scena &s) {
                auto l = prefixTest(43);
                // Relies on the second entry of prefixTest being one whose mode matters; 04755 is
                // the ordinary 0755 with the setuid bit added.
                l[1].mod = 04755;
                s.foloseste(arhivaTarGz(l));
            },
            7, nepermis },
        { "arhiva cu altceva decat programul",
            [](Scena &s) {
                s.foloseste(arhivaTarGz(cu({ "lib/x.so", IntrareTest::Fisier, "x", 0644, {} })));
            },
            7, nepermis },
        { "prea multe intrari", [](Scena &s) { s.cfg.limiteArhiva.intrari = 3; }, 7, nepermis },
        { "prea multi octeti", [](Scena &s) { s.cfg.limiteArhiva.octeti = 20; }, 7, nepermis },
        { "nu e tar.gz", [](Scena &s) { s.foloseste("nu e o arhiva"); }, 7, nepermis },
        { "flux 404", [](Scena &s) { s.fluxText = "-"; }, 7, flux },
        // Never silent for the transfer timeout, yet far too slow: the
        // overall limits end the check and the download.
        { "flux picurat",
            [](Scena &s) {
                // Lowered so the row ends in about a second instead of running to the normal
                // limit.
                s.cfg.limitaFluxMs = 1000;
                s.srv.picura("/flux.xml", 100);
            },
            7, flux },
        { "arhiva picurata",
            [](Scena &s) {
                s.cfg.limitaDescarcareMs = 1000;
                s.srv.picura("/a.tar.gz", 100);
            },
            7, desc },
        { "flux 500",
            [](Scena &s) {
                // The body is a perfectly good feed, so the status code alone must cause the
                // refusal. The "-" below keeps porneste from putting a 200 answer over it.
                s.srv.pune("/flux.xml", { 500, s.flux(), {}, -1, -1, false });
                s.fluxText = "-";
            },
            7, flux },
        { "arhiva 404",
            [](Scena &s) {
                s.srv.pune("/a.tar.gz", { 404, "nu", {}, -1, -1, false });
            },
            7, desc },
        { "arhiva 500",
            [](Scena &s) {
                s.srv.pune("/a.tar.gz", { 500, s.arhiva, {}, -1, -1, false });
            },
            7, desc },
        { "xml stricat", [](Scena &s) { s.fluxText = s.flux().left(120); }, 7, flux },
        { "nu e rss", [](Scena &s) { s.fluxText = "<html><body>x</body></html>"; }, 7, flux },
        { "flux peste 1 MiB",
            [](Scena &s) {
                s.fluxText = s.flux();
                // The padding alone is 1 << 20 = 1048576 bytes, so with the rest the feed is over
                // 1 MiB. Being an XML comment, it leaves the feed well formed, and size is the one
                // thing wrong with it.
                s.fluxText.insert(
                    s.fluxText.indexOf("<channel>"), "<!--" + QByteArray(1 << 20, 'x') + "-->");
            },
            7, flux },
        { "http spre alta adresa",
            [](Scena &s) { s.a.url = QUrl(QStringLiteral("http://192.0.2.1/a.tar.gz")); }, 7,
            desc },
        { "redirectare spre alta adresa",
            [](Scena &s) {
                // The first address is on the loopback server and acceptable; only the redirect
                // leads elsewhere, so the check has to be applied to the redirect target too.
                s.a.url = QUrl(s.srv.url(QStringLiteral("/r")));
                s.srv.pune("/r",
                    { 302, {}, { { "Location", "http://192.0.2.1/a.tar.gz" } }, -1, -1, false });
            },
            7, desc },
        { "flux pe http spre alta adresa",
            [](Scena &s) { s.cfg.flux = QUrl(QStringLiteral("http://192.0.2.1/flux.xml")); }, 7,
            flux },
        { "prefix cu altceva in el",
            [](Scena &s) { scrie(s.P + QStringLiteral("/lib/altceva"), "x"); }, 7,
            ServiciuActualizare::textInstalare(
                QStringLiteral("dosarul programului nu poate fi înlocuit")) },
        { "build mai vechi",
            [](Scena &s) {
                // Signed again, so the signature is valid and the lower build number decides: the
                // user hears that there is nothing new, not that something failed.
                s.a.build = 41;
                s.semneaza();
            },
            6, QString() },
        { "acelasi build",
            [](Scena &s) {
                s.a.build = 42;
                s.semneaza();
            },
            6, QString() },
        { "lungime peste limita",
            [](Scena &s) {
                // One byte over the limit, with a valid signature. Such an offer is passed over as
                // if there were none, so operation 6 is expected and not an error.
                s.a.lungime = kLungimeMaxima + 1;
                s.semneaza();
            },
            6, QString() },
    };
    return t;
}

} // namespace

void TestServiciu::ostil_data()
{
    // The column holds just an index into ostile(), which spares the test data from having to
    // carry a std::function.
    QTest::addColumn<int>("rand");
    for (int i = 0; i < ostile().size(); ++i)
        QTest::newRow(ostile()[i].nume) << i;
}

void TestServiciu::ostil()
{
    QFETCH(int, rand);
    const Ostil &o = ostile()[rand];
    Scena sc;
    o.strica(sc);
    // Taken after strica, because a row may change the prefix itself, as the one that adds
    // lib/altceva does.
    const QByteArray inainte = amprentaArbore(sc.P);
    const QStringList alaturi
        = QDir(sc.tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    sc.porneste();
    sc.s->cautaAcum();
    QTRY_VERIFY_WITH_TIMEOUT(sc.sofer.nr(6) + sc.sofer.nr(7) > 0, DRAVONA_QTRY_MS);
    // The driver closes messages 6 and 7 inside the call, so the cycle must already be over here.
    QVERIFY(!sc.s->inCiclu());
    QCOMPARE(sc.sofer.operatii.last(), o.operatie);
    QCOMPARE(sc.sofer.eroareText, o.text);
    QCOMPARE(sc.sofer.nr(14), 0);
    QVERIFY(sc.relansari.isEmpty());
    QCOMPARE(amprentaArbore(sc.P), inainte);
    // Nothing left beside the prefix but what was there and the memory file.
    QStringList dupa
        = QDir(sc.tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dupa.removeAll(QStringLiteral("actualizari.json"));
    QCOMPARE(dupa, alaturi);
    // Nothing downloaded that was refused before the download.
    if (o.text == ServiciuActualizare::textSemnatura() && sc.sofer.nr(8) == 0)
        QVERIFY(!sc.srv.cereri.contains("/a.tar.gz"));
    // A prefix that cannot be replaced has to be noticed before the archive is requested, not
    // after a useless download.
    if (QByteArray(o.nume) == "prefix cu altceva in el")
        QVERIFY(!sc.srv.cereri.contains("/a.tar.gz"));
}

void TestServiciu::anulareInTimpulDescarcarii()
{
    Scena sc;
    // Half the archive, then the server stalls.
    sc.srv.pune("/a.tar.gz", { 200, sc.arhiva, {}, -1, sc.arhiva.size() / 2, true });
    const QByteArray inainte = amprentaArbore(sc.P);
    sc.porneste();
    sc.s->cautaAcum();
    QTRY_VERIFY_WITH_TIMEOUT(sc.sofer.nr(10) > 0, DRAVONA_QTRY_MS);
    // The driver keeps the last cancel callback it was given; by now operation 8 has replaced the
    // one from operation 2, so this cancels the download. The checks below do not wait: giving up
    // and removing the staging folder must happen within the call.
    sc.sofer.anulare();
    QCOMPARE(sc.sofer.operatii.last(), 17);
    QVERIFY(!sc.s->inCiclu());
    QCOMPARE(frati(sc.tmp.path(), QStringLiteral(".dravona-nou-")), QStringList());
    QCOMPARE(amprentaArbore(sc.P), inainte);
}

void TestServiciu::sariPeste()
{
    // Made before the scene so that it outlives the service. The clock is replaced globally, hence
    // the reset at the end of the test.
    CeasPereteManual perete(2e9);
    CeasPerete::foloseste(&perete);
    Scena sc;
    // Answer 0 to an offer means skip this build, and it is remembered. Answer 2, used further
    // down, also ends the cycle.
    sc.sofer.laGasita = 0;
    sc.porneste();
    sc.s->porneste();
    QCOMPARE(sc.sofer.operatii, QList<int>{ 1 });
    sc.s->cautaAcum();
    QTRY_COMPARE_WITH_TIMEOUT(sc.sofer.operatii, (QList<int>{ 1, 2, 3, 17 }), DRAVONA_QTRY_MS);

    // A day later the automatic check sees build 43 and stays silent.
    perete.avanseaza(25 * 3600);
    const int cereri = sc.srv.cereri.size();
    sc.s->verificareAutomata();
    QTRY_VERIFY_WITH_TIMEOUT(!sc.s->inCiclu(), DRAVONA_QTRY_MS);
    // Exactly one more request: the feed was read, and the skipped build was not downloaded.
    QCOMPARE(sc.srv.cereri.size(), cereri + 1);
    QCOMPARE(sc.sofer.operatii, (QList<int>{ 1, 2, 3, 17 }));
    // Within a day of that check it does not even ask.
    sc.s->verificareAutomata();
    QVERIFY(!sc.s->inCiclu());
    // The user still gets it offered.
    sc.sofer.laGasita = 2;
    sc.s->cautaAcum();
    QTRY_COMPARE_WITH_TIMEOUT(
        sc.sofer.operatii, (QList<int>{ 1, 2, 3, 17, 2, 3, 17 }), DRAVONA_QTRY_MS);
    CeasPerete::foloseste(nullptr);
}

void TestServiciu::verificareProgramata()
{
    // Automatic checks are on by default: the first one runs after start by
    // itself and reaches the driver only with an offer.
    Scena sc;
    // Brings the first scheduled check forward, so the test does not sit through the normal delay.
    sc.cfg.primaVerificare = 0.01;
    sc.sofer.laGasita = 2;
    sc.porneste();
    sc.s->porneste();
    // No operation 2: the search window belongs to checks the user asked for, so a scheduled one
    // goes from the permission straight to the offer.
    QTRY_COMPARE_WITH_TIMEOUT(sc.sofer.operatii, (QList<int>{ 1, 3, 17 }), DRAVONA_QTRY_MS);
    QCOMPARE(sc.srv.cereri, QList<QByteArray>{ "/flux.xml" });
    bool ok = false;
    const QJsonObject mem
        = QJsonDocument::fromJson(citesteUtf8(sc.cfg.fisierStare, &ok).toUtf8()).object();
    QCOMPARE(mem.value(QStringLiteral("automat")).toBool(), true);
    QVERIFY(mem.value(QStringLiteral("ultimaVerificare")).toDouble() > 0);
}

void TestServiciu::ciclulCurentInFocus()
{
    Scena sc;
    // A feed that never finishes keeps the automatic check running.
    sc.srv.pune("/flux.xml", { 200, sc.flux(), {}, -1, 10, true });
    sc.fluxText = "-";
    sc.porneste();
    sc.s->verificareAutomata();
    QVERIFY(sc.s->inCiclu());
    QCOMPARE(sc.sofer.operatii, QList<int>());
    // The automatic check is still running, so this call turns it into a visible one with
    // operation 2. The next call finds it visible already and just brings it to the front with 16.
    sc.s->cautaAcum();
    QCOMPARE(sc.sofer.operatii, QList<int>{ 2 });
    sc.s->cautaAcum();
    QCOMPARE(sc.sofer.operatii, (QList<int>{ 2, 16 }));
    sc.sofer.anulare();
    QCOMPARE(sc.sofer.operatii, (QList<int>{ 2, 16, 17 }));
    QVERIFY(!sc.s->inCiclu());
}

void TestServiciu::asteaptaImportul()
{
    // The real test: an import whose status file says it works.
    Scena sc;
    // Replaces the scene's own callback but keeps counting, because the count is how the test
    // knows the service is asking again and again.
    sc.cfg.ocupat = [&sc] {
        ++sc.testeOcupat;
        return Actualizari::importSauBackupLucreaza();
    };
    asiguraDate();
    scrie(STARE(), "state=running\n");
    sc.porneste();
    sc.s->cautaAcum();
    // Five busy answers show that the service keeps waiting. Meanwhile the user's yes to 13 has
    // been given, but nothing may be installed and no old tree set aside.
    QTRY_VERIFY_WITH_TIMEOUT(sc.testeOcupat >= 5, DRAVONA_QTRY_MS);
    QCOMPARE(sc.sofer.operatii.last(), 13);
    QVERIFY(sc.relansari.isEmpty());
    QVERIFY(QFileInfo(sc.P + QStringLiteral(".vechi-42")).exists() == false);
    // Nothing tells the service of this change; it finds out the next time it asks.
    scrie(STARE(), "state=done\n");
    QTRY_VERIFY_WITH_TIMEOUT(!sc.relansari.isEmpty(), DRAVONA_QTRY_MS);
    QCOMPARE(sc.sofer.operatii.last(), 14);
}

void TestServiciu::progresDeCatevaOriPeSecunda()
{
    // An archive of 20 001 entries: each one reported would lay the window
    // out 20 001 times on the main thread.
    Scena sc;
    auto l = prefixTest(43);
    l.append({ "share/dravona/multe/", IntrareTest::Dosar, {}, 0755, {} });
    for (int i = 0; i < 20000; ++i)
        l.append(
            { "share/dravona/multe/" + QByteArray::number(i), IntrareTest::Fisier, {}, 0644, {} });
    sc.foloseste(arhivaTarGz(l));
    // The archive holds the prefix entries plus one folder and 20000 files, so the limit is raised
    // above that to keep the archive acceptable.
    sc.cfg.limiteArhiva.intrari = 30000;
    sc.porneste();
    QElapsedTimer ceas;
    ceas.start();
    sc.s->cautaAcum();
    QTRY_VERIFY_WITH_TIMEOUT(!sc.relansari.isEmpty(), 300000);
    // However long it took, at most a few reports a second (and the first).
    const qint64 maxim = 2 + ceas.elapsed() / 200;
    // The allowance is one report per 200 ms plus two: a run of 3000 ms may give 2 + 15 = 17
    // reports. The bound grows with the measured time, so a slow machine does not fail the test.
    QVERIFY2(sc.sofer.nr(12) >= 1 && sc.sofer.nr(12) <= maxim,
        qPrintable(QStringLiteral("%1 reports in %2 ms").arg(sc.sofer.nr(12)).arg(ceas.elapsed())));
    QVERIFY(sc.sofer.nr(10) >= 1 && sc.sofer.nr(10) <= maxim);
    quint64 suma = 0;
    for (quint64 n : sc.sofer.bucati)
        suma += n;
    // Thinning out the reports must not lose bytes: what arrives between two reports has to be
    // added to a later one.
    QCOMPARE(suma, sc.a.lungime);
    QVERIFY(QFileInfo::exists(sc.P + QStringLiteral("/share/dravona/multe/19999")));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestServiciu)
#include "tst_actualizare_serviciu.moc"
