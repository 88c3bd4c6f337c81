// The kind and name gallery: its two shapes, what a choice stores, the name
// rules, and renames of real exFAT and FAT32 cards.
#include "../panel/sonda_panou.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/inel_icon.h"
#include "controls/paleta.h"
#include "flow/loc_galerie.h"
#include "flow/nume_card.h"
#include "panel/panou.h"
#include "platform/disc_bloc.h"
#include "services/date/date.h"
#include "services/date/memorie.h"
#include "tools/fixtura_discuri.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

#include <memory>

namespace {

Card cardFals(const QString &nume, const QString &cheie = QStringLiteral("K1"))
{
    Card c;
    c.nume = nume;
    c.cale = QStringLiteral("/media/nimeni/") + nume;
    c.tip = Suport::sd;
    c.uuid = cheie;
    c.fs = QStringLiteral("exfat");
    return c;
}

QJsonObject json(const QString &cale)
{
    QFile f(cale);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The kinds whose tile is marked, in tile order.
QStringList marcate(const Panou &p)
{
    QStringList r;
    for (const FelIcon &f : SondaPanou(p).galFeluri) {
        QWidget *d
            = SondaPanou(p).galerie->findChild<QWidget *>(QStringLiteral("dala-") + f.rawValue());
        auto *inel = d ? d->findChild<InelIcon *>() : nullptr;
        auto *e = d ? d->findChild<EtichetaSpatiata *>() : nullptr;
        if (inel && inel->ales()) {
            // The caption follows the ring.
            if (e && e->culoare() == ORANGE())
                r << f.rawValue();
            else
                r << QStringLiteral("?") + f.rawValue();
        }
    }
    return r;
}

void apasa(Panou &p, const QString &nume)
{
    auto *b = SondaPanou(p).galerie ? SondaPanou(p).galerie->findChild<Buton *>(nume) : nullptr;
    QVERIFY2(b, qPrintable(nume));
    b->click();
}

QString etichetaDe(const QString &dev)
{
    const auto id = DiscBloc::identitate(dev);
    return id ? id->eticheta : QString();
}

const QString kSentinela = QStringLiteral("-");

} // namespace

class TstGalerie : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void numeCard_data();
    void numeCard();
    void loc_data();
    void loc();
    void forme_data();
    void forme();
    void alegereaMemorata();
    void felulNeoferitRamane();
    void tipuriStricatePastrate();
    void fluxulSingur();
    void numeleDecideRedenumirea_data();
    void numeleDecideRedenumirea();
    void redenumireReala_data();
    void redenumireReala();

private:
    std::unique_ptr<FixturaDiscuri> m_f;
};

void TstGalerie::initTestCase()
{
    asiguraDate();
    m_f = std::make_unique<FixturaDiscuri>();
}

void TstGalerie::init()
{
    QFile::remove(IconAles::cale());
    QFile::remove(TipMemorat::cale());
    QFile::remove(TipMemorat::cale() + QStringLiteral(".stricat"));
    QFile::remove(STARE());
}

void TstGalerie::cleanupTestCase()
{
    m_f.reset();
}

void TstGalerie::numeCard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nume");
    QTest::newRow("diacritic dropped") << "Vară 2024"
                                       << "VAR 2024";
    QTest::newRow("trimmed before the filter") << "ă test"
                                               << " TEST";
    QTest::newRow("cut at 11") << "SESIUNE FOTO MARE"
                               << "SESIUNE FOT";
    QTest::newRow("upper case") << "Untitled"
                                << "UNTITLED";
    QTest::newRow("kept") << "NO NAME"
                          << "NO NAME";
    QTest::newRow("spaces, _ and -") << "  nunta_1-a \t"
                                     << "NUNTA_1-A";
    QTest::newRow("path and shell characters") << "../x/$(id);`a`"
                                               << "XIDA";
    QTest::newRow("nothing allowed") << "ăîș!?"
                                     << "";
    QTest::newRow("other scripts") << "Фото 1"
                                   << " 1";
}

void TstGalerie::numeCard()
{
    QFETCH(QString, text);
    QFETCH(QString, nume);
    QCOMPARE(NumeCard::curata(text), nume);
}

