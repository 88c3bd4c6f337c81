#include "platform/limita_timp.h"

#include "platform/lucru_fundal.h"
#include "platform/tabel_montari.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

std::mutex g_lacat;
std::set<std::string> g_blocate;

struct Asteptare
{
    std::mutex m;
    std::condition_variable cv;
    bool gata = false;
};

} // namespace

bool ruleazaInLimita(const std::string &cheie, int limitaMs, std::function<void()> lucru)
{
    {
        std::lock_guard<std::mutex> l(g_lacat);
        if (!g_blocate.insert(cheie).second)
            return false;
    }
    auto a = std::make_shared<Asteptare>();
    // Left behind when late, but still counted: it touches this file's data.
    // The token is captured first, so it goes last, after what lucru holds.
    std::thread([j = LucruFundal::jeton(), a, cheie, lucru = std::move(lucru)] {
        lucru();
        {
            std::lock_guard<std::mutex> l(g_lacat);
            g_blocate.erase(cheie);
        }
        std::lock_guard<std::mutex> l(a->m);
        a->gata = true;
        a->cv.notify_one();
    }).detach();
    std::unique_lock<std::mutex> l(a->m);
    return a->cv.wait_for(
        l, std::chrono::milliseconds(limitaMs < 0 ? 0 : limitaMs), [&] { return a->gata; });
}

bool caleLenta(const QString &cale)
{
    const QString c = TabelMontari::curata(cale);
    if (c.isEmpty())
        return false;
    const QList<IntrareMontare> tabel = TabelMontari::citeste();
    const IntrareMontare *gazda = nullptr;
    int lungime = -1;
    for (const IntrareMontare &m : tabel) {
        const QString t = TabelMontari::curata(m.tinta);
        const bool tine = t == QLatin1String("/") || c == t || c.startsWith(t + QLatin1Char('/'));
        // The last of stacked mounts on one folder is the one seen.
        if (tine && t.size() >= lungime) {
            gazda = &m;
            lungime = int(t.size());
        }
    }
    return gazda
        && (gazda->fstype.startsWith(QLatin1String("fuse"))
            || TabelMontari::eDeRetea(gazda->fstype, c, tabel));
}
