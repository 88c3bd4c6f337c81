#include "controls/ceas.h"

#include <atomic>
#include <ctime>

namespace {

class CeasSistem : public Ceas
{
public:
    double acum() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

CeasSistem g_sistem;
std::atomic<Ceas *> g_curent{ nullptr };

} // namespace

Ceas &Ceas::curent()
{
    Ceas *c = g_curent.load(std::memory_order_acquire);
    return c ? *c : g_sistem;
}

void Ceas::foloseste(Ceas *c)
{
    g_curent.store(c, std::memory_order_release);
}
