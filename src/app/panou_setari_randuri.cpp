// The settings rows' texts from the configuration and the system, the access
// probe and the rows' actions.
#include "app/panou_setari.h"

#include "app/acces.h"
#include "app/autostart.h"
#include "app/suport.h"
#include "controls/buton.h"
#include "controls/comutator.h"
#include "controls/eticheta.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "controls/vedere.h"
#include "flow/flux_import.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/nume_disc.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

namespace {

// The stored word for "on". The switches compare against it exactly, so any other stored word
// counts as off.
const QString DA = QStringLiteral("da");

// Sets the title only when it differs, since actualizeaza runs over every row even if a single one
// changed. A null button is ignored.
void titlu(Buton *b, const QString &t)
{
    if (b && b->titlu().text != t)
        b->seteazaTitlu(textButon(t, 12, Greutate::Semibold, Qt::white));
}

void text(EtichetaSpatiata *e, const QString &t)
{
    if (e)
        e->schimbaText(t);
}

// A mode pill's highlight: the glass's own layer on this system's look; the
// tint layer where the system glass is used.
void evidentiaza(QWidget *card, bool ales)
{
    // The same orange at 55% as the tint of the "Gata" card.
    QColor portocaliu = ORANGE();
    portocaliu.setAlphaF(0.55f);
    if (sticlaNoua()) {
        if (Nuanta *n = nuantaDin(card))
            n->seteazaFundal(ales ? std::optional<QColor>(portocaliu) : std::nullopt);
        return;
    }
    // The card is a Hover around the glass view.
    Vedere *glass = nullptr;
    // Only direct children are looked at, and the first Vedere wins. If none matches, the last
    // failed cast leaves glass null and the card itself is tried next.
    for (QObject *o : card->children())
        if ((glass = qobject_cast<Vedere *>(o)))
            break;
    if (!glass)
        glass = qobject_cast<Vedere *>(card);
    if (!glass)
        return;
    QColor alb(Qt::white);
    alb.setAlphaF(0.1f);
    const QColor c = ales ? portocaliu : alb;
    // The colour is set only on a change, so a refresh leaves the pills that kept their state
    // alone.
    if (glass->aspect().fundal != std::optional<QColor>(c))
        glass->seteazaFundal(c);
}

} // namespace

QString PanouSetari::adresaSuport()
{
    return SuportEmail::adresa();
}

bool PanouSetari::backupActiv() const
{
    // A missing key reads as "nu": backup is off until the user turns it on.
    return Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) == DA;
}

QString PanouSetari::backupDisc() const
{
    return Conf::get(QStringLiteral("BACKUP_DRIVE"), QString());
}

bool PanouSetari::verificareActiva() const
{
    return Conf::get(QStringLiteral("VERIFICARE"), QStringLiteral("nu")) == DA;
}

// Needs the host, so it may be called only after construieste. Unlike caiAcces, it keeps network
// volumes.
QStringList PanouSetari::candidatiBackup() const
{
    const FluxImport &flux = m_gazda->fluxGazda();
    QStringList r;
    // With external drives /media/a and /media/b mounted and /media/a chosen as destination, only
    // /media/b is returned.
    for (const Volum &v : flux.volume)
        if (v.montat && !v.intern && v.cale != flux.ales)
            r << v.cale;
    return r;
}

// The order matters: the callers in this pane probe only the first path, so a card is preferred to
// a drive.
QStringList PanouSetari::caiAcces() const
{
    const FluxImport &flux = m_gazda->fluxGazda();
    QStringList r;
    for (const Card &c : flux.carduri)
        r << c.cale;
    // A network share is left out: its folder is the server's to grant, and
    // a server gone quiet would hold the disk queue.
    for (const Volum &v : flux.volume)
        if (v.montat && !v.intern && !v.share && !v.retea)
            r << v.cale;
    return r;
}

