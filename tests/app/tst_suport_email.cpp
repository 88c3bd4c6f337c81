// The support request from the settings pane: what it says, what it attaches
// and how it reaches the user's mail program.
#include <QtTest>

#include "app/delegat.h"
#include "app/panou_setari.h"
#include "app/suport.h"
#include "controls/eticheta.h"
#include "controls/timp_test.h"
#include "gazduit.h"
#include "panel/panou.h"
#include "platform/pachet.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonObject>
#include <QUrlQuery>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void scrieFisier(const QString &cale, const QByteArray &c)
{
    QDir().mkpath(QFileInfo(cale).path());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(c), c.size());
}

QString build()
{
    return Pachet::info().value("CFBundleVersion").toString();
}

// Recording stand-ins for the desktop's mail tools, first on PATH.
struct Unelte
{
    QTemporaryDir dir;
    QByteArray pathVechi = qgetenv("PATH");
    Unelte(const QByteArray &handler, const QByteArray &email)
    {
        if (!handler.isNull())
            unealta("xdg-mime", "#!/bin/sh\nprintf '%s' '" + handler + "'\n");
        if (!email.isNull())
            unealta("xdg-email",
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$(dirname "
                "\"$0\")/argv\"\n"
                    + email);
        // Only our tools and the basic utilities they use.
        QFile::link("/bin/sh", dir.filePath("sh"));
        QFile::link("/usr/bin/dirname", dir.filePath("dirname"));
        QFile::link("/usr/bin/sleep", dir.filePath("sleep"));
        qputenv("PATH", dir.path().toLocal8Bit());
    }
    ~Unelte() { qputenv("PATH", pathVechi); }
    void unealta(const char *nume, const QByteArray &script)
    {
        const QString f = dir.filePath(nume);
        scrieFisier(f, script);
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QStringList argv() const
    {
        QFile f(dir.filePath("argv"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList r;
        for (const QByteArray &a : f.readAll().split('\0'))
            r << QString::fromUtf8(a);
        r.removeLast();
        return r;
    }
};

// Catches the mailto address the fallback opens.
class Prinde : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urluri;
public Q_SLOTS:
    void deschide(const QUrl &u) { urluri << u; }
};

// A query value decoded by hand: QUrlQuery would leave "+" ambiguous.
QString valoare(const QUrl &u, const QString &cheie)
{
    for (const QString &p : u.query(QUrl::FullyEncoded).split('&'))
        if (p.startsWith(cheie + "="))
            return QString::fromUtf8(
                QByteArray::fromPercentEncoding(p.mid(cheie.size() + 1).toLatin1()));
    return {};
}

} // namespace

class TstSuportEmail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName("Dravona");
        QDir().mkpath(DATE());
        QDesktopServices::setUrlHandler("mailto", &m_prinde, "deschide");
    }
    void cleanup()
    {
        QFile::remove(CONF());
        QFile::remove(LOGFILE());
        m_prinde.urluri.clear();
    }

    void raport_data();
    void raport();
    void corpSiSubiect();
    void coada_data();
    void coada();
    void coadaMareCitesteDoarSfarsitul();
    void redactare_data();
    void redactare();
    void atasamentPrivat();
    void mailtoSeDecodeaza();
    void trimitere_data();
    void trimitere();
    void dinMeniu();
    void compozitorRamasDeschis();
    void xdgEmailNuInterpreteaza();

private:
    Prinde m_prinde;
};

void TstSuportEmail::raport_data()
{
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QStringList>("linii");
    QTest::newRow("fara folder") << "DEST_DRIVE=\"/media/x/1TB\"\n"
                                 << QStringList{ "Destinație: 1TB › (nealeasă)",
                                        "Copie de rezervă: oprită", "Verificare completă: oprită",
                                        "Când intră un card: Întreabă" };
    QTest::newRow("backup fara disc, 5s")
        << "DEST_DRIVE=\"/media/x/1TB\"\nDEST_FOLDER=\"Poze/2024\"\nBACKUP=\"da\"\n"
           "VERIFICARE=\"da\"\nSTART_MODE=\"5s\"\n"
        << QStringList{ "Destinație: 1TB › Poze/2024", "Copie de rezervă: pornită, disc nealeas",
               "Verificare completă: pornită", "Când intră un card: După 5 s" };
    QTest::newRow("backup pe disc, automat")
        << "DEST_DRIVE=\"/media/x/1TB\"\nBACKUP=\"da\"\nBACKUP_DRIVE=\"/media/x/Rezerva\"\n"
           "START_MODE=\"automat\"\n"
        << QStringList{ "Destinație: 1TB › (nealeasă)", "Copie de rezervă: pornită pe Rezerva",
               "Verificare completă: oprită", "Când intră un card: Automat" };
    QTest::newRow("backup oprit, mod necunoscut")
        << "DEST_DRIVE=\"/media/x/1TB\"\nBACKUP=\"nu\"\nBACKUP_DRIVE=\"/media/x/Rezerva\"\n"
           "START_MODE=\"xyz\"\n"
        << QStringList{ "Destinație: 1TB › (nealeasă)", "Copie de rezervă: oprită",
               "Verificare completă: oprită", "Când intră un card: Întreabă" };
}

