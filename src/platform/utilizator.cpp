/*
 * Looks up the record of the process's real uid, with a callback that copies out the one field
 * wanted.
 */
#include "platform/utilizator.h"

#include <QFile>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// One database lookup; false when there is no entry for our uid.
template <typename F>
bool cauta(F &&ia)
{
    std::vector<char> buf(16384);
    for (;;) {
        passwd pw{};
        passwd *rez = nullptr;
        const int e = ::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &rez);
        // The buffer was too small: it grows fourfold from 16 KiB to 64 KiB, 256 KiB and 1 MiB,
        // where a further ERANGE counts as failure.
        if (e == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 4);
            continue;
        }
        if (e != 0 || !rez)
            return false;
        // The record's strings point into buf, so ia must copy them before returning.
        ia(*rez);
        return true;
    }
}

} // namespace

QString Utilizator::nume()
{
    QString r;
    cauta([&](const passwd &pw) {
        if (pw.pw_name)
            r = QFile::decodeName(pw.pw_name);
    });
    if (r.isEmpty())
        r = qEnvironmentVariable("USER");
    if (r.isEmpty())
        r = QString::number(::getuid());
    return r;
}

QString Utilizator::home()
{
    QString r;
    cauta([&](const passwd &pw) {
        if (pw.pw_dir)
            r = QFile::decodeName(pw.pw_dir);
    });
    return r;
}
