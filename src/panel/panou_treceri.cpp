// Status texts change by crossfade: a throw-away copy of the old text fades
// out where it stood while the label fades in with its new text. Also the
// pause and stop pills' fade and the logo pinned to the lower block.
#include "panel/asezare_aplica.h"
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/hover.h"
#include "controls/strat.h"
#include "controls/vedere.h"

#include <QPointer>

Panou::UrmaText Panou::urma(const EtichetaSpatiata *e) const
{
    return { e->atribuit(), Cadru::cadru(e), e->isHidden() || e->text().isEmpty() };
}

void Panou::treci(EtichetaSpatiata *e, const UrmaText &vechi, double dupa)
{
    if (!vechi.ascuns)
        stingeCopie(vechi, e->aliniere(), dupa, tStinge, 0);
    if (!e->text().isEmpty() && !e->isHidden())
        aprinde(e, vechi.ascuns ? dupa : dupa + tSuprapunere, tAprinde, 0);
}

void Panou::stingeCopie(
    const UrmaText &vechi, Qt::Alignment aliniere, double dupa, double durata, double dy)
{
    if (vechi.ascuns)
        return;
    // Drawn from the trace as it was, with no setter after it that would
    // rebuild the text.
    auto *copie = new EtichetaSpatiata;
    copie->setObjectName(QStringLiteral("stinge"));
    TextAtribuit t = vechi.text;
    t.aliniere = aliniere;
    copie->seteazaAtribuit(t);
    Cadru::seteaza(copie, vechi.cadru);
    Cadru::adauga(blocSus, copie);
    Strat::Descriere d;
    d.pasi = { { Strat::Opacitate, 1, 0 }, { Strat::TranslatieY, 0, dy } };
    d.durata = durata;
    d.inceput = Ceas::curent().acum() + dupa;
    d.umplere = Strat::Ambele;
    d.eliminaLaFinal = false;
    Strat::din(copie)->adauga(QStringLiteral("stinge"), d);
    QPointer<EtichetaSpatiata> p(copie);
    amana(dupa + durata + 0.05, this, [p] { delete p.data(); });
}

void Panou::aprinde(QWidget *v, double dupa, double durata, double dy)
{
    Strat::Descriere d;
    d.pasi = { { Strat::Opacitate, 0, 1 }, { Strat::TranslatieY, dy, 0 } };
    d.durata = durata;
    d.inceput = Ceas::curent().acum() + dupa;
    d.umplere = Strat::Inainte;
    Strat::din(v)->adauga(QStringLiteral("aprinde"), d);
}

void Panou::ascundeButoane(bool ascunde)
{
    for (QWidget *c : { bPauzaCont, bStopCont }) {
        if (!c)
            continue;
        const double a = alphaDe(c);
        if (!ascunde) {
            puneAscuns(c, false);
            const Strat *s = Strat::existent(c);
            if (a < 0.99 && !(s && s->are(QStringLiteral("aprinde"))))
                seteazaAlphaDe(c, 1);
            continue;
        }
        if (!c->isHidden() && a > 0.99 && deschis) {
            QPointer<QWidget> p(c);
            Grup(0.55).alpha(c, 0).porneste([p] {
                if (!p)
                    return;
                if (alphaDe(p) < 0.01)
                    p->hide();
                seteazaAlphaDe(p, 1);
            });
        } else if (a > 0.99) {
            puneAscuns(c, true);
        }
    }
}

void Panou::lipesteSemnul()
{
    if (!deschis || pastila || Cadru::limite(capsula).width() <= pastilaW + 1)
        return;
    QRectF c = cadruSemn(600, true, false);
    // Hanging from the upper block the lower block moves, and the footer's
    // logo with it; so too while a lower block too tall for the display scrolls.
    if (ancoraSus() || inaltimi.depasire > 0)
        c.moveTop(Cadru::cadru(blocJos).y() + 56);
    puneCadru(semn, c);
}
