#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// The command-line modes the import engine calls back into ("--verifica",
// "--data-creare"). They run before any GUI object exists, so they work with
// no display.
class Verificare
{
public:
    Verificare() = delete;

    // Exit code when the caller went away: standard output closed under the
    // run, or the engine that started a paused run died.
    static constexpr int codAbandon = 3;

    // Looks at the raw command line; when it names one of the modes with its
    // arguments, does the work and returns the exit code. Otherwise nullopt:
    // the graphical application starts.
    static std::optional<int> ruleaza(int argc, char **argv);

    // Compares the pairs of a list file ("SOURCE\tDEST" lines) and writes one
    // result line per pair: 0 done or stopped, 2 list unreadable, codAbandon.
    static int ruleaza(const char *lista);

    // SHA-256 of a file as 64 lower-case hex digits, read past the page cache;
    // nothing when it cannot be opened or read.
    static std::optional<std::string> amprenta(const char *cale);

    // The trimmed word of the command file, "" for no path or an unreadable file.
    static QString comanda(const char *cale);

    // One output line in one write; false when standard output is gone.
    static bool scrie(std::string_view linie);

    // Linux has no call that sets a file's birth time: 2 when the seconds are
    // not a finite number, otherwise codDataCreare, and nothing is changed.
    static int dataCreare(const char *cale, const char *secunde);
    // What dataCreare answers for a valid time on this system; the engine
    // is told it before its first copy, so it need not ask with a file.
    static constexpr int codDataCreare = 1;
};
