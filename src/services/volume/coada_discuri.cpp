#include "services/volume/coada_discuri.h"

#include <QElapsedTimer>

#include <mutex>

CoadaSeriala &coadaDiscuri()
{
    // Lives for the process: a probe stuck in the kernel must not hold exit.
    static CoadaSeriala *coada = new CoadaSeriala("dravona-discuri");
    return *coada;
}

namespace {
std::mutex g_lacatCeas;
std::function<double()> g_ceas;
}

double ceasDiscuri()
{
    {
        std::lock_guard<std::mutex> l(g_lacatCeas);
        if (g_ceas)
            return g_ceas();
    }
    static QElapsedTimer pornit = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return pornit.nsecsElapsed() / 1e9;
}

void folosesteCeasDiscuri(std::function<double()> ceas)
{
    std::lock_guard<std::mutex> l(g_lacatCeas);
    g_ceas = std::move(ceas);
}
