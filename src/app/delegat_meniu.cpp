#include "app/delegat.h"

#include "app/actualizari.h"
#include "app/despre.h"
#include "app/meniu.h"
#include "controls/ferestre.h"
#include "panel/panou.h"
#include "platform/deschizator.h"
#include "services/date/documente.h"

#include <QApplication>
#include <QUrl>
#include <QWidget>

void Delegat::construiesteMeniul()
{
    if (meniu)
        return;
    auto *m = new MeniuPrincipal(Actualizari::activ(), *this);
    meniu = m;
    if (panou)
        meniuPeFereastra(panou->win);
}

void Delegat::meniuPeFereastra(QWidget *w)
{
    if (auto *m = qobject_cast<MeniuPrincipal *>(meniu))
        m->peFereastra(w);
}

void Delegat::despre()
{
    if (!fereastraDespre)
        fereastraDespre = new FereastraDespre;
    // Shown, never exec(): the timers go on while it is open.
    fereastraDespre->show();
    fereastraDespre->raise();
    fereastraDespre->activateWindow();
}

void Delegat::cautaActualizari()
{
    Actualizari::cautaAcum();
}

void Delegat::setariDinMeniu()
{
    if (!panou)
        return;
    if (!panou->deschis)
        panou->deschide();
    panou->deschideSetari();
}

void Delegat::deschideDocument(const QString &nume)
{
    Documente::deschideDoc(nume.isEmpty() ? QStringLiteral("index") : nume);
}

void Delegat::scrieEmail()
{
    if (panou)
        panou->scrieSuportului();
}

void Delegat::paginaDravona()
{
    const QUrl u(Documente::paginaProdus(), QUrl::StrictMode);
    if (u.isValid() && !u.scheme().isEmpty())
        Deschizator::deschide(u);
}

void Delegat::ascunde()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup) {
            w->hide();
            ascuns = true;
        }
}
