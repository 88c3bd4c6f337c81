// The drive list's rules as tables: display order, keys, the absent backup
// drive's row, what each kind of row shows, the plan of an animated change
// and the server addresses that may be opened.
#include "controls/paleta.h"
#include "flow/lista_discuri.h"
#include "services/volume/nume_disc.h"

#include <QTest>

// Checks the pure functions behind the drive list by feeding them small hand-built volumes and
// comparing the results with literal tables. Each slot ending in _data fills the rows that QtTest
// then runs one at a time through the slot of the same name, which fetches its columns by name.
// The ordering test has no table because its calls depend on each other: the key list written by
// one call is the input of the next. The builders at the top supply the volumes, so their paths,
// devices and sizes reappear in the expected keys, texts and fractions.
Q_DECLARE_METATYPE(QList<Volum>)

namespace {

// The sizes are tied to the aspect table: 500 GB with 120 GB free gives the fraction (500 - 120) /
// 500 = 0.76.
Volum intern()
{
    Volum v;
    v.nume = QStringLiteral("Disc intern");
    v.cale = QStringLiteral("/");
    v.montat = v.intern = true;
    v.total = 500'000'000'000;
    v.liber = 120'000'000'000;
    return v;
}
// The path is derived from the name, so the expected keys can be written by hand: "Beta" becomes
// "disc:/media/u/Beta". With 1500 GB free of 2000 GB the used fraction is 0.25.
Volum montat(const QString &n)
{
    Volum v;
    v.nume = n;
    v.cale = QStringLiteral("/media/u/") + n;
    v.montat = true;
    v.total = 2'000'000'000'000;
    v.liber = 1'500'000'000'000;
    return v;
}
// Has the same path as montat() of that name, so a drive keeps its key when it changes state. The
// device is sdc1 for every name; a test that must tell two of them apart has to set dev itself.
Volum demontat(const QString &n)
{
    Volum v;
    v.nume = n;
    v.cale = QStringLiteral("/media/u/") + n;
    v.dev = QStringLiteral("sdc1");
    v.total = 1'000'000'000'000;
    return v;
}
// Starts as a mounted drive and swaps the path afterwards, so size and mounted state stay and the
// row is expected to offer unmounting.
Volum share(const QString &n)
{
    Volum v = montat(n);
    v.cale = QStringLiteral("/run/user/0/gvfs/smb-share:server=nas,share=") + n;
    v.share = true;
    return v;
}
Volum server(const QString &n)
{
    Volum v;
    v.nume = n;
    v.dev = QStringLiteral("smb://") + n.toLower() + QStringLiteral(".local");
    v.retea = true;
    return v;
}

QStringList nume(const QList<Volum> &l)
{
    QStringList r;
    for (const Volum &v : l)
        r << v.nume;
    return r;
}

} // namespace

class TstListaDiscuri : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ordine();
    // QtTest pairs the two slots by name alone; renaming one without the other leaves the QFETCH
    // calls without data.
    void chei_data();
    void chei();
    void fantoma_data();
    void fantoma();
    void aspect_data();
    void aspect();
    void plan_data();
    void plan();
    void adresa_data();
    void adresa();
};

