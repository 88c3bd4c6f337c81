// The card rows: rebuilt each time the flow applies its card list, each with
// its actions (choose, show in the file manager, eject) handed to the flow,
// and the pencil that opens the gallery; what the flow's card and drive
// actions tell the panel.
#include "panel/panou.h"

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
#include "services/date/memorie.h"

namespace {

// Decimal gigabytes without a fraction: 63,900,000,000 bytes read "64 GB".
QString gbText(qint64 octeti)
{
    return QString::asprintf("%.0f GB", double(octeti) / 1e9);
}

} // namespace

// The two callbacks read the panel's state at the moment the flow asks, while the rest are
// signals. One call per panel is enough: a second would connect the signals again and run each
// handler twice.
void Panou::conecteazaListele()
{
    m_flux.panouDeschis = [this] { return deschis; };
    m_flux.finalAnuntat = [this] { return gataAnuntat; };
    connect(&m_flux, &FluxImport::carduriAplicate, this, &Panou::arataCarduri);
    connect(&m_flux, &FluxImport::asteptareCeruta, this, [this] { programeazaAsteptarea(); });
    connect(&m_flux, &FluxImport::plecareLenta, this, [this] { strangereLenta = true; });
    connect(&m_flux, &FluxImport::fereastraCoborata, this, [this] {
        // The level is saved only when none is held yet, so a second lowering does not replace the
        // remembered level with Normal.
        if (!nivelInalt)
            nivelInalt = win->nivel();
        win->seteazaNivel(Nivel::Normal);
    });
    connect(&m_flux, &FluxImport::discuriCitite, this, [this] { reincarcaLista(); });
    connect(&m_flux, &FluxImport::rezervaSchimbata, this, [this] {
        if (setari)
            aseaza();
    });
    connect(&m_flux, &FluxImport::conectareCeruta, this, [this] { inchide(); });
    connect(&m_flux, &FluxImport::cardScosFizic, this, [this] { inchide(); });
}

// Rows are rebuilt whatever schimbat says; it only decides whether the panel is laid out again
// afterwards.
void Panou::arataCarduri(bool schimbat)
{
    const QList<Card> &carduri = m_flux.carduri;
    const bool eraAscuns = blocCard->isHidden();
    blocCard->setHidden(carduri.isEmpty() || (restrans && transferVizibil));
    // True only for the step from shown to hidden. A block that was already hidden gives false,
    // and so does one that stays visible.
    cardTocmaiAscuns = !eraAscuns && blocCard->isHidden();

    for (QWidget *r : std::as_const(randuriCard))
        delete r;
    randuriCard.clear();
    for (int i = 0; i < carduri.size(); ++i) {
        QWidget *r = randCard(carduri.at(i), i, int(carduri.size()));
        Cadru::adauga(blocCard, r);
        randuriCard << r;
    }

    if (schimbat)
        aseaza();
}

