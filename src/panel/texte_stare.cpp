/*
 * Works out the texts, colours and timings the panel shows when idle, with a card, in settings,
 * and after a stopped or finished import. The functions take their input as arguments and hand
 * back values, keeping no state between calls, so the caller applies the result and passes in
 * whatever was shown before. Several of them recognise earlier titles by their wording, which ties
 * the texts built in one function to the tests made in another.
 */
#include "panel/texte_stare.h"

#include "controls/formate.h"
#include "controls/paleta.h"
#include "services/volume/nume_disc.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

const QString SEP = QStringLiteral("  \u00b7  ");
// anuntaScoaterea() compares shown titles with these two constants, so texteFinisat() must go on
// using them unaltered.
const QString TITLU_SUCCES = QStringLiteral("Copiat și verificat");
const QString TITLU_SCOATE = QStringLiteral("Poți scoate cardul");

// A byte count that fits in 64 bits, never negative.
qint64 octetiLimitati(double v)
{
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // The largest qint64 is about 9.22e18, and converting a double beyond it is undefined, so
    // larger values stop at 9.2e18.
    if (v >= 9.2e18)
        return qint64(9.2e18);
    return qint64(v);
}

} // namespace

int procentPlin(double liber, double total)
{
    // A total below 1 gives 0, which also avoids a division by zero.
    if (!std::isfinite(liber) || !std::isfinite(total) || total < 1)
        return 0;
    const double p = (total - liber) / total * 100;
    if (!std::isfinite(p))
        return 0;
    // Free 250 of 1000 gives 75. More free than total would be negative and becomes 0.
    return int(std::round(std::clamp(p, 0.0, 100.0)));
}

QString titluRepaus(const QString &actual)
{
    static const QString TITLU = QStringLiteral("Aștept un card");
    if (actual.isEmpty() || actual == u"Setări")
        return TITLU;
    // These prefixes mark titles tied to a card, an import or the first-run settings, which must
    // not outlive them. Matching is case-sensitive, and a title with another beginning is kept.
    for (const char16_t *inceput : { u"Card", u"Copiat", u"Import", u"Gata", u"Bun venit" })
        if (actual.startsWith(QStringView(inceput)))
            return TITLU;
    return actual;
}

QString micRepaus(const QString &actual)
{
    // Lines with file counts or data sizes describe a card, so they are dropped at rest; other
    // text stays.
    if (actual.contains(QStringLiteral("fișiere")) || actual.contains(QLatin1String("de date")))
        return QString();
    return actual;
}

QString notaGhid()
{
    return QStringLiteral("Prima dată cu acest card: alege hardul și scrie numele folderului. "
                          "Dravona ține minte perechea, data viitoare merge direct acolo.");
}

TexteCard texteCard(const IntrareCard &in)
{
    TexteCard t;
    const bool folder = !in.folder.isEmpty();
    if (in.inPornire)
        t.titlu = QStringLiteral("Pornește importul de pe ") + in.nume + u'\u2026';
    else if (folder)
        t.titlu = QStringLiteral("Card pregătit: ") + in.nume;
    else
        t.titlu = QStringLiteral("Card: ") + in.nume;

    // A negative count means the files are not counted yet; the count is then left out of the row
    // instead of showing as 0.
    const bool stiut = in.fisiere >= 0;
    const QString n = QString::number(std::max(in.fisiere, 0));
    if (!folder) {
        // Used space is total minus free: 64e9 total with 16e9 free gives 48e9 bytes and 75%.
        const double liber = double(in.liber), total = double(in.total);
        const QString date = gb(octetiLimitati(total - liber)) + QStringLiteral(" de date") + SEP
            + QString::number(procentPlin(liber, total)) + QStringLiteral("% plin");
        t.rand = { stiut ? n + QStringLiteral(" fișiere") + SEP + date : date, ORANGE() };
    } else if (stiut && in.numar && in.numar->tinta == tintaCompusa(in.drive, in.folder)) {
        // Reached only when the count was made for this very drive and folder, so figures for a
        // previous destination are not shown.
        const NumarTinta &c = *in.numar;
        // With 120 files, 100 already there and 20 to copy, the row gives all three and the size;
        // with 0 to copy it says there is nothing to do.
        if (c.deCopiat > 0)
            t.rand.text = n + QStringLiteral(" fișiere pe card") + SEP
                + QString::number(std::max(c.deja, 0)) + QStringLiteral(" deja în destinație") + SEP
                + QString::number(c.deCopiat) + QStringLiteral(" de copiat") + SEP
                + gbD(double(octetiLimitati(double(c.bytes))));
        else
            t.rand.text = n + QStringLiteral(" fișiere pe card") + SEP
                + QStringLiteral("toate sunt deja în destinație") + SEP
                + QStringLiteral("nimic de copiat");
        t.rand.culoare = VERDE();
    } else {
        // The count for this destination has not arrived: keep the last line.
        t.rand = { in.ultimRandVerde, VERDE() };
    }

    if (!folder)
        t.destinatie = { QStringLiteral("Alege un folder destinație ca să pornești."), GRI() };
    else if (!in.textLoc.isEmpty())
        t.destinatie = { in.textLoc, ORANGE() };
    else
        t.destinatie = { QStringLiteral("Folder destinație: ") + numeDisc(in.drive)
                + QStringLiteral(" \u203a ") + caleScurta(in.folder),
            GRI() };
    // The countdown replaces the destination text but keeps the colour chosen above. At 0 seconds,
    // or with settings open, the destination stays.
    if (in.secundePornire >= 1 && !in.setari)
        t.destinatie.text = QStringLiteral("Pornește singur în ")
            + QString::number(in.secundePornire) + QStringLiteral(" s") + SEP
            + QStringLiteral("alege alt card sau folder ca să oprești numărătoarea");
    return t;
}

