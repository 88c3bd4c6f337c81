#pragma once

#include <optional>

// The command-line modes the import engine calls back into ("--verifica",
// "--data-creare"). They run before any GUI object exists, so they work with
// no display.
class Verificare
{
public:
    Verificare() = delete;

    // Looks at the raw command line; when it names one of the modes with its
    // arguments, does the work and returns the exit code. Otherwise nullopt:
    // the graphical application starts.
    static std::optional<int> ruleaza(int argc, char **argv);
};
