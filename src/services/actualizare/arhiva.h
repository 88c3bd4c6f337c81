#pragma once

#include <QString>

#include <atomic>
#include <functional>

// Unpacks an update archive (tar + gzip) into a new folder. Only regular files
// and folders are taken: a link of any kind, a device, a FIFO, a setuid or
// setgid bit, an absolute path or a "..", "." or empty path component refuses
// the whole archive, as does going past the caps.
struct LimiteArhiva
{
    qint64 octeti = 1000ll * 1000 * 1000;
    int intrari = 20000;
};

enum class RezultatArhiva {
    Bine,
    // Something the archive may not hold, or past the caps.
    Nepermis,
    // Not a readable tar.gz, or writing the files failed.
    Stricata,
    Oprita,
};

// tinta must not exist yet; it is created (0755). On any result but Bine what
// was written under tinta is left for the caller to delete with the staging.
// progres gets the fraction of the compressed file read so far, from the
// calling thread. A set oprire stops at the next entry.
RezultatArhiva extrageArhiva(const QString &arhiva, const QString &tinta,
    const LimiteArhiva &limite, const std::function<void(double)> &progres,
    const std::atomic<bool> *oprire = nullptr);