// Rewrites the rows from the configuration and the system, so it can be called after any change.
// The one remembered input is accesStare; while that is empty and a path exists, a refresh also
// starts a probe, whose result leads back here.
void PanouSetari::actualizeaza()
{
    // 1. Access.
    const QStringList cai = caiAcces();
    if (cai.isEmpty()) {
        text(stAcces, QStringLiteral("Se verifică singur la primul card sau disc introdus."));
        titlu(bAcces, QStringLiteral("Verifică"));
    } else if (!accesStare) {
        text(stAcces, QStringLiteral("Se verifică accesul…"));
        titlu(bAcces, QStringLiteral("Verifică"));
        // Further refreshes during the probe ask again, and accesInCurs drops those requests.
        verificaAccesInFundal(cai.first());
    } else if (*accesStare) {
        text(stAcces, QStringLiteral("Acordat. Dravona citește cardurile și scrie pe discuri."));
        titlu(bAcces, QStringLiteral("Verifică"));
    } else {
        text(stAcces, QStringLiteral("Refuzat. Dravona nu are drept de citire pe acest disc."));
        titlu(bAcces, QStringLiteral("Setări sistem"));
    }

    // 2. Login at start: the autostart file only, read here on every pass.
    if (Autostart::activ()) {
        text(
            stLogin, QStringLiteral("Pornit. Dravona e gata la fiecare pornire a calculatorului."));
        titlu(bLogin, QStringLiteral("Oprește"));
    } else {
        text(stLogin, QStringLiteral("Oprit. Deschizi Dravona de mână când ai carduri."));
        titlu(bLogin, QStringLiteral("Pornește"));
    }

    // 3. The pill.
    if (Conf::get(QStringLiteral("PASTILA"), DA) == DA) {
        text(stPastila, QStringLiteral("Pornită. Sus rămâne drAVONA; un clic deschide panoul."));
        titlu(bPastila, QStringLiteral("Oprește"));
    } else {
        text(stPastila,
            QStringLiteral("Oprită. Panoul dispare de tot; îl deschizi din bara de sistem."));
        titlu(bPastila, QStringLiteral("Pornește"));
    }

    // 4. Verification.
    if (verificareActiva()) {
        text(stVerif, QStringLiteral("Pornită. Fiecare fișier copiat se compară integral."));
        titlu(bVerif, QStringLiteral("Oprește"));
    } else {
        text(stVerif, QStringLiteral("Oprită. Fiecare fișier se verifică după mărime."));
        titlu(bVerif, QStringLiteral("Pornește"));
    }

    // 5. Backup.
    const bool backup = backupActiv();
    const bool candidati = !candidatiBackup().isEmpty();
    if (auto *s = qobject_cast<ComutatorPortocaliu *>(comBackup)) {
        s->seteazaPornit(backup);
        // Backup that is already on keeps the switch active even with no candidate drive, so that
        // it can still be turned off.
        const bool activ = candidati || backup;
        // Never setEnabled(false): the press would fall through to the card.
        s->seteazaActiv(activ);
        seteazaAlphaDe(s, activ ? 1.0 : 0.4);
    }
    const QString disc = backupDisc();
    // The tests go from specific to general: the named drive must come before the plain "on" case.
    // The name comes from the stored path, whether or not that drive is mounted now.
    if (!backup && !candidati)
        text(
            stBackup, QStringLiteral("Conectează încă un disc sau o partiție, apoi o poți porni."));
    else if (backup && !disc.isEmpty())
        text(stBackup,
            QStringLiteral("Pornită. Fiecare card se copiază și pe ") + numeDisc(disc)
                + QStringLiteral("."));
    else if (backup)
        text(stBackup, QStringLiteral("Pornită. Alege discul de rezervă în Selecție hard."));
    else
        text(stBackup, QStringLiteral("Oprită. Fiecare card se copiază pe un singur disc."));

    // 6. Start mode.
    const QString mod = Conf::get(QStringLiteral("START_MODE"), QStringLiteral("intreaba"));
    // A stored word that matches no mode leaves this empty and lights no pill.
    QString descriere;
    for (const ModPornire &m : moduri())
        if (m.cheie == mod) {
            descriere = m.descriere;
            break;
        }
    text(stMod, descriere);
    for (int i = 0; i < pastileMod.size() && i < moduri().size(); ++i)
        evidentiaza(pastileMod[i], moduri()[i].cheie == mod);
}

void PanouSetari::verificaAccesInFundal(const QString &cale, std::function<void(bool)> apoi)
{
    if (accesInCurs)
        return;
    accesInCurs = true;
    // The probe gets its own copy of the encoded path and uses nothing else of the pane.
    const QByteArray c = QFile::encodeName(cale);
    peCoadaDiscuri<Acces>(
        this, [c] { return sondaAcces(c); },
        [this, apoi](Acces r) {
            // Cleared before the early return below; otherwise one undetermined result would block
            // every later probe.
            accesInCurs = false;
            // Undetermined (the folder went away mid-probe, say): nothing is
            // stored, and the next refresh probes again.
            if (r == Acces::Nedeterminat)
                return;
            // Stored before the refresh: actualizeaza would otherwise find no result and start
            // another probe.
            accesStare = r == Acces::Acordat;
            if (m_gazda->setariDeschise())
                actualizeaza();
            if (apoi)
                apoi(*accesStare);
        });
}

