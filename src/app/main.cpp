#include "app/pornire.h"
#include "services/motor/motor_copiere.h"
#include "services/motor/verificare.h"

int main(int argc, char **argv)
{
    // The engine calls this executable back for verification; that must work
    // with no display, so it runs before any Qt GUI object exists.
    if (const auto cod = Verificare::ruleaza(argc, argv))
        return *cod;
    // The engine's file worker, also without a display.
    if (const auto cod = MotorCopiere::ruleaza(argc, argv))
        return *cod;
    return Pornire::ruleaza(argc, argv);
}