void TstGalerie::loc_data()
{
    // Screen coordinates with y up: a 1440 x 900 display whose visible frame
    // leaves out a 25 high top bar; the panel window is 680 wide, centred, and
    // reaches 60 above the screen's top.
    QTest::addColumn<std::optional<QRectF>>("ancora");
    QTest::addColumn<QPointF>("origine");
    const std::optional<QRectF> niciuna;
    QTest::newRow("under the notch") << niciuna << QPointF(418, 900 - 508 - 160);
    QTest::newRow("at the pencil")
        << std::optional<QRectF>(QRectF(500, 600, 28, 28)) << QPointF(514, 614 - 508);
    QTest::newRow("kept off the left edge")
        << std::optional<QRectF>(QRectF(-20, 600, 28, 28)) << QPointF(8, 614 - 508);
    QTest::newRow("kept off the right edge")
        << std::optional<QRectF>(QRectF(1300, 600, 28, 28)) << QPointF(1440 - 604 - 8, 614 - 508);
    QTest::newRow("kept off the bottom")
        << std::optional<QRectF>(QRectF(500, 100, 28, 28)) << QPointF(514, 8);
    QTest::newRow("top not clamped")
        << std::optional<QRectF>(QRectF(500, 1000, 28, 28)) << QPointF(514, 1014 - 508);
}

void TstGalerie::loc()
{
    QFETCH(std::optional<QRectF>, ancora);
    QFETCH(QPointF, origine);
    const QRectF panou(380, 900 + 60 - 800, 680, 800);
    const QRectF vizibil(0, 0, 1440, 875);
    QCOMPARE(locGalerie(panou, vizibil, 60, 508, ancora), QRectF(origine, QSizeF(604, 508)));
}

void TstGalerie::forme_data()
{
    QTest::addColumn<bool>("card");
    QTest::addColumn<QSizeF>("marime");
    QTest::addColumn<int>("dale");
    QTest::addColumn<QString>("titlu");
    QTest::addColumn<QStringList>("marcat");
    QTest::newRow("card") << true << QSizeF(604, 508) << 6 << "Ce fel de card este NUNTA?"
                          << QStringList{ "sd" };
    QTest::newRow("disc") << false << QSizeF(604, 442) << 10 << "Ce fel de disc este Arhiva?"
                          << QStringList{ "hdd" };
}

void TstGalerie::forme()
{
    QFETCH(bool, card);
    QFETCH(QSizeF, marime);
    QFETCH(int, dale);
    QFETCH(QString, titlu);
    QFETCH(QStringList, marcat);
    Panou p;
    p.flux().carduri = { cardFals(QStringLiteral("NUNTA")) };
    // The card list's rescans after a rename find the same cards.
    p.flux().scaneazaCarduri = [c = p.flux().carduri] { return c; };
    p.flux().secundePornire = 4;
    if (card)
        p.galerieCard(p.flux().carduri[0].cale);
    else
        p.galerieDisc(QStringLiteral("Arhiva"));
    QVERIFY(p.galerie);
    QCOMPARE(Cadru::cadru(p.galerie).size(), marime);
    QCOMPARE(p.galerie->findChildren<Buton *>(QRegularExpression(QStringLiteral("^buton-"))).size(),
        dale);
    QCOMPARE(p.galerie->findChild<EtichetaSpatiata *>(QStringLiteral("titlu"))->text(), titlu);
    QCOMPARE(marcate(p), marcat);
    // Opening stops the start countdown.
    QCOMPARE(p.flux().secundePornire, 0);
    QCOMPARE(bool(p.galNume), card);
    if (card) {
        QCOMPARE(p.galNume->text(), QStringLiteral("NUNTA"));
        QCOMPARE(p.galNume->toolTip(),
            QStringLiteral(
                "FAT32: max. 11 caractere; exFAT: max. 11. Litere mari, cifre, spațiu, _"));
    }
    // The drive kind "mac" is shown by its Romanian name.
    QCOMPARE(FelIcon(FelIcon::mac).nume(), QStringLiteral("Calculator"));
    // Opening another replaces it.
    QPointer<PanouGalerie> vechi = p.galerie;
    p.galerieDisc(QStringLiteral("Alt"));
    QTRY_VERIFY(!vechi);
    QVERIFY(p.galerie);
    QCOMPARE(p.galCard, std::nullopt);
}

