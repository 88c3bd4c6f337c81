// The gallery where a card's or a drive's kind is chosen, and a card renamed.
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
#include "flow/loc_galerie.h"
#include "flow/nume_card.h"
#include "flow/stare_import.h"
#include "platform/operatii_volum.h"
#include "services/date/date.h"
#include "services/date/jurnal.h"
#include "services/date/memorie.h"
#include "services/date/stare.h"
#include "services/volume/mesaje_volum.h"

#include <QLineEdit>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace {

// Must equal the width in locGalerie, whose rectangle becomes the window's frame while the
// contents here are laid out for this width.
constexpr double kLatime = 604;

// The tiles of the open gallery; each holds its index in galFeluri.
QList<QWidget *> dale(QWidget *galerie)
{
    // Empty when no gallery is open. The test is on the property's presence, not its value,
    // because the first tile's index is 0.
    QList<QWidget *> r;
    if (!galerie)
        return r;
    for (QWidget *w : galerie->findChildren<QWidget *>()) {
        if (w->property("dala").isValid())
            r.append(w);
    }
    return r;
}

// Uses the same two colours deschideGalerie gives a tile when it is built, so a change of choice
// looks like a fresh opening.
void marcheazaDala(QWidget *dala, bool ales)
{
    if (auto *inel = dala->findChild<InelIcon *>())
        inel->seteazaAles(ales);
    if (auto *e = dala->findChild<EtichetaSpatiata *>())
        e->seteazaCuloare(ales ? ORANGE() : GRI());
}

// "tipuri-card.json" with one entry changed (an unreadable file is kept
// aside by the memory itself before it is replaced).
void memoreazaTipul(const QString &cheie, const QString &cuvant)
{
    // The whole map is read, changed and written back; an entry already under this key is
    // replaced.
    QHash<QString, QString> tipuri = TipMemorat::citeste();
    tipuri.insert(cheie, cuvant);
    TipMemorat::scrie(tipuri);
}

} // namespace

// A path that is no longer in the list opens nothing.
void Panou::galerieCard(const QString &cale)
{
    if (cale.isEmpty())
        return;
    for (const Card &c : std::as_const(m_flux.carduri)) {
        if (c.cale != cale)
            continue;
        const QString cheie = QStringLiteral("card:") + c.uuid;
        const FelIcon curent = IconAles::fel(cheie).value_or(felDin(c.tip));
        // When a pencil's click leads here, sender() is that pencil and the gallery hangs from it.
        // Called outside a signal it is null, and the gallery is centred under the notch.
        deschideGalerie(cheie, QStringLiteral("Ce fel de card este ") + c.nume + QLatin1Char('?'),
            FelIcon::carduri(), curent, c, sender() ? qobject_cast<QWidget *>(sender()) : nullptr);
        return;
    }
}

void Panou::galerieDisc(const QString &nume)
{
    if (nume.isEmpty())
        return;
    // Drives are keyed by name, where cards use their uuid. Passing no card leaves out the name
    // field and, on saving, the type and rename steps.
    const QString cheie = QStringLiteral("disc:") + nume;
    deschideGalerie(cheie, QStringLiteral("Ce fel de disc este ") + nume + QLatin1Char('?'),
        FelIcon::discuri(), IconAles::fel(cheie).value_or(FelIcon::hdd), std::nullopt,
        sender() ? qobject_cast<QWidget *>(sender()) : nullptr);
}