QWidget *Panou::randCard(const Card &card, int i, int n)
{
    const int m = std::max(n, 1);
    // Rows are 88 apart, 76 of height plus a gap of 12, counted upwards from the bottom. With
    // three cards they start at y 188, 100 and 12, so the first card is on top.
    auto *rand = new Vedere(QRectF(46, 88.0 * (m - i) - 76, 526, 76));
    rand->setObjectName(card.cale);
    // A reference here, but the lambdas below capture it by value, so each handler keeps its own
    // copy of the path after the card list changes.
    const QString &id = card.cale;

    auto *hover = new Hover(QRectF(0, 0, 76, 76));
    hover->factor = 1.05;
    auto *inelIcon = new InelIcon(QRectF(0, 0, 76, 76));
    // A chosen icon is stored under the card's uuid, not its path; without one, the card's type
    // decides.
    const std::optional<FelIcon> fel = IconAles::fel(QStringLiteral("card:") + card.uuid);
    inelIcon->icon()->seteazaFel(fel ? *fel : felDin(card.tip));
    // The ring shows the used share: 16 GB free of 64 gives 0.75. A total below 1 gives 0 and
    // avoids dividing by zero.
    inelIcon->seteazaFractie(
        card.total < 1 ? 0.0 : double(card.total - card.liber) / double(card.total));
    inelIcon->update();
    Cadru::adauga(hover, inelIcon);
    Cadru::adauga(rand, hover);

    auto *arata = new ButonMana(QRectF(0, 0, 76, 76));
    arata->setObjectName(QStringLiteral("arata:") + id);
    connect(arata, &QAbstractButton::clicked, this, [this, id] { m_flux.deschideInFinder(id); });
    Cadru::adauga(rand, arata);

    const bool selectat = card.cale == m_flux.cardAles;
    auto *nume = eticheta(card.nume, 16, Greutate::Semibold, selectat ? ORANGE() : Qt::white);
    nume->setObjectName(QStringLiteral("nume"));
    Cadru::seteaza(nume, QRectF(108, 36, 282, 24));
    Cadru::adauga(rand, nume);

    if (selectat) {
        TextAtribuit t;
        t.font = fontSistem(16, Greutate::Semibold);
        // The pill follows the name: its left edge at 108, the measured width, then a gap of 12. A
        // name 100 wide puts it at 220.
        const double x = t.latime(card.nume) + 108 + 12;
        Vedere *pastila = pastilaAles(QStringLiteral("SURSĂ"), x, 48);
        pastila->setObjectName(QStringLiteral("sursa"));
        Cadru::adauga(rand, pastila);
    }

    auto *alege = new Buton(QRectF(90, 0, 302, 76));
    alege->setObjectName(QStringLiteral("alege:") + id);
    alege->setToolTip(QStringLiteral("Alege cardul"));
    connect(alege, &QAbstractButton::clicked, this, [this, id] { m_flux.alegeCard(id); });

    auto *marime = eticheta(
        gbText(card.total - card.liber) + QStringLiteral(" de date  ·  ") + gbText(card.total),
        11.5, Greutate::Regular, GRI());
    marime->setObjectName(QStringLiteral("marime"));
    Cadru::seteaza(marime, QRectF(109, 16, 300, 16));
    Cadru::adauga(rand, marime);
    // Added after the name and size labels, so it lies above them and takes the clicks over the
    // whole text area.
    Cadru::adauga(rand, alege);

    auto *hoverScoate = new Hover(QRectF(406, 0, 120, 76));
    hoverScoate->factor = 1.05;
    auto *zona = new Vedere(QRectF(0, 0, 120, 76));
    Cadru::seteazaMasca(zona, Cadru::LatimeSiInaltime);
    auto *titlu = new Buton(QRectF(0, -18, 120, 76));
    titlu->seteazaTitlu(textButon(QStringLiteral("Scoate"), 11, Greutate::Semibold, Qt::white));
    connect(titlu, &QAbstractButton::clicked, this, [this, id] { m_flux.scoateCard(id); });
    Cadru::adauga(zona, titlu);
    auto *simbol = new Buton(QRectF(43, 36, 34, 30));
    simbol->seteazaSimbol(QStringLiteral("eject.fill"), 24, Greutate::Semibold);
    simbol->seteazaCuloareSimbol(VERDE());
    // The symbol has no handler of its own, so it lets the mouse through.
    simbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    Cadru::adauga(zona, simbol);
    // Added last in the zone, it covers the word and the symbol, making the full 120 by 76 area
    // one target with the same action as the word.
    auto *scoate = new Buton(QRectF(0, 0, 120, 76));
    scoate->setObjectName(QStringLiteral("scoate:") + id);
    connect(scoate, &QAbstractButton::clicked, this, [this, id] { m_flux.scoateCard(id); });
    Cadru::adauga(zona, scoate);
    Cadru::adauga(hoverScoate, zona);
    Cadru::adauga(rand, hoverScoate);

    // Last: its pencil lies above everything in the row, its overlay beneath.
    creionPeIcon(rand, QRectF(0, 0, 76, 76), &Panou::galerieCard, id);
    return rand;
}

// The gallery to open comes in as a member pointer, so card and drive rows share this helper. Call
// it once the icon's views are in v, because the overlay is placed relative to a view already
// there.
void Panou::creionPeIcon(
    QWidget *v, const QRectF &r, void (Panou::*actiune)(const QString &), const QString &id)
{
    // Sits 2 inside the icon's right and lower edges: for an icon of 76 at the origin, x is 50 and
    // y is 2.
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
    // Taken before the overlay joins v. Qt lists children from the bottom of the stack up, so the
    // first widget other than the pencil is the lowest one, and the overlay is placed against it.
    const QObjectList copii = v->children();
    QWidget *primul = nullptr;
    for (QObject *o : copii)
        if (auto *w = qobject_cast<QWidget *>(o); w && w != creion) {
            primul = w;
            break;
        }
    Cadru::adauga(v, peste, primul);
}