void TstGalerie::alegereaMemorata()
{
    Panou p;
    p.flux().carduri = { cardFals(QStringLiteral("NUNTA"), QStringLiteral("UUID-1")) };
    // The card list's rescans after a rename find the same cards.
    p.flux().scaneazaCarduri = [c = p.flux().carduri] { return c; };
    p.galerieCard(p.flux().carduri[0].cale);
    apasa(p, QStringLiteral("buton-cfexpress-a"));
    QCOMPARE(marcate(p), QStringList{ "cfexpress-a" });
    // Escape: nothing stored.
    apasa(p, QStringLiteral("renunta"));
    QVERIFY(!p.galerie);
    QVERIFY(!QFileInfo::exists(IconAles::cale()));
    QVERIFY(!QFileInfo::exists(TipMemorat::cale()));

    // The next gallery starts from the card's medium again; a choice saved
    // lands in both memories under the card key.
    p.galerieCard(p.flux().carduri[0].cale);
    QCOMPARE(marcate(p), QStringList{ "sd" });
    apasa(p, QStringLiteral("buton-xqd"));
    apasa(p, QStringLiteral("salveaza"));
    QVERIFY(!p.galerie);
    QCOMPARE(json(IconAles::cale()), QJsonObject({ { "card:UUID-1", "xqd" } }));
    QCOMPARE(json(TipMemorat::cale()), QJsonObject({ { "UUID-1", "cfexpress" } }));
    QCOMPARE(p.flux().carduri[0].tip, Suport::cfexpress);
    p.galerieCard(p.flux().carduri[0].cale);
    QCOMPARE(marcate(p), QStringList{ "xqd" });
    p.inchideGalerie();

    // A drive: only the icon memory, under its name.
    p.galerieDisc(QStringLiteral("Arhiva"));
    apasa(p, QStringLiteral("buton-nvme"));
    apasa(p, QStringLiteral("salveaza"));
    QCOMPARE(json(IconAles::cale()),
        QJsonObject({ { "card:UUID-1", "xqd" }, { "disc:Arhiva", "nvme" } }));
    QCOMPARE(json(TipMemorat::cale()), QJsonObject({ { "UUID-1", "cfexpress" } }));

    // A card that left the list meanwhile: the kind only.
    p.galerieCard(p.flux().carduri[0].cale);
    apasa(p, QStringLiteral("buton-cf"));
    p.flux().carduri.clear();
    apasa(p, QStringLiteral("salveaza"));
    QCOMPARE(IconAles::fel(QStringLiteral("card:UUID-1")), FelIcon(FelIcon::cf));
    QCOMPARE(json(TipMemorat::cale()), QJsonObject({ { "UUID-1", "cfexpress" } }));
}

// A remembered kind that the gallery does not offer marks no tile and is
// written back unchanged.
void TstGalerie::felulNeoferitRamane()
{
    IconAles::pune(QStringLiteral("card:K1"), FelIcon::ssd);
    Panou p;
    p.flux().carduri = { cardFals(QStringLiteral("NUNTA")) };
    // The card list's rescans after a rename find the same cards.
    p.flux().scaneazaCarduri = [c = p.flux().carduri] { return c; };
    p.galerieCard(p.flux().carduri[0].cale);
    QCOMPARE(marcate(p), QStringList());
    apasa(p, QStringLiteral("salveaza"));
    QCOMPARE(IconAles::fel(QStringLiteral("card:K1")), FelIcon(FelIcon::ssd));
    QCOMPARE(json(TipMemorat::cale()), QJsonObject({ { "K1", "ssd" } }));
}

// An unreadable memory of card kinds is kept aside before the save replaces it.
void TstGalerie::tipuriStricatePastrate()
{
    const QByteArray stricat = "{\"K0\": \"sd\", ";
    {
        QFile f(TipMemorat::cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stricat);
    }
    Panou p;
    p.flux().carduri = { cardFals(QStringLiteral("NUNTA")) };
    // The card list's rescans after a rename find the same cards.
    p.flux().scaneazaCarduri = [c = p.flux().carduri] { return c; };
    p.galerieCard(p.flux().carduri[0].cale);
    apasa(p, QStringLiteral("buton-microsd"));
    apasa(p, QStringLiteral("salveaza"));
    QCOMPARE(json(TipMemorat::cale()), QJsonObject({ { "K1", "microsd" } }));
    QFile pastrat(TipMemorat::cale() + QStringLiteral(".stricat"));
    QVERIFY(pastrat.open(QIODevice::ReadOnly));
    QCOMPARE(pastrat.readAll(), stricat);
}

