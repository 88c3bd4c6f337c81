#include "flow/stare_import.h"

#include "controls/formate.h"
#include "controls/paleta.h"
#include "services/date/stare.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

const QString RUNNING = QStringLiteral("running");
const QString PAUSED = QStringLiteral("paused");
const QString STOPPING = QStringLiteral("stopping");
const QString VERIFYING = QStringLiteral("verifying");
const QString FINISHED = QStringLiteral("finished");
const QString PUNCT = QStringLiteral("  \u00b7  ");

// No time left is shown for a copy whose bytes have not moved for this long:
// its smoothed speed only decays toward zero, and the time it gives only grows.
constexpr double kFaraMiscare = 10;
// Nor past two days: a 4 TB card through a USB 2 reader (about 30 MB/s)
// takes 37 h, so a longer time comes from a speed that is no copy's.
constexpr double kRamasMaxim = 48 * 3600.0;

// Counts and byte totals: numarDin already gives 0 for anything not finite or
// beyond 2^53; negatives count as none.
double numar(const QHash<QString, QString> &s, const char *cheie)
{
    return std::max(0.0, numarDin(s.value(QLatin1String(cheie))));
}

QString intreg(double v)
{
    return QString::number(qint64(std::clamp(v, 0.0, 9007199254740992.0)));
}

std::optional<double> zecimal(const QHash<QString, QString> &s, const char *cheie)
{
    const auto it = s.constFind(QLatin1String(cheie));
    if (it == s.cend())
        return std::nullopt;
    const QByteArray b = it->toUtf8();
    return numarZecimal(std::string_view(b.constData(), size_t(b.size())));
}

// The first match of model in the body, its digit runs joined with "/".
std::optional<QString> nr(const QString &corp, const QString &model)
{
    const QRegularExpressionMatch m = QRegularExpression(model).match(corp);
    if (!m.hasMatch())
        return std::nullopt;
    static const QRegularExpression neCifre(QStringLiteral("[^0-9]+"));
    return m.captured(0).split(neCifre, Qt::SkipEmptyParts).join(u'/');
}

// The whole disk of a device name the engine or the card list gave; none when
// the name is refused or sysfs does not know it (the value held stays).
std::optional<QString> disc(const IntrareImport &in, const QString &dev)
{
    if (!devValid(dev) || !in.discIntreg)
        return std::nullopt;
    const QString d = in.discIntreg(dev);
    if (d.isEmpty())
        return std::nullopt;
    return d;
}

// The card of the run: by its title, a card with the run's device first among
// cards of that title; else the selected card.
const Card *cardulRularii(const IntrareImport &in, const QString &titlu, const QString &dev)
{
    const Card *primul = nullptr;
    for (const Card &c : in.carduri) {
        if (c.nume != titlu)
            continue;
        if (!dev.isEmpty() && c.dev == dev)
            return &c;
        if (!primul)
            primul = &c;
    }
    if (primul)
        return primul;
    for (const Card &c : in.carduri)
        if (c.cale == in.cardAles)
            return &c;
    return nullptr;
}

// What every finish records of the run, however it ended.
void noteazaFinal(const IntrareImport &in, MemorieImport &m, double started, double done, double bd)
{
    const QHash<QString, QString> &s = in.stare;
    m.finalVazut = started;
    if (const auto d = disc(in, s.value(QStringLiteral("dev"))))
        m.devCardFinal = *d;
    m.finisat = true;
    m.finisatInfo.card = s.value(QStringLiteral("title"));
    m.finisatInfo.fisiere = intreg(done) + QStringLiteral(" fișiere");
    m.finisatInfo.gb = gbD(bd);
    m.finisatInfo.tinta = s.value(QStringLiteral("subtitle"));
}

// The last line of a run whose engine ended without one, from its last
// status: where it stopped and how far it had come.
QString finalIntrerupt(const QHash<QString, QString> &s, double done, double total)
{
    const bool verificare = s.value(QStringLiteral("state")) == VERIFYING
        || s.value(QStringLiteral("phase")) == VERIFYING;
    QString t = QStringLiteral("importul s-a întrerupt");
    if (verificare)
        t += QStringLiteral(" la verificare");
    if (total > 0)
        t += QStringLiteral(", ") + intreg(done) + QStringLiteral(" din ") + intreg(total)
            + (verificare ? QStringLiteral(" fișiere verificate")
                          : QStringLiteral(" fișiere copiate"));
    return t;
}

