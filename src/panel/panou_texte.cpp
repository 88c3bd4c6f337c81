// The upper layouts that write status texts: idle, a card waiting for START,
// and the finished result with its announcement.
#include "panel/asezare_aplica.h"
#include "panel/panou.h"
#include "panel/texte_stare.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/strat.h"

#include <QTimer>

// The idle texts are chosen from what the labels show now. Clearing ultimRandVerde makes the next
// card's small line count as new.
void Panou::texteRepaus()
{
    stareMare->schimbaText(titluRepaus(stareMare->text()));
    stareMic->schimbaText(micRepaus(stareMic->text()));
    ultimRandVerde.clear();
}

// Lays out the upper block for a card waiting to be imported. The card list must not be empty,
// since its first entry is taken without a check. Frames come from f; the looks of the ring, its
// button, the note and the third line are left in a for later.
void Panou::asezaCard(
    const CadreSus &f, const Inaltimi &i, const QString &drive, const QString &folder, AspectSus &a)
{
    if (startCont)
        puneAscuns(startCont, true);
    ascundeButoane(true);
    const bool folderSetat = !folder.isEmpty();
    if (i.ghid > 0) {
        a.notaAscunsa = false;
        puneCentrat(nota, *f.nota);
        nota->schimbaText(notaGhid());
    }
    puneAscuns(inel, false);
    puneCadru(inel, *f.inel);

    // Falls back to the first card when the chosen path matches none, for example after that card
    // was removed.
    const Card *card = &m_flux.carduri.first();
    for (const Card &c : m_flux.carduri)
        if (c.cale == m_flux.cardAles) {
            card = &c;
            break;
        }
    // The card counts as up to date only if a count exists, nothing is left to copy and the count
    // was made for this same destination. A count of 0 for another folder does not qualify.
    const auto numar = m_flux.dejaInTinta.constFind(card->cale);
    cardLaZi = folderSetat && numar != m_flux.dejaInTinta.cend() && numar->deCopiat == 0
        && numar->tinta == tintaCompusa(drive, folder);

    const FluxImport::Loc loc = m_flux.verificaLoc();
    // Kept for the timer from pornesteCronLoc(), which asks for a new pass only when this text has
    // changed.
    ultimLoc = loc.text;
    if (!cronLoc)
        pornesteCronLoc();
    // The ring's START look is the import flow's; its text colour starts white.
    a.inelLaFlux = true;
    puneCuloareTextInel(inel, Qt::white);
    const bool poatePorni = FluxImport::startPoateRula(folderSetat, loc);
    asezaInelStart(poatePorni);
    puneCadru(btnInelStart, *f.inel);
    // The START button goes away when a start is impossible, when one is already under way and
    // when there is nothing to copy.
    a.inelStartAscuns = !poatePorni || m_flux.inPornire() || cardLaZi;
    m_flux.urmaresteTinta();

    puneCentrat(stareMare, *f.stareMare);
    // Traces before either text changes and before the small line moves.
    const UrmaText titluVechi = urma(stareMare);
    const UrmaText randVechi = urma(stareMic);

    IntrareCard in;
    in.nume = card->nume;
    in.liber = card->liber;
    in.total = card->total;
    // -1 stands for a card whose files have not been counted, to keep it apart from a card with 0
    // files.
    in.fisiere = m_flux.fisierePeCard.value(card->cale, -1);
    if (numar != m_flux.dejaInTinta.cend())
        in.numar = NumarTinta{ numar->deja, numar->deCopiat, numar->bytes, numar->tinta };
    in.drive = drive;
    in.folder = folder;
    in.inPornire = m_flux.inPornire();
    in.textLoc = loc.text;
    in.secundePornire = m_flux.secundePornire;
    in.setari = setari;
    in.ultimRandVerde = ultimRandVerde;
    const TexteCard t = texteCard(in);

    stareMare->schimbaText(t.titlu);
    if (t.titlu != ultimTitluCard) {
        // treceTitluCard() decides on the cross-fade with the height animation and the removal in
        // view; the new title is recorded either way, so a skipped fade is not played late.
        if (treceTitluCard(ultimTitluCard, t.titlu, !cronInaltime.isNull(), inScoatere))
            treci(stareMare, titluVechi, 0);
        ultimTitluCard = t.titlu;
    }

    m_flux.numaraFisiere(card->cale);

    puneCentrat(stareMic, *f.stareMic);
    puneAscuns(stareMic, false);
    puneCuloare(stareMic, t.rand.culoare);
    stareMic->schimbaText(t.rand.text);
    // Compared with what the label shows after the change, so repeated passes with the same text
    // do not restart the fade. During a removal the text changes without one but is still
    // recorded.
    if (stareMic->text() != ultimRandVerde) {
        if (!inScoatere)
            treci(stareMic, randVechi, 0);
        ultimRandVerde = stareMic->text();
    }

    a.mic2Ascuns = false;
    a.culoareMic2 = t.destinatie.culoare;
    puneCentrat(stareMic2, *f.stareMic2);
    stareMic2->schimbaText(t.destinatie.text);
}

// Checks the free space every 3 seconds while a card layout is showing. asezaCard() calls this
// only when cronLoc is null, so there is a single timer.
void Panou::pornesteCronLoc()
{
    auto *c = new QTimer(this);
    c->setInterval(3000);
    connect(c, &QTimer::timeout, this, [this] {
        // A new pass now would cut into a running height animation or removal, and with the panel
        // closed or in another upper state the text is not on view.
        if (!deschis || stareSus != 1 || cronInaltime || inScoatere)
            return;
        if (m_flux.verificaLoc().text != ultimLoc)
            aseaza();
    });
    c->start();
    cronLoc = c;
}

