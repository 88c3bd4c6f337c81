// The card list: coalesced rescans on the disk queue, applying each result
// (selection, per-card state, the held-back departure of a finished card),
// and the rows' actions: choose, show in the file manager, eject.
#include "flow/flux_import.h"

#include "controls/animatie.h"
#include "platform/deschizator.h"
#include "platform/disc_bloc.h"
#include "platform/operatii_volum.h"
#include "services/volume/carduri.h"
#include "services/volume/coada_discuri.h"

#include <algorithm>

namespace {

QList<QString> cai(const QList<Card> &l)
{
    QList<QString> r;
    r.reserve(l.size());
    for (const Card &c : l)
        r << c.cale;
    return r;
}

} // namespace

void FluxImport::actualizeazaCarduri(bool forteaza)
{
    if (scanCarduri) {
        rescanCarduri = true;
        rescanForteaza = rescanForteaza || forteaza;
        return;
    }
    scanCarduri = true;
    std::function<QList<Card>()> lucru
        = scaneazaCarduri ? scaneazaCarduri : std::function<QList<Card>()>(&carduriMontate);
    peCoadaDiscuri<QList<Card>>(this, std::move(lucru), [this, forteaza](QList<Card> nou) {
        scanCarduri = false;
        aplicaCarduri(nou, forteaza);
        if (rescanCarduri) {
            const bool f = rescanForteaza;
            rescanCarduri = false;
            rescanForteaza = false;
            actualizeazaCarduri(f);
        }
    });
}

void FluxImport::aplicaCarduri(const QList<Card> &nou, bool forteaza)
{
    const bool schimbat = cai(nou) != cai(carduri);
    if (schimbat) {
        if (nou.isEmpty() && finisat && !carduri.isEmpty() && panouDeschis && panouDeschis()) {
            // The finished card stays listed until its announcement was shown.
            if (!strangeAcum) {
                if (!amanStrangere) {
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

    const QList<QString> raman = cai(nou);
    for (const Card &c : std::as_const(carduri))
        if (!raman.contains(c.cale))
            fisierePeCard.remove(c.cale);
    carduri = nou;

    if (cardAles.isEmpty() || !cardSelectat()) {
        cardAles = carduri.isEmpty() ? QString() : carduri.first().cale;
        aplicaTintaCardului();
    }

    const bool cardulFinaluluiAici = std::any_of(carduri.cbegin(), carduri.cend(),
        [this](const Card &c) { return c.nume == finisatInfo.card; });
    if (schimbat) {
        if (carduri.isEmpty() && finisat)
            Q_EMIT asteptareCeruta();
        // A held failure outlives other cards coming and going, not its own
        // card's departure.
        else if (!(finalTinut() && cardulFinaluluiAici))
            finisat = false;
    }
    if (finisat && cardulFinaluluiAici)
        cardulFinaluluiListat();
    Q_EMIT carduriAplicate(schimbat);
}

void FluxImport::cand()
{
    // Only a success is announced ("Poți scoate cardul"): a failed or
    // stopped finish has nothing to wait for.
    if (anuntDeAsteptat() && !(finalAnuntat && finalAnuntat())) {
        m_cronStrangere = amana(0.05, this, [this] { cand(); });
        return;
    }
    amanStrangere = false;
    Q_EMIT plecareLenta();
    strangeAcum = true;
    actualizeazaCarduri(true);
}

void FluxImport::alegeCard(const QString &cale)
{
    opresteNumaratoarea();
    if (!cale.isEmpty())
        cardAles = cale;
    renuntaLaFinal();
    aplicaTintaCardului();
    actualizeazaCarduri(true);
    Q_EMIT schimbat();
}

void FluxImport::deschideInFinder(const QString &cale)
{
    if (cale.isEmpty())
        return;
    Q_EMIT fereastraCoborata();
    Deschizator::arataDosar(cale);
}

void FluxImport::scoateCard(const QString &cale)
{
    opresteNumaratoarea();
    if (cale.isEmpty())
        return;
    if (cardInImport(cale)) {
        Q_EMIT confirmat({ QStringLiteral("Cardul se importă acum: oprește importul "
                                          "înainte să-l scoți."),
            TonConfirmare::Rosu });
        return;
    }
    // Success or not, the list is read again: a failed eject may still have
    // unmounted some of the disk's volumes.
    OperatiiVolum::scoate(
        cale, this, [this](const RezultatOperatie &) { actualizeazaCarduri(true); });
}

bool FluxImport::cardFizicPrezent() const
{
    if (devCardFinal.isEmpty())
        return false;
    return mediuPrezent ? mediuPrezent(devCardFinal) : DiscBloc::mediuPrezent(devCardFinal);
}

void FluxImport::verificaScoatereaFizica()
{
    if (!finisat || devCardFinal.isEmpty() || !carduri.isEmpty() || cardFizicPrezent())
        return;
    devCardFinal.clear();
    finisat = false;
    Q_EMIT schimbat();
    amana(1.2, this, [this] {
        if (!finisat && !inLucru && carduri.isEmpty() && panouDeschis && panouDeschis())
            Q_EMIT cardScosFizic();
    });
}
