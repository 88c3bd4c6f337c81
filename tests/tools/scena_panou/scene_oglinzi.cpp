// The mirror pill's three modes side by side on one screen: progress, the
// result, and the word mark at rest.
#include "../../panel/sonda_panou.h"
#include "scene.h"

#include "panel/oglinda.h"
#include "panel/panou.h"
#include "panel/semn.h"

#include "controls/ferestre.h"

#include <memory>
#include <vector>

namespace {

// Goes with the panel, so the pills' windows go before the application.
struct Pastile : QObject
{
    explicit Pastile(QObject *p)
        : QObject(p)
    { }
    std::vector<std::unique_ptr<Oglinda>> lista;
};

const bool oglinzi = inregistreazaScena({
    QStringLiteral("oglinzi"),
    [](Panou &p) { SondaPanou(p).win->hide(); },
    [](Panou &p) {
        auto *pastile = new Pastile(&p);
        const GeometrieEcran g = Panou::geometrie(Panou::ecranIntern());
        const Oglinda::Mod moduri[]
            = { Oglinda::Progres{ 42, 120, 300 }, Oglinda::Gata{ true }, Oglinda::Repaus{} };
        for (int i = 0; i < 3; ++i) {
            auto o = std::make_unique<Oglinda>(TextCompus{ textSemn(19) });
            // Where three displays' top centres would be, 300 apart.
            o->aseazaPe({ g.menuH, g.pastilaW, g.centru + (i - 1) * 300.0, g.sus });
            o->arata(moduri[i]);
            pastile->lista.push_back(std::move(o));
        }
    },
});

} // namespace