void TstSuportEmail::raport()
{
    QFETCH(QString, conf);
    QFETCH(QStringList, linii);
    scrieFisier(CONF(), "# Dravona\n" + conf.toUtf8());
    const QStringList r = SuportEmail::raport().split('\n');
    QCOMPARE(r.size(), 7);
    const QJsonObject info = Pachet::info();
    QCOMPARE(r[0],
        "Dravona " + info.value("CFBundleShortVersionString").toString() + " (build " + build()
            + ")");
    QCOMPARE(r[1], "Linux " + QSysInfo::prettyProductName() + " · " + QSysInfo::kernelVersion());
    QVERIFY(r[2].startsWith("Calculator: "));
    QVERIFY(r[2].toUtf8().size() <= 12 + 63);
    QCOMPARE(r.mid(3), linii);
}

void TstSuportEmail::corpSiSubiect()
{
    QCOMPARE(SuportEmail::corp("R"),
        QString("Bună,\n\nCe s-a întâmplat:\n\n\nCe te așteptai să se întâmple:\n\n\nDacă poți, "
                "adaugă o captură de ecran. Jurnalul aplicației e atașat; ne ajută să vedem exact "
                "ce a făcut Dravona.\n\n——\nR"));
    QCOMPARE(SuportEmail::subiect(), "Dravona · suport · build " + build());
    QVERIFY(!build().isEmpty());
    QCOMPARE(SuportEmail::build(), build());
}

void TstSuportEmail::coada_data()
{
    QTest::addColumn<QByteArray>("jurnal");
    QTest::addColumn<QString>("coada");
    QByteArray o1000, o10;
    QStringList ultimele;
    for (int i = 1; i <= 1000; ++i) {
        o1000 += "linia " + QByteArray::number(i) + "\n";
        if (i > 601)
            ultimele << "linia " + QString::number(i);
    }
    ultimele << "";
    for (int i = 1; i <= 10; ++i)
        o10 += "l" + QByteArray::number(i) + "\n";
    QTest::newRow("1000 de linii") << o1000 << ultimele.join('\n');
    QTest::newRow("10 linii") << o10 << QString::fromLatin1(o10);
    QTest::newRow("fara sfarsit de linie") << QByteArray("a\nb") << "a\nb";
    QTest::newRow("octeti gresiti") << QByteArray("a\xff\xfe b\n") << QString("a\uFFFD\uFFFD b\n");
    QTest::newRow("gol") << QByteArray("") << QString();
    QTest::newRow("lipsa") << QByteArray() << QString();
}

void TstSuportEmail::coada()
{
    QFETCH(QByteArray, jurnal);
    if (!jurnal.isNull())
        scrieFisier(LOGFILE(), jurnal);
    QTEST(SuportEmail::coadaJurnal(LOGFILE()), "coada");
}

void TstSuportEmail::coadaMareCitesteDoarSfarsitul()
{
    // 40 MB of log: only the blocks holding the last 400 lines are read.
    QByteArray linie(99, 'x');
    linie += '\n';
    {
        QDir().mkpath(DATE());
        QFile f(LOGFILE());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray bloc;
        for (int i = 0; i < 10000; ++i)
            bloc += linie;
        for (int i = 0; i < 40; ++i)
            QCOMPARE(f.write(bloc), bloc.size());
        f.write("ultima");
    }
    qint64 cititi = 0;
    const QString c = SuportEmail::coadaJurnal(LOGFILE(), &cititi);
    QCOMPARE(c.count('\n'), 399);
    QVERIFY(c.endsWith("\nultima"));
    QVERIFY2(cititi <= 128 * 1024, qPrintable(QString::number(cititi)));
    // A log of one endless line is cut too.
    scrieFisier(LOGFILE(), QByteArray(20 * 1024 * 1024, 'y'));
    SuportEmail::coadaJurnal(LOGFILE(), &cititi);
    QVERIFY(cititi <= 9 * 1024 * 1024);
}