// What "Salvează" stores is the flow's, with no panel: it tells what changed
// by its signals, in the order the panel must follow, and only the selected
// card's medium reaches the destination icon.
void TstGalerie::fluxulSingur()
{
    FluxImport f;
    f.carduri = { cardFals(QStringLiteral("NUNTA"), QStringLiteral("UUID-1")),
        cardFals(QStringLiteral("BOTEZ"), QStringLiteral("UUID-2")) };
    f.cardAles = f.carduri[0].cale;
    // The card list is read again after each card's change: from this list.
    const QList<Card> lista = f.carduri;
    f.scaneazaCarduri = [lista] { return lista; };
    QStringList pasi;
    connect(&f, &FluxImport::tipCardAlesSchimbat, this,
        [&pasi](Suport s) { pasi << QStringLiteral("tip ") + TipMemorat::nume(s); });
    connect(&f, &FluxImport::schimbat, this, [&pasi] { pasi << "aseaza"; });
    connect(&f, &FluxImport::confirmat, this, [&pasi] { pasi << "confirmare"; });

    f.salveazaGalerie(
        QStringLiteral("card:UUID-2"), FelIcon::cf, f.carduri[1].cale, QStringLiteral("BOTEZ"));
    QCOMPARE(pasi, QStringList{ "aseaza" });
    QVERIFY(f.scanCarduri);
    QCOMPARE(f.carduri[1].tip, Suport::cf);

    pasi.clear();
    f.salveazaGalerie(
        QStringLiteral("card:UUID-1"), FelIcon::xqd, f.carduri[0].cale, QStringLiteral(" nunta "));
    QCOMPARE(pasi, (QStringList{ "tip cfexpress", "aseaza" }));
    QVERIFY(f.rescanCarduri);
    QCOMPARE(
        json(TipMemorat::cale()), QJsonObject({ { "UUID-1", "cfexpress" }, { "UUID-2", "cf" } }));

    // A drive: its kind only, then the drives are read again.
    pasi.clear();
    f.salveazaGalerie(QStringLiteral("disc:Arhiva"), FelIcon::nvme, std::nullopt, std::nullopt);
    QVERIFY(pasi.isEmpty());
    QVERIFY(f.scanVolume);
    QCOMPARE(IconAles::fel(QStringLiteral("disc:Arhiva")), FelIcon(FelIcon::nvme));
}

void TstGalerie::numeleDecideRedenumirea_data()
{
    QTest::addColumn<QString>("nume");
    QTest::addColumn<QString>("camp");
    QTest::addColumn<bool>("redenumeste");
    QTest::newRow("NO NAME unchanged") << "NO NAME"
                                       << "NO NAME" << false;
    QTest::newRow("Untitled unchanged") << "Untitled"
                                        << "Untitled" << true;
    QTest::newRow("emptied") << "NUNTA"
                             << "" << false;
    QTest::newRow("only dropped characters") << "NUNTA"
                                             << "ăîș" << false;
    QTest::newRow("same after the rules") << "NUNTA"
                                          << "  nunta " << false;
    QTest::newRow("new name") << "NUNTA"
                              << "Botez" << true;
}

// Whether a rename starts. The card here is mounted nowhere, so a started
// rename ends in the failure text, with the selection on its old path.
void TstGalerie::numeleDecideRedenumirea()
{
    QFETCH(QString, nume);
    QFETCH(QString, camp);
    QFETCH(bool, redenumeste);
    Panou p;
    p.flux().carduri = { cardFals(nume) };
    // The card list's rescans after a rename find the same cards.
    p.flux().scaneazaCarduri = [c = p.flux().carduri] { return c; };
    p.confirmare->seteazaText(kSentinela);
    p.galerieCard(p.flux().carduri[0].cale);
    p.galNume->setText(camp);
    apasa(p, QStringLiteral("salveaza"));
    // The kind is saved either way.
    QCOMPARE(json(TipMemorat::cale()), QJsonObject({ { "K1", "sd" } }));
    if (redenumeste) {
        QTRY_COMPARE(p.confirmare->text(), QStringLiteral("Nu am putut redenumi cardul."));
        QCOMPARE(p.confirmare->culoare(), ROSU());
        QCOMPARE(p.flux().cardAles, p.flux().carduri[0].cale);
    } else {
        QTest::qWait(300);
        QCOMPARE(p.confirmare->text(), kSentinela);
    }
}

