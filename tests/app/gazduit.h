#pragma once

// The panel hosting the shell's settings pane, as the program builds them.
#include "app/panou_setari.h"
#include "panel/panou.h"

#include <memory>

struct Gazduit
{
    Gazduit()
        : Gazduit(std::make_unique<PanouSetari>())
    { }
    PanouSetari *s;
    Panou p;

private:
    explicit Gazduit(std::unique_ptr<PanouSetari> u)
        : s(u.get())
        , p(std::move(u))
    { }
};