// Builds the gallery window from scratch at each opening. What the user picks stays in the gal
// members until salveazaGalerie writes it, so closing by Escape or "Renunță" changes nothing
// stored.
void Panou::deschideGalerie(const QString &cheie, const QString &titlu,
    const QList<FelIcon> &feluri, FelIcon curent, const std::optional<Card> &card, QWidget *ancora)
{
    opresteNumaratoarea();
    // The earlier gallery goes before the gal members are overwritten, so its tiles can't be used
    // with the new list of kinds.
    inchideGalerie();
    galCheie = cheie;
    // Only the path is kept, because a rescan may replace the card list while the gallery is open;
    // salveazaGalerie looks the card up again.
    galCard = card ? std::optional<QString>(card->cale) : std::nullopt;
    galFeluri = feluri;
    galAles = curent;

    const int n = int(feluri.size());
    // Five tiles to a row. Seven kinds need two rows, so G is 248 and H is 508 for a card or 442
    // for a drive. Dividing by 5.0 matters, as an integer division would drop the started row.
    const double G = 124.0 * std::ceil(n / 5.0);
    const double H = 108 + G + 10 + (card ? 66 : 0) + 44 + 32;

    auto *g = new PanouGalerie(QRectF(0, 0, kLatime, H));
    g->setObjectName(QStringLiteral("galerie"));
    // The panel's window goes first; the gallery never outlives the panel.
    connect(this, &QObject::destroyed, g, [g] { delete g; });
    QPainterPath forma;
    forma.addRoundedRect(QRectF(0, 0, kLatime, H), 30, 30);
    g->seteazaForma(forma);

    auto *c = new Vedere(QRectF(0, 0, kLatime, H));
    c->seteazaFundal(QColor(Qt::black));
    c->seteazaRaza(30);
    c->seteazaBordura(1, alb(0.12));
    g->seteazaContinut(c);

    auto *antet
        = eticheta(card ? QStringLiteral("ICONUL CARDULUI") : QStringLiteral("ICONUL DISCULUI"), 11,
            Greutate::Semibold, ORANGE());
    Cadru::seteaza(antet, QRectF(34, H - 46, 300, 14));
    Cadru::adauga(c, antet);

    auto *t = eticheta(titlu, 20, Greutate::Semibold, Qt::white);
    t->setObjectName(QStringLiteral("titlu"));
    t->seteazaRupere(Rupere::TrunchiereMijloc);
    t->seteazaText(titlu);
    Cadru::seteaza(t, QRectF(32, H - 84, 540, 28));
    Cadru::adauga(c, t);

    for (int i = 0; i < n; ++i) {
        const FelIcon fel = feluri[i];
        const bool ales = fel == curent;
        // Rows fill from the top, with y up. With H at 508, tile 0 lies at (32, 276) and tile 6,
        // second in the second row, at (140, 152). Five columns end at 572, leaving 32 on both
        // sides.
        auto *dala = new Vedere(QRectF(32 + 108 * (i % 5), H - 108 - 124 * (i / 5 + 1), 108, 124));
        dala->setProperty("dala", i);
        dala->setObjectName(QStringLiteral("dala-") + fel.rawValue());

        auto *h = new Hover(QRectF(16, 44, 76, 76));
        h->factor = 1.06;
        auto *inel = new InelIcon(QRectF(0, 0, 76, 76));
        Cadru::seteazaMasca(inel, Cadru::LatimeSiInaltime);
        inel->icon()->seteazaFel(fel);
        inel->seteazaFractie(0);
        inel->seteazaAles(ales);
        Cadru::adauga(h, inel);
        Cadru::adauga(dala, h);

        auto *e = EtichetaSpatiata::cuInvelire();
        e->seteazaFont(fontSistem(11.5));
        e->seteazaAliniere(Qt::AlignHCenter);
        e->seteazaMaxLinii(2);
        e->seteazaCuloare(ales ? ORANGE() : GRI());
        e->seteazaText(fel.nume());
        Cadru::seteaza(e, QRectF(2, 4, 104, 32));
        Cadru::adauga(dala, e);

        // Last, so it takes the tile's clicks.
        auto *b = new Buton(QRectF(0, 0, 108, 124));
        b->setToolTip(fel.nume());
        b->setObjectName(QStringLiteral("buton-") + fel.rawValue());
        connect(b, &QAbstractButton::clicked, this, [this, i] { alegeDinGalerie(i); });
        Cadru::adauga(dala, b);
        Cadru::adauga(c, dala);
    }

    galNume = nullptr;
    if (card) {
        // H grows with G, so for a card this comes to 102 whatever the number of rows, 30 above
        // the top of the buttons at 72.
        const double y = H - 158 - G;
        auto *v = new Vedere(QRectF(0, 0, 540, 40));
        // Typing isn't restricted here; NumeCard::curata filters and shortens the text only on
        // saving.
        auto *camp = new QLineEdit(card->nume);
        camp->setObjectName(QStringLiteral("numeCard"));
        camp->setFont(fontSistem(15, Greutate::Medium));
        camp->setFrame(false);
        camp->setAttribute(Qt::WA_MacShowFocusRect, false);
        QPalette pal = camp->palette();
        pal.setColor(QPalette::Text, Qt::white);
        pal.setColor(QPalette::Base, Qt::transparent);
        camp->setPalette(pal);
        camp->setStyleSheet(QStringLiteral("background: transparent;"));
        camp->setToolTip(NumeCard::sfat());
        Cadru::seteaza(camp, QRectF(18, 9, 504, 22));
        Cadru::adauga(v, camp);
        Cadru::adauga(c, sticla(QRectF(32, y, 540, 40), 20, std::nullopt, v, false));
        galNume = camp;

        auto *legenda
            = eticheta(QStringLiteral("Numele cardului (opțional)"), 11, Greutate::Regular, GRI());
        Cadru::seteaza(legenda, QRectF(50, y + 44, 300, 14));
        Cadru::adauga(c, legenda);
    }

    // Captures by reference, which holds because it is called only within this method. The click
    // is connected to the member function itself, so nothing in the connection refers to these
    // locals.
    auto butonSticla = [&](const QRectF &cadru, const QString &text, std::optional<QColor> tint,
                           void (Panou::*actiune)(), const char *nume) {
        auto *b = new Buton(QRectF(0, 0, cadru.width(), cadru.height()));
        b->setObjectName(QLatin1String(nume));
        b->seteazaTitlu(textButon(text, 13, Qt::white));
        b->seteazaMana(Buton::Mana::Mereu);
        connect(b, &QAbstractButton::clicked, this, actiune);
        Cadru::adauga(c, sticla(cadru, 20, tint, b, true));
    };
    QColor portocaliu = ORANGE();
    portocaliu.setAlphaF(0.55f);
    butonSticla(QRectF(320, 32, 120, 40), QStringLiteral("Renunță"), std::nullopt,
        &Panou::inchideGalerie, "renunta");
    butonSticla(QRectF(452, 32, 120, 40), QStringLiteral("Salvează"), portocaliu,
        &Panou::salveazaGalerie, "salveaza");

    // The shortcuts belong to the gallery window and go away with it. Return and the keypad's
    // Enter are separate keys in Qt, so each gets its own.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), g);
    connect(esc, &QShortcut::activated, this, &Panou::inchideGalerie);
    for (const int tasta : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        auto *s = new QShortcut(QKeySequence(tasta), g);
        connect(s, &QShortcut::activated, this, &Panou::salveazaGalerie);
    }

    // Placement, in screen coordinates with y up.
    const QRectF F = win ? win->cadru() : QRectF();
    const QScreen *ecran = win ? win->screen() : nullptr;
    // Only a visible pencil counts as anchor. Its rectangle is taken now and the widget isn't
    // kept, since a rebuild of the rows deletes it. A pencil centred at (500, 600) with H 508 asks
    // for a frame at (500, 92), whose top is at 600, before the limits of the visible area apply.
    std::optional<QRectF> laCreion;
    if (ancora && ancora->window() && ancora->isVisible())
        laCreion = Cadru::ecranDin(QRect(ancora->mapToGlobal(QPoint(0, 0)), ancora->size()));
    g->seteazaCadru(locGalerie(
        F, ecran ? Cadru::ecranDin(ecran->availableGeometry()) : F, rezervaSus, H, laCreion));

    // Above the panel, whatever level the panel is at now.
    g->seteazaNivel(std::max(win ? win->nivel() : Nivel::Normal, Nivel::Status + 1) + 1);
    // Transparent before it is brought up, so that it fades in over 0.18 s instead of flashing. It
    // is made the key window before the field asks for focus, so that typing and the shortcuts
    // reach it.
    g->setWindowOpacity(0);
    galerie = g;
    g->faCheie();
    if (galNume)
        galNume->setFocus();
    Grup(0.18).alpha(g, 1).porneste();
}

