#pragma once

#include <QList>
#include <QString>
#include <array>
#include <utility>

#include "panel/asezare_calcul.h"

class EtichetaSpatiata;
class FluxImport;
class QWidget;
class Vedere;

// The settings pane is the application shell's own object; the panel hosts
// it through these two small sides and knows nothing else of it.

// The panel, as the pane it hosts sees it.
class GazdaSetari
{
public:
    // The flow's state the rows read: the cards and the drive list.
    virtual const FluxImport &fluxGazda() const = 0;
    // The pane is shown.
    virtual bool setariDeschise() const = 0;
    // A layout pass, which refreshes the pane's rows while it is shown.
    virtual void reaseazaGazda() = 0;
    // The flow's status pass, after a change the status depends on.
    virtual void reincarcaGazda() = 0;
    // Leaves the pane, and lays the panel out for what it shows instead.
    virtual void inchideSetarile() = 0;
    // A failure the user must read, on the panel's confirmation line, in red.
    virtual void arataEroarea(const QString &text) = 0;

protected:
    ~GazdaSetari() = default;
};

// The pane's views that the panel's layout pass places, all inside bloc.
struct VederiSetari
{
    // INALTIME_SETARI high; hidden until the settings show.
    Vedere *bloc = nullptr;
    // The row titles, in row order (see randSetari).
    QList<EtichetaSpatiata *> titluri;
    // Each row's status line and its control; the start mode's row has its
    // pills instead.
    std::array<std::pair<QWidget *, QWidget *>, RANDURI_SETARI> randuri{};
    QList<QWidget *> pastileMod;
    QWidget *separator = nullptr;
    QWidget *linieLegala = nullptr;
    QWidget *gata = nullptr;
};

// A settings pane, as the panel that hosts it sees it.
class SetariGazduite
{
public:
    virtual ~SetariGazduite() = default;
    // Builds the views into parinte, once, while the panel builds its own;
    // gazda outlives the pane.
    virtual void construieste(GazdaSetari &gazda, Vedere *parinte) = 0;
    virtual const VederiSetari &vederi() const = 0;
    // The rows' texts from the configuration and the system; each layout
    // pass asks for it while the pane is shown.
    virtual void actualizeaza() = 0;
};
