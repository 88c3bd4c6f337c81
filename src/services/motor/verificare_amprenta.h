#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// One long-lived thread that runs one task at a time; the caller starts a
// task and later waits for it.
class FirDeLucru
{
public:
    FirDeLucru();
    ~FirDeLucru();
    FirDeLucru(const FirDeLucru &) = delete;
    FirDeLucru &operator=(const FirDeLucru &) = delete;

    // Only while no task is running (after asteapta).
    void porneste(std::function<void()> sarcina);
    void asteapta();

private:
    void bucla();

    std::mutex m_lacat;
    std::condition_variable m_semnal;
    std::function<void()> m_sarcina;
    bool m_ocupat = false;
    bool m_sfarsit = false;
    std::thread m_fir; // last: starts once the members above exist
};

// SHA-256 of whole files read past the page cache. Reading and hashing run on
// two threads over the two halves of one buffer, so the reads (synchronous
// ones with O_DIRECT) do not stall the hash.
class Amprentator
{
public:
    // Each read fills one half of the file's buffer.
    static constexpr std::size_t marimeCitire = 4 * 1024 * 1024;

    // Starts the digest of one file on this worker's own threads.
    void incepe(std::string cale);
    // Waits for it: 64 lower-case hex digits, or nothing when the file could
    // not be opened or a read failed.
    std::optional<std::string> rezultat();

    // The same work with the calling thread hashing and cititor reading.
    static std::optional<std::string> amprenta(const char *cale, FirDeLucru &cititor);

private:
    // Declared so that the hashing thread is joined first: its task uses the
    // other two.
    std::optional<std::string> m_rezultat;
    FirDeLucru m_citire;
    FirDeLucru m_hash;
};
