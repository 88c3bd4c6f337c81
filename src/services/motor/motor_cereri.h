#pragma once

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// The file worker's two side threads (see motor_copiere.h): one reads the
// engine's requests, so that a status write sent during a long file lands at
// once; one writes the status files, so that the copy never waits on a busy
// file system to replace them.
namespace motorlucru {

// Set by a termination signal, or when nobody reads our replies any more.
extern volatile sig_atomic_t oprit;
// Set once the engine closed our input: it is gone, or wants us gone.
extern std::atomic<bool> intrareInchisa;

// A temporary file beside the target, then rename: readers see the old or
// the new text whole. Returns errno, 0 on success.
int scrieAtomic(const std::string &cale, const std::string &text);

// Newest text per file first to go; what is pending when it is destroyed is
// still written.
class Scriitor
{
public:
    Scriitor();
    ~Scriitor();
    Scriitor(const Scriitor &) = delete;
    Scriitor &operator=(const Scriitor &) = delete;

    void pune(std::string cale, std::string text);

private:
    void bucla();

    std::mutex m_lacat;
    std::condition_variable m_cv;
    std::map<std::string, std::string> m_deScris;
    bool m_gata = false;
    std::thread m_fir;
};

struct Cerere
{
    std::string op, a, b, c;
};

// Requests from standard input; "W" goes straight to the Scriitor.
class Cereri
{
public:
    explicit Cereri(Scriitor *scriitor);
    Cereri(const Cereri &) = delete;
    Cereri &operator=(const Cereri &) = delete;

    // The next request for the main thread; false at end of input, after a
    // malformed request, or once oprit is set.
    bool urmatoarea(Cerere *c);

private:
    void citeste();

    Scriitor *m_scriitor;
    std::mutex m_lacat;
    std::condition_variable m_cv;
    std::deque<Cerere> m_coada;
    bool m_sfarsit = false;
};

} // namespace motorlucru