// One list through successive scans, as the disk queue delivers them.
void TstListaDiscuri::ordine()
{
    // The memory between scans. Every call reads and rewrites this list of keys, so the calls
    // below can't be reordered or run separately.
    QStringList ordine;
    // First scan: by group, then mounted before unmounted, then as delivered.
    QList<Volum> l = ordoneaza({ intern(), demontat("Alfa"), montat("Beta"), montat("Zeta"),
                                   share("foto"), server("NAS") },
        ordine);
    // Alfa was delivered before Beta but is unmounted, so it drops behind Zeta; the network rows
    // close the list.
    QCOMPARE(nume(l), QStringList({ "Disc intern", "Beta", "Zeta", "Alfa", "foto", "NAS" }));

    // A drive connected later goes after the known ones of its kind, whatever its name.
    l = ordoneaza({ intern(), demontat("Alfa"), montat("Aaa"), montat("Beta"), montat("Zeta"),
                      share("foto"), server("NAS") },
        ordine);
    // Aaa is delivered ahead of Beta, yet Beta and Zeta are already remembered, so it follows
    // them. It still precedes Alfa, because the mounted state weighs more than the remembered
    // place.
    QCOMPARE(nume(l), QStringList({ "Disc intern", "Beta", "Zeta", "Aaa", "Alfa", "foto", "NAS" }));

    // Mounting moves a drive ahead of the unmounted ones, keeping its place in memory.
    Volum alfa = montat("Alfa");
    l = ordoneaza({ intern(), alfa, montat("Aaa"), montat("Beta"), montat("Zeta"), share("foto"),
                      server("NAS") },
        ordine);
    // Alfa comes before Beta although it was shown after Zeta until now: the memory holds the
    // order of delivery from the first scan, not the order on screen.
    QCOMPARE(nume(l), QStringList({ "Disc intern", "Alfa", "Beta", "Zeta", "Aaa", "foto", "NAS" }));

    // A drive that leaves loses its place: back, it comes last of its kind.
    l = ordoneaza({ intern(), montat("Aaa"), montat("Beta"), montat("Zeta") }, ordine);
    // The call above matters only for its effect on ordine, since its result is overwritten here.
    // It drops the key of Alfa, so Alfa ends after Aaa even though this scan delivers it right
    // after the internal disk.
    l = ordoneaza({ intern(), alfa, montat("Aaa"), montat("Beta"), montat("Zeta") }, ordine);
    QCOMPARE(nume(l), QStringList({ "Disc intern", "Beta", "Zeta", "Aaa", "Alfa" }));
    // The exact comparison also proves that the keys of foto and NAS left the memory with their
    // volumes.
    QCOMPARE(ordine,
        QStringList({ "disc:/", "disc:/media/u/Beta", "disc:/media/u/Zeta", "disc:/media/u/Aaa",
            "disc:/media/u/Alfa" }));

    // Two unmounted volumes of one name share a key and keep the scan's order.
    Volum d1 = demontat("Dublu"), d2 = demontat("Dublu");
    // Only the device differs, and it isn't part of the key, so it shows which of the two came
    // first.
    d2.dev = QStringLiteral("sdd1");
    QStringList o2;
    l = ordoneaza({ d1, d2 }, o2);
    QCOMPARE(l[0].dev, QStringLiteral("sdc1"));
    QCOMPARE(l[1].dev, QStringLiteral("sdd1"));
    // Two rows, one remembered key: duplicates must not be stored twice.
    QCOMPARE(o2, QStringList({ "disc:/media/u/Dublu" }));
}

void TstListaDiscuri::chei_data()
{
    QTest::addColumn<QList<Volum>>("lista");
    QTest::addColumn<QStringList>("chei");
    QTest::newRow("empty") << QList<Volum>() << QStringList();
    QTest::newRow("local only") << QList<Volum>{ intern(), montat("A") }
                                << QStringList{ "disc:/", "disc:/media/u/A" };
    // No mounted state, device or network flag: the form a placeholder row takes. It must count as
    // a local drive and not bring in the network header.
    Volum f;
    f.nume = QStringLiteral("B");
    f.cale = QStringLiteral("/media/u/B");
    QTest::newRow("placeholder makes no header")
        << QList<Volum>{ intern(), f } << QStringList{ "disc:/", "disc:/media/u/B" };
    // The share is the first network row, so the header stands before it and isn't repeated for
    // the servers. A share is keyed by its path under "disc:", a server by its address under
    // "retea:".
    QTest::newRow("header once, before the first network row")
        << QList<Volum>{ intern(), share("foto"), server("NAS"), server("Mac") }
        << QStringList{ "disc:/", "antet", "disc:/run/user/0/gvfs/smb-share:server=nas,share=foto",
               "retea:smb://nas.local", "retea:smb://mac.local" };
}

void TstListaDiscuri::chei()
{
    QFETCH(QList<Volum>, lista);
    QFETCH(QStringList, chei);
    QCOMPARE(cheiPentru(lista), chei);
}

