// Remembered destinations and the destination folder: the per-card memory,
// the folder field, "Alege" (a typed folder is made, otherwise a folder is
// picked), the clear button and the confirmation line's fade.
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/paleta.h"
#include "flow/alegere_dosar.h"
#include "flow/dosar_tinta.h"
#include "flow/tinte_card.h"
#include "panel/texte_stare.h"
#include "services/date/conf.h"
#include "services/date/jurnal.h"
#include "services/retea/share.h"
#include "services/volume/nume_disc.h"

#include <QLineEdit>
#include <QPalette>

namespace {

// Works on a copy of the field's palette and replaces the Text role alone, so its other colours
// stay as they are.
void culoareCamp(QLineEdit *c, const QColor &culoare)
{
    QPalette pal = c->palette();
    pal.setColor(QPalette::Text, culoare);
    c->setPalette(pal);
}

const QString TEXT_PE_CARD = QStringLiteral("Folderul destinație nu poate fi pe card.");
const QString TEXT_CONF_NESCRISA
    = QStringLiteral("Nu pot salva destinația: configurația nu se poate scrie.");

QString textSetat(const QString &drive, const QString &folder)
{
    return QStringLiteral("Setat. Cardul intră de acum în ") + numeDisc(drive)
        + QStringLiteral(" › ") + caleScurta(folder) + QStringLiteral(".");
}

} // namespace

// The path is worked out on the first call and kept in a static, so later calls return the same
// value.
QString Panou::tinteCale()
{
    static const QString c = TinteCard::cale();
    return c;
}

void Panou::confirma(const QString &text, const QColor &culoare)
{
    confirmare->seteazaText(text);
    confirmare->seteazaCuloare(culoare);
}

// One path per listed card; creeaza and aplicaDosarAles refuse a destination that lies under any
// of them.
QStringList Panou::radaciniCarduri() const
{
    QStringList r;
    for (const Card &c : m_flux.carduri)
        r << c.cale;
    return r;
}

// The memory is keyed by the selected card's uuid. With no card selected nothing is remembered,
// and the destination lives in the configuration alone.
void Panou::memoreazaTinta(const QString &drive, const QString &folder)
{
    const std::optional<Card> card = m_flux.cardSelectat();
    if (!card)
        return;
    TinteCard::schimba(card->uuid, TinteCard::Tinta{ drive, folder, sursaRetea(drive) });
}

// Works on the selected card, so pornesteNumaratoarea sets cardAles before calling it. A card
// without a remembered destination leaves the current one in force.
void Panou::aplicaTintaCardului()
{
    const std::optional<Card> card = m_flux.cardSelectat();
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
    // The drive in memory and the field change only after the write succeeded, so they keep
    // matching what the configuration holds.
    m_flux.ales = t->drive;
    arataTintaInCamp();
}

void Panou::arataTintaInCamp()
{
    const Conf::Tinta c = Conf::citeste();
    // The same join the file counts are made against.
    const QString t = tintaCompusa(c.drive, c.folder);
    // tintaCamp is the destination last shown. Comparing with it keeps the file counts when the
    // field is merely redrawn for the same destination.
    if (t != tintaCamp) {
        tintaCamp = t;
        m_flux.dejaInTinta.clear();
        // Finished counts belong to the old destination; running ones keep their mark.
        for (auto it = m_flux.fisierePeCard.begin(); it != m_flux.fisierePeCard.end();) {
            if (it.value() != -1)
                it = m_flux.fisierePeCard.erase(it);
            else
                ++it;
        }
    }
    if (!c.folder.isEmpty()) {
        campFolder->setText(
            numeDisc(c.drive) + QStringLiteral("  \u203a  ") + caleScurta(c.folder));
        culoareCamp(campFolder, alb(0.85));
        // Marks the field's text as a display label, not a typed path. creeaza then ignores it
        // instead of trying to make a folder named after the label.
        campArataTinta = true;
        if (btnSterge)
            btnSterge->show();
    } else {
        campFolder->clear();
        campArataTinta = false;
        if (btnSterge)
            btnSterge->hide();
    }
}

