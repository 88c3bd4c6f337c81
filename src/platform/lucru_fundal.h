#pragma once

#include <functional>
#include <memory>

// Work running off the main thread (a queue's task, a pool's job, a thread of
// its own), counted for as long as it is queued or runs, so that the process
// stops it or waits for it before destroying what it touches.
namespace LucruFundal {

// Held by a piece of work from the moment it is handed over until it has
// ended. opreste, when given, asks the work to end soon; incheie() calls it on
// the main thread, at most once, and it must stay callable after the token
// has gone (capture shared state, not the token's owner on the stack).
class Jeton
{
public:
    Jeton();
    explicit Jeton(std::function<void()> opreste);
    ~Jeton();
    Jeton(const Jeton &) = delete;
    Jeton &operator=(const Jeton &) = delete;

private:
    unsigned long long m_id = 0;
};

// For work handed to a thread by copy: the token goes with its last copy.
inline std::shared_ptr<Jeton> jeton(std::function<void()> opreste = {})
{
    return std::make_shared<Jeton>(std::move(opreste));
}

// The process is ending: stoppable work ends at its next chance.
bool seIncheie();

// Main thread, while the application object still lives: asks every piece of
// work to stop and waits until none is left, at most limitaMs, delivering
// meanwhile the calls that work posts to the main thread (a worker may wait
// for one). False when some work still runs, stuck in the kernel.
bool incheie(int limitaMs);

// Pieces of work queued or running now.
int inCurs();

} // namespace LucruFundal