void PanouSetari::verificaAcces()
{
    const QStringList cai = caiAcces();
    accesStare.reset();
    if (!cai.isEmpty()) {
        // There is no settings pane to send the user to: the probe's result
        // in the row is the answer.
        verificaAccesInFundal(cai.first());
        // The probe is already under way, so the refresh shows the checking text and its own
        // request is dropped. If an older probe was running, that one's result answers this press.
        if (m_gazda->setariDeschise())
            actualizeaza();
    }
    m_gazda->reincarcaGazda();
}

void PanouSetari::comutaLogin()
{
    QString eroare;
    // The current state is read from the system and not from the row's text. After a failure
    // actualizeaza reads it again, so the row shows what is really in force.
    const bool ok = Autostart::activ() ? Autostart::opreste(&eroare) : Autostart::porneste(&eroare);
    if (!ok)
        m_gazda->arataEroarea(QStringLiteral("Nu am putut schimba pornirea la login: ") + eroare);
    m_gazda->reaseazaGazda();
}

void PanouSetari::comutaPastila()
{
    const bool da = Conf::get(QStringLiteral("PASTILA"), DA) == DA;
    Conf::set(QStringLiteral("PASTILA"), da ? QStringLiteral("nu") : DA);
    m_gazda->reaseazaGazda();
}

void PanouSetari::comutaVerificare()
{
    // Example: with no key stored this reads "nu", so the first press writes "da" and the next one
    // "nu".
    const bool da = Conf::get(QStringLiteral("VERIFICARE"), QStringLiteral("nu")) == DA;
    Conf::set(QStringLiteral("VERIFICARE"), da ? QStringLiteral("nu") : DA);
    m_gazda->reaseazaGazda();
}

void PanouSetari::comutaBackup()
{
    auto *s = qobject_cast<ComutatorPortocaliu *>(comBackup);
    if (!s)
        return;
    // The state comes from the switch itself; flipping the stored word, as the button rows do,
    // could leave the two out of step.
    Conf::set(QStringLiteral("BACKUP"), s->pornit() ? DA : QStringLiteral("nu"));
    m_gazda->reaseazaGazda();
    m_gazda->reincarcaGazda();
    // Called after BACKUP is stored, on switching off as well as on.
    Backup::shared().porneste();
}

void PanouSetari::alegeMod(int index)
{
    // Guards the list access; index 2, the last valid one, stores "automat".
    if (index < 0 || index >= moduri().size())
        return;
    Conf::set(QStringLiteral("START_MODE"), moduri()[index].cheie);
    m_gazda->reaseazaGazda();
}

void PanouSetari::gataSetari()
{
    // Only this marker is left to store: the other rows write their settings at the moment they
    // are pressed.
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata"));
    m_gazda->inchideSetarile();
}

void PanouSetari::scrieSuportului()
{
    const QString raport = SuportEmail::raport();
    const QString corp = SuportEmail::corp(raport);
    const QString subiect = SuportEmail::subiect();
    // The end of the log passes through redacteaza before it is joined to the report, so the
    // attachment and the clipboard both carry that form of it.
    const QString coada = SuportEmail::redacteaza(SuportEmail::coadaJurnal(LOGFILE()), HOME());
    const QString atasat = raport + QStringLiteral("\n\n") + coada;
    const QString fisier = SuportEmail::scrieAtasament(atasat);

    // The compose callback may arrive after the pane is gone. The lambdas therefore hold this
    // guarded pointer and copies of the texts, and test it before touching the row.
    QPointer<PanouSetari> p(this);
    // The fallback for both failures, no attachment file and no mail window opened: the full text
    // goes to the clipboard and a mailto link opens a message that asks the user to paste it.
    auto rezerva = [p, atasat, corp, subiect] {
        if (QClipboard *c = QGuiApplication::clipboard()) {
            c->clear();
            c->setText(atasat);
        }
        const QUrl url(SuportEmail::mailto(adresaSuport(), subiect,
                           corp
                               + QStringLiteral("\n\n(Jurnalul e copiat: lipește-l aici, cu "
                                                "Ctrl+V.)")),
            QUrl::StrictMode);
        // If strict parsing rejects the address, no mail program is started, but the text is
        // already on the clipboard and the row still says so.
        if (url.isValid())
            QDesktopServices::openUrl(url);
        if (p && p->stSuport)
            p->stSuport->seteazaText(SuportEmail::textCopiat());
    };
    if (fisier.isEmpty()) {
        // Nothing safe to attach: the clipboard carries the log instead.
        rezerva();
        return;
    }
    SuportEmail::compune(subiect, corp, fisier, this, [p, rezerva](bool deschis) {
        if (!deschis) {
            rezerva();
            return;
        }
        if (p && p->stSuport)
            p->stSuport->seteazaText(QStringLiteral("E-mailul s-a deschis, cu jurnalul atașat."));
    });
}
