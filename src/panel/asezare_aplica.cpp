#include "panel/asezare_aplica.h"

#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/inel.h"
#include "controls/vedere.h"

void puneCadru(QWidget *w, const QRectF &cadru)
{
    // Against the target of a running frame animation: setting that again is
    // no change.
    if (w && Cadru::model(w) != cadru)
        Cadru::seteaza(w, cadru);
}

void puneAscuns(QWidget *w, bool ascuns)
{
    if (w && w->isHidden() != ascuns)
        w->setHidden(ascuns);
}

void puneAlpha(QWidget *w, double alpha)
{
    if (w && alphaDe(w) != alpha)
        seteazaAlphaDe(w, alpha);
}

void puneCuloare(EtichetaSpatiata *e, const QColor &culoare)
{
    if (e && e->culoare() != culoare)
        e->seteazaCuloare(culoare);
}

void puneAliniere(EtichetaSpatiata *e, Qt::Alignment aliniere)
{
    if (e && e->aliniere() != aliniere)
        e->seteazaAliniere(aliniere);
}

void puneCentrat(EtichetaSpatiata *e, const QRectF &cadru)
{
    puneAliniere(e, Qt::AlignHCenter);
    puneCadru(e, cadru);
}

void puneCuloareTextInel(Inel *i, const QColor &culoare)
{
    if (i && i->culoareText() != culoare)
        i->seteazaCuloareText(culoare);
}