void TstListaDiscuri::fantoma_data()
{
    QTest::addColumn<bool>("pornit");
    QTest::addColumn<QString>("disc");
    QTest::addColumn<qint64>("ramase");
    QTest::addColumn<QStringList>("chei");
    const QString b = QStringLiteral("/media/u/Backup");
    // The placeholder closes the local group, ahead of the header. The three rows after this one
    // each change a single condition, and each change alone is enough to leave it out.
    QTest::newRow("waiting files") << true << b << qint64(3)
                                   << QStringList{ "disc:/", "disc:/media/u/A", "disc:" + b,
                                          "antet", "retea:smb://nas.local" };
    QTest::newRow("nothing waits")
        << true << b << qint64(0)
        << QStringList{ "disc:/", "disc:/media/u/A", "antet", "retea:smb://nas.local" };
    QTest::newRow("backup off") << false << b << qint64(3)
                                << QStringList{ "disc:/", "disc:/media/u/A", "antet",
                                       "retea:smb://nas.local" };
    QTest::newRow("no backup drive")
        << true << QString() << qint64(3)
        << QStringList{ "disc:/", "disc:/media/u/A", "antet", "retea:smb://nas.local" };
    // The backup path is that of drive A, already in the list, so no second row may appear for it.
    QTest::newRow("drive present")
        << true << QStringLiteral("/media/u/A") << qint64(3)
        << QStringList{ "disc:/", "disc:/media/u/A", "antet", "retea:smb://nas.local" };
}

void TstListaDiscuri::fantoma()
{
    QFETCH(bool, pornit);
    QFETCH(QString, disc);
    QFETCH(qint64, ramase);
    QFETCH(QStringList, chei);
    const QList<Volum> l
        = cuFantoma({ intern(), montat("A"), server("NAS") }, pornit, disc, ramase);
    QCOMPARE(cheiPentru(l), chei);
    // In the rows without a placeholder this loop finds nothing to check; there the key comparison
    // above carries the test.
    for (const Volum &v : l)
        if (v.cale == QLatin1String("/media/u/Backup")) {
            QCOMPARE(v.nume, numeDisc(disc));
            QVERIFY(!v.montat && v.dev.isEmpty() && v.total == 0 && !v.retea && !v.share);
            // The kind is worked out from the fields just checked, so a placeholder that gained a
            // device or a mounted state would no longer be recognised as one.
            QCOMPARE(felRand(v), FelRand::Fantoma);
        }
    // Appended when the list has no network rows.
    const QList<Volum> fara = cuFantoma({ intern() }, true, QStringLiteral("/media/u/X"), 1);
    // Comparing the size first also guards last() below, which must not be called on an empty
    // list.
    QCOMPARE(fara.size(), 2);
    QCOMPARE(fara.last().cale, QStringLiteral("/media/u/X"));
}

