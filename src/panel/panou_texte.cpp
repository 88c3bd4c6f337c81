// Text traces and fades. These bodies capture and fade what the transitions
// need; the text crossfade work replaces them.
#include "panel/panou.h"

#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/eticheta.h"
#include "controls/strat.h"

Panou::UrmaText Panou::urma(const EtichetaSpatiata *l) const
{
    UrmaText u;
    u.text = l->atribuit();
    u.cadru = Cadru::cadru(l);
    u.ascuns = l->isHidden() || l->text().isEmpty();
    return u;
}

void Panou::treci(EtichetaSpatiata *l, const UrmaText &vechi, double dupa)
{
    Q_UNUSED(vechi);
    aprinde(l, dupa, 0.6, 0);
}

void Panou::stingeCopie(
    const UrmaText &t, Qt::Alignment aliniere, double dupa, double durata, double dy)
{
    Q_UNUSED(t);
    Q_UNUSED(aliniere);
    Q_UNUSED(dupa);
    Q_UNUSED(durata);
    Q_UNUSED(dy);
}

void Panou::aprinde(QWidget *v, double dupa, double durata, double dy)
{
    Strat::Descriere d;
    d.pasi = { { Strat::Opacitate, 0, 1 } };
    if (dy != 0)
        d.pasi.append({ Strat::TranslatieY, dy, 0 });
    d.durata = durata;
    d.inceput = Ceas::curent().acum() + dupa;
    d.umplere = Strat::Inainte;
    Strat::din(v)->adauga(QStringLiteral("aprinde"), d);
}

void Panou::iconiteCopiere(bool aratate, double dupa)
{
    Q_UNUSED(aratate);
    Q_UNUSED(dupa);
}
