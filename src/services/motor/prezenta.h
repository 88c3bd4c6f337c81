#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <utility>
#include <vector>

// Whether a card file is already in the destination folder: the one rule by
// which the engine's worker skips a file and by which the panel counts it as
// there.
//
// The engine puts every card file flat into the folder, under its own name or,
// when that name holds another file, under base__2.ext, base__3.ext... A card
// file is there when one of those names holds a regular file of its size whose
// modification time is less than one second (in whole nanoseconds) from its
// own. Card files are matched in the engine's list order (see cheieOrdine),
// each name serving one card file at most: a name already matched or placed
// during the pass is never proof for another card file, even when it differs
// only in case (FAT and exFAT folders do not tell case apart). A copy named in
// the folder's ledger of unverified copies is there only after it has been
// compared with its source.
namespace prezenta {

// The ledger of unverified copies, a hidden file of the destination folder
// (the backup leaves hidden files alone): names, each ended by a NUL.
inline constexpr const char *kRegistru = ".dravona-neverificate";

// base__2.ext, base__3.ext...; the extension is what follows the last dot.
std::string candidat(const std::string &baza, int n);

// |a - b| < 1 s, in whole nanoseconds.
bool subOSecunda(const timespec &a, const timespec &b);

// A name as a case-blind folder compares it (Unicode case folding of UTF-8,
// else ASCII).
std::string cheie(const std::string &nume);

// The key the engine's list is sorted by, byte for byte: the path, a TAB and
// the size in decimal (the record of its card listing).
std::string cheieOrdine(const std::string &cale, long long marime);

// The names of the folder's ledger (dir: the destination folder), as written;
// empty when there is none.
std::vector<std::string> numeleRegistrului(int dir);
// The same as keys (cheie), as cauta compares them.
std::unordered_set<std::string> citesteRegistrul(int dir);
// Appends names and makes them durable before it returns (the copies get
// those names only afterwards). 0 or an errno.
int adaugaInRegistru(int dir, const std::vector<std::string> &nume);
// Replaces the ledger with these names, atomically; none removes it. 0 or an
// errno.
int rescrieRegistrul(int dir, const std::set<std::string> &nume);

enum class Fel {
    Lipsa, // not there: nume is the free name it goes to
    Prezent, // there, under nume
    Neverificat, // there under nume, but that copy was never verified
    Eroare, // the folder could not be asked (err)
};

struct Gasit
{
    Fel fel = Fel::Eroare;
    std::string nume;
    int n = 0; // nume is candidat(baza, n)
    int err = 0;
};

// Files proven bad that could not be deleted: never there.
using Respinse = std::set<std::pair<dev_t, ino_t>>;

// One pass over a card's list. Thread-safe: the worker names copies on a
// thread of its own while the next ones are looked up.
class Potrivire
{
public:
    // dir: the destination folder, not owned; -1 when there is none (nothing
    // is there).
    Potrivire(int dir, Respinse respinse, std::unordered_set<std::string> neverificate);

    // Where the card file is or goes, in the order of the list; the name
    // found (or the free one) is taken for it. primul, when given, is the
    // result of an fstatat of the first name already made (errPrimul its
    // errno when it failed), so a caller that stats in parallel pays no
    // second stat.
    Gasit cauta(const std::string &baza, off_t marime, const timespec &mtime,
        const struct stat *primul = nullptr, int errPrimul = 0);

    // A copy is named after cauta said Lipsa and someone else took the name
    // meanwhile: the next name from n + 1 on that is free or holds this file;
    // the name it held at n is given back.
    Gasit urmatorul(const std::string &baza, off_t marime, const timespec &mtime, int n);

    // cauta for a card file whose time costs a call to the card: timp is
    // asked for it only when a name of the folder holds a file of its size,
    // at most once; false from timp (the card file cannot be looked at) and
    // no name holds it.
    Gasit cautaCuTimp(
        const std::string &baza, off_t marime, const std::function<bool(timespec *)> &timp);

private:
    // The card file's time, known or asked for when first needed.
    struct Timp
    {
        const timespec *stiut = nullptr;
        const std::function<bool(timespec *)> *cere = nullptr;
        timespec citit{};
        int stare = 0; // 0 not asked, 1 read, -1 unreadable
        bool potriveste(const timespec &t);
    };
    Gasit cautaDe(const std::string &baza, off_t marime, Timp mtime, int deLa,
        const struct stat *primul, int errPrimul);
    bool ia(const std::string &k); // a key (cheie)

    int m_dir;
    Respinse m_respinse;
    std::unordered_set<std::string> m_neverificate;
    std::mutex m_mx;
    std::unordered_set<std::string> m_luate; // keys
};

} // namespace prezenta
