// The card list: coalesced rescans on the disk queue, applying each result
// (selection, per-card state, the held-back departure of a finished card),
// the rows, and their actions: choose, show in the file manager, eject.
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel_icon.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "controls/vedere.h"
#include "platform/deschizator.h"
#include "platform/operatii_volum.h"
#include "services/date/date.h"
#include "services/date/memorie.h"
#include "services/date/stare.h"
#include "services/volume/carduri.h"
#include "services/volume/coada_discuri.h"

#include <QLineEdit>

namespace {

// Decimal gigabytes, 1e9 bytes each, rounded to a whole number: 31,900,000,000 bytes read "32 GB",
// and anything under half a gigabyte reads "0 GB".
QString gbText(qint64 octeti)
{
    return QString::asprintf("%.0f GB", double(octeti) / 1e9);
}

// Two lists are compared by these paths, in order. A reordered list therefore counts as a change,
// while a new name, kind or free space under the same path does not.
QList<QString> cai(const QList<Card> &l)
{
    QList<QString> r;
    r.reserve(l.size());
    for (const Card &c : l)
        r << c.cale;
    return r;
}

} // namespace

// At most one scan is in flight. Requests made meanwhile fold into a single follow-up scan, which
// is forced if one or more of them was: three calls during a scan, the second forced, give one
// forced rescan.
void Panou::actualizeazaCarduri(bool forteaza)
{
    if (m_flux.scanCarduri) {
        m_flux.rescanCarduri = true;
        m_flux.rescanForteaza = m_flux.rescanForteaza || forteaza;
        return;
    }
    m_flux.scanCarduri = true;
    // A scanner set in m_flux takes the place of carduriMontate.
    std::function<QList<Card>()> lucru = m_flux.scaneazaCarduri
        ? m_flux.scaneazaCarduri
        : std::function<QList<Card>()>(&carduriMontate);
    peCoadaDiscuri<QList<Card>>(this, std::move(lucru), [this, forteaza](QList<Card> nou) {
        // Cleared before the result is applied, because aplicaCarduri can reach cand(), which asks
        // for a new scan; with the flag still up that request would only be queued.
        m_flux.scanCarduri = false;
        aplicaCarduri(nou, forteaza);
        if (m_flux.rescanCarduri) {
            // Both flags are copied and cleared before the call. Left standing, they would make
            // the next scan order yet another one, without end.
            const bool f = m_flux.rescanForteaza;
            m_flux.rescanCarduri = false;
            m_flux.rescanForteaza = false;
            actualizeazaCarduri(f);
        }
    });
}

// Takes over a scan result. With the same paths and no force nothing is touched; a forced pass
// rebuilds the rows even so, but leaves the layout alone, since aseaza() runs here only when the
// paths changed.
void Panou::aplicaCarduri(const QList<Card> &nou, bool forteaza)
{
    const bool schimbat = cai(nou) != cai(m_flux.carduri);
    if (schimbat) {
        // While the departure is held back this returns with m_flux.carduri still holding the old
        // list, so a later empty scan is again seen as a change. cand() lifts the hold by setting
        // strangeAcum and scanning once more.
        if (nou.isEmpty() && m_flux.finisat && !m_flux.carduri.isEmpty() && deschis) {
            // The finished card stays listed until its announcement was shown.
            if (!strangeAcum) {
                if (!amanStrangere) {
                    // Set before the call, not after: when nothing is left to wait for, cand()
                    // clears it at once, and setting it afterwards would leave it up and block
                    // later waits.
                    amanStrangere = true;
                    cand();
                }
                return;
            }
        }
        strangeAcum = false;
    }
    if (!schimbat && !forteaza)
        return;

    // File counts of cards that left are dropped here, while m_flux.carduri still holds the old
    // list to compare with.
    const QList<QString> raman = cai(nou);
    for (const Card &c : std::as_const(m_flux.carduri))
        if (!raman.contains(c.cale))
            m_flux.fisierePeCard.remove(c.cale);
    m_flux.carduri = nou;

    // Runs after the new list is in place. With no selected card the choice falls to the first one
    // listed, or to an empty path when there are none, and the destination is applied again for
    // it.
    if (m_flux.cardAles.isEmpty() || !m_flux.cardSelectat()) {
        m_flux.cardAles = m_flux.carduri.isEmpty() ? QString() : m_flux.carduri.first().cale;
        m_flux.aplicaTintaCardului();
    }

    // An emptied list after a finished import leads to programeazaAsteptarea(); a change of any
    // other sort ends the finished state.
    if (schimbat) {
        if (m_flux.carduri.isEmpty() && m_flux.finisat)
            programeazaAsteptarea();
        else
            m_flux.finisat = false;
    }
    // Matters for a forced pass over unchanged paths, as the branch above has otherwise dealt with
    // it. The match is on the card's name, not its path.
    if (m_flux.finisat) {
        for (const Card &c : std::as_const(m_flux.carduri))
            if (c.nume == m_flux.finisatInfo.card) {
                m_flux.finisat = false;
                break;
            }
    }

    // isHidden() reads the block's own flag, whereas isVisible() would also depend on its parents.
    // cardTocmaiAscuns is true only if this very pass hid the block.
    const bool eraAscuns = blocCard->isHidden();
    blocCard->setHidden(m_flux.carduri.isEmpty() || (restrans && transferVizibil));
    cardTocmaiAscuns = !eraAscuns && blocCard->isHidden();

    for (QWidget *r : std::as_const(randuriCard))
        delete r;
    randuriCard.clear();
    for (int i = 0; i < m_flux.carduri.size(); ++i) {
        QWidget *r = randCard(m_flux.carduri.at(i), i, int(m_flux.carduri.size()));
        Cadru::adauga(blocCard, r);
        randuriCard << r;
    }

    if (schimbat)
        aseaza();
}

