#pragma once

#include <QObject>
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

// The same without waiting, for the main thread: gata gets true there once
// lucru has returned, or false once limitaMs passed first, or soon while a
// call under the same key is still stuck (the late end is then dropped).
// Always after this call has returned; never once context is gone.
void ruleazaInLimitaAsincron(const std::string &cheie, int limitaMs, QObject *context,
    std::function<void()> lucru, std::function<void(bool laTimp)> gata);

template <class T>
void inLimitaAsincron(const std::string &cheie, int limitaMs, QObject *context,
    std::function<T()> lucru, std::function<void(std::optional<T>)> gata)
{
    // Written by the worker before it posts its end, read only after that end.
    auto rez = std::make_shared<std::optional<T>>();
    ruleazaInLimitaAsincron(
        cheie, limitaMs, context, [rez, lucru = std::move(lucru)] { *rez = lucru(); },
        [rez, gata = std::move(gata)](
            bool laTimp) { gata(laTimp ? std::move(*rez) : std::nullopt); });
}

// The mount holding cale is FUSE (GVfs shares among them) or a network file
// system, so a call into it may hang. Read from the mount table alone, which
// never touches a mounted file system.
bool caleLenta(const QString &cale);