// Shows the result of an import. A stopped import has its own texts, no ring and an early return;
// any other result shows a full ring whose colour and text follow success or failure.
void Panou::asezaFinisat(const CadreSus &f, AspectSus &a)
{
    if (startCont)
        puneAscuns(startCont, true);
    ascundeButoane(true);
    if (m_flux.finisatOprit) {
        puneAscuns(inel, true);
        const TexteOprit t = texteOprit({ m_flux.finisatInfo.card, m_flux.finisatInfo.fisiere,
            m_flux.finisatInfo.gb, m_flux.finisatInfo.tinta });
        puneCentrat(stareMare, *f.stareMare);
        stareMare->schimbaText(t.titlu);
        puneCentrat(stareMic, *f.stareMic);
        puneAscuns(stareMic, false);
        puneCuloare(stareMic, VERDE());
        stareMic->schimbaText(t.mic);
        a.mic2Ascuns = false;
        a.culoareMic2 = GRI();
        puneCentrat(stareMic2, *f.stareMic2);
        stareMic2->schimbaText(t.nota);
        return;
    }

    IntrareFinisat in;
    in.esuat = m_flux.finisatEsuat;
    in.hardScos = m_flux.finisatHardScos;
    in.gataAnuntat = gataAnuntat;
    in.info = { m_flux.finisatInfo.card, m_flux.finisatInfo.fisiere, m_flux.finisatInfo.gb,
        m_flux.finisatInfo.tinta };
    in.final = m_flux.finisatFinal;
    const TexteFinisat t = texteFinisat(in);

    puneAscuns(inel, false);
    puneCadru(inel, *f.inel);
    a.fractie = 1.0;
    a.culoareInel = t.culoareInel;
    a.textInel = t.textInel;

    puneCentrat(stareMare, *f.stareMare);
    puneCentrat(stareMic, *f.stareMic);
    // Passes repeat while the result is showing, so the title is touched only when it differs;
    // otherwise the announcement would play again. This comes before the small line gets its new
    // text, because the announcement copies the old one.
    if (stareMare->text() != t.titlu) {
        if (anuntaScoaterea(stareMare->text(), t.titlu))
            anuntaScoatereaCardului(t.titlu);
        else
            stareMare->seteazaText(t.titlu);
    }
    puneAscuns(stareMic, t.micAscuns);
    puneCuloare(stareMic, t.mic.culoare);
    stareMic->schimbaText(t.mic.text);
    a.mic2Ascuns = t.sfatAscuns;
    a.culoareMic2 = GRI();
    puneCentrat(stareMic2, *f.stareMic2);
    stareMic2->schimbaText(t.sfat);

    // Three seconds later the "done" stage counts as announced and the layout is redone. The
    // cronGata check keeps repeated passes from starting a second timer.
    if (t.pornesteCronGata && !cronGata) {
        auto *c = new QTimer(this);
        c->setSingleShot(true);
        c->setInterval(3000);
        connect(c, &QTimer::timeout, this, [this, c] {
            cronGata = nullptr;
            // Deleted later because the timer is still delivering its own signal here.
            c->deleteLater();
            // The result may have been dismissed during the wait; the flag then stays as it was.
            if (!m_flux.finisat)
                return;
            gataAnuntat = true;
            asezaAcum();
        });
        c->start();
        cronGata = c;
    }
}

// Changes the title at once but delays its cross-fade by T_ANUNT, leaving time for the old summary
// to rise. With the small line hidden there is no summary to move, and only the titles cross.
void Panou::anuntaScoatereaCardului(const QString &titlu)
{
    const UrmaText vechi = urma(stareMare);
    stareMare->seteazaText(titlu);
    treci(stareMare, vechi, T_ANUNT);
    const UrmaText rezumat = urma(stareMic);
    if (rezumat.ascuns)
        return;
    // The summary rises into the title's place and fades; then the titles cross.
    auto *copie = new EtichetaSpatiata;
    copie->setObjectName(QStringLiteral("urca"));
    TextAtribuit t = rezumat.text;
    t.aliniere = Qt::AlignHCenter;
    copie->seteazaAtribuit(t);
    Cadru::seteaza(copie, rezumat.cadru);
    Cadru::adauga(blocSus, copie, stareMare);
    Strat::Descriere d;
    // The shift is the distance between the centres: a title centred at 100 and a summary at 130
    // give -30, which is upwards.
    d.pasi = { { Strat::TranslatieY, 0,
                   Cadru::cadru(stareMare).center().y() - rezumat.cadru.center().y() },
        { Strat::Opacitate, 1, 0 } };
    d.durata = T_URCA;
    // The copy holds its final, transparent state until it is deleted; dropping the animation at
    // its end would show it again at full opacity.
    d.umplere = Strat::Ambele;
    d.eliminaLaFinal = false;
    Strat::din(copie)->adauga(QStringLiteral("urca"), d);
    // If the copy is destroyed with its parent first, the pointer becomes null and the delete does
    // nothing.
    QPointer<EtichetaSpatiata> p(copie);
    amana(T_ANUNT, this, [p] { delete p.data(); });
}