// Changes only the pending choice and the highlight; nothing is stored yet. An index outside the
// list is ignored.
void Panou::alegeDinGalerie(int index)
{
    if (index < 0 || index >= galFeluri.size())
        return;
    galAles = galFeluri[index];
    for (QWidget *d : dale(galerie)) {
        // Tiles are compared by kind, not by index, and those that no longer match lose their mark
        // in the same pass.
        const int i = d->property("dala").toInt();
        marcheazaDala(d, i >= 0 && i < galFeluri.size() && galFeluri[i] == galAles);
    }
}

// Can be called with no gallery open, as deschideGalerie does each time.
void Panou::inchideGalerie()
{
    if (galerie) {
        galerie->hide();
        // Deleted later because this runs from clicks and shortcuts of the gallery's own children,
        // which must outlive their signal. The pointers are cleared at once, so nothing reaches
        // the hidden window or its field.
        galerie->deleteLater();
    }
    galerie = nullptr;
    galNume = nullptr;
}

void Panou::salveazaGalerie()
{
    // Stored before the card is looked up, so the icon is kept for a drive and also for a card
    // that left while the gallery was open. Both then end in the branch below.
    IconAles::pune(galCheie, galAles);
    const auto it = galCard ? std::find_if(m_flux.carduri.begin(), m_flux.carduri.end(),
                        [this](const Card &c) { return c.cale == *galCard; })
                            : m_flux.carduri.end();
    if (it == m_flux.carduri.end()) {
        inchideGalerie();
        reincarca();
        return;
    }
    // The chosen kind also sets the card's type. It is remembered under the bare uuid, unlike the
    // icon's "card:" key, and written into the listed card so the new type doesn't have to wait
    // for a rescan.
    const Suport suport = suportDin(galAles);
    memoreazaTipul(it->uuid, TipMemorat::nume(suport));
    it->tip = suport;
    if (icHard && icHard->activ() && m_flux.cardAles == *galCard)
        icHard->seteazaTip(suport);

    // A copy, so that what follows doesn't depend on an iterator into a list that rescans replace.
    const Card card = *it;
    // Read before the gallery closes, which clears galNume. The text " card-ă1 " becomes "CARD-1".
    // If nothing is left, or the result is the present name, no rename is tried.
    const QString nou = NumeCard::curata(galNume ? galNume->text() : card.nume);
    inchideGalerie();
    if (nou.isEmpty() || nou == card.nume) {
        m_flux.actualizeazaCarduri(true);
        aseaza();
        return;
    }

    // Captures only the panel, by pointer, so it can be copied into the rename's callback and run
    // after this method has returned.
    auto rosu = [this] {
        if (!confirmare)
            return;
        confirmare->seteazaCuloare(ROSU());
        confirmare->seteazaText(QStringLiteral("Nu am putut redenumi cardul."));
    };

    // The engine reads this card now: its name and mount must stay.
    if (m_flux.importulCiteste(card)) {
        // Only the rename is refused; the icon and the type saved above stay.
        Jurnal::scrie(QStringLiteral("Redenumire refuzată: ") + card.nume
            + QStringLiteral(" se importă acum"));
        rosu();
        m_flux.actualizeazaCarduri(true);
        aseaza();
        return;
    }

    // The callback owns copies of the old path and the new name, since the locals are gone by the
    // time the result comes.
    OperatiiVolum::redenumeste(
        card.cale, nou, this, [this, vechi = card.cale, nou, rosu](const RezultatOperatie &r) {
            if (r.ok) {
                if (confirmare) {
                    confirmare->seteazaCuloare(VERDE());
                    confirmare->seteazaText(QStringLiteral("Cardul se numește acum ") + nou
                        + QStringLiteral(". La formatare în aparat numele revine."));
                }
            } else {
                Jurnal::scrie(mesajOperatie(r));
                rosu();
            }
            // Renaming may change the mount path, so the choice moves to the path reported, or
            // stays on the old one if none is given. It is set before the rescan, because
            // aplicaCarduri falls back to the first card when it finds none selected. The renamed
            // card thus becomes the chosen one, on failure too.
            m_flux.cardAles = r.cale.isEmpty() ? vechi : r.cale;
            m_flux.actualizeazaCarduri(true);
            aseaza();
        });
}
