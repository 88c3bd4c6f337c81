/*
 * Checks the conversions between an icon kind (FelIcon), its word, its displayed name and the
 * broader medium (Suport) it belongs to. feluri_data() has one row per kind and drives most
 * checks, and felDin covers the way back from medium to default kind. The last slots make sure
 * near-miss words are refused and that the lists have no duplicates. A new kind needs a row here
 * and new counts in liste().
 */
#include "services/volume/suport.h"

#include <QSet>
#include <QTest>

class TstSuport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void feluri_data();
    void feluri();
    void felDin_data();
    void felDin();
    void cuvinteRespinse_data();
    void cuvinteRespinse();
    void liste();
};

// The list a kind is expected in. Niciuna is for the computer itself, which belongs to neither the
// cards nor the disks.
enum Lista { Carduri, Discuri, Niciuna };

void TstSuport::feluri_data()
{
    QTest::addColumn<int>("caz");
    QTest::addColumn<QByteArray>("cuvant");
    QTest::addColumn<QByteArray>("nume"); // UTF-8 bytes as shown to the user
    QTest::addColumn<int>("lista");
    QTest::addColumn<int>("suport");
    // The word doubles as the row's name, so a failure report points straight to the kind
    // concerned.
    auto r = [](FelIcon::Caz c, const char *cuvant, const char *nume, Lista l, Suport s) {
        QTest::newRow(cuvant) << int(c) << QByteArray(cuvant) << QByteArray(nume) << int(l)
                              << int(s);
    };
    r(FelIcon::sd, "sd", "SD", Carduri, Suport::sd);
    r(FelIcon::microSD, "microsd", "microSD", Carduri, Suport::microSD);
    // Several kinds share one medium: cfexpress-a, cfexpress and xqd all map to Suport::cfexpress.
    // Going from kind to medium therefore loses detail.
    r(FelIcon::cfexpressA, "cfexpress-a", "CFexpress A", Carduri, Suport::cfexpress);
    r(FelIcon::cfexpress, "cfexpress", "CFexpress B", Carduri, Suport::cfexpress);
    r(FelIcon::xqd, "xqd", "XQD", Carduri, Suport::cfexpress);
    r(FelIcon::cf, "cf", "CompactFlash", Carduri, Suport::cf);
    r(FelIcon::hdd, "hdd", "Hard extern", Discuri, Suport::hdd);
    r(FelIcon::hdd35, "hdd-3.5", "HDD 3,5\xe2\x80\xb3 clasic", Discuri, Suport::hdd);
    r(FelIcon::hdd25, "hdd-2.5", "HDD 2,5\xe2\x80\xb3 portabil", Discuri, Suport::hdd);
    r(FelIcon::ssd, "ssd", "SSD 2,5\xe2\x80\xb3 SATA", Discuri, Suport::ssd);
    r(FelIcon::ssdPortabil, "ssd-portabil", "SSD portabil", Discuri, Suport::ssd);
    r(FelIcon::nvme, "nvme", "NVMe M.2", Discuri, Suport::ssd);
    r(FelIcon::nvmeRack, "nvme-rack",
        "NVMe \xc3\xae"
        "n rack portabil",
        Discuri, Suport::ssd);
    r(FelIcon::usb, "usb", "Stick USB", Discuri, Suport::usb);
    r(FelIcon::das, "das", "Unitate cu mai multe discuri", Discuri, Suport::hdd);
    r(FelIcon::nas, "nas", "NAS", Discuri, Suport::nas);
    r(FelIcon::mac, "mac", "Calculator", Niciuna, Suport::mac);
}