// Calls itself every 0.05 s until the announcement was shown or the finished state ended, then
// lets the held-back list through. strangeAcum must be up before the rescan, or aplicaCarduri
// would hold the empty list again.
void Panou::cand()
{
    if (m_flux.finisat && !gataAnuntat) {
        cronStrangere = amana(0.05, this, [this] { cand(); });
        return;
    }
    amanStrangere = false;
    strangereLenta = true;
    strangeAcum = true;
    actualizeazaCarduri(true);
}

QWidget *Panou::randCard(const Card &card, int i, int n)
{
    // y grows upwards, so the first card gets the largest y. Rows are 76 high with a gap of 12:
    // for three cards y is 188, 100 and 12.
    const int m = std::max(n, 1);
    auto *rand = new Vedere(QRectF(46, 88.0 * (m - i) - 76, 526, 76));
    rand->setObjectName(card.cale);
    // A reference here, but the lambdas below capture it by value, so each handler owns its path
    // and does not depend on the card list, which rescans replace.
    const QString &id = card.cale;

    auto *hover = new Hover(QRectF(0, 0, 76, 76));
    hover->factor = 1.05;
    auto *inelIcon = new InelIcon(QRectF(0, 0, 76, 76));
    // A kind chosen in the gallery wins over the card's own type. It is keyed by uuid, so it does
    // not depend on the mount path.
    const std::optional<FelIcon> fel = IconAles::fel(QStringLiteral("card:") + card.uuid);
    inelIcon->icon()->seteazaFel(fel ? *fel : felDin(card.tip));
    // The used share: 64 GB in total with 16 GB free gives 0.75. A card with no size gets 0
    // instead of a division by zero.
    inelIcon->seteazaFractie(
        card.total < 1 ? 0.0 : double(card.total - card.liber) / double(card.total));
    inelIcon->update();
    Cadru::adauga(hover, inelIcon);
    Cadru::adauga(rand, hover);

    auto *arata = new ButonMana(QRectF(0, 0, 76, 76));
    arata->setObjectName(QStringLiteral("arata:") + id);
    connect(arata, &QAbstractButton::clicked, this, [this, id] { deschideInFinder(id); });
    Cadru::adauga(rand, arata);

    const bool selectat = card.cale == m_flux.cardAles;
    auto *nume = eticheta(card.nume, 16, Greutate::Semibold, selectat ? ORANGE() : Qt::white);
    nume->setObjectName(QStringLiteral("nume"));
    Cadru::seteaza(nume, QRectF(108, 36, 282, 24));
    Cadru::adauga(rand, nume);

    if (selectat) {
        TextAtribuit t;
        t.font = fontSistem(16, Greutate::Semibold);
        // The pill starts 12 after the end of the name, which begins at 108; a name 90 wide puts
        // it at 210. The font must be the label's own for the measure to fit.
        const double x = t.latime(card.nume) + 108 + 12;
        Vedere *pastila = pastilaAles(QStringLiteral("SURSĂ"), x, 48);
        pastila->setObjectName(QStringLiteral("sursa"));
        Cadru::adauga(rand, pastila);
    }

    auto *alege = new Buton(QRectF(90, 0, 302, 76));
    alege->setObjectName(QStringLiteral("alege:") + id);
    alege->setToolTip(QStringLiteral("Alege cardul"));
    connect(alege, &QAbstractButton::clicked, this, [this, id] { alegeCard(id); });

    auto *marime = eticheta(
        gbText(card.total - card.liber) + QStringLiteral(" de date  ·  ") + gbText(card.total),
        11.5, Greutate::Regular, GRI());
    marime->setObjectName(QStringLiteral("marime"));
    Cadru::seteaza(marime, QRectF(109, 16, 300, 16));
    Cadru::adauga(rand, marime);
    // Added after the name and the size, so that clicks on those texts land on this button.
    Cadru::adauga(rand, alege);

    auto *hoverScoate = new Hover(QRectF(406, 0, 120, 76));
    hoverScoate->factor = 1.05;
    auto *zona = new Vedere(QRectF(0, 0, 120, 76));
    Cadru::seteazaMasca(zona, Cadru::LatimeSiInaltime);
    // Shifted down by 18, its middle lies at y 20 and leaves the upper part to the symbol.
    auto *titlu = new Buton(QRectF(0, -18, 120, 76));
    titlu->seteazaTitlu(textButon(QStringLiteral("Scoate"), 11, Greutate::Semibold, Qt::white));
    connect(titlu, &QAbstractButton::clicked, this, [this, id] { scoateCard(id); });
    Cadru::adauga(zona, titlu);
    auto *simbol = new Buton(QRectF(43, 36, 34, 30));
    simbol->seteazaSimbol(QStringLiteral("eject.fill"), 24, Greutate::Semibold);
    simbol->seteazaCuloareSimbol(VERDE());
    simbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    Cadru::adauga(zona, simbol);
    // Covers the whole zone and is added last, so a click on the title or the symbol ejects the
    // card too.
    auto *scoate = new Buton(QRectF(0, 0, 120, 76));
    scoate->setObjectName(QStringLiteral("scoate:") + id);
    connect(scoate, &QAbstractButton::clicked, this, [this, id] { scoateCard(id); });
    Cadru::adauga(zona, scoate);
    Cadru::adauga(hoverScoate, zona);
    Cadru::adauga(rand, hoverScoate);

    // Last: its pencil lies above everything in the row, its overlay beneath.
    creionPeIcon(rand, QRectF(0, 0, 76, 76), &Panou::galerieCard, id);
    return rand;
}

