// The first-run settings on a short display scroll inside the capsule; like
// the drive list, their cut edges fade to black so it shows that more lies
// beyond them.
#include "panel/panou.h"

#include "controls/cadru.h"
#include "controls/gradient.h"
#include "controls/vedere.h"

namespace {

// As tall as the drive list's bands.
constexpr double kBanda = 44;

} // namespace

void Panou::actualizeazaBenziJos()
{
    if (benziJos.isEmpty()) {
        // Band 0 is black at its top edge, band 1 at its bottom edge.
        for (int i = 0; i < 2; ++i) {
            auto *b = new Gradient;
            b->setObjectName(i == 0 ? QStringLiteral("bandaJosSus") : QStringLiteral("bandaJos"));
            b->seteazaCulori({ QColor(Qt::black), QColor(0, 0, 0, 0) });
            if (i == 0)
                b->seteazaPuncte(QPointF(0.5, 0), QPointF(0.5, 1));
            else
                b->seteazaPuncte(QPointF(0.5, 1), QPointF(0.5, 0));
            b->setAttribute(Qt::WA_TransparentForMouseEvents);
            b->seteazaAlpha(0);
            // As the capsule's height changes, band 0 keeps to the top, band 1 to the bottom.
            Cadru::seteazaMasca(
                b, Cadru::Latime | (i == 0 ? Cadru::MargineJos : Cadru::MargineSus));
            Cadru::seteaza(b, QRectF());
            Cadru::adauga(continut, b);
            benziJos.append(b);
        }
    }
    const double latime = Cadru::limite(continut).width();
    const QRectF sus = Cadru::cadru(blocSus);
    // The upper block's bottom edge, from the bottom of continut (not flipped).
    const double subSus = Cadru::intors(continut) ? sus.bottom() : sus.y() - kBanda;
    Cadru::seteaza(benziJos[0], QRectF(0, subSus, latime, kBanda));
    Cadru::seteaza(benziJos[1],
        QRectF(0, Cadru::intors(continut) ? Cadru::limite(continut).height() - kBanda : 0, latime,
            kBanda));
    const double d = inaltimi.depasire;
    const bool peste = d > 0 && !ancoraSus();
    seteazaAlphaDe(benziJos[0], peste && derulareJos > 1 ? 1 : 0);
    seteazaAlphaDe(benziJos[1], peste && d - derulareJos > 1 ? 1 : 0);
}
