// A share destination remounted by the reachability check, through real
// Samba and GVfs (started by tests/services/retea/share_gvfs.test.sh): a
// guest share silently; a password share through the questions, with the
// panel stepped aside meanwhile and a second START refused; a dialog given
// up, with the red text and the panel back.
#include "controls/eticheta.h"
#include "panel/panou.h"
#include "platform/gio_montare.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/retea/share.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// Answers the mount questions without a dialog and inside the call itself: the request is counted,
// the hook runs, then the prepared reply goes back through the callback.
struct Intrebari : IntrebariMontare
{
    // Runs before the reply is given, so the test sees the panel while the mount is still waiting
    // for an answer.
    std::function<void()> laCerere;
    // Left empty, it stands for a dialog given up.
    std::optional<RaspunsParola> raspuns;
    int cereri = 0;
    void cereParola(
        const CerereParola &, std::function<void(std::optional<RaspunsParola>)> r) override
    {
        ++cereri;
        if (laCerere)
            laCerere();
        r(raspuns);
    }
    void intreaba(const QString &, const QStringList &, std::function<void(int)> r) override
    {
        r(-1);
    }
    void inchide() override { }
};

// Where GVfs shows the mounted share as a folder. It has to match what caleShare returns after
// mounting, since the two are compared: "secret" ends in "share=secret".
QString caleGvfs(const QString &share)
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR")
        + QStringLiteral("/gvfs/smb-share:server=127.0.0.1,share=") + share;
}

} // namespace

class TstLocShare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
        QVERIFY(QDir().mkpath(DATE()));
        // Mount requests get the same object the test holds, so changing its contents in a row
        // changes the next reply.
        folosesteIntrebari([this] { return intrebari; });
    }

    void remontare_data()
    {
        QTest::addColumn<QString>("share");
        QTest::addColumn<bool>("parola"); // answer the questions with the right password
        QTest::addColumn<bool>("asteptat");
        // Each row has a share of its own, because one mounted by an earlier row would break the
        // unmounted start that remontare requires.
        QTest::newRow("oaspeti, fara intrebari") << QStringLiteral("share") << false << true;
        QTest::newRow("parola din dialog") << QStringLiteral("secret") << true << true;
        QTest::newRow("dialog abandonat") << QStringLiteral("privat") << false << false;
    }

    // Makes a card remember an unmounted share, asks for the destination once, then checks the
    // answer, the panel seen during the question and the panel left afterwards.
    void remontare()
    {
        QFETCH(QString, share);
        QFETCH(bool, parola);
        QFETCH(bool, asteptat);
        const QString drive = caleGvfs(share);
        const QUrl sursa(QStringLiteral("smb://127.0.0.1/") + share);
        QVERIFY(caleShare(sursa).isEmpty());
        QVERIFY(Conf::scrie(drive, QStringLiteral("Poze")));
        QFile f(caleDate(u"/tinte-card.json"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The key must equal the card's uuid set below; "sursa" is the address to remount when the
        // drive folder is absent.
        f.write(QStringLiteral(R"({"CARD-1": {"drive": "%1", "folder": "Poze", "sursa": "%2"}})")
                    .arg(drive, sursa.toString())
                    .toUtf8());
        f.close();

        Panou p;
        Card c;
        c.cale = QStringLiteral("/media/test/FOTO");
        c.uuid = QStringLiteral("CARD-1");
        p.flux().carduri = { c };
        p.flux().cardAles = c.cale;
        p.deschide();

        *intrebari = Intrebari();
        if (parola)
            intrebari->raspuns = RaspunsParola{ QStringLiteral("daemon"), QString(),
                qEnvironmentVariable("SHARE_PAROLA") };
        // What the panel looks like while the system asks.
        QString textLaCerere;
        // These start at the opposite of what is expected, so a hook that never ran fails the
        // checks.
        bool deschisLaCerere = true, conectareLaCerere = false;
        int aDoua = 0;
        bool aDouaOk = true;
        // The hook refers to this row's locals; the reset at the start of the next row drops it.
        intrebari->laCerere = [&] {
            textLaCerere = p.confirmare->text();
            deschisLaCerere = p.deschis;
            conectareLaCerere = p.flux().conectareInCurs.has_value();
            p.flux().asiguraTinta([&](bool ok) {
                ++aDoua;
                aDouaOk = ok;
            });
        };

        int apeluri = 0;
        // Starts wrong on purpose: only the callback can make the comparison pass.
        bool ok = !asteptat;
        p.flux().asiguraTinta([&](bool r) {
            ++apeluri;
            ok = r;
        });
        // Leaves time for two full mount attempts plus ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(apeluri, 1, msLimitaMontare * 2 + 10000);
        QCOMPARE(ok, asteptat);
        QVERIFY(!p.flux().montareInCurs);
        // A late second answer would show up here; the callback must come exactly once.
        QTest::qWait(200);
        QCOMPARE(apeluri, 1);

        if (share == u"share") {
            QCOMPARE(intrebari->cereri, 0);
            QVERIFY(p.deschis);
            QVERIFY(!p.flux().conectareInCurs);
        } else {
            QVERIFY(intrebari->cereri >= 1);
            QCOMPARE(textLaCerere, QStringLiteral("Mă conectez la 127.0.0.1…"));
            QVERIFY(!deschisLaCerere);
            QVERIFY(conectareLaCerere);
            // START pressed again during the remount: refused, the remount
            // goes on.
            QTRY_COMPARE_WITH_TIMEOUT(aDoua, 1, 60000);
            QVERIFY(!aDouaOk);
        }
        if (asteptat) {
            QCOMPARE(caleShare(sursa), drive);
            QVERIFY(QFileInfo(drive).isDir());
            QVERIFY(p.confirmare->text().isEmpty());
            // Mounted now: the next check needs no remount.
            int inca = 0;
            // A refusal adds 100, so the sum reaches 1 only when the first answer is a success.
            p.flux().asiguraTinta([&](bool r) { inca += r ? 1 : 100; });
            QTRY_COMPARE_WITH_TIMEOUT(inca, 1, DRAVONA_QTRY_MS);
        } else {
            QCOMPARE(p.confirmare->text(),
                QStringLiteral("Nu m-am putut conecta la 127.0.0.1. Conectează-te din managerul "
                               "de fișiere și apasă START."));
            QVERIFY(p.deschis);
            QVERIFY(!p.flux().conectareInCurs);
        }
    }

private:
    std::shared_ptr<Intrebari> intrebari = std::make_shared<Intrebari>();
};

QTEST_MAIN(TstLocShare)
#include "tst_loc_share.moc"
