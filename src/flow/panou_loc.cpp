#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
Panou::Loc Panou::verificaLoc() const
{
    return {};
}
void Panou::asiguraTinta(std::function<void(bool)> apoi)
{
    apoi(false);
}
