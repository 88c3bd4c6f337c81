/*
 * Returns nullopt for every command line, without looking at the arguments.
 */
#include "services/verificare.h"

std::optional<int> Verificare::ruleaza(int, char **)
{
    return std::nullopt;
}
