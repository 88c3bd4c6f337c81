#pragma once

#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/vedere.h"
#include "panel/setari_gazduite.h"

// A settings pane for the panel's own tests: the views the shell's pane
// gives the layout pass, empty, and a count of what the panel asked of it.
class SetariProba : public SetariGazduite
{
public:
    int construiri = 0;
    int actualizari = 0;
    GazdaSetari *gazda = nullptr;

    void construieste(GazdaSetari &g, Vedere *parinte) override
    {
        ++construiri;
        gazda = &g;
        // The block as the shell adds it: 600 x 727, hidden, last in the lower block.
        m_v.bloc = new Vedere(QRectF(0, 0, 600, INALTIME_SETARI));
        m_v.bloc->hide();
        Cadru::adauga(parinte, m_v.bloc);
        for (int i = 0; i < RANDURI_SETARI; ++i) {
            auto *t = new EtichetaSpatiata;
            Cadru::adauga(m_v.bloc, t);
            m_v.titluri << t;
        }
        for (auto &[stare, control] : m_v.randuri) {
            stare = new EtichetaSpatiata;
            Cadru::adauga(m_v.bloc, stare);
            // The start mode's row has its pills instead.
            if (&control == &m_v.randuri[3].second)
                continue;
            control = new Vedere;
            Cadru::adauga(m_v.bloc, control);
        }
        for (int i = 0; i < 3; ++i) {
            m_v.pastileMod << new Vedere;
            Cadru::adauga(m_v.bloc, m_v.pastileMod.last());
        }
        for (QWidget **w : { &m_v.separator, &m_v.linieLegala, &m_v.gata }) {
            *w = new Vedere;
            Cadru::adauga(m_v.bloc, *w);
        }
    }
    const VederiSetari &vederi() const override { return m_v; }
    void actualizeaza() override { ++actualizari; }

private:
    VederiSetari m_v;
};
