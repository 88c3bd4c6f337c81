#pragma once

#include <functional>

class ServiciuActualizare;

// The software-update service's driver: checks the feed, downloads, proves
// and installs the program's own updates. The driver, the service and the
// update window exist only when the package names an update feed.
class Actualizari
{
public:
    Actualizari() = delete;

    // Starts the service when the package names an update feed.
    static void porneste();
    // A feed is named: the menu offers a check.
    static bool activ();
    // A check asked by the user, with its window.
    static void cautaAcum();

    // Run just before the new program is started after an install: the
    // launch sequence gives up the single-instance name here, or the new
    // process would hand "reopen" to this one and exit.
    static std::function<void()> inainteDeRelansare;

    // An import or a backup is working (an install waits for both).
    static bool importSauBackupLucreaza();

    // The process's service, made on first use (only while activ()).
    static ServiciuActualizare &serviciu();
};
