/*
 * Computes SHA-256 digests with reading and hashing overlapped. An Amprentator hands the whole job
 * to its hashing thread, which in turn gives the reads to a second thread; the two pass the halves
 * of one buffer back and forth under a lock. A worker takes one task at a time, so a started
 * digest has to be waited for before the next one begins.
 */
#include "services/motor/verificare_amprenta.h"

#include "platform/citire_fara_cache.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

FirDeLucru::FirDeLucru()
    : m_fir([this] { bucla(); })
{ }

FirDeLucru::~FirDeLucru()
{
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep. A task already handed over still runs before the thread ends.
        std::lock_guard l(m_lacat);
        m_sfarsit = true;
    }
    m_semnal.notify_all();
    m_fir.join();
}

void FirDeLucru::porneste(std::function<void()> sarcina)
{
    {
        std::lock_guard l(m_lacat);
        m_sarcina = std::move(sarcina);
        // Raised here and not by the worker, so that a wait right after this call blocks even if
        // the thread has not woken yet.
        m_ocupat = true;
    }
    m_semnal.notify_all();
}

void FirDeLucru::asteapta()
{
    std::unique_lock l(m_lacat);
    m_semnal.wait(l, [this] { return !m_ocupat; });
}

void FirDeLucru::bucla()
{
    std::unique_lock l(m_lacat);
    for (;;) {
        m_semnal.wait(l, [this] { return m_ocupat || m_sfarsit; });
        if (!m_ocupat)
            return;
        // Taken out and run with the lock released, so that other threads can take the lock and
        // wait during a long task.
        auto sarcina = std::move(m_sarcina);
        l.unlock();
        sarcina();
        l.lock();
        m_ocupat = false;
        m_semnal.notify_all();
    }
}

void Amprentator::incepe(std::string cale)
{
    // Touched without a lock: the hashing thread is idle here, and the result is read only after
    // waiting for its task.
    m_rezultat.reset();
    m_hash.porneste(
        [this, cale = std::move(cale)] { m_rezultat = amprenta(cale.c_str(), m_citire); });
}

std::optional<std::string> Amprentator::rezultat()
{
    m_hash.asteapta();
    return m_rezultat;
}

namespace {

// The two halves of the buffer, passed between the reader and the hasher.
struct Jumatati
{
    std::mutex lacat;
    std::condition_variable semnal;
    // Ownership of each half: false gives it to the reader to fill, true to the hasher to consume.
    bool plina[2] = { false, false };
    ssize_t citit[2] = { 0, 0 };
    bool renunta = false;
};

std::string hex(const unsigned char *octeti, unsigned int n)
{
    std::string text(std::size_t(n) * 2, '0');
    char doi[3];
    for (unsigned int i = 0; i < n; ++i) {
        std::snprintf(doi, sizeof doi, "%02x", octeti[i]);
        text[2 * i] = doi[0];
        text[2 * i + 1] = doi[1];
    }
    return text;
}

} // namespace

std::optional<std::string> Amprentator::amprenta(const char *cale, FirDeLucru &cititor)
{
    CitireFaraCache fisier(cale);
    if (!fisier.deschis())
        return std::nullopt;
    BufferAliniat buffer(2 * marimeCitire);
    if (!buffer.valid())
        return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;

    Jumatati j;
    unsigned char *const baza = buffer.date();
    // The task refers to locals of this call, so every path after this point must wait for the
    // reader before returning.
    cititor.porneste([&] {
        for (int i = 0;; i ^= 1) {
            {
                std::unique_lock l(j.lacat);
                j.semnal.wait(l, [&] { return !j.plina[i] || j.renunta; });
                if (j.renunta)
                    return;
            }
            const ssize_t n = fisier.citeste(baza + i * marimeCitire, marimeCitire);
            {
                std::lock_guard l(j.lacat);
                j.citit[i] = n;
                j.plina[i] = true;
            }
            j.semnal.notify_all();
            // The end or an error is published like a filled half, so the hasher meets it after
            // all the data before it. With full reads, a 10 MiB file gives 4, 4 and 2 MiB in
            // halves 0, 1 and 0, then 0 bytes in half 1.
            if (n <= 0)
                return;
        }
    });

    bool bun = true;
    for (int i = 0;; i ^= 1) {
        ssize_t n;
        {
            std::unique_lock l(j.lacat);
            j.semnal.wait(l, [&] { return j.plina[i]; });
            n = j.citit[i];
        }
        if (n <= 0) {
            bun = n == 0;
            break;
        }
        if (EVP_DigestUpdate(ctx.get(), baza + i * marimeCitire, std::size_t(n)) != 1) {
            bun = false;
            std::lock_guard l(j.lacat);
            // The reader may be waiting for a half that will not be emptied again; without this
            // flag the wait below would never end.
            j.renunta = true;
            break;
        }
        {
            std::lock_guard l(j.lacat);
            j.plina[i] = false;
        }
        j.semnal.notify_all();
    }
    j.semnal.notify_all();
    // The reader must be off the buffer before it is unmapped.
    cititor.asteapta();
    if (!bun)
        return std::nullopt;

    unsigned char rezumat[EVP_MAX_MD_SIZE];
    unsigned int lungime = 0;
    if (EVP_DigestFinal_ex(ctx.get(), rezumat, &lungime) != 1)
        return std::nullopt;
    return hex(rezumat, lungime);
}