void TstSuportEmail::redactare_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rezultat");
    QTest::newRow("smb cu parola") << "/home/ana"
                                   << "montat smb://ana:secret@nas/foto ok"
                                   << "montat smb://***@nas/foto ok";
    QTest::newRow("utilizator") << "/home/ana"
                                << "sursa //ana@nas/foto"
                                << "sursa //***@nas/foto";
    QTest::newRow("fara acreditari") << "/home/ana"
                                     << "//nas/foto și smb://nas/x"
                                     << "//nas/foto și smb://nas/x";
    QTest::newRow("parola=") << "/home/ana"
                             << "parola=x1 token=abc&key=K password=p;"
                             << "parola=*** token=***&key=*** password=***;";
    QTest::newRow("majuscule") << "/home/ana"
                               << "PASSWORD=hunter2"
                               << "PASSWORD=***";
    QTest::newRow("acasa") << "/home/ana"
                           << "copiez în /home/ana/Poze și '/home/ana'"
                           << "copiez în ~/Poze și '~'";
    QTest::newRow("alt dosar") << "/home/ana"
                               << "/home/anabela/x și /x/home/ana/y"
                               << "/home/anabela/x și /x/home/ana/y";
    QTest::newRow("HOME=/") << "/"
                            << "/home/ana/x parola=1"
                            << "/home/ana/x parola=***";
    QTest::newRow("access_token si api_key")
        << "/home/ana"
        << "GET /f?access_token=ya29.A0&api_key=K9 client_secret=s3 X-Api-Key=v"
        << "GET /f?access_token=***&api_key=*** client_secret=*** X-Api-Key=***";
    QTest::newRow("secret si passwd") << "/home/ana"
                                      << "secret=abc passwd=hunter2,"
                                      << "secret=*** passwd=***,";
    QTest::newRow("json") << "/home/ana"
                          << R"({"user": "ana", "password": "p\"a;s s", "api_key":"K"})"
                          << R"({"user": "ana", "password": "***", "api_key":"***"})";
    QTest::newRow("bearer") << "/home/ana"
                            << "Authorization: Bearer eyJhbGciOi.x-y_z= trimis"
                            << "Authorization: Bearer *** trimis";
    QTest::newRow("gvfs user=") << "/home/ana"
                                << "/run/user/0/gvfs/smb-share:server=nas,share=foto,user=ana/DCIM"
                                << "/run/user/0/gvfs/smb-share:server=nas,share=foto,user=***/DCIM";
    QTest::newRow("cuvinte fara valori") << "/home/ana"
                                         << "user ana, token gol, monkeys=3"
                                         << "user ana, token gol, monkeys=3";
    QTest::newRow("HOME gol") << ""
                              << "/home/ana/x"
                              << "/home/ana/x";
}

void TstSuportEmail::redactare()
{
    QFETCH(QString, home);
    QFETCH(QString, text);
    QTEST(SuportEmail::redacteaza(text, home), "rezultat");
}

void TstSuportEmail::atasamentPrivat()
{
    const QString dosar = SuportEmail::dosarAtasament();
    QCOMPARE(dosar, HOME() + "/.cache/Dravona/suport");
    // A link planted at the attachment's name: replaced, its target untouched.
    QDir().mkpath(dosar);
    QFile::setPermissions(dosar,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOther);
    const QString victima = HOME() + "/victima";
    scrieFisier(victima, "de pastrat");
    const QString nume = dosar + "/Dravona-jurnal-" + build() + ".txt";
    QVERIFY(QFile::link(victima, nume));

    QCOMPARE(SuportEmail::scrieAtasament("raport\n\ncoada"), nume);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(dosar).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0700));
    QCOMPARE(::lstat(QFile::encodeName(nume).constData(), &st), 0);
    QVERIFY(S_ISREG(st.st_mode));
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QFile f(nume);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("raport\n\ncoada"));
    QFile v(victima);
    QVERIFY(v.open(QIODevice::ReadOnly));
    QCOMPARE(v.readAll(), QByteArray("de pastrat"));
    // Nothing but the attachment in the folder (no leftover temporary file).
    QCOMPARE(QDir(dosar).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{ QFileInfo(nume).fileName() });

    // A link in place of the folder is refused.
    QDir(dosar).removeRecursively();
    QDir().mkpath(HOME() + "/altundeva");
    QVERIFY(QFile::link(HOME() + "/altundeva", dosar));
    QCOMPARE(SuportEmail::scrieAtasament("x"), QString());
    QCOMPARE(QDir(HOME() + "/altundeva").entryList(QDir::Files | QDir::Hidden), QStringList());
    QFile::remove(dosar);
}

