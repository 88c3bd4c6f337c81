// The server table driven by the announcements the browser reports, without a
// daemon: instance counting, the SMB-over-AFP rule, batches, sorting, the cap.
#include "services/retea/retea.h"

#include <QtTest>

namespace {

const QString SMB = QStringLiteral("_smb._tcp");
const QString AFP = QStringLiteral("_afpovertcp._tcp");

InstantaServiciu inst(const QString &tip, const QString &nume, int iface = 2, int proto = 0)
{
    return { tip, nume, QStringLiteral("local"), iface, proto };
}

// Every interface x protocol pair a daemon with two interfaces and IPv4+IPv6 reports.
QList<InstantaServiciu> toate(const QString &tip, const QString &nume)
{
    QList<InstantaServiciu> l;
    for (int iface : { 2, 3 })
        for (int proto : { 0, 1 })
            l.append(inst(tip, nume, iface, proto));
    return l;
}

struct Banc
{
    Retea r;
    int apeluri = 0;
    QStringList rezolvari;
    QStringList renuntari;
    Banc()
    {
        r.laSchimbare = [this] { ++apeluri; };
        r.cereRezolvare = [this](const InstantaServiciu &s) { rezolvari << s.tip + '/' + s.nume; };
        r.renuntaRezolvare
            = [this](const QString &t, const QString &n) { renuntari << t + '/' + n; };
    }
    void gaseste(const QList<InstantaServiciu> &l)
    {
        for (const auto &s : l)
            r.gasit(s);
    }
    void scoate(const QList<InstantaServiciu> &l)
    {
        for (const auto &s : l)
            r.disparut(s);
    }
    QStringList text() const
    {
        QStringList t;
        for (const auto &s : r.servere())
            t << s.nume + '|' + s.host + '|' + s.protocol_;
        return t;
    }
};

} // namespace

class TstReteaTabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ambeleProtocoale_data();
    void ambeleProtocoale();
    void instanteNumarate();
    void retragereAfpScoateIntrarea();
    void lotSiRezolvari();
    void sortare();
    void puncteleGazdei_data();
    void puncteleGazdei();
    void plafon();
    void daemonPierdut();
};

void TstReteaTabel::ambeleProtocoale_data()
{
    QTest::addColumn<bool>("afpIntai");
    QTest::addColumn<bool>("rezolvaIntre");
    QTest::newRow("smb apoi afp") << false << false;
    QTest::newRow("afp apoi smb") << true << false;
    QTest::newRow("smb, rezolvat, apoi afp") << false << true;
    QTest::newRow("afp, rezolvat, apoi smb") << true << true;
}

void TstReteaTabel::ambeleProtocoale()
{
    QFETCH(bool, afpIntai);
    QFETCH(bool, rezolvaIntre);
    Banc b;
    b.gaseste(toate(afpIntai ? AFP : SMB, QStringLiteral("Birou")));
    if (rezolvaIntre)
        b.r.rezolvat(afpIntai ? AFP : SMB, QStringLiteral("Birou"), QStringLiteral("birou.local."));
    b.gaseste(toate(afpIntai ? SMB : AFP, QStringLiteral("Birou")));
    const QString host = rezolvaIntre ? QStringLiteral("birou.local") : QString();
    QCOMPARE(b.text(), QStringList{ QStringLiteral("Birou|") + host + QStringLiteral("|smb") });
    // One resolution per type and name, however many instances announce it.
    QCOMPARE(b.rezolvari.size(), 2);
}

void TstReteaTabel::instanteNumarate()
{
    Banc b;
    const auto l = toate(SMB, QStringLiteral("Nas"));
    b.gaseste(l);
    b.r.sfarsitLot();
    QCOMPARE(b.apeluri, 1);
    b.scoate(l.mid(0, 3));
    b.r.sfarsitLot();
    QCOMPARE(b.text().size(), 1);
    QCOMPARE(b.apeluri, 1); // nothing changed while an instance is left
    QVERIFY(b.renuntari.isEmpty());
    b.scoate(l.mid(3));
    b.r.sfarsitLot();
    QVERIFY(b.text().isEmpty());
    QCOMPARE(b.apeluri, 2);
    QCOMPARE(b.renuntari, QStringList{ SMB + QStringLiteral("/Nas") });
    // A withdrawal of something never found, or reported twice, changes nothing.
    b.scoate(l);
    b.r.sfarsitLot();
    QCOMPARE(b.apeluri, 2);
}

