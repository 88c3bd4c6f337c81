/*
 * Checks the status file with stat on every call and returns a reference to one cached reading,
 * which the next call may overwrite.
 */
#include "services/date/cititor_stare.h"

#include "services/date/stare.h"

#include <QFile>

#include <sys/stat.h>

CititorStare::CititorStare(QString cale)
    : m_cale(std::move(cale))
{ }

const StareImport &CititorStare::citeste(double acum)
{
    struct stat st;
    if (::stat(QFile::encodeName(m_cale).constData(), &st) != 0) {
        m_stare = {};
        m_semn = {};
        return m_stare;
    }
    const qint64 mt = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const qint64 ct = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    // The closing 1 keeps a real mark from equalling the all-zero one left by construction or a
    // failed stat.
    const std::array<qint64, 6> semn{ qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), mt,
        ct, 1 };
    const bool recent = acum - double(st.st_ctim.tv_sec) < 2;
    if (semn != m_semn || recent) {
        // The mark was taken before this read, so a write landing in between differs at the next
        // call.
        m_stare.campuri = citesteStare(m_cale);
        m_stare.modificatLa = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
        m_semn = semn;
    }
    return m_stare;
}
