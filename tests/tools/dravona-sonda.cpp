// Exposes the data-directory services to shell tests. Test code only.
//
//   dravona-sonda cale HOME|DATE|CONF|LOGFILE|STARE|MESAJ|COMANDA|SCRIPT
//   dravona-sonda pregateste
//   dravona-sonda conf-get KEY DEFAULT       value on stdout, no line feed
//   dravona-sonda conf-set KEY VALUE         exit 1 when refused
//   dravona-sonda conf-scrie DRIVE FOLDER    exit 1 when refused
//   dravona-sonda conf-citeste               drive, tab, folder
//   dravona-sonda stare FILE                 KEY<tab>VALUE lines, sorted
//   dravona-sonda jurnal MESSAGE | jurnal-daca-exista MESSAGE
//   dravona-sonda coada                      DRIVE<tab>FOLDER lines
//   dravona-sonda coada-scoate DRIVE FOLDER [TIMES]
#include "services/backup/coada.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/jurnal.h"
#include "services/date/stare.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// Writes the UTF-8 bytes by count and adds no line feed, so conf-get can print a value exactly;
// callers that print lines append their own.
void afiseaza(const QString &s)
{
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// Usage goes to stderr, which keeps stdout clean for the shell test reading it. Exit code 2 sets a
// wrong call apart from 1, a refused write.
int folosire()
{
    std::fputs("folosire: dravona-sonda COMANDA ... (vezi sursa)\n", stderr);
    return 2;
}

} // namespace

// Each command is matched by name together with its argument count, so a known command with too
// few or too many arguments falls through to the usage message at the end. Exactly one branch runs
// per process.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments().mid(1);
    if (a.isEmpty())
        return folosire();
    const QString &c = a.at(0);
    // The count includes the command name: "conf-get KEY DEFAULT" gives n == 3.
    const qsizetype n = a.size();

    if (c == QLatin1String("cale") && n == 2) {
        const QString &x = a.at(1);
        // Points at the string the path function returns by reference, without copying it; an
        // unknown name leaves the pointer null and ends in the usage message.
        const QString *v = x == QLatin1String("HOME") ? &HOME()
            : x == QLatin1String("DATE")              ? &DATE()
            : x == QLatin1String("CONF")              ? &CONF()
            : x == QLatin1String("LOGFILE")           ? &LOGFILE()
            : x == QLatin1String("STARE")             ? &STARE()
            : x == QLatin1String("MESAJ")             ? &MESAJ()
            : x == QLatin1String("COMANDA")           ? &COMANDA()
            : x == QLatin1String("SCRIPT")            ? &SCRIPT()
                                                      : nullptr;
        if (!v)
            return folosire();
        afiseaza(*v + u'\n');
        return 0;
    }
    if (c == QLatin1String("pregateste") && n == 1) {
        pregatesteDate();
        return 0;
    }
    if (c == QLatin1String("conf-get") && n == 3) {
        afiseaza(Conf::get(a.at(1), a.at(2)));
        return 0;
    }
    // The service's true or false becomes exit code 0 or 1, so a shell test can use the command
    // directly as a condition.
    if (c == QLatin1String("conf-set") && n == 3)
        return Conf::set(a.at(1), a.at(2)) ? 0 : 1;
    if (c == QLatin1String("conf-scrie") && n == 3)
        return Conf::scrie(a.at(1), a.at(2)) ? 0 : 1;
    if (c == QLatin1String("conf-citeste") && n == 1) {
        const Conf::Tinta t = Conf::citeste();
        afiseaza(t.drive + u'\t' + t.folder + u'\n');
        return 0;
    }
    if (c == QLatin1String("stare") && n == 2) {
        const auto h = citesteStare(a.at(1));
        QStringList chei = h.keys();
        // Sorting the keys makes the output independent of the order the container gives them in,
        // so a test can compare it as text.
        std::sort(chei.begin(), chei.end());
        for (const QString &k : chei)
            afiseaza(k + u'\t' + h.value(k) + u'\n');
        return 0;
    }
    if (c == QLatin1String("jurnal") && n == 2) {
        Jurnal::scrie(a.at(1));
        return 0;
    }
    if (c == QLatin1String("jurnal-daca-exista") && n == 2) {
        Jurnal::scrieDacaExista(a.at(1));
        return 0;
    }
    if (c == QLatin1String("coada") && n == 1) {
        for (const IntrareCoada &e : CoadaBackup::intrari())
            afiseaza(e.drive + u'\t' + e.folder + u'\n');
        return 0;
    }
    if (c == QLatin1String("coada-scoate") && (n == 3 || n == 4)) {
        // Without TIMES the pair is taken out once. With TIMES set to 3, scoate is called three
        // times in this one process. Text that is not a number converts to 0, so the loop does not
        // run and the exit code is still 0.
        const int ori = n == 4 ? a.at(3).toInt() : 1;
        for (int i = 0; i < ori; ++i)
            CoadaBackup::scoate(a.at(1), a.at(2));
        return 0;
    }
    return folosire();
}
