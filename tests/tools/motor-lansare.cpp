// Launches the import engine the way START does and exits at once, leaving
// the engine on its own. Like the program, it answers the engine's calls back
// into it (DRAVONA_BIN names this executable). Test code only.
//
//   motor-lansare [ARG...]     prints the engine's pid
#include "services/motor/motor.h"
#include "services/motor/motor_copiere.h"
#include "services/motor/verificare.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (const auto cod = Verificare::ruleaza(argc, argv))
        return *cod;
    if (const auto cod = MotorCopiere::ruleaza(argc, argv))
        return *cod;
    QCoreApplication app(argc, argv);
    QStringList arg = app.arguments();
    arg.removeFirst();
    const MotorPornit m = pornesteMotorul(arg, [] {});
    if (!m.pornit())
        return 1;
    std::printf("%d\n", int(m.pid));
    return 0;
}
