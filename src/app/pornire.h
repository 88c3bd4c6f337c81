#pragma once

// Process start of the graphical application.
class Pornire
{
public:
    Pornire() = delete;
    static int ruleaza(int argc, char **argv);
    // The end of the event loop, with its exit code: the work running off the
    // main thread is stopped or waited for while the application still lives.
    // When some of it is stuck (in the kernel, on a dead share), the process
    // ends at once, destroying nothing that work could still touch.
    static int incheie(int cod, int limitaMs = 10000);
};