// The label is emptied once, before the first edit; text the user has typed since then is left
// alone. The configured destination does not change here.
bool Panou::campIncepeEditarea()
{
    if (campArataTinta) {
        campFolder->clear();
        culoareCamp(campFolder, Qt::white);
        campArataTinta = false;
    }
    return true;
}

void Panou::stergeTinta()
{
    m_flux.opresteNumaratoarea();
    m_flux.finisat = false;
    // Only the folder is emptied; the drive is written back, so it stays chosen. The result picks
    // the message shown below.
    const bool scris = Conf::scrie(m_flux.ales, QString());
    if (const std::optional<Card> card = m_flux.cardSelectat())
        TinteCard::schimba(card->uuid, std::nullopt);
    campFolder->clear();
    culoareCamp(campFolder, Qt::white);
    campArataTinta = false;
    if (scris)
        confirma(QStringLiteral("Fără țintă. Cardurile se montează, dar nu se copiază până nu "
                                "alegi un folder."),
            AMBER());
    else
        confirma(TEXT_CONF_NESCRISA, ROSU());
    reincarca();
}

// Typed text becomes a folder on the chosen drive, while an empty folder opens the picker. The
// configuration is written only from the callback, after the folder was made, so a failed creation
// leaves the old destination.
void Panou::creeaza()
{
    m_flux.opresteNumaratoarea();
    m_flux.finisat = false;
    const QString scris = campArataTinta ? QString() : campFolder->text();
    // Spaces and tabs only: a line break stays, to be refused.
    qsizetype a = 0, b = scris.size();
    // For a tab, a space, "Foto" and a space, a stops at 2 and b at 6, which leaves "Foto". In a
    // blank text a reaches the end, and the b > a test stops the second loop there.
    while (a < b && (scris[a] == QLatin1Char(' ') || scris[a] == QLatin1Char('\t')))
        ++a;
    while (b > a && (scris[b - 1] == QLatin1Char(' ') || scris[b - 1] == QLatin1Char('\t')))
        --b;
    const QString tastat = scris.mid(a, b - a);
    if (m_flux.ales.isEmpty())
        return;

    const DosarTinta::Verificat v = DosarTinta::verifica(tastat);
    if (!v.motiv.isEmpty()) {
        confirma(QStringLiteral("Nu pot crea folderul: ") + v.motiv, ROSU());
        return;
    }
    if (v.folder.isEmpty()) {
        alegeDosar();
        return;
    }

    const QString drive = m_flux.ales;
    // The root drive is dropped before joining, since "/" would otherwise give "//Foto" instead of
    // "/Foto".
    const QString cale
        = (drive == QLatin1String("/") ? QString() : drive) + QLatin1Char('/') + v.folder;
    // A network drive is never on a card, and is not touched here: it may not answer.
    if (!eVolumDeRetea(drive) && DosarTinta::subUnaDin(cale, radaciniCarduri())) {
        confirma(TEXT_PE_CARD, ROSU());
        return;
    }
    // The callback runs later and holds its own copies of drive and folder, so a drive chosen
    // meanwhile cannot mix with this folder.
    DosarTinta::creeazaAsincron(drive, v.parti, limitaDosarReteaMs, this,
        [this, drive, folder = v.folder, cale](const QString &motiv) {
            if (!motiv.isEmpty()) {
                confirma(QStringLiteral("Nu pot crea folderul: ") + motiv, ROSU());
                return;
            }
            if (!seteazaTinta(drive, folder))
                return;
            arataTintaInCamp();
            // The card's texts and its count follow the new destination at
            // once: no poll re-lays a panel whose status did not change.
            aseaza();
            Jurnal::scrie(QStringLiteral("Tinta schimbata din panou: ") + cale);
        });
}