void TstSuportEmail::mailtoSeDecodeaza()
{
    const QString subiect = "Dravona · suport · build 7 & + = # ?";
    const QString corp = "Bună,\nț 1+1=2 & 50% #x ?y\n\n——\nfinal";
    const QUrl u(SuportEmail::mailto("suport@dravona.ro", subiect, corp), QUrl::StrictMode);
    QVERIFY(u.isValid());
    QCOMPARE(u.scheme(), QString("mailto"));
    QCOMPARE(u.path(), QString("suport@dravona.ro"));
    QCOMPARE(valoare(u, "subject"), subiect);
    QString b = valoare(u, "body");
    QVERIFY(b.contains("\r\n"));
    QVERIFY(!b.remove("\r\n").contains('\n'));
    QCOMPARE(valoare(u, "body").replace("\r\n", "\n"), corp);
}

void TstSuportEmail::trimitere_data()
{
    QTest::addColumn<QByteArray>("handler");
    QTest::addColumn<QByteArray>("email");
    QTest::addColumn<bool>("deschis");
    QTest::newRow("compozitor") << QByteArray("thunderbird.desktop") << QByteArray("exit 0\n")
                                << true;
    QTest::newRow("esec") << QByteArray("thunderbird.desktop") << QByteArray("exit 3\n") << false;
    QTest::newRow("fara handler") << QByteArray("") << QByteArray("exit 0\n") << false;
    QTest::newRow("fara xdg-email") << QByteArray("thunderbird.desktop") << QByteArray() << false;
}

void TstSuportEmail::trimitere()
{
    QFETCH(QByteArray, handler);
    QFETCH(QByteArray, email);
    QFETCH(bool, deschis);
    scrieFisier(CONF(), "# Dravona\nDEST_DRIVE=\"/media/x/1TB\"\n");
    QByteArray jurnal;
    for (int i = 0; i < 5; ++i)
        jurnal += "montat smb://ana:secret@nas/foto în " + HOME().toUtf8() + "/x\n";
    scrieFisier(LOGFILE(), jurnal);
    Unelte u(handler, email);
    Gazduit g;
    PanouSetari &s = *g.s;
    QGuiApplication::clipboard()->setText("vechi");
    s.scrieSuportului();

    const QString fisier = SuportEmail::dosarAtasament() + "/Dravona-jurnal-" + build() + ".txt";
    const QString raport = SuportEmail::raport();
    const QString coada = QString("montat smb://***@nas/foto în ~/x\n").repeated(5);
    QFile f(fisier);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), raport + "\n\n" + coada);
    if (deschis) {
        QTRY_COMPARE_WITH_TIMEOUT(s.stSuport->text(),
            QString("E-mailul s-a deschis, cu jurnalul atașat."), DRAVONA_QTRY_MS);
        QCOMPARE(u.argv(),
            QStringList({ "--utf8",
                SuportEmail::mesaj(SuportEmail::subiect(), SuportEmail::corp(raport), fisier) }));
        const QUrl m(u.argv().value(1), QUrl::StrictMode);
        QCOMPARE(m.path(), QString("suport@dravona.ro"));
        QCOMPARE(valoare(m, "body").replace("\r\n", "\n"), SuportEmail::corp(raport));
        QCOMPARE(valoare(m, "attach"), fisier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("vechi"));
        QVERIFY(m_prinde.urluri.isEmpty());
        return;
    }
    // With nowhere to compose, the user is told where to write.
    QTRY_COMPARE_WITH_TIMEOUT(s.stSuport->text(),
        QString("Jurnalul e copiat: trimite-l la suport@dravona.ro, cu Ctrl+V."), DRAVONA_QTRY_MS);
    QCOMPARE(QGuiApplication::clipboard()->text(), raport + "\n\n" + coada);
    QCOMPARE(m_prinde.urluri.size(), 1);
    const QUrl url = m_prinde.urluri.first();
    QCOMPARE(url.path(), QString("suport@dravona.ro"));
    QCOMPARE(valoare(url, "subject"), SuportEmail::subiect());
    QCOMPARE(valoare(url, "body").replace("\r\n", "\n"),
        SuportEmail::corp(raport) + "\n\n(Jurnalul e copiat: lipește-l aici, cu Ctrl+V.)");
}

