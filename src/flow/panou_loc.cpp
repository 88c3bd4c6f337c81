#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
Panou::Loc Panou::verificaLoc() const
{
    return {};
}
