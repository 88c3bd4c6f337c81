// The destination folder's views: the folder field, the clear button, the
// picker and the confirmation line with its fade. What they do is the
// flow's (flow/flux_tinte.cpp); they show what it says.
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/icon_mat.h"
#include "controls/paleta.h"
#include "flow/alegere_dosar.h"
#include "panel/texte_stare.h"
#include "services/date/conf.h"
#include "services/volume/nume_disc.h"

#include <QLineEdit>
#include <QPalette>

namespace {

// Changes the text role on a copy of the palette and sets it back, so the field's other colours
// survive.
void culoareCamp(QLineEdit *c, const QColor &culoare)
{
    QPalette pal = c->palette();
    pal.setColor(QPalette::Text, culoare);
    c->setPalette(pal);
}

QColor culoarePentru(TonConfirmare ton)
{
    switch (ton) {
    case TonConfirmare::Verde:
        return VERDE();
    case TonConfirmare::Ambra:
        return AMBER();
    // Pastrat has no colour of its own. arataConfirmarea handles it before calling here, so red is
    // only the fallback.
    case TonConfirmare::Rosu:
    case TonConfirmare::Pastrat:
        break;
    }
    return ROSU();
}

} // namespace

void Panou::legaTinta()
{
    connect(&m_flux, &FluxImport::confirmat, this, &Panou::arataConfirmarea);
    connect(&m_flux, &FluxImport::tintaDeAratat, this, &Panou::arataTintaInCamp);
    connect(&m_flux, &FluxImport::tintaStearsa, this, &Panou::golesteCampul);
    connect(&m_flux, &FluxImport::alegereDosarCeruta, this, &Panou::alegeDosar);
    connect(&m_flux, &FluxImport::tipCardAlesSchimbat, this, [this](Suport s) {
        if (icHard && icHard->activ())
            icHard->seteazaTip(s);
    });
}

void Panou::confirma(const QString &text, const QColor &culoare)
{
    confirmare->seteazaText(text);
    confirmare->seteazaCuloare(culoare);
}

void Panou::arataConfirmarea(const Confirmare &c)
{
    if (!confirmare)
        return;
    // Pastrat replaces the words and keeps the colour already on the line.
    if (c.ton == TonConfirmare::Pastrat)
        confirmare->seteazaText(c.text);
    else
        confirma(c.text, culoarePentru(c.ton));
    // Must follow the new text, because the fade remembers the text it finds and later clears only
    // that one.
    if (c.seStinge)
        stingeConfirmarea();
}

// Shows the stored destination in the field, or empties the field when no folder is stored. The
// shown text is a label made of disc name and shortened path, not a usable path; campArataTinta
// marks it as such.
void Panou::arataTintaInCamp()
{
    const Conf::Tinta c = Conf::citeste();
    // The same join the file counts are made against.
    m_flux.tintaAratata(tintaCompusa(c.drive, c.folder));
    if (!c.folder.isEmpty()) {
        campFolder->setText(
            numeDisc(c.drive) + QStringLiteral("  \u203a  ") + caleScurta(c.folder));
        culoareCamp(campFolder, alb(0.85));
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

// Wipes the label before the user types, so that typed text does not get mixed with it. Text the
// user wrote earlier is kept.
bool Panou::campIncepeEditarea()
{
    if (campArataTinta) {
        campFolder->clear();
        culoareCamp(campFolder, Qt::white);
        campArataTinta = false;
    }
    return true;
}

// Returns only what the user typed; a displayed destination counts as nothing written.
QString Panou::campScris() const
{
    return campArataTinta ? QString() : campFolder->text();
}

void Panou::golesteCampul()
{
    campFolder->clear();
    culoareCamp(campFolder, Qt::white);
    campArataTinta = false;
}

void Panou::alegeDosar()
{
    if (AlegereDosar::deschis())
        return;
    // The level is lowered while the picker is open and put back in the callback, whether or not a
    // folder was chosen.
    const int nivel = win->nivel();
    win->seteazaNivel(Nivel::Normal);
    // The panel may be destroyed while the picker is still open; the guarded pointer then reads
    // null and the callback does nothing.
    QPointer<Panou> eu(this);
    AlegereDosar::alege(QStringLiteral("Alege folderul în care intră cardurile"), m_flux.ales,
        [eu, nivel](std::optional<QString> p) {
            if (!eu)
                return;
            eu->win->seteazaNivel(nivel);
            eu->win->faCheie();
            eu->win->raise();
            if (p)
                eu->m_flux.aplicaDosarAles(*p);
        });
}

// Waits 4 s, fades the line out over 0.6 s, then clears it.
void Panou::stingeConfirmarea()
{
    // A wait left from an earlier message would otherwise fade this one too soon if both have the
    // same text.
    if (cronConfirmare)
        cronConfirmare->opreste();
    const QString s = confirmare->text();
    cronConfirmare = amana(4.0, this, [this, s] {
        // Another text means that a newer message took the line, and it must not be faded by the
        // old timer.
        if (confirmare->text() != s)
            return;
        Grup(0.6, easeInOut()).alpha(confirmare, 0).porneste([this, s] {
            if (confirmare->text() == s)
                confirmare->seteazaText(QString());
            // Restored even when the text changed during the fade; otherwise the new message would
            // stay invisible.
            seteazaAlphaDe(confirmare, 1);
        });
    });
}
