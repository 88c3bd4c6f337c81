#pragma once

// Process start of the graphical application.
class Pornire
{
public:
    Pornire() = delete;
    static int ruleaza(int argc, char **argv);
};