void TstListaDiscuri::aspect_data()
{
    QTest::addColumn<Volum>("v");
    QTest::addColumn<QString>("ales");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("discBackup");
    QTest::addColumn<int>("fel");
    QTest::addColumn<QString>("linia2");
    QTest::addColumn<QString>("cuvant");
    QTest::addColumn<QString>("idMontare");
    QTest::addColumn<QString>("idNume");
    // creion, finder, inel activ, DESTINAȚIE, BACKUP pill, backup row
    QTest::addColumn<QString>("semne");
    QTest::addColumn<QColor>("culoare");
    QTest::addColumn<double>("fractie");

    const QString a = QStringLiteral("/media/u/A");
    const QColor alb(Qt::white);
    // The chosen drive is another one, so the name stays white. The mount word and its id are
    // empty: the internal disk offers no unmounting.
    QTest::newRow("internal") << intern() << a << true << QString() << int(FelRand::Intern)
                              << "120 GB liberi din 500 GB  ·  discul calculatorului"
                              << ""
                              << ""
                              << "/"
                              << "-fi---" << alb << 0.76;
    QTest::newRow("internal chosen") << intern() << "/" << true << QString() << int(FelRand::Intern)
                                     << "120 GB liberi din 500 GB  ·  discul calculatorului"
                                     << ""
                                     << ""
                                     << "/"
                                     << "-fiD--" << ORANGE() << 0.76;
    QTest::newRow("mounted") << montat("A") << QString() << false << QString()
                             << int(FelRand::Montat) << "1500 GB liberi din 2000 GB"
                             << "Demontează"
                             << "U|" + a << a << "cfi---" << alb << 0.25;
    // Being the destination wins over the backup offer: D is set and P stays off although backup
    // is on.
    QTest::newRow("mounted chosen, backup on")
        << montat("A") << a << true << QString() << int(FelRand::Montat)
        << "1500 GB liberi din 2000 GB"
        << "Demontează"
        << "U|" + a << a << "cfiD--" << ORANGE() << 0.25;
    // The backup drive is a different one, yet the pill shows: P needs only backup on and a
    // mounted drive that isn't the destination, while B also needs the matching path.
    QTest::newRow("mounted, backup on") << montat("A") << "/" << true << "/media/u/B"
                                        << int(FelRand::Montat) << "1500 GB liberi din 2000 GB"
                                        << "Demontează"
                                        << "U|" + a << a << "cfi-P-" << alb << 0.25;
    // The name turns orange for the backup drive as well, not just for the destination.
    QTest::newRow("the backup drive")
        << montat("A") << "/" << true << a << int(FelRand::Montat) << "1500 GB liberi din 2000 GB"
        << "Demontează"
        << "U|" + a << a << "cfi-PB" << ORANGE() << 0.25;
    // The path still matches, but with backup off neither the pill, the backup sign nor the orange
    // may remain.
    QTest::newRow("backup drive, backup off")
        << montat("A") << "/" << false << a << int(FelRand::Montat) << "1500 GB liberi din 2000 GB"
        << "Demontează"
        << "U|" + a << a << "cfi---" << alb << 0.25;
    Volum gol = montat("Gol");
    // With a total of 0 the fraction must come out as 0.0; an unguarded 0/0 would give NaN and
    // fail the tolerance check in aspect().
    gol.total = gol.liber = 0;
    QTest::newRow("mounted, total 0")
        << gol << "/" << false << QString() << int(FelRand::Montat) << "0 GB liberi din 0 GB"
        << "Demontează"
        << "U|/media/u/Gol"
        << "/media/u/Gol"
        << "cfi---" << alb << 0.0;
    const QString s = share("foto").cale;
    QTest::newRow("share") << share("foto") << "/" << true << QString() << int(FelRand::Share)
                           << "1500 GB liberi din 2000 GB"
                           << "Demontează"
                           << "U|" + s << s << "cfi-P-" << alb << 0.25;
    // Destination and backup drive at once, but unmounted: both signs stay, while grey replaces
    // orange and the pill is gone. The mount id carries the device, not the path.
    QTest::newRow("unmounted, chosen")
        << demontat("A") << a << true << a << int(FelRand::Demontat) << "1000 GB  ·  demontat"
        << "Montează"
        << "M|sdc1" << a << "c--D-B" << GRI() << 0.0;
    // A server has no path to choose, so a click on its name carries the same mount id as the
    // button.
    QTest::newRow("server") << server("NAS") << QString() << true << QString()
                            << int(FelRand::Server) << "server în rețea  ·  neconectat"
                            << "Conectează"
                            << "M|smb://nas.local"
                            << "M|smb://nas.local"
                            << "------" << GRI() << 0.0;
    // Without a device there is nothing to mount, so the word and the mount id are empty, but the
    // name still carries the path.
    Volum f;
    f.nume = QStringLiteral("Backup");
    f.cale = QStringLiteral("/media/u/Backup");
    QTest::newRow("placeholder") << f << "/" << true << f.cale << int(FelRand::Fantoma)
                                 << "0 GB  ·  demontat"
                                 << ""
                                 << "" << f.cale << "c----B" << GRI() << 0.0;
}

