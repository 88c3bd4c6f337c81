#pragma once

// The software-update service's driver: checks the feed, downloads, proves
// and installs the program's own updates.
class Actualizari
{
public:
    Actualizari() = delete;

    // Starts the service when the package names an update feed.
    static void porneste();
    // A feed is named and the service runs: the menu offers a check.
    static bool activ();
    // A check asked by the user, with its window.
    static void cautaAcum();
};
