/*
 * Pins down, word for word, the Romanian text mesajOperatie() gives for a finished disk operation.
 * The results are built by hand, so no disk or outside program takes part. esec() fills in what
 * failures share, the rows of mesaj_data() add the facts each kind needs, and mesaj() compares the
 * complete strings. remontare() stands apart because its result carries a second result as the
 * cause.
 */
#include "services/volume/mesaje_volum.h"

#include <QTest>

// Each failure kind with its facts reads as the one sentence the panel shows.
class TstMesajeVolum : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mesaj_data();
    void mesaj();
    void remontare();
};

namespace {

// Sets only the operation, the failure kind and the disk's name. The other fields keep their
// defaults, so a row shows exactly which additional facts its sentence depends on.
RezultatOperatie esec(Operatie o, EsecOperatie e, const QString &disc = QStringLiteral("CARD"))
{
    RezultatOperatie r;
    r.operatie = o;
    r.esec = e;
    r.disc = disc;
    return r;
}

} // namespace

void TstMesajeVolum::mesaj_data()
{
    // The whole result travels as one column, so RezultatOperatie must be copyable and usable as a
    // Qt meta-type.
    QTest::addColumn<RezultatOperatie>("r");
    QTest::addColumn<QString>("text");

    // Success and a default result both give empty text, so an empty string does not by itself
    // prove that the operation worked.
    RezultatOperatie ok;
    ok.ok = true;
    QTest::newRow("success") << ok << QString();
    QTest::newRow("no kind") << RezultatOperatie{} << QString();
    QTest::newRow("gone") << esec(Operatie::Montare, EsecOperatie::Deconectat, "sdz9")
                          << "Discul sdz9 nu mai e conectat.";
    QTest::newRow("not mounted") << esec(Operatie::Demontare, EsecOperatie::NuEMontat)
                                 << "CARD nu e un disc montat.";
    QTest::newRow("not removable") << esec(Operatie::Scoatere, EsecOperatie::NuSePoateScoate)
                                   << "CARD nu stă pe un disc care să poată fi scos.";
    QTest::newRow("busy, nobody known")
        << esec(Operatie::Demontare, EsecOperatie::Ocupat)
        << "Discul CARD e încă folosit de un program; închide-l și încearcă din nou.";
    // With processes known, the sentence lists them as name and number in the order given: sleep
    // (41) stays ahead of bash (7). With none known, as in the row above, the wording changes to
    // general advice.
    RezultatOperatie ocupat = esec(Operatie::Demontare, EsecOperatie::Ocupat);
    ocupat.procese = { { "sleep", 41 }, { "bash", 7 } };
    QTest::newRow("busy") << ocupat << "Discul CARD e încă folosit de: sleep (41), bash (7).";
    // Only the verb follows the operation here. The sentence says "acest disc", so the name CARD
    // does not appear in it.
    for (const auto &[o, verb] : { std::pair{ Operatie::Montare, "monta" },
             std::pair{ Operatie::Demontare, "demonta" }, std::pair{ Operatie::Scoatere, "scoate" },
             std::pair{ Operatie::Redenumire, "redenumi" } }) {
        QTest::addRow("refused %s", verb) << esec(o,
            EsecOperatie::FaraDrept) << QStringLiteral("Nu ai dreptul să %1 acest disc.").arg(verb);
    }
    QTest::newRow("nothing to mount") << esec(Operatie::Montare, EsecOperatie::FaraSistemFisiere,
        "loop9") << "Discul loop9 nu are un sistem de fișiere pe care să-l pot monta.";
    // This sentence needs the folder's path from dosar; the disk's name is not used.
    RezultatOperatie dosar = esec(Operatie::Montare, EsecOperatie::DosarMontare);
    dosar.dosar = "/media/ana/CARD";
    QTest::newRow("mount folder") << dosar
                                  << "Nu am putut face dosarul /media/ana/CARD pentru montare.";

    // cuMesaj is the sentence expected when the program left a message, lipsa the one expected
    // when the program itself was not found.
    struct Program
    {
        Operatie o;
        const char *nume, *cuMesaj, *lipsa;
    };
    // The wording differs per operation. A failed eject says that the disk is already unmounted,
    // and the sentences for eject and rename leave out the disk's name.
    for (const Program &p : {
             Program{ Operatie::Montare, "mount", "Nu am putut monta CARD: bad superblock",
                 "Nu am putut monta CARD: programul de montare lipsește." },
             Program{ Operatie::Demontare, "umount", "Nu am putut demonta CARD: bad superblock",
                 "Nu am putut demonta CARD: umount lipsește." },
             Program{ Operatie::Scoatere, "eject",
                 "Discul e demontat, dar nu l-am putut scoate: bad superblock",
                 "Discul e demontat, dar nu l-am putut scoate: eject lipsește." },
             Program{ Operatie::Redenumire, "label", "Nu am putut redenumi discul: bad superblock",
                 "Nu am putut redenumi discul: programul lipsește." },
         }) {
        // One result serves two rows, because streaming it into the table stores a copy. The
        // detail is cleared before programLipsa is set, so the second row tests the missing
        // program alone.
        RezultatOperatie r = esec(p.o, EsecOperatie::Program);
        r.detaliu = "bad superblock";
        QTest::addRow("%s failed", p.nume) << r << QString::fromUtf8(p.cuMesaj);
        r.detaliu.clear();
        r.programLipsa = true;
        QTest::addRow("%s missing", p.nume) << r << QString::fromUtf8(p.lipsa);
    }

    QTest::newRow("empty name") << esec(Operatie::Redenumire, EsecOperatie::NumeGol)
                                << "Numele nu poate fi gol.";
    QTest::newRow("control") << esec(Operatie::Redenumire, EsecOperatie::NumeControl)
                             << "Numele nu poate conține caractere de control.";
    // The type is turned into its display name, while the limit is taken from the result: vfat
    // with 11 gives "pe FAT încap cel mult 11 caractere".
    for (const auto &[tip, afisat, maxim] : { std::tuple{ "vfat", "FAT", 11 },
             std::tuple{ "exfat", "exFAT", 11 }, std::tuple{ "ext4", "ext4", 16 } }) {
        RezultatOperatie r = esec(Operatie::Redenumire, EsecOperatie::NumePreLung);
        r.tip = tip;
        r.maxim = maxim;
        QTest::addRow("too long %s", tip)
            << r
            << QStringLiteral("Numele e prea lung: pe %1 încap cel mult %2 caractere.")
                   .arg(afisat)
                   .arg(maxim);
    }
    // With the type left empty, the sentence says "necunoscut"; once it is set to ntfs, that word
    // is used as it stands.
    RezultatOperatie tip = esec(Operatie::Redenumire, EsecOperatie::TipNecunoscut);
    QTest::newRow("unknown kind") << tip << "Nu pot redenumi un disc necunoscut.";
    tip.tip = "ntfs";
    QTest::newRow("kind without a program") << tip << "Nu pot redenumi un disc ntfs.";
    QTest::newRow("label unchanged") << esec(Operatie::Redenumire, EsecOperatie::NumeNeschimbat)
                                     << "Nu am putut redenumi discul: numele nu s-a schimbat.";
}