bool treceTitluCard(
    const QString &ultimTitluCard, const QString &nou, bool inaltimeAnimata, bool inScoatere)
{
    // True for a change such as "Card: A" to "Card pregătit: A". An equal title, one that begins
    // otherwise, a running height animation or a removal gives false.
    return nou != ultimTitluCard && ultimTitluCard.startsWith(QLatin1String("Card"))
        && nou.startsWith(QLatin1String("Card")) && !inaltimeAnimata && !inScoatere;
}

TexteSetari texteSetari(bool primaPornireGata)
{
    if (primaPornireGata)
        return { QStringLiteral("Setări"), QString() };
    return { QStringLiteral("Bun venit în Dravona"),
        QStringLiteral("Patru lucruri de pus la punct, apoi Dravona lucrează singur. "
                       "Ghidul complet e în meniul Ajutor.") };
}

TexteOprit texteOprit(const InfoFinisat &info)
{
    TexteOprit t;
    t.titlu = QStringLiteral("Import oprit, cardul e demontat");
    t.mic = info.card + SEP + info.fisiere + SEP + info.gb;
    // Added only when present, so the line doesn't end in a bare separator.
    if (!info.tinta.isEmpty())
        t.mic += SEP + info.tinta;
    t.nota = QStringLiteral("Restul au rămas pe card, nimic nu s-a șters.\n"
                            "La următorul START se reia procesul.");
    return t;
}

TexteFinisat texteFinisat(const IntrareFinisat &in)
{
    TexteFinisat t;
    t.textInel = in.esuat ? QStringLiteral("!") : QStringLiteral("GATA");
    t.culoareInel = in.esuat ? ROSU() : VERDE();
    // A removed drive is tested before a plain failure, here and for the small line and the hint.
    // Ring, colours and hint visibility follow esuat alone, so the hint for a removed drive shows
    // only if esuat is set too.
    if (in.hardScos)
        t.titlu = QStringLiteral("Hardul a fost scos, nu scoate cardul");
    else if (in.esuat)
        t.titlu = QStringLiteral("Import incomplet, nu scoate cardul");
    else if (in.gataAnuntat)
        t.titlu = TITLU_SCOATE;
    else
        t.titlu = TITLU_SUCCES;

    t.mic.culoare = in.esuat ? ROSU() : VERDE();
    // The title already says the drive was removed, so that prefix is cut from a copy of the final
    // message.
    if (in.hardScos)
        t.mic.text = in.info.card + SEP + QString(in.final).remove(QLatin1String("hard scos: "));
    else if (in.esuat)
        t.mic.text = in.info.card + SEP + in.final;
    else
        t.mic.text = in.info.card + SEP + in.info.fisiere + SEP + in.info.gb;
    t.micAscuns = in.gataAnuntat && !in.esuat;

    if (in.hardScos)
        t.sfat = QStringLiteral(
            "Conectează hardul la loc și apasă START: se copiază doar ce lipsește.");
    else if (in.esuat)
        t.sfat = QStringLiteral("Apasă START din nou: se copiază doar ce lipsește.");
    t.sfatAscuns = !in.esuat;
    // The timer is asked for only after a success not yet announced; once gataAnuntat is set,
    // further calls do not ask again.
    t.pornesteCronGata = !in.esuat && !in.gataAnuntat;
    return t;
}

bool anuntaScoaterea(const QString &actual, const QString &nou)
{
    // True only on the step from one title to the other, so repeated passes with the same title do
    // not announce twice.
    return actual == TITLU_SUCCES && nou == TITLU_SCOATE;
}

PasiTrecere pasiTrecere(bool vechiAscuns, bool nouVizibil, double dupa)
{
    PasiTrecere p;
    p.copie = !vechiAscuns;
    if (p.copie) {
        p.stingeDe = dupa;
        p.stingeLa = dupa + T_STINGE;
        // The 0.05 s margin keeps the copy alive until its fade has surely ended.
        p.copieEliminata = p.stingeLa + 0.05;
    }
    p.aprinde = nouVizibil;
    if (p.aprinde) {
        // With dupa 1.25 and a visible old text, the new one starts at 1.25 + T_SUPRAPUNERE; with
        // no old text to fade, it starts at 1.25.
        p.aprindeDe = dupa + (vechiAscuns ? 0 : T_SUPRAPUNERE);
        p.aprindeLa = p.aprindeDe + T_APRINDE;
    }
    return p;
}
