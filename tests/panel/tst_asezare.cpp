// The layout pass on the real view tree, with the flow's stand-in and a
// stand-in settings pane: repeated passes change nothing, frames follow the
// design, crossfade copies and the icon fold keep their times.
#include <QtTest>

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/strat.h"
#include "controls/timp_test.h"
#include "controls/vedere.h"
#include "flux_test.h"
#include "panel/ecrane.h"
#include "panel/panou.h"
#include "panel/semn.h"
#include "panel/texte_stare.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "setari_proba.h"
#include "sonda_panou.h"

#include <QFile>
#include <QScrollArea>
#include <QWheelEvent>

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

// One display without a notch or bar, of the given size.
class FurnizorTest : public FurnizorEcrane
{
public:
    QList<DescriereEcran> l;
    // The visible frame equals the full one, so no strip is reserved at an edge and the expected
    // heights follow from h alone.
    explicit FurnizorTest(double w, double h)
    {
        DescriereEcran d;
        d.nume = QStringLiteral("eDP-1");
        d.id = 1;
        d.cadru = QRectF(0, 0, w, h);
        d.cadruVizibil = d.cadru;
        d.intern = d.principal = true;
        l = { d };
    }
    QList<DescriereEcran> ecrane() const override { return l; }
    QPointF mouse() const override { return QPointF(10, 10); }
};

// 64 GB in total with 16 GB free leaves 48 GB used, 75% of the card; texteCard() expects exactly
// these two figures in the card line.
Card card(const QString &nume)
{
    Card c;
    c.nume = nume;
    c.cale = "/media/ana/" + nume;
    c.total = 64'000'000'000;
    c.liber = 16'000'000'000;
    return c;
}

// Mounted under the same root as the cards. The path built here is also the key under which
// stare() writes the destination folder.
Volum hard(const QString &nume, bool retea = false)
{
    Volum v;
    v.nume = nume;
    v.cale = "/media/ana/" + nume;
    v.montat = true;
    v.retea = retea;
    return v;
}

// What a label, ring or view shows, for comparing two passes.
struct Poza
{
    // Kept as pointers, so a pass that deletes a view and builds an identical one is still caught,
    // even when every line of text matches.
    QList<QWidget *> vederi;
    QStringList linii;
};

Poza poza(Panou &p)
{
    Poza z;
    z.vederi = SondaPanou(p).win->findChildren<QWidget *>();
    for (QWidget *w : z.vederi) {
        QString l = QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                        .arg(w->isHidden())
                        .arg(alphaDe(w));
        const QRectF c = Cadru::cadru(w);
        l += QStringLiteral(" (%1,%2,%3,%4)").arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height());
        if (auto *e = qobject_cast<EtichetaSpatiata *>(w))
            l += " [" + e->text() + "] " + e->culoare().value_or(QColor()).name(QColor::HexArgb)
                + QString::number(int(e->aliniere())) + " " + e->atribuit().text;
        if (auto *i = qobject_cast<Inel *>(w))
            l += QStringLiteral(" inel %1 %2 %3 %4 [%5]")
                     .arg(i->puncte())
                     .arg(i->fractie())
                     .arg(i->culoare().name(QColor::HexArgb),
                         i->culoareText().name(QColor::HexArgb), i->text());
        if (const Strat *s = Strat::existent(w))
            l += " {" + s->chei().join(',') + "}";
        z.linii << l;
    }
    return z;
}

} // namespace

class TstAsezare : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void idempotenta_data();
    void idempotenta();
    void exemplu();
    void restrans();
    void setari_data();
    void setari();
    void setariFaraPanou();
    void ecranScund();
    void deschidereEcranScund();
    void texteCard();
    void trecereTitlu();
    void anunt();
    void opritNota();
    void esecFaraAnunt();
    void iconiteStranse();
    void iconiteRevin();
    void iconiteCresc();
    void butoane();

private:
    void stare(const QString &nume);
    // The panel open at the height of its last pass, as after a transition.
    void deschide();
    void treci();

    std::unique_ptr<FurnizorTest> m_ecran;
    std::unique_ptr<TimpTest> m_timp;
    std::unique_ptr<Panou> m_p;
    // The stand-in pane the panel of stare() hosts.
    SetariProba *m_setari = nullptr;
};

void TstAsezare::init()
{
    asiguraDate();
    QFile::remove(CONF());
    m_timp = std::make_unique<TimpTest>();
    m_ecran = std::make_unique<FurnizorTest>(1920, 1200);
    FurnizorEcrane::foloseste(m_ecran.get());
}

void TstAsezare::cleanup()
{
    // The panel goes first, while its display and clock still exist. The provider is then
    // unregistered before it is freed, so no pointer to a dead object stays behind.
    m_p.reset();
    FurnizorEcrane::foloseste(nullptr);
    m_ecran.reset();
    m_timp.reset();
    QFile::remove(CONF());
}

// Sets the open flags directly and skips the opening animation. They have to be set before
// treci(), because the passes depend on them; deschidereEcranScund() covers the animated way.
void TstAsezare::deschide()
{
    Panou &p = *m_p;
    p.deschis = true;
    p.pastila = false;
    treci();
    p.continut->seteazaAlpha(1);
}