void TstSuport::feluri()
{
    QFETCH(int, caz);
    QFETCH(QByteArray, cuvant);
    QFETCH(QByteArray, nume);
    QFETCH(int, lista);
    QFETCH(int, suport);
    const FelIcon f(static_cast<FelIcon::Caz>(caz));

    QCOMPARE(f.rawValue().toUtf8(), cuvant);
    QCOMPARE(f.nume().toUtf8(), nume);
    // The enum value must equal the position in allCases(), so moving a kind in one place means
    // moving it in the other.
    QCOMPARE(FelIcon::allCases().at(caz), f); // declaration order
    QCOMPARE(FelIcon::dinCuvant(QString::fromUtf8(cuvant)), std::optional<FelIcon>(f));
    // Both lists are checked for each kind, so a kind placed in the wrong list, or in both, fails.
    QCOMPARE(FelIcon::carduri().contains(f), lista == Carduri);
    QCOMPARE(FelIcon::discuri().contains(f), lista == Discuri);
    QCOMPARE(int(suportDin(f)), suport);
    // A medium's default kind maps back to that medium.
    QCOMPARE(suportDin(::felDin(suportDin(f))), suportDin(f));
    // The hash must match that of the word, seed included. The seed 7 shows that it is really
    // passed on.
    QCOMPARE(qHash(f, 7), qHash(f.rawValue(), 7));
}

// Where several kinds share a medium, the row names tell which one is the default: cfexpress leads
// to the B kind, not to A or XQD.
void TstSuport::felDin_data()
{
    QTest::addColumn<int>("suport");
    QTest::addColumn<int>("fel");
    QTest::newRow("sd") << int(Suport::sd) << int(FelIcon::sd);
    QTest::newRow("microSD") << int(Suport::microSD) << int(FelIcon::microSD);
    QTest::newRow("cfexpress -> B") << int(Suport::cfexpress) << int(FelIcon::cfexpress);
    QTest::newRow("cf") << int(Suport::cf) << int(FelIcon::cf);
    QTest::newRow("usb") << int(Suport::usb) << int(FelIcon::usb);
    QTest::newRow("ssd -> 2,5 SATA") << int(Suport::ssd) << int(FelIcon::ssd);
    QTest::newRow("hdd -> Hard extern") << int(Suport::hdd) << int(FelIcon::hdd);
    QTest::newRow("mac") << int(Suport::mac) << int(FelIcon::mac);
    QTest::newRow("nas") << int(Suport::nas) << int(FelIcon::nas);
}

void TstSuport::felDin()
{
    QFETCH(int, suport);
    QFETCH(int, fel);
    // The :: picks the free function; inside the class, the bare name would mean this slot.
    QCOMPARE(int(::felDin(Suport(suport))), fel);
    // From medium to kind and back is exact. The other way round is not: xqd becomes the medium
    // cfexpress, whose default kind is cfexpress.
    QCOMPARE(int(suportDin(::felDin(Suport(suport)))), suport);
}

// Words must match exactly. Other letter case, spaces around the word, the displayed name and a
// comma in place of the point are all refused.
void TstSuport::cuvinteRespinse_data()
{
    QTest::addColumn<QString>("cuvant");
    for (const char *c : { "", "SD", "CFexpress B", "Hard extern", "hdd-3,5", "Sd", " sd", "sd ",
             "cfexpress-b", "microSD", "ssd_portabil" })
        QTest::newRow(*c ? c : "gol") << QString::fromUtf8(c);
    // Kept out of the loop, since a C string would end at the NUL. The QString has three
    // characters, so a comparison that stopped at the NUL would accept it as "sd".
    QTest::newRow("cu NUL") << QString(QStringLiteral("sd") + QChar(0));
}

void TstSuport::cuvinteRespinse()
{
    QFETCH(QString, cuvant);
    QCOMPARE(FelIcon::dinCuvant(cuvant), std::optional<FelIcon>());
}

// The counts fit together: 6 cards, 10 disks and the computer, which is in neither list, make 17.
// A set drops duplicates, so reaching 17 in both sets proves that all the words and all the kinds
// are distinct.
void TstSuport::liste()
{
    QCOMPARE(FelIcon::carduri().size(), 6);
    QCOMPARE(FelIcon::discuri().size(), 10);
    QCOMPARE(FelIcon::allCases().size(), 17);
    QSet<QString> cuvinte;
    for (const FelIcon f : FelIcon::allCases())
        cuvinte.insert(f.rawValue());
    QCOMPARE(cuvinte.size(), 17);
    QSet<FelIcon> feluri(FelIcon::allCases().cbegin(), FelIcon::allCases().cend());
    QCOMPARE(feluri.size(), 17);
}

QTEST_GUILESS_MAIN(TstSuport)
#include "tst_suport.moc"
