/*
 * Serves the command-line modes that run without a GUI, chiefly comparing copies with their
 * sources. The entry point picks the mode from the raw arguments; the comparison then reads the
 * whole list and takes it line by line. Before each line it obeys the command file, if the
 * environment names one, then digests source and destination at the same time and writes one
 * result. Results and state words share standard output through scrie, and its failure ends the
 * run with codAbandon.
 */
#include "services/motor/verificare.h"

#include "services/date/fisier_atomic.h"
#include "services/date/stare.h"
#include "services/motor/verificare_amprenta.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// In microseconds: a paused run looks at the command file about every 0.4 s.
constexpr useconds_t intervalPauza = 400000;

struct Pereche
{
    std::string sursa;
    std::string destinatie;
};

// Leading TABs are skipped; the source runs to the next TAB and the
// destination is the rest, further TABs included.
std::optional<Pereche> taie(std::string_view linie)
{
    const std::size_t inceput = linie.find_first_not_of('\t');
    if (inceput == std::string_view::npos)
        return std::nullopt;
    const std::size_t tab = linie.find('\t', inceput);
    // Both fields must be non-empty: "a" and "a" plus a TAB are refused, while TAB a TAB b TAB c
    // gives "a" and "b TAB c".
    if (tab == std::string_view::npos || tab + 1 == linie.size())
        return std::nullopt;
    return Pereche{ std::string(linie.substr(inceput, tab - inceput)),
        std::string(linie.substr(tab + 1)) };
}

long long marime(const char *cale)
{
    struct stat st;
    return ::stat(cale, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

} // namespace

std::optional<int> Verificare::ruleaza(int argc, char **argv)
{
    // The program path counts as an argument, as the engine's callers expect.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verifica") != 0)
            continue;
        if (i + 1 < argc)
            return ruleaza(argv[i + 1]);
        // Without a list after it the mode is not chosen, but the other one is still looked for.
        break;
    }
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data-creare") != 0)
            continue;
        if (i + 2 < argc)
            return dataCreare(argv[i + 1], argv[i + 2]);
        return std::nullopt;
    }
    return std::nullopt;
}

int Verificare::ruleaza(const char *lista)
{
    // A reader that went away must end the run with a code, not kill it.
    std::signal(SIGPIPE, SIG_IGN);

    // File names are bytes: a list whose names are not UTF-8 is compared
    // like any other.
    const std::optional<std::string> text = citesteOcteti(lista);
    if (!text)
        return 2;
    const char *const fisierComanda = std::getenv("DRAVONA_COMANDA");
    // The engine that started us; when it dies a pause would never end.
    const pid_t parinte = ::getppid();

    Amprentator sursa;
    Amprentator destinatie;
    std::string_view rest(*text);
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::string_view linie = rest.substr(0, lf);
        // A last line with no line feed is still handled, and rest then becomes empty, which ends
        // the loop.
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        if (linie.empty())
            continue;

        if (fisierComanda) {
            QString cuvant = comanda(fisierComanda);
            if (cuvant == u"pauza") {
                // Announced once, before the wait, so the polling below writes nothing.
                if (!scrie("PAUZA"))
                    return codAbandon;
                cuvant = comanda(fisierComanda);
                while (cuvant == u"pauza") {
                    ::usleep(intervalPauza);
                    // A process whose parent dies gets a new one, so a changed id means nobody is
                    // left to end the pause.
                    if (::getppid() != parinte)
                        return codAbandon;
                    cuvant = comanda(fisierComanda);
                }
                // A pause ended by "stop" goes straight from PAUZA to STOP, with no CONTINUA
                // between them.
                if (comanda(fisierComanda) != u"stop" && !scrie("CONTINUA"))
                    return codAbandon;
            }
            if (comanda(fisierComanda) == u"stop")
                return scrie("STOP") ? 0 : codAbandon;
        }

        const std::optional<Pereche> p = taie(linie);
        // A line that is not a pair gets no reply, so there can be fewer results than lines.
        if (!p)
            continue;
        sursa.incepe(p->sursa);
        destinatie.incepe(p->destinatie);
        // Both results are collected even if the first is missing: each worker must have finished
        // its task before the next incepe.
        const std::optional<std::string> a = sursa.rezultat();
        const std::optional<std::string> b = destinatie.rezultat();

        std::string iesire;
        // LIPSA covers either side being unreadable, yet names the destination. A match gives the
        // size instead of a path: OK, a TAB and 1500 for a copy of 1500 bytes.
        if (!a || !b)
            iesire = "LIPSA\t" + p->destinatie;
        else if (*a != *b)
            iesire = "DIF\t" + p->destinatie;
        else
            iesire = "OK\t" + std::to_string(marime(p->destinatie.c_str()));
        if (!scrie(iesire))
            return codAbandon;
    }
    return 0;
}

std::optional<std::string> Verificare::amprenta(const char *cale)
{
    FirDeLucru cititor;
    return Amprentator::amprenta(cale, cititor);
}

QString Verificare::comanda(const char *cale)
{
    if (!cale)
        return {};
    bool ok = false;
    const QString text = citesteUtf8(QFile::decodeName(cale), &ok);
    // An unreadable command file gives the same empty word as no command, so the run carries on.
    return ok ? text.trimmed() : QString();
}

bool Verificare::scrie(std::string_view linie)
{
    std::string buc;
    buc.reserve(linie.size() + 1);
    buc.append(linie);
    // The line feed joins the text before writing, so a line normally leaves in one piece; the
    // loop only finishes a partial write.
    buc.push_back('\n');
    std::size_t scris = 0;
    while (scris < buc.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, buc.data() + scris, buc.size() - scris);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        scris += std::size_t(n);
    }
    return true;
}

int Verificare::dataCreare(const char *, const char *secunde)
{
    // The path plays no part in the answer; only the form of the seconds does.
    return numarZecimal(secunde) ? codDataCreare : 2;
}
