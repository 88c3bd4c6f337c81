/*
 * Turns a list of entry descriptions into the bytes of a gzip-compressed tar, held in memory from
 * start to end. A test fills IntrareTest values by hand or takes the ready list from prefixTest,
 * changes what it needs and passes the list to arhivaTarGz. Names, link targets and modes go to
 * libarchive as given, with no check here, so a list can describe paths and entry kinds that a
 * normal build would not hold. Entries are written in list order.
 */
#pragma once

// Test helpers for the update service: tar.gz archives with any entry a
// hostile server could send.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <sys/stat.h>

// One archive entry. The payload is written just for Fisier, and tinta is read just for the two
// link kinds; in other combinations those fields are ignored.
struct IntrareTest
{
    enum Tip { Fisier, Dosar, Simlink, Hardlink, Fifo };
    QByteArray cale;
    Tip tip = Fisier;
    QByteArray continut;
    int mod = 0644;
    // A link's target.
    QByteArray tinta;
};

inline QByteArray arhivaTarGz(const QList<IntrareTest> &intrari)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> a(
        archive_write_new(), archive_write_free);
    // Filter and format have to be chosen before the archive is opened for writing.
    archive_write_add_filter_gzip(a.get());
    archive_write_set_format_pax_restricted(a.get());
    // The output buffer has a fixed size, 64 << 20 = 67108864 bytes, and libarchive cannot grow
    // it, so the compressed archive must fit in it.
    QByteArray iesire(64 << 20, '\0');
    size_t folosit = 0;
    archive_write_open_memory(a.get(), iesire.data(), size_t(iesire.size()), &folosit);
    for (const IntrareTest &i : intrari) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname(e, i.cale.constData());
        archive_entry_set_mtime(e, 1700000000, 0);
        switch (i.tip) {
        case IntrareTest::Fisier:
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_size(e, i.continut.size());
            break;
        case IntrareTest::Dosar:
            archive_entry_set_filetype(e, AE_IFDIR);
            break;
        case IntrareTest::Simlink:
            archive_entry_set_filetype(e, AE_IFLNK);
            archive_entry_set_symlink(e, i.tinta.constData());
            break;
        case IntrareTest::Hardlink:
            // A hard link is a regular-file entry with a link target. It gets no size and no data,
            // because its content is that of the entry it names.
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_hardlink(e, i.tinta.constData());
            break;
        case IntrareTest::Fifo:
            archive_entry_set_filetype(e, AE_IFIFO);
            break;
        }
        // Sets the permission bits and leaves the file type chosen in the switch as it is.
        archive_entry_set_perm(e, mode_t(i.mod));
        archive_write_header(a.get(), e);
        if (i.tip == IntrareTest::Fisier && !i.continut.isEmpty())
            archive_write_data(a.get(), i.continut.constData(), size_t(i.continut.size()));
        archive_entry_free(e);
    }
    // Closing writes the end of the tar and flushes the gzip stream, so folosit holds the final
    // length only after this call.
    archive_write_close(a.get());
    // Cuts the unused zero bytes behind the archive; they would otherwise follow the gzip data.
    iesire.truncate(qsizetype(folosit));
    return iesire;
}

// The installed tree of a build: what the service expects inside an archive.
inline QList<IntrareTest> prefixTest(quint64 build, const QByteArray &semn = "nou")
{
    const QByteArray info
        = "{\n    \"CFBundleShortVersionString\": \"0.2.0\",\n    \"CFBundleVersion\": \""
        + QByteArray::number(build) + "\"\n}\n";
    return {
        { "bin/", IntrareTest::Dosar, {}, 0755, {} },
        { "bin/dravona", IntrareTest::Fisier, "#!/bin/sh\necho " + semn + "\n", 0755, {} },
        { "share/", IntrareTest::Dosar, {}, 0755, {} },
        { "share/dravona/", IntrareTest::Dosar, {}, 0755, {} },
        { "share/dravona/info.json", IntrareTest::Fisier, info, 0644, {} },
        { "share/dravona/card-import.sh", IntrareTest::Fisier, "# " + semn + "\n", 0644, {} },
    };
}

#include "app/cheie_test.h"