// The comparison is exact, so a change to a comma or a diacritic in the wording must be made in
// the rows too.
void TstMesajeVolum::mesaj()
{
    QFETCH(RezultatOperatie, r);
    QFETCH(QString, text);
    QCOMPARE(mesajOperatie(r), text);
}

// Renamed but not mounted again: the sentence carries the mount's own.
void TstMesajeVolum::remontare()
{
    // The cause is a complete result in its own right. Its sentence, "Nu am putut monta NOU: fuse:
    // device not found", follows the same pattern as the "mount failed" row and is appended after
    // the colon.
    RezultatOperatie cauza = esec(Operatie::Montare, EsecOperatie::Program, "NOU");
    cauza.detaliu = QStringLiteral("fuse: device not found");
    RezultatOperatie r = esec(Operatie::Redenumire, EsecOperatie::NeremontatDupaRedenumire, "NOU");
    // The outer result holds its cause through a shared pointer to const, so copies of the result
    // share one cause that cannot be changed through them.
    r.cauza = std::make_shared<const RezultatOperatie>(cauza);
    QCOMPARE(mesajOperatie(r),
        QStringLiteral("Discul s-a redenumit, dar nu l-am putut monta din nou: "
                       "Nu am putut monta NOU: fuse: device not found"));
}

QTEST_GUILESS_MAIN(TstMesajeVolum)
#include "tst_mesaje_volum.moc"
