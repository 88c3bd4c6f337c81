/*
 * Two five-second waits run here, one leading to inchide() and one to restrans during work;
 * starting either again stops its earlier run, and the state is tested anew when the time is up.
 */
#include "controls/cron.h"
#include "panel/panou.h"
#include "panel/parcare.h"

#include "controls/hover.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTimer>

#include "controls/ferestre.h"

void Panou::programeazaAsteptarea()
{
    // Stopped before the test, so an earlier wait cannot run out once parking is no longer
    // allowed.
    if (cronAsteptare)
        cronAsteptare->stop();
    if (!parcareaPermisa())
        return;
    QTimer *t = cronNou(cronAsteptare, this, 5000);
    connect(t, &QTimer::timeout, this, [this] { verificaParcarea(); });
    t->start();
}

void Panou::programeazaRestrangerea()
{
    if (cronRestrangere)
        cronRestrangere->stop();
    if (!m_flux.inLucru)
        return;
    QTimer *t = cronNou(cronRestrangere, this, 5000);
    connect(t, &QTimer::timeout, this, [this] {
        // The work may have ended or the panel closed during the wait.
        if (deschis && m_flux.inLucru) {
            restrans = true;
            aseaza();
        }
    });
    t->start();
}

bool Panou::parcareaPermisa() const
{
    CondParcare c;
    c.deschis = deschis;
    c.inLucru = m_flux.inLucru;
    // A start 12 s ago gives 12000 and counts as recent; at exactly 20 s it no longer does.
    c.startRecent
        = m_flux.pornitLa && m_flux.pornitLa->msecsTo(QDateTime::currentDateTimeUtc()) < 20000;
    c.setari = setari;
    c.modal = QGuiApplication::modalWindow() != nullptr;
    c.secundePornire = m_flux.secundePornire;
    c.finisat = m_flux.finisat;
    c.cardListat = !m_flux.carduri.isEmpty();
    // Asked only when it matters, as the rule reads it.
    c.cardFizicPrezent = m_flux.finisat && !c.cardListat && m_flux.cardFizicPrezent();
    c.mouseAFostPe = mouseAFostPe;
    return parcarePermisa(c);
}

void Panou::verificaParcarea()
{
    if (!parcareaPermisa())
        return;
    // Typing in the folder field keeps the panel open.
    if (win->focusWidget() == campFolder)
        return;
    // A pointer still over the capsule keeps the panel open.
    if (!capsula->geometry().contains(radacina->mapFromGlobal(QCursor::pos())))
        inchide();
}
