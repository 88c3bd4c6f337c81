// What the kind and name gallery stores: the kind chosen, and for a card its
// medium and its new name (the volume renamed).
#include "flow/flux_import.h"

#include "flow/nume_card.h"
#include "platform/operatii_volum.h"
#include "services/date/jurnal.h"
#include "services/date/memorie.h"
#include "services/volume/mesaje_volum.h"

#include <algorithm>

namespace {

// "tipuri-card.json" with one entry changed (an unreadable file is kept
// aside by the memory itself before it is replaced).
void memoreazaTipul(const QString &cheie, const QString &cuvant)
{
    QHash<QString, QString> tipuri = TipMemorat::citeste();
    tipuri.insert(cheie, cuvant);
    TipMemorat::scrie(tipuri);
}

} // namespace

void FluxImport::salveazaGalerie(const QString &cheie, FelIcon fel,
    const std::optional<QString> &caleCard, const std::optional<QString> &numeScris)
{
    IconAles::pune(cheie, fel);
    const auto it = caleCard ? std::find_if(carduri.begin(), carduri.end(),
                        [&caleCard](const Card &c) { return c.cale == *caleCard; })
                             : carduri.end();
    if (it == carduri.end()) {
        reincarca();
        return;
    }
    const Suport suport = suportDin(fel);
    memoreazaTipul(it->uuid, TipMemorat::nume(suport));
    it->tip = suport;
    if (cardAles == *caleCard)
        Q_EMIT tipCardAlesSchimbat(suport);

    const Card card = *it;
    const QString nou = NumeCard::curata(numeScris ? *numeScris : card.nume);
    if (nou.isEmpty() || nou == card.nume) {
        actualizeazaCarduri(true);
        Q_EMIT schimbat();
        return;
    }

    auto nuAPutut = [this] {
        Q_EMIT confirmat(
            { QStringLiteral("Nu am putut redenumi cardul."), TonConfirmare::Rosu, false });
    };

    // The engine reads this card now: its name and mount must stay.
    if (importulCiteste(card)) {
        Jurnal::scrie(QStringLiteral("Redenumire refuzată: ") + card.nume
            + QStringLiteral(" se importă acum"));
        nuAPutut();
        actualizeazaCarduri(true);
        Q_EMIT schimbat();
        return;
    }

    OperatiiVolum::redenumeste(
        card.cale, nou, this, [this, vechi = card.cale, nou, nuAPutut](const RezultatOperatie &r) {
            if (r.ok) {
                Q_EMIT confirmat({ QStringLiteral("Cardul se numește acum ") + nou
                        + QStringLiteral(". La formatare în aparat numele revine."),
                    TonConfirmare::Verde, false });
            } else {
                Jurnal::scrie(mesajOperatie(r));
                nuAPutut();
            }
            cardAles = r.cale.isEmpty() ? vechi : r.cale;
            actualizeazaCarduri(true);
            Q_EMIT schimbat();
        });
}