struct Mesaj
{
    QString mare;
    QString mic;
    QColor culoare;
};

std::optional<Mesaj> mesajDeAratat(const IntrareImport &in)
{
    const QString titlu = in.mesaj.value(QStringLiteral("mesaj_titlu"));
    for (const char *ascuns : { "GATA", "IMPORT OPRIT", "ACEST CARD", "CARD GOL" })
        if (titlu.startsWith(QLatin1String(ascuns)))
            return std::nullopt;
    const std::optional<double> la = zecimal(in.mesaj, "mesaj_la");
    if (!la || !(in.acum - *la < 120) || titlu.isEmpty())
        return std::nullopt;
    const QString corp = in.mesaj.value(QStringLiteral("mesaj"));
    Mesaj r;
    if (titlu.startsWith(QLatin1String("HARDUL A FOST SCOS"))) {
        r.mare = QStringLiteral("Hardul a fost scos, nu scoate cardul");
        QString cate;
        if (const auto n = nr(corp, QStringLiteral("[0-9]+ fisiere copiate din [0-9]+"))) {
            const QStringList ab = n->split(u'/');
            if (ab.size() == 2)
                cate = ab[0] + QStringLiteral(" din ") + ab[1] + QStringLiteral(" copiate") + PUNCT;
        }
        r.mic = cate + QStringLiteral("pune hardul la loc și apasă START");
    } else if (titlu.startsWith(QLatin1String("IMPORT INCOMPLET"))) {
        r.mare = QStringLiteral("Import incomplet, nu scoate cardul");
        QString cate;
        if (const auto n = nr(corp, QStringLiteral("[0-9]+ AU ESUAT")); n && !n->isEmpty())
            cate = *n + QStringLiteral(" fișiere au eșuat") + PUNCT;
        r.mic = cate + QStringLiteral("verifică spațiul și apasă START");
    } else {
        r.mare = titlu;
        r.mic = QString(corp).remove(u'!');
    }
    const QString fel = in.mesaj.value(QStringLiteral("mesaj_fel"));
    r.culoare = fel == u"stop" ? ROSU() : fel == u"caution" ? AMBER() : VERDE();
    return r;
}

} // namespace

QString textProcentImport(double fr)
{
    const double f = std::isfinite(fr) ? std::clamp(fr, 0.0, 1.0) : 0.0;
    return QString::number(std::lround(100 * f)) + u'%';
}

