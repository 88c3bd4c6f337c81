// Remembered destinations and the destination folder: the per-card memory,
// "Alege" (a typed folder is made, otherwise a folder is picked), the
// picker's answer and the clear button. The panel shows what they say.
#include "flow/flux_import.h"

#include "flow/dosar_tinta.h"
#include "flow/tinte_card.h"
#include "services/date/conf.h"
#include "services/date/jurnal.h"
#include "services/retea/share.h"
#include "services/volume/nume_disc.h"

namespace {

const QString TEXT_PE_CARD = QStringLiteral("Folderul destinație nu poate fi pe card.");
const QString TEXT_CONF_NESCRISA
    = QStringLiteral("Nu pot salva destinația: configurația nu se poate scrie.");

QString textSetat(const QString &drive, const QString &folder)
{
    return QStringLiteral("Setat. Cardul intră de acum în ") + numeDisc(drive)
        + QStringLiteral(" › ") + caleScurta(folder) + QStringLiteral(".");
}

Confirmare rosu(const QString &text)
{
    return { text, TonConfirmare::Rosu, false };
}

} // namespace

QString FluxImport::tinteCale()
{
    static const QString c = TinteCard::cale();
    return c;
}

QStringList FluxImport::radaciniCarduri() const
{
    QStringList r;
    for (const Card &c : carduri)
        r << c.cale;
    return r;
}

void FluxImport::memoreazaTinta(const QString &drive, const QString &folder)
{
    const std::optional<Card> card = cardSelectat();
    if (!card)
        return;
    TinteCard::schimba(card->uuid, TinteCard::Tinta{ drive, folder, sursaRetea(drive) });
}

void FluxImport::aplicaTintaCardului()
{
    const std::optional<Card> card = cardSelectat();
    if (!card)
        return;
    const std::optional<TinteCard::Tinta> t = TinteCard::pentru(card->uuid);
    if (!t)
        return;
    const Conf::Tinta acum = Conf::citeste();
    if (acum.drive == t->drive && acum.folder == t->folder)
        return;
    if (!Conf::scrie(t->drive, t->folder))
        return;
    ales = t->drive;
    Q_EMIT tintaDeAratat();
}

void FluxImport::tintaAratata(const QString &tinta)
{
    if (tinta == tintaCamp)
        return;
    tintaCamp = tinta;
    dejaInTinta.clear();
    // Finished counts belong to the old destination; running ones keep their mark.
    for (auto it = fisierePeCard.begin(); it != fisierePeCard.end();) {
        if (it.value() != -1)
            it = fisierePeCard.erase(it);
        else
            ++it;
    }
}

void FluxImport::stergeTinta()
{
    opresteNumaratoarea();
    renuntaLaFinal();
    const bool scris = Conf::scrie(ales, QString());
    if (const std::optional<Card> card = cardSelectat())
        TinteCard::schimba(card->uuid, std::nullopt);
    Q_EMIT tintaStearsa();
    if (scris)
        Q_EMIT confirmat({ QStringLiteral("Fără țintă. Cardurile se montează, dar nu se copiază "
                                          "până nu alegi un folder."),
            TonConfirmare::Ambra, false });
    else
        Q_EMIT confirmat(rosu(TEXT_CONF_NESCRISA));
    reincarca();
}

void FluxImport::creeaza(const QString &scris)
{
    opresteNumaratoarea();
    renuntaLaFinal();
    // Spaces and tabs only: a line break stays, to be refused.
    qsizetype a = 0, b = scris.size();
    while (a < b && (scris[a] == QLatin1Char(' ') || scris[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (scris[b - 1] == QLatin1Char(' ') || scris[b - 1] == QLatin1Char('\t')))
        --b;
    const QString tastat = scris.mid(a, b - a);
    if (ales.isEmpty())
        return;

    const DosarTinta::Verificat v = DosarTinta::verifica(tastat);
    if (!v.motiv.isEmpty()) {
        Q_EMIT confirmat(rosu(QStringLiteral("Nu pot crea folderul: ") + v.motiv));
        return;
    }
    if (v.folder.isEmpty()) {
        Q_EMIT alegereDosarCeruta();
        return;
    }

    const QString drive = ales;
    const QString cale
        = (drive == QLatin1String("/") ? QString() : drive) + QLatin1Char('/') + v.folder;
    // A network drive is never on a card, and is not touched here: it may not answer.
    if (!eVolumDeRetea(drive) && DosarTinta::subUnaDin(cale, radaciniCarduri())) {
        Q_EMIT confirmat(rosu(TEXT_PE_CARD));
        return;
    }
    DosarTinta::creeazaAsincron(drive, v.parti, limitaDosarReteaMs, this,
        [this, drive, folder = v.folder, cale](const QString &motiv) {
            if (!motiv.isEmpty()) {
                Q_EMIT confirmat(rosu(QStringLiteral("Nu pot crea folderul: ") + motiv));
                return;
            }
            if (!seteazaTinta(drive, folder))
                return;
            Q_EMIT tintaDeAratat();
            // The card's texts and its count follow the new destination at
            // once: no poll re-lays a panel whose status did not change.
            Q_EMIT schimbat();
            Jurnal::scrie(QStringLiteral("Tinta schimbata din panou: ") + cale);
        });
}

void FluxImport::aplicaDosarAles(const QString &ales0)
{
    const QString p = DosarTinta::canonic(ales0);
    if (p.isEmpty() || !p.startsWith(QLatin1Char('/')))
        return;
    if (DosarTinta::subUnaDin(p, radaciniCarduri())) {
        Q_EMIT confirmat(rosu(TEXT_PE_CARD));
        return;
    }
    auto sub = [&p](const QString &r) {
        return r == QLatin1String("/") || p == r || p.startsWith(r + QLatin1Char('/'));
    };
    // The drive is the longest mounted root holding the folder, as the drive
    // list names it; compared in canonical form.
    QString drive, radacina;
    for (const Volum &v : volume) {
        if (!v.montat || v.cale.isEmpty())
            continue;
        const QString r = DosarTinta::canonic(v.cale);
        if (sub(r) && (radacina.isEmpty() || r.size() > radacina.size())) {
            drive = v.cale;
            radacina = r;
        }
    }
    if (radacina.isEmpty()) {
        const QString a = DosarTinta::canonic(ales);
        drive = !ales.isEmpty() && sub(a) ? ales : QStringLiteral("/");
        radacina = !ales.isEmpty() && sub(a) ? a : QStringLiteral("/");
    }
    const QString folder = p == radacina
        ? QString()
        : p.mid(radacina == QLatin1String("/") ? 1 : radacina.size() + 1);
    if (!seteazaTinta(drive, folder))
        return;
    ales = drive;
    Q_EMIT tintaDeAratat();
    reincarca();
}

bool FluxImport::seteazaTinta(const QString &drive, const QString &folder)
{
    // No success is shown for a destination the engine will not read.
    if (!Conf::scrie(drive, folder)) {
        Q_EMIT confirmat(rosu(TEXT_CONF_NESCRISA));
        return false;
    }
    memoreazaTinta(drive, folder);
    Q_EMIT confirmat({ textSetat(drive, folder), TonConfirmare::Verde, true });
    return true;
}
