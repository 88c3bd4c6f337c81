#include "panel/panou.h"

#include "controls/ceas.h"
#include "services/date/date.h"
#include "services/date/stare.h"

#include <QFile>

#include <sys/stat.h>

const QHash<QString, QString> &Panou::stareCitita()
{
    struct stat st;
    if (::stat(QFile::encodeName(STARE()).constData(), &st) != 0) {
        stareMemorata.clear();
        semnStare = {};
        return stareMemorata;
    }
    const qint64 mt = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const qint64 ct = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    const std::array<qint64, 6> semn{ qint64(st.st_dev), qint64(st.st_ino), qint64(st.st_size), mt,
        ct, 1 };
    // A file changed within the last second may change again with the same
    // size and a time the file system cannot tell apart: read it then.
    const bool recent = CeasPerete::curent().acum() - double(st.st_ctim.tv_sec) < 2;
    if (semn != semnStare || recent) {
        stareMemorata = citesteStare(STARE());
        semnStare = semn;
    }
    return stareMemorata;
}