// Two passes are needed: the first yields latH, from which the capsule gets its height, and the
// second lays the views out inside the resized capsule. Call it again after a change that alters
// the panel's height.
void TstAsezare::treci()
{
    Panou &p = *m_p;
    p.asezaAcum();
    Cadru::seteaza(p.capsula, QRectF(40, 0, 600, p.menuH + p.latH));
    p.asaza(true);
    p.asezaAcum();
}

// A panel in a named state with realistic data.
void TstAsezare::stare(const QString &nume)
{
    auto setari = std::make_unique<SetariProba>();
    m_setari = setari.get();
    m_p = std::make_unique<Panou>(std::move(setari));
    scanari.leaga(m_p->flux());
    Panou &p = *m_p;
    // The test's drives are listed, not mounted: each counts as there.
    p.flux().prezentaHard = [](const QString &) { return true; };
    // The destination lines first: later writes of the pair only replace them.
    Conf::scrie("/media/ana/1TB", nume != "card-fara-folder" ? "Foto/2026/Nunta" : "");
    Conf::set("PRIMA_PORNIRE", "gata");
    Conf::set("GHID_CARD", "gata");
    scanari.volume(p.flux(), { hard("1TB"), hard("2TB"), hard("Arhiva") });
    if (nume != "repaus" && !nume.startsWith("setari")) {
        scanari.carduri(p.flux(), { card("EOS_R5"), card("EOS_R6") });
        p.flux().cardAles = p.flux().carduri.first().cale;
        p.flux().fisierePeCard.insert(p.flux().cardAles, 1234);
        p.flux().dejaInTinta.insert(
            p.flux().cardAles, { 1000, 234, 5'000'000'000, "/media/ana/1TB/Foto/2026/Nunta" });
        // The card's count is the test's: a count running for it starts no other.
        p.flux().numarInCurs.insert(p.flux().cardAles);
    }
    if (nume == "card-ghid")
        Conf::set("GHID_CARD", "");
    if (nume == "numaratoare")
        p.flux().secundePornire = 7;
    if (nume == "transfer" || nume == "restrans") {
        p.flux().inLucru = p.flux().motorLucreaza = p.transferVizibil = true;
        p.restrans = nume == "restrans";
        p.inel->seteazaFractie(0.48);
        p.inel->seteazaText("48%");
        p.stareMare->seteazaText("592 / 1234 cadre");
    }
    if (nume.startsWith("gata") || nume == "esuat" || nume == "hard-scos" || nume == "oprit") {
        p.flux().finisat = true;
        p.flux().finisatInfo
            = { "EOS_R5", "1234 fișiere", "44,7 GB", "/media/ana/1TB/Foto/2026/Nunta" };
        p.gataAnuntat = nume == "gata-anuntat";
        p.flux().finisatEsuat = nume == "esuat" || nume == "hard-scos";
        p.flux().finisatHardScos = nume == "hard-scos";
        p.flux().finisatOprit = nume == "oprit";
        p.flux().finisatFinal
            = nume == "hard-scos" ? "hard scos: 600 fisiere copiate din 1234" : "3 au eșuat";
        if (p.flux().finisatOprit)
            p.flux().finisatInfo.fisiere = "600 din 1234 fișiere copiate";
    }
    if (nume.startsWith("setari")) {
        p.seteazaSetari(true);
        if (nume == "setari-prima")
            Conf::set("PRIMA_PORNIRE", "");
    }
    deschide();
}

// The row name is also the argument of stare(), so a new state needs a branch there and an entry
// here.
void TstAsezare::idempotenta_data()
{
    QTest::addColumn<QString>("nume");
    for (const char *n :
        { "repaus", "card", "card-ghid", "card-fara-folder", "numaratoare", "transfer", "restrans",
            "gata", "gata-anuntat", "esuat", "hard-scos", "oprit", "setari", "setari-prima" })
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TstAsezare::idempotenta()
{
    QFETCH(QString, nume);
    stare(nume);
    Panou &p = *m_p;
    // deschide() has already run two passes, so this records a settled layout. The test clock
    // stands still from here on, so a difference can come only from the passes themselves.
    const Poza a = poza(p);
    p.asezaAcum();
    const Poza b = poza(p);
    p.asezaAcum();
    const Poza c = poza(p);
    QCOMPARE(b.vederi, a.vederi);
    QCOMPARE(b.linii, a.linii);
    // The third snapshot catches a pass that alternates between two results or drifts after the
    // first repeat.
    QCOMPARE(c.linii, a.linii);
}

void TstAsezare::exemplu()
{
    // Two cards, three local drives, on 1920 x 1200: nothing is cut.
    stare("card");
    Panou &p = *m_p;
    // The lower block takes 783 and the upper part adds 228, together 1011. Frames count upwards
    // from the bottom edge, so the upper block starts at y 783, where the lower one ends.
    QCOMPARE(p.latH, 1011.0);
    QCOMPARE(Cadru::cadru(p.blocJos), QRectF(0, 0, 600, 783));
    QCOMPARE(Cadru::cadru(p.blocSus), QRectF(0, 783, 600, 288));
    QVERIFY(!p.blocCard->isHidden());
    QCOMPARE(Cadru::cadru(p.blocCard), QRectF(0, 557, 600, 200));
    QCOMPARE(Cadru::cadru(p.tHard).y(), 543.0);
    // Three rows give a list of 252, plus 6 above and below makes 264. Viewport and document are
    // equally high, so nothing scrolls. The viewport ends at 275 + 264 = 539, 4 below the heading
    // at 543.
    QCOMPARE(Cadru::cadru(p.derulareHard), QRectF(40, 275, 546, 264));
    QCOMPARE(Cadru::cadru(p.docHard), QRectF(0, 0, 546, 264));
    QCOMPARE(Cadru::cadru(p.listaHard), QRectF(6, 6, 526, 252));
    QCOMPARE(Cadru::cadru(p.sep1).y(), 258.0);
    QCOMPARE(Cadru::cadru(p.tFolder).y(), 222.0);
    QCOMPARE(Cadru::cadru(p.campCont).y(), 175.0);
    QCOMPARE(Cadru::cadru(p.creeazaCont), QRectF(476, 175, 96, 34));
    QCOMPARE(Cadru::cadru(p.confirmare), QRectF(46, 132, 418, 34));
    QCOMPARE(Cadru::cadru(p.sep2), QRectF(28, 110, 544, 1));
    QCOMPARE(Cadru::cadru(p.btnSetari), QRectF(524, 51, 30, 30));
    QVERIFY(!p.btnSetari->isHidden() && !p.txtSetari->isHidden());
    // The upper block of the card state.
    QCOMPARE(Cadru::cadru(p.inel), QRectF(248, 98, 104, 104));
    QCOMPARE(Cadru::cadru(p.stareMare), QRectF(28, 54, 544, 28));
    QCOMPARE(Cadru::cadru(p.stareMic2), QRectF(28, 6, 544, 18));
    QVERIFY(p.nota->isHidden());
    QCOMPARE(p.stareSus, 1);
}

void TstAsezare::restrans()
{
    stare("restrans");
    Panou &p = *m_p;
    // The upper part keeps its 228 while the lower block shrinks from 783 to 262. What goes is the
    // part above the folder heading, which therefore stays at 222 as in exemplu().
    QCOMPARE(p.latH, 228.0 + 262.0);
    QVERIFY(p.blocCard->isHidden());
    QVERIFY(p.tHard->isHidden() && p.derulareHard->isHidden() && p.sep1->isHidden());
    QCOMPARE(Cadru::cadru(p.tFolder).y(), 222.0);
    QVERIFY(p.btnSetari->isHidden() && p.txtSetari->isHidden());
    // The transfer's own texts and ring stay as the import flow set them.
    QCOMPARE(p.stareMare->text(), QString("592 / 1234 cadre"));
    QCOMPARE(p.inel->fractie(), 0.48);
    QCOMPARE(p.inel->text(), QString("48%"));
    // This frame is also where the icon has to stay during its fold in iconiteStranse().
    QCOMPARE(Cadru::cadru(p.icHard), QRectF(86, 114, 72, 72));
    QCOMPARE(Cadru::cadru(p.bStopCont), QRectF(304, 16, 96, 28));
}

void TstAsezare::setari_data()
{
    QTest::addColumn<bool>("prima");
    QTest::addColumn<double>("jos");
    // The first run needs 26 more. The settings block itself ends at 110 + 727 = 837 in both rows,
    // so the extra height lies above it.
    QTest::newRow("prima data") << true << 863.0;
    QTest::newRow("dupa") << false << 837.0;
}

void TstAsezare::setari()
{
    QFETCH(bool, prima);
    QFETCH(double, jos);
    stare(prima ? "setari-prima" : "setari");
    Panou &p = *m_p;
    const VederiSetari &v = m_setari->vederi();
    p.asezaAcum();
    QCOMPARE(p.latH, 88.0 + jos);
    // It fits: no fade band over its edges.
    QCOMPARE(alphaDe(p.benziJos[0]), 0.0);
    QCOMPARE(alphaDe(p.benziJos[1]), 0.0);
    QVERIFY(!v.bloc->isHidden());
    QCOMPARE(Cadru::cadru(v.bloc), QRectF(0, 110, 600, 727));
    QCOMPARE(Cadru::cadru(p.blocJos).height(), jos);
    QVERIFY(p.blocCard->isHidden() && p.tHard->isHidden() && p.tFolder->isHidden()
        && p.campCont->isHidden() && p.confirmare->isHidden());
    QVERIFY(p.btnSetari->isHidden() && p.txtSetari->isHidden());
    QCOMPARE(Cadru::cadru(v.titluri[3]), QRectF(46, 369, 508, 24));
    QCOMPARE(Cadru::cadru(v.titluri[6]), QRectF(46, 110, 358, 24));
    QCOMPARE(Cadru::cadru(v.randuri[4].first), QRectF(47, 485, 358, 16));
    QCOMPARE(Cadru::cadru(v.randuri[5].second), QRectF(496, 421, 58, 32));
    QCOMPARE(Cadru::cadru(v.pastileMod[2]), QRectF(28 + 2 * 554.0 / 3, 297, 524.0 / 3, 36));
    QCOMPARE(Cadru::cadru(v.gata), QRectF(442, 22, 130, 36));
    QVERIFY(m_setari->actualizari > 0);
    QCOMPARE(p.stareMare->text(), prima ? QString("Bun venit în Dravona") : QString("Setări"));
    QVERIFY(p.inel->isHidden());
    if (!prima) {
        QCOMPARE(Cadru::cadru(p.stareMic), QRectF(28, 14, 544, 18));
        return;
    }
    // The welcome's whole sentence shows, on two lines that fit the label,
    // the title above it.
    QCOMPARE(Cadru::cadru(p.stareMic), QRectF(28, 2, 544, 36));
    QCOMPARE(Cadru::cadru(p.stareMare), QRectF(28, 44, 544, 28));
    const TextAtribuit &t = p.stareMic->atribuit();
    const QStringList linii = t.linii(544 - 4, p.stareMic->inveleste(), p.stareMic->maxLinii());
    QCOMPARE(linii.size(), 2);
    QCOMPARE(linii.join(' ').simplified(), p.stareMic->text().simplified());
    QVERIFY(p.stareMic->text().endsWith(QString("Ghidul complet e în meniul Ajutor.")));
    QVERIFY(2 * t.inaltimeLinie() <= 36);
    // Leaving the first run turns it back into one line cut at its end.
    Conf::set("PRIMA_PORNIRE", "gata");
    p.asezaAcum();
    QVERIFY(!p.stareMic->inveleste());
    QCOMPARE(p.stareMic->atribuit().rupere, Rupere::TrunchiereSfarsit);
}

// A panel that hosts no pane lays the settings out all the same, over an
// empty lower block: the heights and the upper block as with one.
void TstAsezare::setariFaraPanou()
{
    Conf::set("PRIMA_PORNIRE", "");
    m_p = std::make_unique<Panou>();
    scanari.leaga(m_p->flux());
    Panou &p = *m_p;
    QVERIFY(!p.setariGazduite());
    p.flux().secundePornire = 3;
    p.deschideSetari();
    QVERIFY(p.setariDeschise());
    QCOMPARE(p.flux().secundePornire, 0);
    deschide();
    QCOMPARE(p.latH, 88.0 + 863.0);
    QVERIFY(p.blocCard->isHidden() && p.tHard->isHidden() && p.tFolder->isHidden()
        && p.campCont->isHidden() && p.confirmare->isHidden());
    QVERIFY(p.btnSetari->isHidden() && p.txtSetari->isHidden());
    QCOMPARE(p.stareMare->text(), QString("Bun venit în Dravona"));
    QVERIFY(p.inel->isHidden());
}

void TstAsezare::ecranScund()
{
    // 1366 x 768: the first-run settings need 951 below the top and get 744;
    // the lower block scrolls inside what remains and "Gata" can be reached.
    m_ecran = std::make_unique<FurnizorTest>(1366, 768);
    FurnizorEcrane::foloseste(m_ecran.get());
    stare("setari-prima");
    Panou &p = *m_p;
    QCOMPARE(p.latH, 744.0);
    QCOMPARE(p.inaltimi.depasire, 207.0);
    const QRectF sus = Cadru::cadru(p.blocSus);
    QCOMPARE(Cadru::cadru(p.blocJos), QRectF(0, sus.y() - 863, 600, 863));
    // The cut bottom edge fades, showing that more of the block ("Gata") lies
    // below; nothing is scrolled yet, so the edge under the upper block is plain.
    QCOMPARE(p.benziJos.size(), 2);
    QCOMPARE(Cadru::cadru(p.benziJos[1]), QRectF(0, 0, 600, 44));
    QCOMPARE(Cadru::cadru(p.benziJos[0]), QRectF(0, sus.y() - 44, 600, 44));
    QCOMPARE(alphaDe(p.benziJos[1]), 1.0);
    QCOMPARE(alphaDe(p.benziJos[0]), 0.0);
    QVERIFY(p.benziJos[1]->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(p.benziJos[1]->parentWidget(), p.continut);
    QVERIFY(
        p.continut->children().indexOf(p.benziJos[1]) > p.continut->children().indexOf(p.blocJos));
    QVERIFY(Cadru::cadru(p.blocJos).y() < 0);
    // The wheel over the panel scrolls it to its end and no further.
    QWheelEvent roata(QPointF(300, 300), QPointF(300, 300), QPoint(), QPoint(0, -120 * 40),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the capsule: Qt hands a synthetic wheel event to its receiver only.
    QCoreApplication::sendEvent(p.capsula, &roata);
    QCOMPARE(p.derulareJos, 207.0);
    QCOMPARE(Cadru::cadru(p.blocJos).y(), 0.0);
    QCOMPARE(Cadru::cadru(p.semn).y(), 56.0);
    // Scrolled to its end: nothing more below, the fade now under the upper block.
    QCOMPARE(alphaDe(p.benziJos[0]), 1.0);
    QCOMPARE(alphaDe(p.benziJos[1]), 0.0);
    // A pass keeps the scroll; the capsule never runs past the display.
    p.asezaAcum();
    QCOMPARE(Cadru::cadru(p.blocJos).y(), 0.0);
    QVERIFY(p.menuH - p.rezervaSus + p.latH <= 768 - 24);

    // The drive list is cut first, down to one row and a gap.
    scanari.volume(p.flux(), { hard("A"), hard("B"), hard("C"), hard("D"), hard("E") });
    p.seteazaSetari(false);
    scanari.carduri(p.flux(), { card("EOS_R5"), card("EOS_R6"), card("X") });
    treci();
    QCOMPARE(Cadru::cadru(p.derulareHard).height(), 100.0);
    QCOMPARE(Cadru::cadru(p.docHard).height(), inaltimeLista(5, false) + 12);
    QCOMPARE(p.latH, 744.0);

    // Half scrolled, then a layout that fits: the block and the logo sit down.
    p.seteazaSetari(true);
    treci();
    p.derulazaJos(-1000);
    p.derulazaJos(100);
    QCOMPARE(Cadru::cadru(p.semn).y(), Cadru::cadru(p.blocJos).y() + 56);
    QVERIFY(Cadru::cadru(p.blocJos).y() < 0);
    p.seteazaSetari(false);
    scanari.carduri(p.flux(), {});
    scanari.volume(p.flux(), { hard("1TB") });
    p.asezaAcum();
    QCOMPARE(p.inaltimi.depasire, 0.0);
    QCOMPARE(Cadru::cadru(p.blocJos).y(), 0.0);
    QCOMPARE(Cadru::cadru(p.semn).y(), 56.0);
}

// Opened through its animation on the same display: the logo goes with the
// lower block, which starts scrolled to its top, so it lies below the visible
// part and not over the settings' last rows.
void TstAsezare::deschidereEcranScund()
{
    m_ecran = std::make_unique<FurnizorTest>(1366, 768);
    FurnizorEcrane::foloseste(m_ecran.get());
    Conf::set("PRIMA_PORNIRE", "");
    m_p = std::make_unique<Panou>();
    scanari.leaga(m_p->flux());
    Panou &p = *m_p;
    p.seteazaSetari(true);
    p.arataPastila();
    m_timp->avanseaza(0.5);
    p.deschide();
    m_timp->avanseaza(2);
    QVERIFY(p.deschis);
    QCOMPARE(p.inaltimi.depasire, 207.0);
    QCOMPARE(Cadru::cadru(p.blocJos).y(), -207.0);
    QCOMPARE(Cadru::cadru(p.semn).y(), -207.0 + 56);
    p.derulazaJos(1000);
    QCOMPARE(Cadru::cadru(p.semn).y(), 56.0);
}

void TstAsezare::texteCard()
{
    stare("card-fara-folder");
    Panou &p = *m_p;
    QCOMPARE(p.stareMare->text(), QString("Card: EOS_R5"));
    QCOMPARE(p.stareMic->text(), "1234 fișiere  \u00b7  48 GB de date  \u00b7  75% plin");
    QCOMPARE(p.stareMic->culoare(), std::optional<QColor>(ORANGE()));
    QCOMPARE(p.stareMic2->text(), QString("Alege un folder destinație ca să pornești."));
    QVERIFY(p.btnInelStart->isHidden());
    QVERIFY(!p.cardLaZi);
    QVERIFY(p.cronLoc && p.cronLoc->isActive());
    QCOMPARE(p.cronLoc->interval(), 3000);

    // A space warning in orange; the countdown over it keeps the colour. The
    // card is counted bigger than any disk, for a folder on the root file system.
    Conf::scrie("", "Foto/2026/Nunta");
    const auto numar = p.flux().dejaInTinta.value(p.flux().cardAles);
    // The field shows the new destination first (dropping the old one's
    // counts), then its count arrives.
    p.arataTintaInCamp();
    p.flux().dejaInTinta.insert(p.flux().cardAles,
        { numar.deja, numar.deCopiat, qint64(1) << 60, tintaCompusa("", "Foto/2026/Nunta") });
    const FluxImport::Loc loc = p.flux().verificaLoc();
    QVERIFY(loc.blocat);
    QVERIFY(loc.text.startsWith("Nu încape pe "));
    p.asezaAcum();
    QCOMPARE(p.stareMic2->text(), loc.text);
    QCOMPARE(p.stareMic2->culoare(), std::optional<QColor>(ORANGE()));
    QVERIFY(p.btnInelStart->isHidden());
    p.flux().secundePornire = 4;
    p.asezaAcum();
    QVERIFY(p.stareMic2->text().startsWith("Pornește singur în 4 s  \u00b7  "));
    QCOMPARE(p.stareMic2->culoare(), std::optional<QColor>(ORANGE()));

    // Ready: START over the ring.
    Conf::scrie("/media/ana/1TB", "Foto/2026/Nunta");
    p.flux().dejaInTinta.insert(p.flux().cardAles,
        { numar.deja, numar.deCopiat, numar.bytes, "/media/ana/1TB/Foto/2026/Nunta" });
    p.flux().secundePornire = 0;
    p.asezaAcum();
    QCOMPARE(p.stareMic2->text(), "Folder destinație: 1TB \u203a Foto/\u2026/Nunta");
    QCOMPARE(p.stareMic2->culoare(), std::optional<QColor>(GRI()));
    QVERIFY(!p.btnInelStart->isHidden());
    QCOMPARE(Cadru::cadru(p.btnInelStart), Cadru::cadru(p.inel));

    // The idle layout resets the card's leftovers and the kept line.
    scanari.carduri(p.flux(), {});
    p.asezaAcum();
    QCOMPARE(p.stareSus, 0);
    QCOMPARE(p.stareMare->text(), QString("Aștept un card"));
    QCOMPARE(p.stareMic->text(), QString());
    QCOMPARE(p.ultimRandVerde, QString());
    QVERIFY(p.inel->puncte());
    QCOMPARE(p.inel->text(), QString());
}

void TstAsezare::trecereTitlu()
{
    stare("card-fara-folder");
    Panou &p = *m_p;
    auto copii = [&p] {
        QStringList l;
        for (auto *e : p.blocSus->findChildren<EtichetaSpatiata *>(
                 QStringLiteral("stinge"), Qt::FindDirectChildrenOnly))
            l << e->atribuit().text;
        return l;
    };
    m_timp->avanseaza(2);
    QVERIFY(copii().isEmpty());
    // The count against the new destination has not arrived yet.
    p.flux().dejaInTinta.clear();
    Conf::scrie("/media/ana/1TB", "Foto/2026/Nunta");
    p.asezaAcum();
    // "Card: " to "Card pregătit: " crosses; the line kept while counting does not.
    QCOMPARE(p.stareMare->text(), QString("Card pregătit: EOS_R5"));
    QCOMPARE(copii(), QStringList{ "Card: EOS_R5" });
    const Strat *s = Strat::existent(p.stareMare);
    QVERIFY(s && s->are("aprinde"));
    m_timp->avanseaza(0.3);
    QCOMPARE(s->prezentare(Strat::Opacitate), 0.0);
    m_timp->avanseaza(0.28);
    QCOMPARE(copii().size(), 1);
    m_timp->avanseaza(0.04);
    QVERIFY(copii().isEmpty());
    // The new title has faded in by 0.35 + 0.8 s.
    m_timp->avanseaza(0.5);
    QVERIFY(s->are("aprinde"));
    m_timp->avanseaza(0.05);
    QVERIFY(!s->are("aprinde"));
    QCOMPARE(s->prezentare(Strat::Opacitate), 1.0);
    // The same pass again crosses nothing.
    p.asezaAcum();
    QVERIFY(copii().isEmpty());
    QVERIFY(!s->are("aprinde"));
    // The count arrives (the new destination dropped the card's finished
    // one): the card line crosses, the title stays.
    p.flux().fisierePeCard.insert(p.flux().cardAles, 1234);
    p.flux().dejaInTinta.insert(
        p.flux().cardAles, { 1000, 234, 5'000'000'000, "/media/ana/1TB/Foto/2026/Nunta" });
    p.asezaAcum();
    QCOMPARE(copii(), QStringList{ "1234 fișiere  \u00b7  48 GB de date  \u00b7  75% plin" });
    QVERIFY(p.stareMic->text().startsWith("1234 fișiere pe card"));
    QVERIFY(Strat::existent(p.stareMic)->are("aprinde"));
    QVERIFY(!s->are("aprinde"));
}

void TstAsezare::anunt()
{
    stare("gata");
    Panou &p = *m_p;
    QCOMPARE(p.stareMare->text(), QString("Copiat și verificat"));
    QCOMPARE(p.inel->text(), QString("GATA"));
    QCOMPARE(p.inel->culoare(), VERDE());
    QVERIFY(p.cronGata && p.cronGata->isActive());
    QCOMPARE(p.cronGata->interval(), 3000);
    QVERIFY(p.cronGata->isSingleShot());
    // The timer runs on real time, not on the test clock. QTimer::timeout is a private signal, so
    // it is fired by name and the test need not wait three seconds.
    QMetaObject::invokeMethod(p.cronGata, "timeout");
    QVERIFY(p.gataAnuntat);
    // Cleared once it has fired, which is why a null pointer further down means that no second
    // announcement is pending.
    QVERIFY(!p.cronGata);
    QCOMPARE(p.stareMare->text(), QString("Poți scoate cardul"));
    QVERIFY(p.stareMic->isHidden());
    // The summary rises from behind the title; the old title's copy waits 1.05 s.
    const QList<QObject *> frati = p.blocSus->children();
    auto *urca = p.blocSus->findChild<EtichetaSpatiata *>("urca", Qt::FindDirectChildrenOnly);
    QVERIFY(urca);
    // Children are listed from back to front, so standing directly before the title means lying
    // directly behind it. Placed after it, the summary would slide over the text.
    QCOMPARE(frati.indexOf(urca) + 1, frati.indexOf(p.stareMare));
    QCOMPARE(urca->atribuit().text, "EOS_R5  \u00b7  1234 fișiere  \u00b7  44,7 GB");
    auto *stinge = p.blocSus->findChild<EtichetaSpatiata *>("stinge", Qt::FindDirectChildrenOnly);
    QVERIFY(stinge);
    QCOMPARE(stinge->atribuit().text, QString("Copiat și verificat"));
    // At 1.0 s the old title is still at full strength and the new one still invisible. The rising
    // summary goes between 1.04 and 1.06 s, the old title's copy between 1.64 and 1.66 s, so after
    // its wait it fades for 0.6 s.
    m_timp->avanseaza(1.0);
    QCOMPARE(Strat::existent(stinge)->prezentare(Strat::Opacitate), 1.0);
    QCOMPARE(Strat::existent(p.stareMare)->prezentare(Strat::Opacitate), 0.0);
    m_timp->avanseaza(0.04);
    QVERIFY(p.blocSus->findChild<EtichetaSpatiata *>("urca"));
    m_timp->avanseaza(0.02);
    QVERIFY(!p.blocSus->findChild<EtichetaSpatiata *>("urca"));
    m_timp->avanseaza(0.58);
    QVERIFY(p.blocSus->findChild<EtichetaSpatiata *>("stinge"));
    m_timp->avanseaza(0.02);
    QVERIFY(!p.blocSus->findChild<EtichetaSpatiata *>("stinge"));
    // No second announcement.
    p.asezaAcum();
    QVERIFY(!p.cronGata);
    QVERIFY(!p.blocSus->findChild<EtichetaSpatiata *>("urca"));
}

void TstAsezare::opritNota()
{
    stare("oprit");
    Panou &p = *m_p;
    QCOMPARE(p.latH, 148.0 + 783.0);
    QCOMPARE(p.stareMare->text(), QString("Import oprit, cardul e demontat"));
    QCOMPARE(p.stareMic->text(),
        "EOS_R5  \u00b7  600 din 1234 fișiere copiate  \u00b7  44,7 GB  \u00b7  "
        "/media/ana/1TB/Foto/2026/Nunta");
    QCOMPARE(p.stareMic->culoare(), std::optional<QColor>(VERDE()));
    QVERIFY(!p.stareMic2->isHidden());
    QCOMPARE(Cadru::cadru(p.stareMic2), QRectF(28, 22, 544, 44));
    QCOMPARE(p.stareMic2->text(),
        QString("Restul au rămas pe card, nimic nu s-a șters.\n"
                "La următorul START se reia procesul."));
    QCOMPARE(p.stareMic2->inaltimeLinie(), 22.0);
    QCOMPARE(p.stareMic2->culoare(), std::optional<QColor>(GRI()));
    QVERIFY(p.inel->isHidden());
    QVERIFY(!p.cronGata);
    // The next layout's lines take the font's own height again.
    p.flux().finisat = false;
    p.asezaAcum();
    QCOMPARE(p.stareMic2->inaltimeLinie(), 0.0);
}

void TstAsezare::esecFaraAnunt()
{
    stare("hard-scos");
    Panou &p = *m_p;
    QVERIFY(!p.cronGata);
    QCOMPARE(p.stareMare->text(), QString("Hardul a fost scos, nu scoate cardul"));
    QCOMPARE(p.inel->text(), QString("!"));
    QCOMPARE(p.inel->culoare(), ROSU());
    // The leading "hard scos: " of the final text is cut, since the title already says it, and the
    // partial count stands in for the file count of the summary.
    QCOMPARE(p.stareMic->text(), "EOS_R5  \u00b7  600 fisiere copiate din 1234");
    QCOMPARE(p.stareMic->culoare(), std::optional<QColor>(ROSU()));
    QVERIFY(!p.stareMic2->isHidden());
    QCOMPARE(Cadru::cadru(p.stareMic2), QRectF(28, -2, 544, 18));
    // Forced by hand, as no timer runs after a failure. The failure has to win over this flag, or
    // the panel would tell the user to take out the card.
    p.gataAnuntat = true;
    p.asezaAcum();
    QCOMPARE(p.stareMare->text(), QString("Hardul a fost scos, nu scoate cardul"));
    QVERIFY(!p.stareMic->isHidden());
}

void TstAsezare::iconiteStranse()
{
    stare("transfer");
    Panou &p = *m_p;
    QVERIFY(!p.icHard->isHidden());
    p.transferVizibil = false;
    p.flux().finisat = true;
    p.asezaAcum();
    QVERIFY(p.iconiteSeStrang);
    QVERIFY(!p.icHard->isHidden() && !p.icTinta->isHidden());
    const Strat *s = Strat::existent(p.icHard);
    QVERIFY(s && s->are("iconita"));
    // The icons keep their places while they fold.
    QCOMPARE(Cadru::cadru(p.icHard), QRectF(86, 114, 72, 72));
    m_timp->avanseaza(0.6);
    QVERIFY(s->prezentare(Strat::Scara) < 1 && s->prezentare(Strat::Scara) > 0.45);
    m_timp->avanseaza(0.62);
    QCOMPARE(s->prezentare(Strat::Scara), 0.45);
    QCOMPARE(s->prezentare(Strat::TranslatieX), 178.0);
    QCOMPARE(Strat::existent(p.icTinta)->prezentare(Strat::TranslatieX), -178.0);
    QCOMPARE(s->prezentare(Strat::Opacitate), 0.0);
    p.asezaAcum();
    QVERIFY(!p.icHard->isHidden());
    m_timp->avanseaza(0.02);
    QVERIFY(p.iconiteSeStrang);
    m_timp->avanseaza(0.04);
    QVERIFY(!p.iconiteSeStrang);
    QVERIFY(p.icHard->isHidden() && p.icTinta->isHidden());
    QVERIFY(!s->are("iconita"));
    p.asezaAcum();
    QVERIFY(!p.iconiteSeStrang);
}

void TstAsezare::iconiteRevin()
{
    // A transfer back during the fold: visible after the clean-up, no growth.
    stare("transfer");
    Panou &p = *m_p;
    p.transferVizibil = false;
    p.asezaAcum();
    m_timp->avanseaza(0.6);
    p.transferVizibil = true;
    p.asezaAcum();
    // Asked for in the middle of the fold, the growth is dropped. The clean-up then finds the
    // transfer visible again, so it removes the animation and leaves the icons shown.
    p.iconiteCopiere(false, 0);
    m_timp->avanseaza(0.7);
    QVERIFY(!p.iconiteSeStrang);
    QVERIFY(!p.icHard->isHidden() && !p.icTinta->isHidden());
    QVERIFY(!Strat::existent(p.icHard)->are("iconita"));
}

void TstAsezare::iconiteCresc()
{
    stare("transfer");
    Panou &p = *m_p;
    // With true as the first argument no animation starts, which the missing layer or key shows;
    // the same call with false does start one.
    p.iconiteCopiere(true, 0.85);
    QVERIFY(!Strat::existent(p.icHard) || !Strat::existent(p.icHard)->are("iconita"));
    p.iconiteCopiere(false, 0.85);
    const Strat *s = Strat::existent(p.icTinta);
    QVERIFY(s && s->are("iconita"));
    // The delay is 0.85 s. At 0.8 s the icon is held at the small, shifted, invisible start, at
    // 1.45 s it is partly faded in, and at 2.07 s the animation is gone and the final values
    // stand.
    m_timp->avanseaza(0.8);
    QCOMPARE(s->prezentare(Strat::Opacitate), 0.0);
    QCOMPARE(s->prezentare(Strat::Scara), 0.45);
    QCOMPARE(s->prezentare(Strat::TranslatieX), -178.0);
    m_timp->avanseaza(0.65);
    QVERIFY(s->prezentare(Strat::Opacitate) > 0 && s->prezentare(Strat::Opacitate) < 1);
    m_timp->avanseaza(0.62);
    QVERIFY(!s->are("iconita"));
    QCOMPARE(s->prezentare(Strat::Scara), 1.0);
    QCOMPARE(s->prezentare(Strat::Opacitate), 1.0);
}

void TstAsezare::butoane()
{
    stare("transfer");
    Panou &p = *m_p;
    // Brings both buttons up first, so the hide below has something to fade.
    p.ascundeButoane(false);
    QVERIFY(!p.bPauzaCont->isHidden() && !p.bStopCont->isHidden());
    // Open: they fade for 0.55 s, then hide with their alpha back at 1.
    p.ascundeButoane(true);
    QVERIFY(!p.bPauzaCont->isHidden());
    // The stored alpha drops to 0 at once while the fade runs on the layer, so a visible button
    // with alpha 0 is the expected state here.
    QCOMPARE(alphaDe(p.bPauzaCont), 0.0);
    // A second hide during the fade leaves it alone.
    p.ascundeButoane(true);
    m_timp->avanseaza(0.5);
    QVERIFY(!p.bStopCont->isHidden());
    // 0.6 s in total, past the 0.55 s fade. Alpha is put back so that the next show does not bring
    // up an invisible button.
    m_timp->avanseaza(0.1);
    QVERIFY(p.bPauzaCont->isHidden() && p.bStopCont->isHidden());
    QCOMPARE(alphaDe(p.bPauzaCont), 1.0);
    // Shown while fading in: the fade is left to finish.
    p.ascundeButoane(false);
    // A value between 0 and 1 makes interference visible: a show that reset the button would leave
    // 1 here, not 0.4.
    seteazaAlphaDe(p.bStopCont, 0.4);
    p.aprinde(p.bStopCont, 0, 0.8, 0);
    p.ascundeButoane(false);
    QCOMPARE(alphaDe(p.bStopCont), 0.4);
    // Closed: hidden at once.
    seteazaAlphaDe(p.bStopCont, 1);
    p.deschis = false;
    // The clock is not moved before the check, so the buttons have to be hidden within the call
    // itself.
    p.ascundeButoane(true);
    QVERIFY(p.bPauzaCont->isHidden() && p.bStopCont->isHidden());
    // The logo stays where the pill puts it while the panel is closed.
    const QRectF semn = Cadru::cadru(p.semn);
    // While the panel is open the layout moves the logo with the lower block; closed, changing the
    // anchor must leave its frame alone.
    p.seteazaAncoraSus(true);
    QCOMPARE(Cadru::cadru(p.semn), semn);
}

// Creates the application object that widgets need, then runs the slots. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstAsezare)
#include "tst_asezare.moc"
