#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One worker thread that runs its tasks one after another, in the order given.
class CoadaSeriala
{
public:
    // How much the worker yields to everything else: its nice value and its
    // best-effort I/O level (0 highest .. 7 lowest; -1 leaves the I/O class as
    // inherited). Set on the worker thread alone, never on the process.
    struct Prioritate
    {
        int nice = 0;
        int ioBestEffort = -1;
    };

    explicit CoadaSeriala(const char *nume);
    CoadaSeriala(const char *nume, Prioritate prioritate);
    ~CoadaSeriala();
    CoadaSeriala(const CoadaSeriala &) = delete;
    CoadaSeriala &operator=(const CoadaSeriala &) = delete;

    void adauga(std::function<void()> lucru);
    // Runs lucru on the worker and waits for it (never call from the worker).
    void asteapta(const std::function<void()> &lucru);
    bool peFir() const { return std::this_thread::get_id() == m_fir.get_id(); }

private:
    void bucla(Prioritate prioritate);

    std::mutex m_lacat;
    std::condition_variable m_semnal;
    std::deque<std::function<void()>> m_lucrari;
    bool m_oprit = false;
    std::thread m_fir;
};