void TstReteaTabel::retragereAfpScoateIntrarea()
{
    Banc b;
    b.gaseste(toate(SMB, QStringLiteral("Birou")));
    b.gaseste(toate(AFP, QStringLiteral("Birou")));
    b.scoate(toate(AFP, QStringLiteral("Birou")));
    // The SMB service is still announced, yet the name is gone...
    QVERIFY(b.text().isEmpty());
    // ...and more SMB instances of a service already counted bring nothing back.
    b.r.gasit(inst(SMB, QStringLiteral("Birou"), 2, 0));
    QVERIFY(b.text().isEmpty());
    // Only a new find of the name does.
    b.gaseste(toate(AFP, QStringLiteral("Birou")));
    QCOMPARE(b.text(), QStringList{ QStringLiteral("Birou||afp") });
}

void TstReteaTabel::lotSiRezolvari()
{
    Banc b;
    for (int i = 0; i < 5; ++i)
        b.gaseste(toate(SMB, QStringLiteral("S%1").arg(i)));
    QCOMPARE(b.apeluri, 0);
    b.r.sfarsitLot();
    QCOMPARE(b.apeluri, 1);
    b.r.sfarsitLot(); // an empty batch says nothing
    QCOMPARE(b.apeluri, 1);
    for (int i = 0; i < 5; ++i)
        b.r.rezolvat(SMB, QStringLiteral("S%1").arg(i), QStringLiteral("h%1.local").arg(i));
    QCOMPARE(b.apeluri, 6);
    // A resolution for a name already gone still calls, and changes nothing.
    b.r.rezolvat(SMB, QStringLiteral("Absent"), QStringLiteral("x.local"));
    QCOMPARE(b.apeluri, 7);
    QCOMPARE(b.text().size(), 5);
    // A resolution that failed keeps the host empty and says nothing.
    b.gaseste(toate(AFP, QStringLiteral("Mac")));
    b.r.rezolvat(AFP, QStringLiteral("Mac"), QString());
    QCOMPARE(b.apeluri, 7);
    QVERIFY(b.text().contains(QStringLiteral("Mac||afp")));
}

void TstReteaTabel::sortare()
{
    Banc b;
    b.gaseste({ inst(SMB, QStringLiteral("beta")), inst(SMB, QStringLiteral("Alfa")),
        inst(AFP, QStringLiteral("alfa")) });
    const auto s = b.r.servere();
    QCOMPARE(s.size(), 3);
    QCOMPARE(s[0].nume.toLower(), QStringLiteral("alfa"));
    QCOMPARE(s[1].nume.toLower(), QStringLiteral("alfa"));
    QVERIFY(s[0].nume != s[1].nume);
    QCOMPARE(s[2].nume, QStringLiteral("beta"));
}

void TstReteaTabel::puncteleGazdei_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("pastrat");
    QTest::newRow("punct final") << "nas.local."
                                 << "nas.local";
    QTest::newRow("ambele capete") << ".nas.local.."
                                   << "nas.local";
    QTest::newRow("doar puncte") << "..."
                                 << "";
    QTest::newRow("curat") << "nas.local"
                           << "nas.local";
}

void TstReteaTabel::puncteleGazdei()
{
    QFETCH(QString, host);
    QFETCH(QString, pastrat);
    Banc b;
    b.r.gasit(inst(SMB, QStringLiteral("Nas")));
    b.r.rezolvat(SMB, QStringLiteral("Nas"), host);
    QCOMPARE(b.r.servere().value(0).host, pastrat);
}

void TstReteaTabel::plafon()
{
    Banc b;
    for (int i = 0; i < Retea::maxServicii + 40; ++i)
        b.r.gasit(inst(i % 2 ? SMB : AFP, QStringLiteral("S%1").arg(i)));
    QCOMPARE(b.r.servere().size(), Retea::maxServicii);
    QCOMPARE(b.rezolvari.size(), Retea::maxServicii);
    // Room made by a withdrawal is taken by the next find.
    b.r.disparut(inst(AFP, QStringLiteral("S0")));
    b.r.gasit(inst(SMB, QStringLiteral("Nou")));
    QCOMPARE(b.r.servere().size(), Retea::maxServicii);
    QVERIFY(b.text().contains(QStringLiteral("Nou||smb")));
}

void TstReteaTabel::daemonPierdut()
{
    Banc b;
    b.gaseste(toate(SMB, QStringLiteral("Nas")));
    b.r.sfarsitLot();
    b.r.pierdut();
    QVERIFY(b.r.servere().isEmpty());
    QCOMPARE(b.apeluri, 2);
    // After the daemon returns it reports everything anew, counted from zero.
    b.gaseste(toate(SMB, QStringLiteral("Nas")));
    b.scoate(toate(SMB, QStringLiteral("Nas")));
    QVERIFY(b.r.servere().isEmpty());
}

QTEST_GUILESS_MAIN(TstReteaTabel)
#include "tst_retea_tabel.moc"
