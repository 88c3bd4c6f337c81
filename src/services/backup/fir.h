#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A serial work queue: one worker thread that runs its tasks one at a time, in
// order. The backup's worker runs at nice 10 and best-effort I/O priority 7,
// so a mirror never slows an import or the desktop down.
class FirSerial
{
public:
    FirSerial(int nice, int ioprioBe);
    ~FirSerial();
    FirSerial(const FirSerial &) = delete;
    FirSerial &operator=(const FirSerial &) = delete;

    void pune(std::function<void()> sarcina);

private:
    void ruleaza(int nice, int ioprioBe);

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_sarcini;
    bool m_gata = false;
    std::thread m_fir;
};