void TstGalerie::redenumireReala_data()
{
    QTest::addColumn<QString>("fel");
    QTest::addColumn<QString>("program");
    QTest::newRow("exFAT") << "exfat"
                           << "tune.exfat";
    QTest::newRow("FAT32") << "fat32"
                           << "fatlabel";
}

void TstGalerie::redenumireReala()
{
    QFETCH(QString, fel);
    QFETCH(QString, program);
    const DiscTest d = m_f->nou(fel, QStringLiteral("Vechi"), QStringLiteral("512M"));
    QVERIFY(!d.loop.isEmpty());
    // A camera folder, so the card list's rescans after the rename know it
    // for a card.
    QVERIFY(QDir().mkpath(d.cale + QStringLiteral("/DCIM")));
    Card c;
    c.nume = QStringLiteral("Vechi");
    c.cale = d.cale;
    c.dev = d.nume();
    c.uuid = QStringLiteral("CHEIE-") + fel;
    c.fs = fel == QLatin1String("exfat") ? QStringLiteral("exfat") : QStringLiteral("vfat");
    const QString uuid = DiscBloc::identitate(d.nume())->uuid;
    QVERIFY(!uuid.isEmpty());
    Panou p;
    p.flux().carduri = { c };
    p.flux().cardAles = c.cale;

    p.galerieCard(c.cale);
    p.galNume->setText(QStringLiteral("Vară 2024 nunta"));
    apasa(p, QStringLiteral("salveaza"));
    QTRY_COMPARE_WITH_TIMEOUT(p.confirmare->text(),
        QStringLiteral("Cardul se numește acum VAR 2024 NU. La formatare în aparat numele revine."),
        60000);
    QCOMPARE(p.confirmare->culoare(), VERDE());
    QCOMPARE(etichetaDe(d.nume()).toUpper(), QStringLiteral("VAR 2024 NU"));
    // The file system's UUID, the card key, is the same after the rename.
    QCOMPARE(DiscBloc::identitate(d.nume())->uuid, uuid);
    // Mounted again where it was; the selection and the card key stay.
    QVERIFY(TabelMontari::eRadacina(d.cale));
    QCOMPARE(p.flux().cardAles, d.cale);
    QCOMPARE(json(TipMemorat::cale()).value(c.uuid).toString(), QStringLiteral("sd"));

    // The label program refuses: the red text, the card still mounted.
    const QString bin = m_f->dir() + QStringLiteral("/bin-refuz");
    QVERIFY(QDir().mkpath(bin));
    QFile s(bin + QLatin1Char('/') + program);
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write("#!/bin/sh\necho refuzat >&2\nexit 1\n");
    s.close();
    QVERIFY(s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray cale = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + cale);
    p.flux().carduri[0].nume = QStringLiteral("VAR 2024 NU");
    p.galerieCard(c.cale);
    p.galNume->setText(QStringLiteral("ALTUL"));
    apasa(p, QStringLiteral("salveaza"));
    QTRY_COMPARE_WITH_TIMEOUT(
        p.confirmare->text(), QStringLiteral("Nu am putut redenumi cardul."), 60000);
    qputenv("PATH", cale);
    QCOMPARE(p.confirmare->culoare(), ROSU());
    QVERIFY(TabelMontari::eRadacina(d.cale));
    QCOMPARE(p.flux().cardAles, d.cale);
    QCOMPARE(etichetaDe(d.nume()).toUpper(), QStringLiteral("VAR 2024 NU"));

    // The card the engine is importing from is not renamed.
    {
        QFile st(STARE());
        QVERIFY(st.open(QIODevice::WriteOnly));
        st.write("state=running\ndev=" + d.nume().toUtf8() + "\ntitle=VAR 2024 NU\n");
    }
    p.flux().inLucru = true;
    p.confirmare->seteazaText(kSentinela);
    p.galerieCard(c.cale);
    p.galNume->setText(QStringLiteral("ALTUL"));
    apasa(p, QStringLiteral("salveaza"));
    QCOMPARE(p.confirmare->text(), QStringLiteral("Nu am putut redenumi cardul."));
    QTest::qWait(500);
    QCOMPARE(etichetaDe(d.nume()).toUpper(), QStringLiteral("VAR 2024 NU"));
    QVERIFY(TabelMontari::eRadacina(d.cale));
}

QTEST_MAIN(TstGalerie)
#include "tst_galerie.moc"
