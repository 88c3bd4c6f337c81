/*
 * Unpacks a tar.gz entry by entry with libarchive, from a reader to a disk writer. Each header
 * passes the checks on count, type, path and size before anything of that entry is written, and
 * the data blocks are then held to the size the header declared. The first refusal or error ends
 * the whole run, while the two smart pointers release the libarchive handles on every way out.
 */
#include "services/actualizare/arhiva.h"

#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <string_view>
#include <sys/stat.h>

namespace {

using Citire = std::unique_ptr<archive, decltype(&archive_read_free)>;
using Scriere = std::unique_ptr<archive, decltype(&archive_write_free)>;

// A relative path made only of ordinary components. A folder's one trailing
// "/" is allowed.
bool caleCurata(std::string_view p, bool dosar)
{
    // "a/b/" counts as "a/b" for a folder. Only one slash is taken off, so "a//" still ends in an
    // empty component and is refused.
    if (dosar && !p.empty() && p.back() == '/')
        p.remove_suffix(1);
    if (p.empty() || p.front() == '/')
        return false;
    while (true) {
        const auto i = p.find('/');
        const std::string_view parte = p.substr(0, i);
        if (parte.empty() || parte == "." || parte == "..")
            return false;
        if (i == std::string_view::npos)
            return true;
        p.remove_prefix(i + 1);
    }
}

} // namespace

RezultatArhiva extrageArhiva(const QString &arhiva, const QString &tinta,
    const LimiteArhiva &limite, const std::function<void(double)> &progres,
    const std::atomic<bool> *oprire)
{
    const qint64 marimeArhiva = QFileInfo(arhiva).size();
    const QByteArray radacina = QFile::encodeName(tinta);
    // mkdir fails on an existing path, so the extraction starts in an empty folder made here.
    if (::mkdir(radacina.constData(), 0755) != 0)
        return RezultatArhiva::Stricata;

    Citire r(archive_read_new(), archive_read_free);
    Scriere w(archive_write_disk_new(), archive_write_free);
    if (!r || !w)
        return RezultatArhiva::Stricata;
    // Only gzip and tar are enabled; another format fails at the open or at a header.
    archive_read_support_filter_gzip(r.get());
    archive_read_support_format_tar(r.get());
    // Never owners or the archive's permission bits beyond the umask; the
    // secure flags are a second wall behind the checks below. Entries are
    // written under the absolute path of the new tree (a worker thread may
    // not change the process's working folder), so the refusal of absolute
    // paths is ours alone: an entry's own name is never absolute.
    archive_write_disk_set_options(w.get(),
        ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    if (archive_read_open_filename(r.get(), QFile::encodeName(arhiva).constData(), 1 << 16)
        != ARCHIVE_OK)
        return RezultatArhiva::Stricata;

    qint64 octeti = 0;
    int intrari = 0;
    archive_entry *e = nullptr;
    while (true) {
        if (oprire && oprire->load())
            return RezultatArhiva::Oprita;
        const int rc = archive_read_next_header(r.get(), &e);
        if (rc == ARCHIVE_EOF)
            break;
        // A libarchive warning is not ARCHIVE_OK either, so it also ends the extraction.
        if (rc != ARCHIVE_OK)
            return RezultatArhiva::Stricata;
        if (++intrari > limite.intrari)
            return RezultatArhiva::Nepermis;
        const mode_t tip = archive_entry_filetype(e);
        const bool dosar = tip == AE_IFDIR;
        // The type alone is not enough, because a hard link can carry the type of a regular file.
        // 06000 covers the setuid and setgid bits.
        if ((tip != AE_IFREG && !dosar) || archive_entry_hardlink(e) || archive_entry_symlink(e)
            || (archive_entry_mode(e) & 06000))
            return RezultatArhiva::Nepermis;
        const char *nume = archive_entry_pathname(e);
        if (!nume || !caleCurata(nume, dosar))
            return RezultatArhiva::Nepermis;
        const la_int64_t marime = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
        // octeti stays within the cap, so the subtraction cannot go negative, while a sum with a
        // huge declared size could overflow. With a cap of 1000 and 900 already counted, an entry
        // of 200 exceeds the remaining 100.
        if (marime < 0 || marime > limite.octeti - octeti)
            return RezultatArhiva::Nepermis;
        octeti += marime;

        // The full path must be built before the entry is renamed, because nume points into the
        // entry.
        const QByteArray cale = radacina + '/' + nume;
        archive_entry_set_pathname(e, cale.constData());
        if (archive_write_header(w.get(), e) != ARCHIVE_OK)
            return RezultatArhiva::Stricata;
        if (!dosar) {
            const void *bloc = nullptr;
            size_t lung = 0;
            la_int64_t pozitie = 0;
            la_int64_t scris = 0;
            while (true) {
                const int rb = archive_read_data_block(r.get(), &bloc, &lung, &pozitie);
                if (rb == ARCHIVE_EOF)
                    break;
                if (rb != ARCHIVE_OK)
                    return RezultatArhiva::Stricata;
                // A sparse entry may claim more than its header said.
                scris = pozitie + la_int64_t(lung);
                // For a declared size of 100, a block of 20 bytes at offset 90 ends at 110 and is
                // refused. This keeps octeti an upper bound on the file data written. An entry
                // without a size counts as 0, so it may carry no data.
                if (scris > marime)
                    return RezultatArhiva::Nepermis;
                // Each block goes to its own offset, which leaves the gaps of a sparse file in
                // place.
                if (archive_write_data_block(w.get(), bloc, lung, pozitie) != ARCHIVE_OK)
                    return RezultatArhiva::Stricata;
            }
        }
        if (archive_write_finish_entry(w.get()) != ARCHIVE_OK)
            return RezultatArhiva::Stricata;
        // Filter -1 counts the bytes taken from the compressed file, the same unit as
        // marimeArhiva: 50 of 200 gives 0.25. An unknown or zero size reports nothing and avoids
        // the division.
        if (progres && marimeArhiva > 0)
            progres(double(archive_filter_bytes(r.get(), -1)) / double(marimeArhiva));
    }
    // Closing applies work libarchive has put off, such as folder times, so its failure has to be
    // seen here and not lost in the deleter.
    if (archive_write_close(w.get()) != ARCHIVE_OK)
        return RezultatArhiva::Stricata;
    return RezultatArhiva::Bine;
}
