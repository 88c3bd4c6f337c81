#pragma once

#include <QStringList>

#include <functional>
#include <sys/types.h>

// A launched import engine. Only a record: dropping it changes nothing, the
// engine runs on and the callback still comes.
struct MotorPornit
{
    pid_t pid = -1;
    bool pornit() const { return pid > 0; }
};

// Starts /bin/bash SCRIPT [argumente...] with the program's environment plus
// DRAVONA_DATE (the data directory) and DRAVONA_BIN (this executable, when
// /proc tells it), standard streams inherited. The engine gets a session of
// its own, so neither the program's exit nor a signal to the program's process
// group ends an import. When it ends, for any reason, gata runs on the main
// thread. A launch that fails (no shell) returns a record that is not pornit()
// and no callback follows. Call on the main thread.
MotorPornit pornesteMotorul(const QStringList &argumente, std::function<void()> gata);
