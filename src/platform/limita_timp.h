#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Runs lucru on a thread of its own and waits for it at most limitaMs: a
// call into a dead network server or a hung FUSE driver must not hold the
// caller. A late call keeps running and drops its answer when it returns.
// While a call under the same key is still stuck, the next one answers
// nothing at once instead of adding a thread.
bool ruleazaInLimita(const std::string &cheie, int limitaMs, std::function<void()> lucru);

template <class T>
std::optional<T> inLimita(const std::string &cheie, int limitaMs, std::function<T()> lucru)
{
    auto rez = std::make_shared<std::optional<T>>();
    if (!ruleazaInLimita(cheie, limitaMs, [rez, lucru = std::move(lucru)] { *rez = lucru(); }))
        return std::nullopt;
    return std::move(*rez);
}

// The mount holding cale is FUSE (GVfs shares among them) or a network file
// system, so a call into it may hang. Read from the mount table alone, which
// never touches a mounted file system.
bool caleLenta(const QString &cale);
