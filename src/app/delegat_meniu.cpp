#include "app/delegat.h"

#include "app/actualizari.h"
#include "app/despre.h"
#include "app/meniu.h"
#include "app/panou_setari.h"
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
        meniuPeFereastra(panou->fereastra());
}

void Delegat::meniuPeFereastra(QWidget *w)
{
    if (auto *m = qobject_cast<MeniuPrincipal *>(meniu))
        m->peFereastra(w);
}

void Delegat::meniuLaClicDreapta(QWidget *w)
{
    if (!w || !meniu || w->property("dravonaMeniu").toBool())
        return;
    w->setProperty("dravonaMeniu", true);
    // A right click anywhere that keeps no menu of its own (the folder field
    // keeps its edit menu) reaches the window.
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QPointer<QWidget> fereastra(w);
    connect(w, &QWidget::customContextMenuRequested, this, [this, fereastra](const QPoint &p) {
        if (fereastra && meniu)
            meniu->popup(fereastra->mapToGlobal(p));
    });
}

void Delegat::ridicaMeniul()
{
    // Our windows go back on top twice a second; an open menu above them.
    if (QWidget *m = QApplication::activePopupWidget())
        m->raise();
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
    if (!panou->esteDeschis())
        panou->deschide();
    panou->deschideSetari();
}

void Delegat::deschideDocument(const QString &nume)
{
    Documente::deschideDoc(nume.isEmpty() ? QStringLiteral("index") : nume);
}

void Delegat::scrieEmail()
{
    // The pane the shell hosts in its panel sends the message and shows how it went.
    if (auto *setari = panou ? dynamic_cast<PanouSetari *>(panou->setariGazduite()) : nullptr)
        setari->scrieSuportului();
}

void Delegat::paginaDravona()
{
    const QUrl u(Documente::paginaProdus(), QUrl::StrictMode);
    // An address without a scheme still parses as a valid relative URL, so the scheme is tested as
    // well.
    if (u.isValid() && !u.scheme().isEmpty())
        Deschizator::deschide(u);
}

void Delegat::ascunde()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType fel = w->windowType();
        // Our windows only: not a menu or tooltip, nor the tray icon, which
        // with an XEmbed tray is a window of ours inside the tray's.
        if (!w->isVisible() || fel == Qt::Popup || fel == Qt::ToolTip
            || w->inherits("QSystemTrayIconSys"))
            continue;
        w->hide();
        ascunse.append(w);
        ascuns = true;
    }
}

bool Delegat::reapare()
{
    if (!ascuns)
        return false;
    ascuns = false;
    const QList<QPointer<QWidget>> toate = std::exchange(ascunse, {});
    bool panouAratat = false;
    for (const QPointer<QWidget> &w : toate) {
        if (!w)
            continue;
        w->show();
        w->raise();
        if (panou && w == panou->fereastra())
            panouAratat = true;
    }
    return panouAratat;
}
