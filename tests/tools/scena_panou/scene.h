#pragma once

#include <QList>
#include <QString>
#include <functional>

class Panou;

// One state of the panel that the scene tool can show. pregateste sets the
// state before the transition (the configuration in the tool's HOME, the
// panel's own fields); intra starts the transition into the named state. The tool
// then runs the clock until every animation has settled.
struct ScenaPanou
{
    QString nume;
    std::function<void(Panou &)> pregateste;
    std::function<void(Panou &)> intra;
};

// Each scene_*.cpp registers its scenes with a static
//   const bool inregistrat = inregistreazaScena({ ... });
bool inregistreazaScena(const ScenaPanou &s);
const QList<ScenaPanou> &scenePanou();
