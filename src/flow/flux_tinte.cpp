// Remembered destinations and the destination folder: the per-card memory,
// "Alege" (a typed folder is made, otherwise a folder is picked), the
// picker's answer and the clear button. The panel shows what they say.
#include "flow/flux_import.h"

#include "flow/dosar_tinta.h"
#include "flow/tinte_card.h"
#include "platform/limita_timp.h"
#include "services/date/conf.h"
#include "services/date/jurnal.h"
#include "services/retea/share.h"
#include "services/volume/nume_disc.h"
#include "services/volume/prezenta.h"

#include <QFile>

#include <string>
#include <sys/stat.h>

namespace {

const QString TEXT_PE_CARD = QStringLiteral("Folderul destinație nu poate fi pe card.");
const QString TEXT_CONF_NESCRISA
    = QStringLiteral("Nu pot salva destinația: configurația nu se poate scrie.");
const QString TEXT_TARZIU = QStringLiteral("Nu pot crea folderul: hardul nu a răspuns la timp.");
const QString TEXT_TARZIU_RETEA
    = QStringLiteral("Nu pot crea folderul: hardul din rețea nu a răspuns la timp.");
const QString TEXT_ALES_TARZIU
    = QStringLiteral("Nu pot folosi folderul ales: hardul nu a răspuns la timp.");

QString textNuRaspunde(const QString &drive)
{
    return numeDisc(drive) + QStringLiteral(" nu răspunde.");
}

std::string cheie(const char *fel, const QString &cale)
{
    return std::string(fel) + QFile::encodeName(cale).toStdString();
}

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

void FluxImport::memoreazaTinta(
    const QString &drive, const QString &folder, const std::optional<Card> &dat)
{
    const std::optional<Card> card = dat ? dat : cardSelectat();
    if (!card)
        return;
    TinteCard::schimba(card->uuid, TinteCard::Tinta{ drive, folder, sursaRetea(drive) });
}

void FluxImport::aplicaTintaCardului()
{
    // While an import runs, the destination shown and stored is the one it
    // copies to: a card that arrives or is chosen meanwhile brings its own
    // when it is chosen after the finish.
    if (importRuleaza())
        return;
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
        // The picker opens at the drive, and looks at it on the main thread:
        // a drive that does not answer is said so instead.
        const QByteArray c = QFile::encodeName(ales);
        const bool raspunde = ruleazaInLimita(cheie("alege:", ales), limitaRaspunsMs, [c] {
            struct stat st
            {
            };
            ::stat(c.constData(), &st);
        });
        if (!raspunde) {
            Q_EMIT confirmat(rosu(textNuRaspunde(ales)));
            return;
        }
        Q_EMIT alegereDosarCeruta();
        return;
    }

    const QString drive = ales;
    const QString cale
        = (drive == QLatin1String("/") ? QString() : drive) + QLatin1Char('/') + v.folder;
    // The mount table alone tells a drive that is not there: said at once.
    if (!hardPrezent(drive)) {
        Q_EMIT confirmat(rosu(QStringLiteral("Nu pot crea folderul: ") + DosarTinta::TEXT_ABSENT));
        return;
    }
    // Checked and made off the main thread on every drive: a FUSE driver or a
    // failing disk stops answering as a dead share does. A network drive is
    // never on a card, so the cards are not compared with it.
    const bool retea = eVolumDeRetea(drive);
    const QStringList carduri = retea ? QStringList() : radaciniCarduri();
    DosarTinta::cuLimita(
        [drive, cale, carduri, parti = v.parti]() -> QString {
            if (!carduri.isEmpty() && DosarTinta::subUnaDin(cale, carduri))
                return TEXT_PE_CARD;
            const QString motiv = DosarTinta::creeaza(drive, parti);
            return motiv.isEmpty() ? QString() : QStringLiteral("Nu pot crea folderul: ") + motiv;
        },
        limitaDosarMs, retea ? TEXT_TARZIU_RETEA : TEXT_TARZIU, this,
        // The card that was selected at the press remembers the folder, even
        // should the list change before the drive answers.
        [this, drive, folder = v.folder, cale, card = cardSelectat()](const QString &text) {
            if (!text.isEmpty()) {
                Q_EMIT confirmat(rosu(text));
                return;
            }
            if (!seteazaTinta(drive, folder, card))
                return;
            Q_EMIT tintaDeAratat();
            // The card's texts and its count follow the new destination at
            // once: no poll re-lays a panel whose status did not change.
            Q_EMIT schimbat();
            Jurnal::scrie(QStringLiteral("Tinta schimbata din panou: ") + cale);
        },
        cheie("creeaza:", drive));
}

void FluxImport::aplicaDosarAles(const QString &ales0)
{
    // The drives are compared in canonical form. Reading it asks the picked
    // drive, so it runs off the main thread within a short limit; the roots
    // are read from their parents, so a dead drive elsewhere does not matter.
    struct Forme
    {
        QString p;
        bool peCard = false;
        QStringList radacini;
        QString a;
    };
    QStringList montate;
    for (const Volum &v : volume)
        if (v.montat && !v.cale.isEmpty())
            montate << v.cale;
    const QStringList carduri = radaciniCarduri();
    const QString a0 = ales;
    const std::optional<Forme> f
        = inLimita<Forme>(cheie("ales:", ales0), limitaRaspunsMs, [ales0, montate, carduri, a0] {
              Forme r;
              r.p = DosarTinta::canonic(ales0);
              if (r.p.isEmpty() || !r.p.startsWith(QLatin1Char('/')))
                  return r;
              r.peCard = DosarTinta::subUnaDin(r.p, carduri);
              for (const QString &m : montate)
                  r.radacini << DosarTinta::canonicRadacina(m);
              r.a = a0.isEmpty() ? QString() : DosarTinta::canonicRadacina(a0);
              return r;
          });
    if (!f) {
        Q_EMIT confirmat(rosu(TEXT_ALES_TARZIU));
        return;
    }
    const QString &p = f->p;
    if (p.isEmpty() || !p.startsWith(QLatin1Char('/')))
        return;
    if (f->peCard) {
        Q_EMIT confirmat(rosu(TEXT_PE_CARD));
        return;
    }
    auto sub = [&p](const QString &r) {
        return r == QLatin1String("/") || p == r || p.startsWith(r + QLatin1Char('/'));
    };
    // The drive is the longest mounted root holding the folder, as the drive
    // list names it.
    QString drive, radacina;
    for (qsizetype i = 0; i < montate.size(); ++i) {
        const QString &r = f->radacini[i];
        if (sub(r) && (radacina.isEmpty() || r.size() > radacina.size())) {
            drive = montate[i];
            radacina = r;
        }
    }
    if (radacina.isEmpty()) {
        const QString &a = f->a;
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

bool FluxImport::seteazaTinta(
    const QString &drive, const QString &folder, const std::optional<Card> &card)
{
    // No success is shown for a destination the engine will not read.
    if (!Conf::scrie(drive, folder)) {
        Q_EMIT confirmat(rosu(TEXT_CONF_NESCRISA));
        return false;
    }
    memoreazaTinta(drive, folder, card);
    Q_EMIT confirmat({ textSetat(drive, folder), TonConfirmare::Verde, true });
    return true;
}
