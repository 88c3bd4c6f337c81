// Launches the import engine the way START does and exits at once, leaving
// the engine on its own. Test code only.
//
//   motor-lansare [ARG...]     prints the engine's pid
#include "services/motor.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arg = app.arguments();
    arg.removeFirst();
    const MotorPornit m = pornesteMotorul(arg, [] { });
    if (!m.pornit())
        return 1;
    std::printf("%d\n", int(m.pid));
    return 0;
}