void Panou::creionPeIcon(
    QWidget *v, const QRectF &r, void (Panou::*actiune)(const QString &), const QString &id)
{
    // With y up, top() is the lower edge: in a 76 by 76 icon the pencil takes x 50 to 74 and y 2
    // to 26, the bottom right corner.
    auto *creion = new Creion(QRectF(r.right() - 26, r.top() + 2, 24, 24));
    Aspect a;
    a.fundal = alb(0.16);
    a.raza = 12;
    a.grosimeBordura = 1;
    a.culoareBordura = alb(0.25);
    creion->seteazaAspect(a);
    creion->setObjectName(QStringLiteral("creion:") + id);
    connect(creion, &QAbstractButton::clicked, this, [this, actiune, id] { (this->*actiune)(id); });
    Cadru::adauga(v, creion);

    auto *peste = new HoverRand(r);
    peste->creion = creion;
    // Qt keeps child widgets in stacking order, lowest first, so the first one that isn't the
    // pencil is the bottom of the row, and the overlay goes beneath it.
    const QObjectList copii = v->children();
    QWidget *primul = nullptr;
    for (QObject *o : copii)
        if (auto *w = qobject_cast<QWidget *>(o); w && w != creion) {
            primul = w;
            break;
        }
    Cadru::adauga(v, peste, primul);
}

// An empty path keeps the current choice but still ends the countdown and the finished state. The
// rescan is forced because the paths stay the same, and without it the rows would not be rebuilt
// to move the highlight.
void Panou::alegeCard(const QString &cale)
{
    m_flux.opresteNumaratoarea();
    if (!cale.isEmpty())
        m_flux.cardAles = cale;
    m_flux.finisat = false;
    m_flux.aplicaTintaCardului();
    actualizeazaCarduri(true);
    aseaza();
}

void Panou::deschideInFinder(const QString &cale)
{
    if (cale.isEmpty())
        return;
    // Remembered only when no level is stored yet. A second call while the window is already
    // lowered would otherwise save Normal as the level to return to.
    if (!nivelInalt)
        nivelInalt = win->nivel();
    win->seteazaNivel(Nivel::Normal);
    Deschizator::arataDosar(cale);
}

void Panou::scoateCard(const QString &cale)
{
    // The countdown stops even when there is no card to eject or the eject is refused.
    m_flux.opresteNumaratoarea();
    if (cale.isEmpty())
        return;
    if (m_flux.cardInImport(cale)) {
        confirmare->seteazaText(QStringLiteral("Cardul se importă acum: oprește importul "
                                               "înainte să-l scoți."));
        confirmare->seteazaCuloare(ROSU());
        return;
    }
    // Success or not, the list is read again: a failed eject may still have
    // unmounted some of the disk's volumes.
    OperatiiVolum::scoate(
        cale, this, [this](const RezultatOperatie &) { actualizeazaCarduri(true); });
}