bool devValid(const QString &dev)
{
    // Anchored whole: "$" alone would let a trailing line feed through.
    static const QRegularExpression model(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return model.match(dev).hasMatch();
}

RezultatImport aplicaStareImport(const IntrareImport &in, MemorieImport &m)
{
    RezultatImport r;
    const QHash<QString, QString> &s = in.stare;
    const double acum = in.acum;

    // 1. Reading. A working word nobody rewrites any more is idle, unless the
    // engine we launched still runs: a hanging card stops its rewrites, not
    // its run. When our engine has ended and left behind the word of a run a
    // pass saw it doing, with no final, that run failed.
    const double done = numar(s, "done"), total = numar(s, "total");
    const double bd = numar(s, "bytes_done"), bt = numar(s, "bytes_total");
    const std::optional<double> startedCitit = zecimal(s, "started");
    const double started = startedCitit.value_or(acum);
    QString stare = s.value(QStringLiteral("state"));
    bool intrerupt = false;
    if (stareDeLucru(stare)
        && !stareDeLucruProaspata(
            stare, VarstaStare{ in.modificatLa, acum, in.motorIesitLa, in.motorulNostru })) {
        intrerupt = m.lucruNostru && in.motorIesitLa && in.modificatLa
            && *in.modificatLa <= *in.motorIesitLa && started != m.finalVazut;
        stare.clear();
    }
    if (!stareDeLucru(stare))
        m.lucruNostru = false;
    else if (in.motorulNostru)
        m.lucruNostru = true;

    // 2. Visual start.
    if (stareDeLucru(stare)) {
        if (m.inceputVizual == 0)
            m.inceputVizual = acum;
        r.motorLucreaza = true;
    }

    // 3. A finish within 4.6 s of the visual start is shown as running, along a ramp.
    std::optional<double> plafon;
    if (stare == FINISHED && m.inceputVizual > 0 && startedCitit && *startedCitit != m.finalVazut
        && *startedCitit >= m.inceputVizual - 1) {
        const double e = acum - m.inceputVizual;
        if (e < 4.6) {
            plafon = std::clamp(e / 3.6, 0.02, 1.0);
            r.rampa = true;
            stare = RUNNING;
        } else {
            m.inceputVizual = 0;
        }
    }

    // 4.
    if (stare.isEmpty() || stare == u"idle")
        m.inceputVizual = 0;

    // 5. A new run ends the user's pause.
    if (started != m.ultimStart) {
        m.ultimStart = started;
        if (m.pauzat) {
            m.pauzat = false;
            r.pauzaAnulata = true;
        }
    }

    // 6. A finish older than 600 s is forgotten; an unreadable date keeps it.
    if (stare == FINISHED && in.modificatLa && acum - *in.modificatLa > 600)
        stare.clear();

    // 7. First sight of a finish.
    if (stare == FINISHED) {
        if (!m.finisat && s.contains(QStringLiteral("final")) && started != m.finalVazut) {
            r.finalLuat = true;
            noteazaFinal(in, m, started, done, bd);
            const QString f = s.value(QStringLiteral("final"));
            m.finisatOprit = f.startsWith(QLatin1String("oprit"));
            m.finisatFinal
                = QString(f).replace(QStringLiteral("AU ESUAT"), QStringLiteral("au eșuat"));
            m.finisatHardScos = f.startsWith(QLatin1String("hard scos"));
            m.finisatEsuat = f.contains(QLatin1String("ESUAT")) || m.finisatHardScos;
            if (m.finisatOprit)
                m.finisatInfo.fisiere = intreg(done) + QStringLiteral(" din ") + intreg(total)
                    + QStringLiteral(" fișiere copiate");
            m.esuatTinut = m.finisatEsuat && !m.finisatOprit;
        }
        stare.clear();
    }
    // The run our engine left without a final is a failed finish. The copies
    // it made stay: the next START copies only what is missing.
    if (intrerupt) {
        r.finalLuat = true;
        noteazaFinal(in, m, started, done, bd);
        m.finisatOprit = false;
        m.finisatHardScos = false;
        m.finisatEsuat = true;
        m.finisatFinal = finalIntrerupt(s, done, total);
        m.esuatTinut = true;
    }
    r.stare = stare;

    // 8. Working flags.
    r.inLucru = stareDeLucru(stare);
    const QString titlu = s.value(QStringLiteral("title"));
    if (r.inLucru) {
        m.esuatTinut = false;
        if (m.finisat) {
            m.finisat = false;
            r.reaseaza = true;
        }
        if (in.setari && in.primaPornireGata) {
            r.setariInchise = true;
            r.reaseaza = true;
        }
        const QString dev = s.value(QStringLiteral("dev"));
        if (const Card *c = cardulRularii(in, titlu, devValid(dev) ? dev : QString()))
            if (const auto d = disc(in, c->dev))
                m.devCardFinal = *d;
    }

    // 11. Fraction.
    double fr = bt > 0 ? bd / bt : total > 0 ? done / total : 0;
    fr = std::isfinite(fr) ? std::clamp(fr, 0.0, 1.0) : 0.0;
    if (r.inLucru)
        m.btCurent = bt;
    else if (!m.finisat)
        m.ocupatStart = -1;
    if (plafon)
        fr = std::min(fr, *plafon);
    r.fr = fr;

    // 12. Ring.
    if (r.inLucru) {
        r.inel = FelInel::Progres;
        r.textInel = textProcentImport(fr);
    } else if (m.finisat) {
        r.inel = m.finisatOprit ? FelInel::Neatins : FelInel::Final;
        r.textInel = m.finisatOprit ? QString()
            : m.finisatEsuat        ? QStringLiteral("!")
                                    : QStringLiteral("GATA");
    }

    // 13. Pause accounting and elapsed time.
    double p = 0;
    if (stare == PAUSED) {
        if (m.pauzaDeLa == 0)
            m.pauzaDeLa = acum;
        p = m.pauzaDeLa;
    } else {
        if (m.pauzaDeLa > 0) {
            m.pauzaTotala += acum - m.pauzaDeLa;
            m.pauzaDeLa = 0;
        }
        if (stare != RUNNING && stare != STOPPING) {
            m.pauzaTotala = 0;
            m.pauzaDeLa = 0;
        }
    }
    const double scurs = acum - started - m.pauzaTotala - (p > 0 ? acum - p : 0);

    // 14. Speed sampling.
    // A pause or any state but copying is no stall: the bytes count as moving.
    if (stare == RUNNING || stare == VERIFYING) {
        if (m.ultimT > 0) {
            if (acum > m.ultimT + 0.4 && bd >= m.ultimBd) {
                const double v = (bd - m.ultimBd) / (acum - m.ultimT);
                m.vitezaNeteda = m.vitezaNeteda == 0 ? v : 0.15 * v + 0.85 * m.vitezaNeteda;
                if (bd > m.ultimBd)
                    m.miscareLa = acum;
                m.ultimBd = bd;
                m.ultimT = acum;
            }
        } else {
            m.ultimBd = bd;
            m.ultimT = acum;
            m.miscareLa = acum;
        }
    } else {
        m.ultimBd = bd;
        m.ultimT = acum;
        m.miscareLa = acum;
        if (stare != PAUSED)
            m.vitezaNeteda = 0;
    }
    if (!std::isfinite(m.vitezaNeteda))
        m.vitezaNeteda = 0;

    // 15. Time left.
    QString estimare;
    const double medie = scurs > 2 ? bd / scurs : 0;
    if (bd > 0 && bd < bt && acum - m.miscareLa <= kFaraMiscare) {
        const double viteza = m.vitezaNeteda > 0 ? m.vitezaNeteda : medie;
        const double ramas = viteza > 0 ? (bt - bd) / viteza : 0;
        if (ramas > 0 && ramas <= kRamasMaxim
            && (stare == RUNNING || stare == VERIFYING || stare == PAUSED))
            estimare = PUNCT + timp(ramas);
    }

    // 16. The card's name while working.
    r.titluCard = s.contains(QStringLiteral("title")) ? titlu : QStringLiteral("Card");

    // 17. Status lines while working.
    if (r.inLucru) {
        QString linie = total > 0
            ? intreg(done) + QStringLiteral(" / ") + intreg(total) + QStringLiteral(" cadre")
            : QStringLiteral("se citește cardul…");
        // A paused verification keeps its own words: its counts are the
        // verification's, not the copy's.
        if (stare == VERIFYING
            || (stare == PAUSED && s.value(QStringLiteral("phase")) == VERIFYING))
            linie = QStringLiteral("Verificare") + PUNCT + intreg(done) + QStringLiteral(" / ")
                + intreg(total) + QStringLiteral(" fișiere");
        linie += estimare;
        if (stare == PAUSED)
            linie = QStringLiteral("ÎN PAUZĂ") + PUNCT + linie;
        if (stare == STOPPING)
            linie = QStringLiteral("se oprește după fișierul curent…");
        r.mare = linie;
        r.mic = QString();
        r.butoaneAscunse = false;
        return r;
    }

    // 18. Not working.
    r.butoaneAscunse = true;
    if (m.finisat)
        return r;
    if (in.setari && !r.setariInchise) {
        r.inel = FelInel::Gol;
        return r;
    }
    if (in.carduri.isEmpty() && in.panouLiber) {
        r.mare = QStringLiteral("Aștept un card");
        r.mic = QString();
    }
    // 19. A recent message of the engine.
    if (const std::optional<Mesaj> msg = mesajDeAratat(in)) {
        r.mare = msg->mare;
        r.mic = msg->mic;
        r.culoareMic = msg->culoare;
    }
    if (!in.carduri.isEmpty()) {
        r.inel = FelInel::Start;
        r.inelStartGata = in.folderSetat;
    } else {
        r.inel = FelInel::Asteapta;
    }
    return r;
}