void TstListaDiscuri::aspect()
{
    QFETCH(Volum, v);
    QFETCH(QString, ales);
    QFETCH(bool, backup);
    QFETCH(QString, discBackup);
    const AspectRand a = aspectRand(v, ales, backup, discBackup);
    // QTEST compares with the named column directly. The kind is kept as an int in the table,
    // hence the cast.
    QTEST(int(a.fel), "fel");
    QTEST(a.linia2, "linia2");
    QTEST(a.cuvantMontare, "cuvant");
    QTEST(a.idMontare, "idMontare");
    QTEST(a.idNume, "idNume");
    // The letters must be appended in the order of the semne column; swapping two here breaks
    // every row that has only one of them.
    const QString semne = QString(a.creion ? 'c' : '-') + (a.finder ? 'f' : '-')
        + (a.inelActiv ? 'i' : '-') + (a.pastilaAles ? 'D' : '-') + (a.pastilaBackup ? 'P' : '-')
        + (a.eBackup ? 'B' : '-');
    QTEST(semne, "semne");
    QTEST(a.culoareNume, "culoare");
    QFETCH(double, fractie);
    // An absolute tolerance, since some rows expect exactly 0.0, where a relative comparison is of
    // no use.
    QVERIFY2(qAbs(a.fractie - fractie) < 1e-9, qPrintable(QString::number(a.fractie)));
    QCOMPARE(a.numeMonteaza, a.fel == FelRand::Server);
}

void TstListaDiscuri::plan_data()
{
    QTest::addColumn<QStringList>("noi");
    QTest::addColumn<QStringList>("vechi");
    QTest::addColumn<bool>("poate");
    QTest::addColumn<bool>("animat");
    QTest::addColumn<QStringList>("comune");
    QTest::addColumn<QStringList>("sosite");
    QTest::addColumn<QStringList>("plecate");
    QTest::addColumn<QStringList>("inLoc");
    // The old list in most of the rows. In the rows without animation the other lists are expected
    // empty, even when keys did come or go.
    const QStringList v{ "disc:/", "disc:/a", "disc:/b" };
    QTest::newRow("first build") << v << QStringList() << true << false << QStringList()
                                 << QStringList() << QStringList() << QStringList();
    QTest::newRow("same keys") << v << v << true << false << QStringList() << QStringList()
                               << QStringList() << QStringList();
    QTest::newRow("closed or settings")
        << QStringList{ "disc:/", "disc:/a" } << v << false << false << QStringList()
        << QStringList() << QStringList() << QStringList();
    // The keys are the same but a and b swapped places; a plan only animates when the kept keys
    // hold their relative order.
    QTest::newRow("order of kept keys changed")
        << QStringList{ "disc:/", "disc:/b", "disc:/a" } << v << true << false << QStringList()
        << QStringList() << QStringList() << QStringList();
    // Kept keys are / and b, still in that order, so the change can be animated: c is the one
    // arrival and a the one departure.
    QTest::newRow("one leaves, one arrives")
        << QStringList{ "disc:/", "disc:/b", "disc:/c" } << v << true << true
        << QStringList{ "disc:/", "disc:/b" } << QStringList{ "disc:/c" }
        << QStringList{ "disc:/a" } << QStringList();
    // A server whose share was just mounted takes its place: redrawn in place.
    const QStringList vr{ "disc:/", "disc:/a", "antet", "disc:/s1", "retea:smb://x" };
    // Both keys stand at index 4 and both count as network, so the pair goes to inLoc, the new key
    // and the old one, and is taken out of the arrivals and departures.
    QTest::newRow("server becomes a share")
        << QStringList{ "disc:/", "disc:/a", "antet", "disc:/s1", "disc:/s2" } << vr << true << true
        << QStringList{ "disc:/", "disc:/a", "antet", "disc:/s1" } << QStringList() << QStringList()
        << QStringList{ "disc:/s2", "retea:smb://x" };
    // Same position again, but disc:/c isn't a network key, so it is an ordinary arrival and the
    // server an ordinary departure.
    QTest::newRow("local drive replaces a server")
        << QStringList{ "disc:/", "disc:/a", "antet", "disc:/s1", "disc:/c" } << vr << true << true
        << QStringList{ "disc:/", "disc:/a", "antet", "disc:/s1" } << QStringList{ "disc:/c" }
        << QStringList{ "retea:smb://x" } << QStringList();
}

