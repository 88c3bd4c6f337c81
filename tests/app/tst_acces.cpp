// The access probe as another user sees a card: only a refusal by permission
// reads as refused.
#include <QtTest>

#include "app/acces.h"
#include "tools/fixtura_discuri.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The probe run as the user "nobody" (root reads everything), in a child
// process; the result comes back as its exit code.
Acces caNobody(const QByteArray &cale)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
            || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(9);
        ::_exit(int(sondaAcces(cale)));
    }
    int stare = 0;
    ::waitpid(pid, &stare, 0);
    if (!WIFEXITED(stare) || WEXITSTATUS(stare) > 2)
        return Acces(-1);
    return Acces(WEXITSTATUS(stare));
}

} // namespace

Q_DECLARE_METATYPE(Acces)

class TstAcces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(::geteuid(), uid_t(0)); }
    void cardulAltuiUtilizator();
    void dosare_data();
    void dosare();
};

void TstAcces::cardulAltuiUtilizator()
{
    // A card mounted by root through FUSE without allow_other: the kernel
    // refuses every other user.
    FixturaDiscuri d;
    const DiscTest card = d.nou("exfat", "CARD", "64M");
    QVERIFY(!card.loop.isEmpty());
    QVERIFY(QDir().mkpath(card.cale + "/DCIM"));
    const QByteArray c = QFile::encodeName(card.cale);
    QCOMPARE(sondaAcces(c), Acces::Acordat);
    QCOMPARE(caNobody(c), Acces::Refuzat);
    QCOMPARE(caNobody(c + "/DCIM"), Acces::Refuzat);
    // The card pulled: its folder is gone, which says nothing about access.
    d.curata();
    QCOMPARE(sondaAcces(c + "/DCIM"), Acces::Nedeterminat);
}

void TstAcces::dosare_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<Acces>("root");
    QTest::addColumn<Acces>("nobody");
    QTest::newRow("0700") << "0700" << Acces::Acordat << Acces::Refuzat;
    QTest::newRow("0755") << "0755" << Acces::Acordat << Acces::Acordat;
    QTest::newRow("lipsa") << "lipsa" << Acces::Nedeterminat << Acces::Nedeterminat;
    QTest::newRow("fisier") << "fisier" << Acces::Nedeterminat << Acces::Nedeterminat;
}

void TstAcces::dosare()
{
    QFETCH(QString, fel);
    QTemporaryDir t;
    ::chmod(QFile::encodeName(t.path()).constData(), 0755);
    const QString cale = t.filePath("d");
    if (fel == "fisier") {
        QFile f(cale);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (fel != "lipsa") {
        QVERIFY(QDir().mkdir(cale));
        ::chmod(QFile::encodeName(cale).constData(), fel.toUInt(nullptr, 8));
    }
    const QByteArray c = QFile::encodeName(cale);
    QTEST(sondaAcces(c), "root");
    QTEST(caNobody(c), "nobody");
}

QTEST_MAIN(TstAcces)
#include "tst_acces.moc"
