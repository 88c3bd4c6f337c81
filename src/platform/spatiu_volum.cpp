#include "platform/spatiu_volum.h"

#include "platform/tabel_montari.h"

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/statvfs.h>
#include <thread>

namespace {

SpatiuVolum direct(const QByteArray &cale)
{
    struct statvfs s
    {
    };
    if (::statvfs(cale.constData(), &s) != 0)
        return {};
    SpatiuVolum r;
    r.liber = qint64(s.f_bavail) * qint64(s.f_frsize);
    r.total = qint64(s.f_blocks) * qint64(s.f_frsize);
    return r;
}

std::mutex g_lacat;
std::set<std::string> g_blocate;

struct Asteptare
{
    std::mutex m;
    std::condition_variable cv;
    bool gata = false;
    SpatiuVolum rez;
};

} // namespace

SpatiuVolum SpatiuVolum::citeste(const QString &cale, int limitaMs)
{
    const QByteArray c = QFile::encodeName(cale);
    if (limitaMs < 0)
        return direct(c);
    const std::string cheie = c.toStdString();
    {
        std::lock_guard<std::mutex> l(g_lacat);
        if (g_blocate.count(cheie))
            return {};
        g_blocate.insert(cheie);
    }
    auto a = std::make_shared<Asteptare>();
    std::thread([a, c, cheie] {
        const SpatiuVolum r = direct(c);
        {
            std::lock_guard<std::mutex> l(g_lacat);
            g_blocate.erase(cheie);
        }
        std::lock_guard<std::mutex> l(a->m);
        a->rez = r;
        a->gata = true;
        a->cv.notify_one();
    }).detach();
    std::unique_lock<std::mutex> l(a->m);
    a->cv.wait_for(l, std::chrono::milliseconds(limitaMs), [&] { return a->gata; });
    return a->gata ? a->rez : SpatiuVolum{};
}

SpatiuVolum SpatiuVolum::citeste(const IntrareMontare &m)
{
    const bool fuse = m.fstype.startsWith(QLatin1String("fuse"));
    return citeste(m.tinta, fuse ? 500 : -1);
}
