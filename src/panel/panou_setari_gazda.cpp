// The panel's side of the settings pane it hosts: the open flag's one writer,
// the gear's action and what the pane asks of its host.
#include "panel/panou.h"

#include "controls/eticheta.h"
#include "controls/paleta.h"

void Panou::seteazaSetari(bool deschise)
{
    setari = deschise;
}

void Panou::construiesteSetari()
{
    if (m_setariGazduite)
        m_setariGazduite->construieste(*this, blocJos);
}

void Panou::actualizeazaSetari()
{
    if (m_setariGazduite)
        m_setariGazduite->actualizeaza();
}

void Panou::deschideSetari()
{
    seteazaSetari(true);
    m_flux.opresteNumaratoarea();
    aseaza();
}

const VederiSetari *Panou::vederiSetari() const
{
    return m_setariGazduite ? &m_setariGazduite->vederi() : nullptr;
}

void Panou::reaseazaGazda()
{
    aseaza();
}

void Panou::reincarcaGazda()
{
    m_flux.reincarca();
}

void Panou::inchideSetarile()
{
    seteazaSetari(false);
    aseaza();
}

void Panou::arataEroarea(const QString &text)
{
    if (!confirmare)
        return;
    confirmare->seteazaCuloare(ROSU());
    confirmare->seteazaText(text);
}