void Panou::alegeDosar()
{
    if (AlegereDosar::deschis())
        return;
    const int nivel = win->nivel();
    // The panel's level is lowered while the picker is open. The callback restores it even when
    // nothing was picked, and the QPointer covers a panel destroyed before the answer comes.
    win->seteazaNivel(Nivel::Normal);
    QPointer<Panou> eu(this);
    AlegereDosar::alege(QStringLiteral("Alege folderul în care intră cardurile"), m_flux.ales,
        [eu, nivel](std::optional<QString> p) {
            if (!eu)
                return;
            eu->win->seteazaNivel(nivel);
            eu->win->faCheie();
            eu->win->raise();
            if (p)
                eu->aplicaDosarAles(*p);
        });
}

// Splits an absolute path into the drive and folder pair that the configuration stores.
void Panou::aplicaDosarAles(const QString &ales0)
{
    const QString p = DosarTinta::canonic(ales0);
    if (p.isEmpty() || !p.startsWith(QLatin1Char('/')))
        return;
    if (DosarTinta::subUnaDin(p, radaciniCarduri())) {
        confirma(TEXT_PE_CARD, ROSU());
        return;
    }
    // The added slash makes whole path components match: "/media/ab" does not count as inside
    // "/media/a".
    auto sub = [&p](const QString &r) {
        return r == QLatin1String("/") || p == r || p.startsWith(r + QLatin1Char('/'));
    };
    // The drive is the longest mounted root holding the folder, as the drive
    // list names it; compared in canonical form.
    QString drive, radacina;
    for (const Volum &v : m_flux.volume) {
        if (!v.montat || v.cale.isEmpty())
            continue;
        const QString r = DosarTinta::canonic(v.cale);
        if (sub(r) && (radacina.isEmpty() || r.size() > radacina.size())) {
            // For "/media/a/Foto" both "/" and "/media/a" match, and the longer wins. drive keeps
            // the list's own spelling, while radacina keeps the canonical one that p is cut by.
            drive = v.cale;
            radacina = r;
        }
    }
    // No mounted volume holds the folder: the chosen drive is used if it does, otherwise "/".
    if (radacina.isEmpty()) {
        const QString a = DosarTinta::canonic(m_flux.ales);
        drive = !m_flux.ales.isEmpty() && sub(a) ? m_flux.ales : QStringLiteral("/");
        radacina = !m_flux.ales.isEmpty() && sub(a) ? a : QStringLiteral("/");
    }
    // The separator is skipped too: "/media/a" has 8 characters, so mid(9) gives "Foto". The root
    // "/" is itself the separator, hence 1.
    const QString folder = p == radacina
        ? QString()
        : p.mid(radacina == QLatin1String("/") ? 1 : radacina.size() + 1);
    if (!seteazaTinta(drive, folder))
        return;
    m_flux.ales = drive;
    arataTintaInCamp();
    reincarca();
}

bool Panou::seteazaTinta(const QString &drive, const QString &folder)
{
    // No success is shown for a destination the engine will not read.
    if (!Conf::scrie(drive, folder)) {
        confirma(TEXT_CONF_NESCRISA, ROSU());
        return false;
    }
    // Reached only after the configuration was written, so a card never remembers a destination
    // that failed to save. stingeConfirmarea must follow confirma, because it reads the text now
    // on show.
    memoreazaTinta(drive, folder);
    confirma(textSetat(drive, folder), VERDE());
    stingeConfirmarea();
    return true;
}

void Panou::stingeConfirmarea()
{
    // The previous timer is cancelled so that the four seconds count from the newest message.
    if (cronConfirmare)
        cronConfirmare->opreste();
    const QString s = confirmare->text();
    // The text identifies the message: if another one replaced it during the wait, it is not
    // faded.
    cronConfirmare = amana(4.0, this, [this, s] {
        if (confirmare->text() != s)
            return;
        Grup(0.6, easeInOut()).alpha(confirmare, 0).porneste([this, s] {
            if (confirmare->text() == s)
                confirmare->seteazaText(QString());
            // Opacity returns to 1 even when the text changed during the fade; otherwise the next
            // message would be set on an invisible line.
            seteazaAlphaDe(confirmare, 1);
        });
    });
}
