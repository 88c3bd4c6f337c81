#include "platform/limita_timp.h"

#include "platform/lucru_fundal.h"
#include "platform/tabel_montari.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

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

void ruleazaInLimitaAsincron(const std::string &cheie, int limitaMs, QObject *context,
    std::function<void()> lucru, std::function<void(bool)> gata)
{
    // Main thread only: whichever comes first, the end or the limit, is taken.
    struct Livrare
    {
        bool dat = false;
        QPointer<QObject> ctx;
        QPointer<QTimer> ceas;
        std::function<void(bool)> gata;
    };
    auto l = std::make_shared<Livrare>();
    l->ctx = context;
    l->gata = std::move(gata);
    const auto livreaza = [l](bool laTimp) {
        if (l->dat)
            return;
        l->dat = true;
        if (l->ceas)
            l->ceas->deleteLater();
        if (l->ctx)
            l->gata(laTimp);
        l->gata = nullptr;
    };
    auto *app = QCoreApplication::instance();
    {
        std::lock_guard<std::mutex> g(g_lacat);
        if (!g_blocate.insert(cheie).second) {
            QMetaObject::invokeMethod(
                app, [livreaza] { livreaza(false); }, Qt::QueuedConnection);
            return;
        }
    }
    auto *t = new QTimer(context);
    t->setSingleShot(true);
    QObject::connect(t, &QTimer::timeout, t, [livreaza] { livreaza(false); });
    l->ceas = t;
    t->start(limitaMs < 0 ? 0 : limitaMs);
    // The worker hands its hold on what gata captured over to the main thread
    // with its end. Its token is captured first, so it goes last.
    auto posteaza = [livreaza, app]() mutable {
        QMetaObject::invokeMethod(
            app, [livreaza = std::move(livreaza)] { livreaza(true); }, Qt::QueuedConnection);
    };
    std::thread([j = LucruFundal::jeton(), cheie, lucru = std::move(lucru),
                    posteaza = std::move(posteaza)]() mutable {
        lucru();
        {
            std::lock_guard<std::mutex> g(g_lacat);
            g_blocate.erase(cheie);
        }
        posteaza();
    }).detach();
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
        // The added slash keeps /media/nas from claiming /media/nas2. For /media/nas/doc, "/" has
        // length 1 and "/media/nas" 10, so the latter wins.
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