void TstListaDiscuri::plan()
{
    QFETCH(QStringList, noi);
    QFETCH(QStringList, vechi);
    QFETCH(bool, poate);
    // Network keys: servers, and the shares named s1 and s2.
    const PlanLista p = planLista(noi, vechi, poate, [](const QString &k) {
        return k.startsWith(QLatin1String("retea:")) || k.startsWith(QLatin1String("disc:/s"));
    });
    QTEST(p.animat, "animat");
    QTEST(p.comune, "comune");
    QTEST(p.sosite, "sosite");
    QTEST(p.plecate, "plecate");
    // The order inside inLoc isn't part of the contract, so it is sorted before comparing;
    // expected lists in the table must be written sorted.
    QStringList inLoc(p.inLoc.cbegin(), p.inLoc.cend());
    inLoc.sort();
    QTEST(inLoc, "inLoc");
}

void TstListaDiscuri::adresa_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url"); // "" when nothing may be opened
    QTest::newRow("smb host") << "smb://nas.local"
                              << "smb://nas.local";
    // The host comes back in lowercase, as QUrl normalises it, so the result may differ from the
    // text that was accepted.
    QTest::newRow("afp host") << "afp://Mac-Ana.local"
                              << "afp://mac-ana.local";
    QTest::newRow("port") << "smb://nas.local:445"
                          << "smb://nas.local:445";
    QTest::newRow("ipv4") << "smb://192.168.1.20"
                          << "smb://192.168.1.20";
    QTest::newRow("ipv6") << "smb://[fe80::1]:445"
                          << "smb://[fe80::1]:445";
    // One dot at the end is valid, the form of a fully qualified name, and is kept; an empty label
    // in the middle is refused further down.
    QTest::newRow("trailing dot") << "smb://nas.local."
                                  << "smb://nas.local.";
    QTest::newRow("other scheme") << "file:///etc"
                                  << "";
    QTest::newRow("http") << "http://nas.local"
                          << "";
    // QUrl would lowercase this scheme, so the refusal has to come from the text as given.
    QTest::newRow("scheme case") << "SMB://nas.local"
                                 << "";
    QTest::newRow("path after host") << "smb://nas.local/foto"
                                     << "";
    // Even a bare slash is refused: nothing may follow the host and port.
    QTest::newRow("slash after host") << "smb://nas.local/"
                                      << "";
    QTest::newRow("query") << "smb://nas.local?x=1"
                           << "";
    QTest::newRow("fragment") << "smb://nas.local#x"
                              << "";
    QTest::newRow("user") << "smb://ana@nas.local"
                          << "";
    QTest::newRow("command text") << "smb://a$(x)"
                                  << "";
    QTest::newRow("space in host") << "smb://NAS de acasa.local"
                                   << "";
    QTest::newRow("empty host") << "smb://"
                                << "";
    // Together with the next row this fixes the range of ports: 1 to 65535.
    QTest::newRow("port 0") << "smb://nas:0"
                            << "";
    QTest::newRow("port too big") << "smb://nas:65536"
                                  << "";
    QTest::newRow("empty port") << "smb://nas:"
                                << "";
    // 300 doesn't fit an IPv4 octet, and the text must not pass as an ordinary host name instead.
    QTest::newRow("bad ipv4") << "smb://300.1.1.1"
                              << "";
    QTest::newRow("bad ipv6") << "smb://[fe80::zz]"
                              << "";
    QTest::newRow("label with dash at end") << "smb://nas-.local"
                                            << "";
    QTest::newRow("empty label") << "smb://nas..local"
                                 << "";
    // The line feed must lead to a refusal, not be trimmed away to leave a valid address.
    QTest::newRow("line feed") << "smb://nas\n"
                               << "";
    // %61 is an encoded "a", so decoding first would turn this into the acceptable host nas.
    QTest::newRow("percent") << "smb://n%61s"
                             << "";
}

void TstListaDiscuri::adresa()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    const std::optional<QUrl> u = adresaServer(text);
    // A refusal becomes an empty string, which matches the "" in the table; QCOMPARE treats a null
    // and an empty QString as equal.
    QCOMPARE(u ? u->toString(QUrl::FullyEncoded) : QString(), url);
}

QTEST_MAIN(TstListaDiscuri)
#include "tst_lista_discuri.moc"