// The menu's "Scrie suportului" reaches the pane the shell's panel hosts,
// whose row tells how it went.
void TstSuportEmail::dinMeniu()
{
    scrieFisier(CONF(), "# Dravona\nDEST_DRIVE=\"/media/x/1TB\"\n");
    Gazduit g;
    PanouSetari &s = *g.s;
    Delegat d;
    d.panou = &g.p;
    Unelte u("thunderbird.desktop", "exit 0\n");
    d.scrieEmail();
    QTRY_COMPARE_WITH_TIMEOUT(
        s.stSuport->text(), QString("E-mailul s-a deschis, cu jurnalul atașat."), DRAVONA_QTRY_MS);
}

void TstSuportEmail::compozitorRamasDeschis()
{
    // A client that keeps xdg-email in the foreground: opened after 10 s on
    // the clock, and the composer is left running.
    TimpTest timp;
    Unelte u("thunderbird.desktop", "echo $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 300\n");
    Gazduit g;
    PanouSetari &s = *g.s;
    s.scrieSuportului();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(u.dir.filePath("pid")), DRAVONA_QTRY_MS);
    timp.avanseaza(9);
    QCoreApplication::processEvents();
    QCOMPARE(
        s.stSuport->text(), QString("Ceva nu merge? Ne scrii din aplicație, cu jurnalul atașat."));
    timp.avanseaza(1.5);
    QCOMPARE(s.stSuport->text(), QString("E-mailul s-a deschis, cu jurnalul atașat."));
    QFile pf(u.dir.filePath("pid"));
    QVERIFY(pf.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pf.readAll().trimmed().toInt());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), 0);
    ::kill(pid, SIGTERM);
}

void TstSuportEmail::xdgEmailNuInterpreteaza()
{
    // Debian's own xdg-email, with a mail program that records what it is
    // given: a folder named with a shell escape reaches the message whole.
    QTemporaryDir dir;
    const QByteArray pathVechi = qgetenv("PATH");
    const QByteArray mailerVechi = qgetenv("MAILER");
    auto unealta = [&dir](const char *nume, const QByteArray &script) {
        const QString f = dir.filePath(nume);
        scrieFisier(f, script);
        QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    unealta("xdg-mime", "#!/bin/sh\nprintf 'alt-client.desktop'\n");
    unealta("client", "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/adresa\"\n");
    QVERIFY(QFile::link("/usr/bin/xdg-email", dir.filePath("xdg-email")));
    qputenv("PATH", dir.path().toLocal8Bit() + ":/usr/bin:/bin");
    qputenv("MAILER", dir.filePath("client").toLocal8Bit());
    scrieFisier(CONF(),
        "# Dravona\nDEST_DRIVE=\"/media/x/1TB\"\nDEST_FOLDER=\"Poze\\\\cNunta \\\\n%s $HOME\"\n");
    {
        Gazduit g;
        PanouSetari &s = *g.s;
        s.scrieSuportului();
        QTRY_COMPARE_WITH_TIMEOUT(s.stSuport->text(),
            QString("E-mailul s-a deschis, cu jurnalul atașat."), DRAVONA_QTRY_MS);
    }
    qputenv("PATH", pathVechi);
    if (mailerVechi.isNull())
        qunsetenv("MAILER");
    else
        qputenv("MAILER", mailerVechi);

    const QString raport = SuportEmail::raport();
    QVERIFY2(raport.contains("Poze\\cNunta \\n%s $HOME"), qPrintable(raport));
    QFile f(dir.filePath("adresa"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QUrl m(QString::fromUtf8(f.readAll()), QUrl::StrictMode);
    QVERIFY(m.isValid());
    QCOMPARE(m.path(), QString("suport@dravona.ro"));
    QCOMPARE(valoare(m, "subject"), SuportEmail::subiect());
    QCOMPARE(valoare(m, "body").replace("\r\n", "\n"), SuportEmail::corp(raport));
    QCOMPARE(valoare(m, "attach"),
        SuportEmail::dosarAtasament() + "/Dravona-jurnal-" + build() + ".txt");
}

QTEST_MAIN(TstSuportEmail)
#include "tst_suport_email.moc"
