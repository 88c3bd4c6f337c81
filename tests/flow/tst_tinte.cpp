// Destinations typed, created, picked and cleared on a real ext4 drive, for
// a real exFAT card, each checked by where the real import engine then
// copies the card's files; the per-card memory; the confirmation line.
#include "panel/panou.h"
#include "tools/main_cu_motor.h"

#include "controls/buton.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/paleta.h"
#include "controls/timp_test.h"
#include "controls/vedere.h"
#include "flow/alegere_dosar.h"
#include "flow/dosar_tinta.h"
#include "flow/tinte_card.h"
#include "panel/texte_stare.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/stare.h"
#include "services/motor/motor.h"
#include "services/motor/motor_copiere.h"
#include "services/motor/verificare.h"
#include "services/volume/nume_disc.h"
#include "tools/fisiere_test.h"
#include "tools/fixtura_discuri.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>

namespace {

const QString PE_CARD = QStringLiteral("Folderul destinație nu poate fi pe card.");
const QString PUNCTE
    = QStringLiteral("Nu pot crea folderul: „.” și „..” nu pot fi nume de folder.");
const QString CONTROL
    = QStringLiteral("Nu pot crea folderul: numele are caractere de control sau un rând nou.");

// Every path below the root, relative, sorted.
QStringList arbore(const QString &radacina)
{
    QStringList r;
    QDirIterator it(radacina, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next().mid(radacina.size() + 1);
    r.sort();
    return r;
}

// The pid of the exFAT FUSE daemon serving a mount point; 0 when none.
qint64 daemonFuse(const QString &montare)
{
    for (const QString &p : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/") + p + QStringLiteral("/cmdline"));
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> a = f.readAll().split('\0');
            if (a.value(0).endsWith("mount.exfat-fuse") && a.contains(montare.toLocal8Bit()))
                return p.toLongLong();
        }
    }
    return 0;
}

// A FUSE daemon stopped for as long as this lives. Should the main thread
// block in the stopped driver, a watchdog thread lets the daemon go on after
// a long while and marks it, so the test fails instead of hanging; the daemon
// goes on in every case when this goes.
class DaemonOprit
{
public:
    explicit DaemonOprit(qint64 pid)
        : m_pid(pid_t(pid))
    {
        m_oprit = ::kill(m_pid, SIGSTOP) == 0;
        m_paza = std::thread([this] {
            std::unique_lock<std::mutex> l(m_m);
            if (!m_cv.wait_for(l, std::chrono::seconds(40), [this] { return m_gata; })) {
                m_muscat = true;
                ::kill(m_pid, SIGCONT);
            }
        });
    }
    ~DaemonOprit() { reia(); }
    bool oprit() const { return m_oprit; }
    // The watchdog had to let the daemon go on: the main thread was held.
    bool muscat() const { return m_muscat; }
    void reia()
    {
        {
            std::lock_guard<std::mutex> l(m_m);
            m_gata = true;
        }
        m_cv.notify_one();
        if (m_paza.joinable())
            m_paza.join();
        ::kill(m_pid, SIGCONT);
    }

private:
    pid_t m_pid;
    bool m_oprit = false;
    std::atomic<bool> m_muscat{ false };
    std::mutex m_m;
    std::condition_variable m_cv;
    bool m_gata = false;
    std::thread m_paza;
};

} // namespace

class TstTinte : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixturaDiscuri> m_f;
    QString m_card, m_hard, m_afara;
    Card m_c;
    QByteArray m_poza;

    // The engine run as START runs it, to its end; false when it did not end.
    bool importa()
    {
        Conf::set(QStringLiteral("AUTO_EJECT"), QStringLiteral("0"));
        Conf::set(QStringLiteral("VERIFICARE"), QStringLiteral("nu"));
        bool gata = false;
        const MotorPornit m
            = pornesteMotorul({ QStringLiteral("--card"), m_card }, [&] { gata = true; });
        if (!m.pornit())
            return false;
        QDeadlineTimer limita(180000);
        while (!gata && !limita.hasExpired())
            QTest::qWait(50);
        return gata;
    }

    // The drive holds the card's photo exactly in folder, and nowhere else.
    void copiatIn(const QString &folder)
    {
        QVERIFY(importa());
        const QString f = m_hard + QLatin1Char('/') + folder + QStringLiteral("/IMG_0001.JPG");
        QVERIFY2(test::exista(f), qPrintable(arbore(m_hard).join(QLatin1Char('\n'))));
        QCOMPARE(test::citeste(f), m_poza);
        int poze = 0;
        for (const QString &c : arbore(m_hard))
            poze += c.endsWith(QLatin1String("IMG_0001.JPG"));
        QCOMPARE(poze, 1);
    }

    void panou(Panou &p)
    {
        p.flux().carduri = { m_c };
        p.flux().cardAles = m_card;
        p.flux().ales = m_hard;
        Volum radacina;
        radacina.nume = QStringLiteral("Disc intern");
        radacina.cale = QStringLiteral("/");
        radacina.montat = true;
        radacina.intern = true;
        Volum hard;
        hard.nume = QFileInfo(m_hard).fileName();
        hard.cale = m_hard;
        hard.montat = true;
        p.flux().volume = { radacina, hard };
    }

    // What typing does: the saved destination leaves the field first.
    static void tasteaza(Panou &p, const QString &text)
    {
        p.campIncepeEditarea();
        p.campFolder->setText(text);
    }

    QString setat(const QString &scurt) const
    {
        return QStringLiteral("Setat. Cardul intră de acum în ") + QFileInfo(m_hard).fileName()
            + QStringLiteral(" › ") + scurt + QStringLiteral(".");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_f = std::make_unique<FixturaDiscuri>();
        const DiscTest card
            = m_f->nou(QStringLiteral("exfat"), QStringLiteral("CARD"), QStringLiteral("64M"));
        const DiscTest hard
            = m_f->nou(QStringLiteral("ext4"), QStringLiteral("DEST"), QStringLiteral("512M"));
        QVERIFY(!card.loop.isEmpty() && !hard.loop.isEmpty());
        m_card = card.cale;
        m_hard = hard.cale;
        m_poza = QByteArray(200000, 'x') + "sfarsit";
        test::scrie(m_card + QStringLiteral("/DCIM/100TEST/IMG_0001.JPG"), m_poza);
        m_c.nume = QStringLiteral("CARD");
        m_c.cale = m_card;
        m_c.uuid = QStringLiteral("CARD-UUID");
        m_c.dev = card.nume();
        m_afara = m_f->dir() + QStringLiteral("/afara");
        QVERIFY(QDir().mkpath(m_afara));
    }

    void cleanupTestCase() { m_f.reset(); }

    void init()
    {
        test::golesteTot();
        for (const QString &c :
            QDir(m_hard).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            if (c != QLatin1String("lost+found")) {
                QFileInfo fi(m_hard + QLatin1Char('/') + c);
                if (fi.isSymLink() || fi.isFile())
                    QFile::remove(fi.filePath());
                else
                    QDir(fi.filePath()).removeRecursively();
            }
        QDir(m_afara).removeRecursively();
        QDir().mkpath(m_afara);
    }

    void tastat_data()
    {
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("drive"); // "hard", "card" or "ramas" (not mounted)
        QTest::addColumn<QString>("folder"); // as stored; empty when refused
        QTest::addColumn<QString>("text"); // empty: the success text for folder

        QTest::newRow("spatii in jur") << "  Foto/2024  "
                                       << "hard"
                                       << "Foto/2024"
                                       << "";
        QTest::newRow("bara la inceput") << "/Foto"
                                         << "hard"
                                         << "Foto"
                                         << "";
        QTest::newRow("trei niveluri") << "Nunta/Ziua 1/Ceremonie"
                                       << "hard"
                                       << "Nunta/Ziua 1/Ceremonie"
                                       << "";
        const QString ostil = QStringLiteral("Foto \"2024\" $(touch T) `id` } ' ${HOME}");
        QTest::newRow("ostil pentru shell") << ostil << "hard" << ostil << "";
        QTest::newRow("..") << ".."
                            << "hard"
                            << "" << PUNCTE;
        QTest::newRow("a/../b") << "a/../b"
                                << "hard"
                                << "" << PUNCTE;
        QTest::newRow("./Foto") << "./Foto"
                                << "hard"
                                << "" << PUNCTE;
        QTest::newRow("rand nou") << "Foto\n2024"
                                  << "hard"
                                  << "" << CONTROL;
        QTest::newRow("tab in mijloc") << "Foto\t2024"
                                       << "hard"
                                       << "" << CONTROL;
        QTest::newRow("pe card") << "Poze"
                                 << "card"
                                 << "" << PE_CARD;
        QTest::newRow("hard nemontat") << "Poze"
                                       << "ramas"
                                       << ""
                                       << "Nu pot crea folderul: hardul nu e conectat.";
        QTest::newRow("legatura afara") << "leg/Poze"
                                        << "hard"
                                        << ""
                                        << "Nu pot crea folderul: *";
    }

    void tastat()
    {
        QFETCH(QString, scris);
        QFETCH(QString, drive);
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QVERIFY(QFile::link(m_afara, m_hard + QStringLiteral("/leg")));
        const QString ramas = m_f->dir() + QStringLiteral("/ramas");
        QVERIFY(QDir().mkpath(ramas));
        const QString d = drive == QLatin1String("hard") ? m_hard
            : drive == QLatin1String("card")             ? m_card
                                                         : ramas;
        QVERIFY(Conf::scrie(m_hard, QStringLiteral("Vechi")));
        const QByteArray confInainte = test::citeste(CONF());
        const QStringList hardInainte = arbore(m_hard);
        const QStringList cardInainte = arbore(m_card);

        Panou p;
        panou(p);
        p.flux().ales = d;
        tasteaza(p, scris);
        p.flux().creeaza(p.campScris());
        QTRY_VERIFY(!p.confirmare->text().isEmpty());

        if (folder.isEmpty()) {
            if (text.endsWith(QLatin1Char('*')))
                QVERIFY2(p.confirmare->text().startsWith(text.chopped(1))
                        && p.confirmare->text().size() > text.size(),
                    qPrintable(p.confirmare->text()));
            else
                QCOMPARE(p.confirmare->text(), text);
            QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(ROSU()));
            QCOMPARE(test::citeste(CONF()), confInainte);
            QVERIFY(!test::exista(TinteCard::cale()));
            QCOMPARE(arbore(m_hard), hardInainte);
            QCOMPARE(arbore(m_card), cardInainte);
            QVERIFY(arbore(ramas).isEmpty());
            QVERIFY(arbore(m_afara).isEmpty());
            return;
        }
        QCOMPARE(p.confirmare->text(), setat(caleScurtaTest(folder)));
        QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(VERDE()));
        QCOMPARE(Conf::citeste().drive, m_hard);
        QCOMPARE(Conf::citeste().folder, folder);
        QCOMPARE(TinteCard::pentru(m_c.uuid),
            std::optional<TinteCard::Tinta>(TinteCard::Tinta{ m_hard, folder, std::nullopt }));
        QVERIFY(p.campArataTinta);
        QVERIFY(!p.btnSterge->isHidden());
        // The panel says so at once.
        QCOMPARE(p.stareMare->text(), QStringLiteral("Card pregătit: ") + m_c.nume);
        QVERIFY(test::citeste(LOGFILE()).contains(
            ("  Tinta schimbata din panou: " + m_hard + QLatin1Char('/') + folder + "\n")
                .toUtf8()));
        copiatIn(folder);
        for (const QString &unde : { QDir::currentPath(), m_hard, m_card, DATE(), HOME() })
            QVERIFY2(!QFileInfo::exists(unde + QStringLiteral("/T")), qPrintable(unde));
    }

    void ales_data()
    {
        QTest::addColumn<QString>("ales"); // relative to the drive, "@card/…", "@leg"; "-" cancels
        QTest::addColumn<QString>("folder"); // stored; "-" when nothing changes
        QTest::addColumn<QString>("text");

        QTest::newRow("radacina hardului") << ""
                                           << ""
                                           << "";
        QTest::newRow("subfolder") << "Alese/2025"
                                   << "Alese/2025"
                                   << "";
        QTest::newRow("prin legatura") << "@leg"
                                       << "Alese"
                                       << "";
        QTest::newRow("pe card") << "@card/DCIM"
                                 << "-" << PE_CARD;
        QTest::newRow("anulat") << "-"
                                << "-"
                                << "";
    }

    void ales()
    {
        QFETCH(QString, ales);
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QVERIFY(QDir().mkpath(m_hard + QStringLiteral("/Alese/2025")));
        const QString leg = m_afara + QStringLiteral("/leg");
        QVERIFY(QFile::link(m_hard + QStringLiteral("/Alese"), leg));
        QVERIFY(Conf::scrie(m_hard, QStringLiteral("Vechi")));
        const QByteArray confInainte = test::citeste(CONF());

        std::optional<QString> raspuns;
        if (ales == QLatin1String("@leg"))
            raspuns = leg;
        else if (ales.startsWith(QLatin1String("@card")))
            raspuns = m_card + ales.mid(5);
        else if (ales != QLatin1String("-"))
            raspuns = ales.isEmpty() ? m_hard : m_hard + QLatin1Char('/') + ales;

        Panou p;
        panou(p);
        p.flux().ales = QStringLiteral("/");
        AlegereDosar::urmatorulRaspuns(raspuns);
        const int nivel = p.win->nivel();
        p.flux().creeaza(p.campScris()); // the field shows the saved destination: the picker opens
        // Lowered while the picker runs, back once it answered.
        QCOMPARE(p.win->nivel(), Nivel::Normal);
        QTRY_COMPARE(p.win->nivel(), nivel);
        if (folder == QLatin1String("-")) {
            QTest::qWait(100);
            QCOMPARE(p.confirmare->text(), text);
            QCOMPARE(test::citeste(CONF()), confInainte);
            QVERIFY(!test::exista(TinteCard::cale()));
            return;
        }
        QTRY_COMPARE(p.confirmare->text(), setat(caleScurtaTest(folder)));
        QCOMPARE(Conf::citeste().drive, m_hard);
        QCOMPARE(Conf::citeste().folder, folder);
        QCOMPARE(p.flux().ales, m_hard);
        QCOMPARE(TinteCard::pentru(m_c.uuid)->folder, folder);
        QCOMPARE(p.btnSterge->isHidden(), folder.isEmpty());
        if (!folder.isEmpty())
            copiatIn(folder);
    }

    // The real picker: a directory dialog that returns at once (no nested
    // event loop), one at a time, answering when it closes.
    void dialogulNuBlocheaza()
    {
        std::optional<std::optional<QString>> raspuns;
        AlegereDosar::alege(QStringLiteral("Alege folderul în care intră cardurile"), m_hard,
            [&](std::optional<QString> r) { raspuns = r; });
        QVERIFY(AlegereDosar::deschis());
        AlegereDosar::alege(QStringLiteral("a doua"), m_hard,
            [&](std::optional<QString>) { QFAIL("a second dialog"); });
        QFileDialog *d = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<QFileDialog *>(w); f && f->isVisible())
                d = f;
        QVERIFY(d);
        QCOMPARE(d->fileMode(), QFileDialog::Directory);
        QCOMPARE(d->labelText(QFileDialog::Accept), QStringLiteral("Alege"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Alege folderul în care intră cardurile"));
        QVERIFY(!raspuns);
        d->reject();
        QTRY_VERIFY(raspuns.has_value());
        QCOMPARE(*raspuns, std::nullopt);
        QTRY_VERIFY(!AlegereDosar::deschis());
    }

    // A drive that does not answer (a network share) gives its time limit's
    // reason once; its late answer is dropped. A quick answer is taken once.
    void limitaDeTimp()
    {
        auto poarta = std::make_shared<QSemaphore>();
        QStringList primite;
        DosarTinta::cuLimita(
            [poarta] {
                poarta->acquire();
                return QStringLiteral("prea tarziu");
            },
            100, QStringLiteral("nu a răspuns"), this, [&](const QString &m) { primite << m; });
        QTRY_COMPARE(primite, QStringList{ QStringLiteral("nu a răspuns") });
        poarta->release();
        QTest::qWait(300);
        QCOMPARE(primite, QStringList{ QStringLiteral("nu a răspuns") });

        primite.clear();
        DosarTinta::cuLimita([] { return QString(); }, 100, QStringLiteral("nu a răspuns"), this,
            [&](const QString &m) { primite << m; });
        QTRY_COMPARE(primite, QStringList{ QString() });
        QTest::qWait(300);
        QCOMPARE(primite, QStringList{ QString() });
    }

    // Under one key, a call made while an earlier one is stuck gets its late
    // reason soon, without a thread of its own (its work never runs); once
    // the stuck one ends, the key answers again.
    void limitaDeTimpCuCheie()
    {
        auto poarta = std::make_shared<QSemaphore>();
        QStringList primite;
        DosarTinta::cuLimita(
            [poarta] {
                poarta->acquire();
                return QStringLiteral("prea tarziu");
            },
            100, QStringLiteral("întâi"), this, [&](const QString &m) { primite << m; },
            "test:cheie");
        QTRY_COMPARE(primite, QStringList{ QStringLiteral("întâi") });
        auto rulat = std::make_shared<std::atomic<bool>>(false);
        DosarTinta::cuLimita(
            [rulat] {
                *rulat = true;
                return QString();
            },
            60000, QStringLiteral("blocat"), this, [&](const QString &m) { primite << m; },
            "test:cheie");
        QTRY_COMPARE(primite, (QStringList{ QStringLiteral("întâi"), QStringLiteral("blocat") }));
        QVERIFY(!*rulat);
        poarta->release();
        // Each call answers soon: "blocat" until the stuck one has ended.
        const auto apel = [this] {
            std::optional<QString> r;
            DosarTinta::cuLimita([] { return QStringLiteral("gata"); }, 60000,
                QStringLiteral("blocat"), this, [&r](const QString &m) { r = m; }, "test:cheie");
            QTest::qWaitFor([&r] { return r.has_value(); }, 20000);
            return r.value_or(QString());
        };
        QTRY_COMPARE(apel(), QStringLiteral("gata"));
        QCOMPARE(primite.size(), 2);
    }

    // A destination drive whose FUSE driver stopped answering (its daemon
    // stopped) holds no part of the main thread: "Alege" pressed with a typed
    // name, or with nothing typed (the picker would open on that drive), says
    // in red that the drive did not answer, and the main thread's own timer
    // keeps firing. The folder is made while the main thread goes on; the
    // picker's start is asked with the short wait of the free-space check, so
    // the press answers on its return. Once the driver answers again, a
    // typed name is made.
    void hardulNuRaspunde_data()
    {
        QTest::addColumn<QString>("scris");
        QTest::addColumn<QString>("text"); // "@nume": the drive's name, then the rest
        // How the answer comes: "bucla" through the main loop while it runs,
        // "apasare" by the press's return, "ales" after the picker answered.
        QTest::addColumn<QString>("cum");

        QTest::newRow("nume tastat") << "Nou"
                                     << "Nu pot crea folderul: hardul nu a răspuns la timp."
                                     << "bucla";
        QTest::newRow("nimic tastat") << ""
                                      << "@nume nu răspunde."
                                      << "apasare";
        // Started on a drive that answers, a folder picked on the one that does not.
        QTest::newRow("ales pe el") << ""
                                    << "Nu pot folosi folderul ales: hardul nu a răspuns la timp."
                                    << "ales";
    }

    void hardulNuRaspunde()
    {
        QFETCH(QString, scris);
        QFETCH(QString, text);
        QFETCH(QString, cum);
        const DiscTest mort
            = m_f->nou(QStringLiteral("exfat"), QStringLiteral("MORT"), QStringLiteral("64M"));
        QVERIFY(!mort.loop.isEmpty());
        const qint64 pid = daemonFuse(mort.cale);
        QVERIFY(pid > 0);
        QVERIFY(Conf::scrie(mort.cale, QString()));
        if (text.startsWith(u'@'))
            text = numeDisc(mort.cale) + text.mid(5);

        Panou p;
        panou(p);
        Volum v;
        v.nume = QStringLiteral("MORT");
        v.cale = mort.cale;
        v.montat = true;
        p.flux().volume << v;
        p.flux().ales = cum == u"ales" ? m_hard : mort.cale;
        p.flux().limitaDosarMs = 1500;
        p.deschide();
        QVERIFY(p.campFolder->text().isEmpty());

        int batai = 0;
        QTimer ceas;
        ceas.setInterval(10);
        connect(&ceas, &QTimer::timeout, this, [&batai] { ++batai; });
        ceas.start();
        {
            DaemonOprit oprit(pid);
            QVERIFY(oprit.oprit());
            QTest::keyClicks(p.campFolder, scris);
            QCOMPARE(p.campScris(), scris);
            if (cum == u"ales")
                AlegereDosar::urmatorulRaspuns(mort.cale + QStringLiteral("/DCIM"));
            p.btnCreeaza->click();
            QVERIFY2(!oprit.muscat(), "the main thread was held by the stopped drive");
            const int laApasare = batai;
            if (cum == u"apasare")
                QCOMPARE(p.confirmare->text(), text);
            QTRY_COMPARE_WITH_TIMEOUT(p.confirmare->text(), text, DRAVONA_QTRY_MS);
            QVERIFY2(!oprit.muscat(), "the main thread was held by the stopped drive");
            // The answer came through the main thread's loop, which ran meanwhile.
            if (cum == u"bucla")
                QVERIFY(batai > laApasare);
            QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(ROSU()));
            QCOMPARE(Conf::citeste().folder, QString());
            QVERIFY(!AlegereDosar::deschis());
            const int inainte = batai;
            QTRY_VERIFY(batai > inainte);
            QVERIFY(!oprit.muscat());
        }

        // The driver answers again: a late call ends (a late folder is made,
        // its answer long dropped), and a new press sets the destination.
        if (!scris.isEmpty())
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(mort.cale + u'/' + scris).isDir(), 60000);
        p.flux().ales = mort.cale;
        QString spus;
        for (QDeadlineTimer limita(60000); !limita.hasExpired();) {
            p.confirmare->seteazaText(QString());
            p.campFolder->clear();
            QTest::keyClicks(p.campFolder, QStringLiteral("Nou"));
            p.btnCreeaza->click();
            QVERIFY(QTest::qWaitFor([&p] { return !p.confirmare->text().isEmpty(); }, 20000));
            spus = p.confirmare->text();
            // Only between the late folder made and the late call's end.
            if (spus != text)
                break;
        }
        QCOMPARE(spus,
            QStringLiteral("Setat. Cardul intră de acum în ") + numeDisc(mort.cale)
                + QStringLiteral(" › Nou."));
        QCOMPARE(Conf::citeste().drive, mort.cale);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Nou"));
        QVERIFY(QFileInfo(mort.cale + QStringLiteral("/Nou")).isDir());
    }

    // The free space of a destination that does not answer in time: START is
    // blocked with the drive named as not answering, not as full; once it
    // answers again, the real judgement is back.
    void locHardulNuRaspunde()
    {
        const DiscTest mort
            = m_f->nou(QStringLiteral("exfat"), QStringLiteral("MORT"), QStringLiteral("64M"));
        QVERIFY(!mort.loop.isEmpty());
        const qint64 pid = daemonFuse(mort.cale);
        QVERIFY(pid > 0);
        QVERIFY(Conf::scrie(mort.cale, QStringLiteral("Poze")));
        FluxImport f;
        f.carduri = { m_c };
        f.cardAles = m_card;
        // 64 MB never holds the reserve: a drive that answers is full.
        f.dejaInTinta.insert(
            m_card, { 0, 1, 1000000, tintaCompusa(mort.cale, QStringLiteral("Poze")) });
        const QString plin = QStringLiteral("Nu încape pe ") + numeDisc(mort.cale);
        QVERIFY2(f.verificaLoc().text.startsWith(plin), qPrintable(f.verificaLoc().text));
        {
            DaemonOprit oprit(pid);
            QVERIFY(oprit.oprit());
            const FluxImport::Loc loc = f.verificaLoc();
            QVERIFY2(!oprit.muscat(), "the main thread was held by the stopped drive");
            QVERIFY(loc.blocat);
            QCOMPARE(loc.text, numeDisc(mort.cale) + QStringLiteral(" nu răspunde."));
            // Asked again while the first call is stuck: at once, the same.
            QCOMPARE(f.verificaLoc().text, loc.text);
            QVERIFY(!oprit.muscat());
        }
        QTRY_VERIFY_WITH_TIMEOUT(f.verificaLoc().text.startsWith(plin), DRAVONA_QTRY_MS);
        QVERIFY(f.verificaLoc().blocat);
    }

    // Cleared: nothing set, the memory forgets the card, and the engine copies nowhere.
    void sters()
    {
        Panou p;
        panou(p);
        tasteaza(p, QStringLiteral("Poze"));
        p.flux().creeaza(p.campScris());
        QTRY_COMPARE(Conf::citeste().folder, QStringLiteral("Poze"));
        p.flux().stergeTinta();
        QCOMPARE(Conf::citeste().drive, m_hard);
        QCOMPARE(Conf::citeste().folder, QString());
        QVERIFY(!TinteCard::pentru(m_c.uuid));
        QVERIFY(p.campFolder->text().isEmpty());
        QVERIFY(!p.campArataTinta);
        QCOMPARE(p.confirmare->text(),
            QStringLiteral("Fără țintă. Cardurile se montează, dar nu se copiază până nu alegi un "
                           "folder."));
        QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(AMBER()));
        QVERIFY(importa());
        for (const QString &c : arbore(m_hard))
            QVERIFY2(!c.endsWith(QLatin1String(".JPG")), qPrintable(c));
    }

    // Each card brings back its own destination; a member lacking a field,
    // or equal to what is set, changes nothing.
    void memoriaFiecaruiCard()
    {
        Panou p;
        panou(p);
        Card b;
        b.nume = QStringLiteral("B");
        b.cale = m_afara;
        b.uuid = QStringLiteral("B-UUID");
        p.flux().carduri << b;
        // The folders are made off the main thread: the list stays as set
        // here while they are.
        p.flux().scaneazaCarduri = [l = p.flux().carduri] { return l; };

        tasteaza(p, QStringLiteral("Pentru A"));
        p.flux().creeaza(p.campScris());
        QTRY_COMPARE(Conf::citeste().folder, QStringLiteral("Pentru A"));
        p.flux().alegeCard(b.cale);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Pentru A")); // B remembers nothing yet
        tasteaza(p, QStringLiteral("Pentru B"));
        p.flux().creeaza(p.campScris());
        QTRY_COMPARE(Conf::citeste().folder, QStringLiteral("Pentru B"));

        p.flux().alegeCard(m_card);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Pentru A"));
        QCOMPARE(p.campFolder->text(),
            QFileInfo(m_hard).fileName() + QStringLiteral("  \u203a  Pentru A"));
        p.flux().alegeCard(b.cale);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Pentru B"));

        // Equal to what is set: the drive shown as chosen is not touched.
        p.flux().ales = QStringLiteral("/altundeva");
        p.flux().aplicaTintaCardului();
        QCOMPARE(p.flux().ales, QStringLiteral("/altundeva"));

        // A member without its folder is no memory.
        test::scrie(TinteCard::cale(),
            "{\"B-UUID\": {\"drive\": \"" + m_hard.toUtf8() + "\"}, \"CARD-UUID\": {\"drive\": \""
                + m_hard.toUtf8() + "\", \"folder\": \"Pentru A\"}}");
        p.flux().aplicaTintaCardului();
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Pentru B"));

        p.flux().alegeCard(m_card);
        copiatIn(QStringLiteral("Pentru A"));
    }

    // The memory file: kept aside when unreadable, written whole, a local
    // destination drops an old network source, and no password is stored.
    void fisierulMemoriei()
    {
        test::scrie(TinteCard::cale(), "{\"alt\": {\"drive\": 1}");
        Panou p;
        panou(p);
        tasteaza(p, QStringLiteral("Poze"));
        p.flux().creeaza(p.campScris());
        QTRY_COMPARE(Conf::citeste().folder, QStringLiteral("Poze"));
        QCOMPARE(test::citeste(TinteCard::cale() + QStringLiteral(".stricat")),
            QByteArray("{\"alt\": {\"drive\": 1}"));
        QCOMPARE(TinteCard::citeste().keys(), QList<QString>{ m_c.uuid });

        QVERIFY(TinteCard::schimba(m_c.uuid,
            TinteCard::Tinta{ m_hard, QStringLiteral("Poze"), QStringLiteral("smb://nas/poze") }));
        tasteaza(p, QStringLiteral("Altele"));
        p.flux().creeaza(p.campScris());
        QTRY_COMPARE(Conf::citeste().folder, QStringLiteral("Altele"));
        QCOMPARE(TinteCard::pentru(m_c.uuid)->sursa, std::nullopt);

        QVERIFY(TinteCard::schimba(QStringLiteral("N"),
            TinteCard::Tinta{ QStringLiteral("/mnt/nas"), QStringLiteral("x"),
                QStringLiteral("smb://eu:secret@nas/poze") }));
        QVERIFY(!test::citeste(TinteCard::cale()).contains("secret"));
        QCOMPARE(TinteCard::pentru(QStringLiteral("N"))->sursa,
            std::optional<QString>(QStringLiteral("smb://eu@nas/poze")));
        QCOMPARE(TinteCard::faraParola(QStringLiteral("smb://eu:p@ss@nas/a@b")),
            QStringLiteral("smb://eu@nas/a@b"));
        QCOMPARE(TinteCard::faraParola(QStringLiteral("https://dav.ro/a:b@c")),
            QStringLiteral("https://dav.ro/a:b@c"));
    }

    // A configuration that cannot be written shows no success and remembers nothing.
    void configuratieNescrisa()
    {
        test::scrie(CONF(), "DEST_FOLDER=\"\xff\"\n");
        QVERIFY(QDir().mkpath(CONF() + QStringLiteral(".stricat/ocupat")));
        Panou p;
        panou(p);
        tasteaza(p, QStringLiteral("Poze"));
        p.flux().creeaza(p.campScris());
        QTRY_VERIFY(!p.confirmare->text().isEmpty());
        QCOMPARE(p.confirmare->culoare(), std::optional<QColor>(ROSU()));
        QVERIFY(!p.confirmare->text().startsWith(QLatin1String("Setat")));
        QVERIFY(!test::exista(TinteCard::cale()));
        QCOMPARE(test::citeste(CONF()), QByteArray("DEST_FOLDER=\"\xff\"\n"));
    }

    // A new destination drops finished counts and keeps running ones;
    // typing over the saved destination starts from an empty field; "Alege"
    // while it shows the saved destination opens the picker.
    void campulSiNumaratorile()
    {
        Panou p;
        panou(p);
        p.flux().fisierePeCard = { { QStringLiteral("/a"), 5 }, { QStringLiteral("/b"), -1 } };
        tasteaza(p, QStringLiteral("Poze"));
        p.flux().creeaza(p.campScris());
        QTRY_VERIFY(p.campArataTinta);
        // The selected card's count for the new destination has started (or
        // already ended).
        QCOMPARE(p.flux().fisierePeCard.value(QStringLiteral("/b")), -1);
        QVERIFY(!p.flux().fisierePeCard.contains(QStringLiteral("/a")));
        QVERIFY(p.flux().fisierePeCard.contains(m_card));
        QCOMPARE(p.flux().fisierePeCard.size(), 2);

        AlegereDosar::urmatorulRaspuns(m_hard + QStringLiteral("/lost+found"));
        p.flux().creeaza(p.campScris());
        QTRY_COMPARE(Conf::citeste().folder, QStringLiteral("lost+found"));

        QVERIFY(p.campArataTinta);
        QVERIFY(p.campIncepeEditarea());
        QVERIFY(p.campFolder->text().isEmpty());
        QVERIFY(!p.campArataTinta);
    }

    // The flow alone, with no panel: what it decides reaches the panel only
    // through its signals, each at the point the panel must follow it, the
    // confirmation line's texts with their tone.
    void fluxulSingur()
    {
        FluxImport f;
        f.carduri = { m_c };
        f.cardAles = m_card;
        f.ales = m_hard;
        Volum hard;
        hard.cale = m_hard;
        hard.montat = true;
        f.volume = { hard };
        QStringList pasi;
        QList<Confirmare> spuse;
        connect(&f, &FluxImport::confirmat, this, [&](const Confirmare &c) {
            spuse << c;
            pasi << QStringLiteral("confirmare");
        });
        connect(&f, &FluxImport::tintaDeAratat, this, [&pasi] { pasi << "camp"; });
        connect(&f, &FluxImport::tintaStearsa, this, [&pasi] { pasi << "golit"; });
        connect(&f, &FluxImport::alegereDosarCeruta, this, [&pasi] { pasi << "alege"; });
        connect(&f, &FluxImport::schimbat, this, [&pasi] { pasi << "aseaza"; });

        // A typed folder is made off the main thread, on a local drive too; a
        // running countdown stops first.
        f.secundePornire = 3;
        f.creeaza(QStringLiteral(" Poze "));
        QCOMPARE(f.secundePornire, 0);
        QTRY_COMPARE(pasi, (QStringList{ "confirmare", "camp", "aseaza" }));
        QCOMPARE(spuse.size(), 1);
        QCOMPARE(spuse[0].text, setat(QStringLiteral("Poze")));
        QCOMPARE(spuse[0].ton, TonConfirmare::Verde);
        QVERIFY(spuse[0].seStinge);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Poze"));
        QCOMPARE(TinteCard::pentru(m_c.uuid)->folder, QStringLiteral("Poze"));

        // Nothing typed: the picker is asked for, nothing is written.
        pasi.clear();
        f.secundePornire = 3;
        f.creeaza(QString());
        QCOMPARE(f.secundePornire, 0);
        QCOMPARE(pasi, (QStringList{ "alege" }));

        // On the card: refused in red, to stay.
        pasi.clear();
        f.ales = m_card;
        f.creeaza(QStringLiteral("Poze"));
        QTRY_COMPARE(pasi, (QStringList{ "confirmare" }));
        QCOMPARE(spuse.last().text, PE_CARD);
        QCOMPARE(spuse.last().ton, TonConfirmare::Rosu);
        QVERIFY(!spuse.last().seStinge);
        QCOMPARE(Conf::citeste().folder, QStringLiteral("Poze"));

        // A picked folder on a mounted drive: that drive becomes the chosen one.
        pasi.clear();
        f.ales = QStringLiteral("/");
        QVERIFY(QDir().mkpath(m_hard + QStringLiteral("/Alese")));
        f.aplicaDosarAles(m_hard + QStringLiteral("/Alese"));
        QCOMPARE(pasi, (QStringList{ "confirmare", "camp" }));
        QVERIFY(f.scanVolume);
        QCOMPARE(spuse.last().text, setat(QStringLiteral("Alese")));
        QCOMPARE(f.ales, m_hard);

        // Cleared: the field empties before the amber line, then the status pass.
        pasi.clear();
        f.scanVolume = false;
        f.secundePornire = 3;
        f.stergeTinta();
        QCOMPARE(f.secundePornire, 0);
        QCOMPARE(pasi, (QStringList{ "golit", "confirmare" }));
        QVERIFY(f.scanVolume);
        QCOMPARE(spuse.last().ton, TonConfirmare::Ambra);
        QVERIFY(!spuse.last().seStinge);
        QCOMPARE(Conf::citeste().folder, QString());
        QVERIFY(!TinteCard::pentru(m_c.uuid));

        // The field showing another destination drops the finished counts.
        f.fisierePeCard = { { QStringLiteral("/a"), 5 }, { QStringLiteral("/b"), -1 } };
        f.dejaInTinta.insert(QStringLiteral("/a"), {});
        f.tintaAratata(m_hard + QStringLiteral("/Alte"));
        QVERIFY(f.dejaInTinta.isEmpty());
        QCOMPARE(f.fisierePeCard.keys(), QList<QString>{ QStringLiteral("/b") });
        f.fisierePeCard.insert(QStringLiteral("/a"), 5);
        f.tintaAratata(m_hard + QStringLiteral("/Alte"));
        QCOMPARE(f.fisierePeCard.size(), 2);
    }

    // Two folders set one after the other by typing into the open panel's
    // field, with real key events: the second name replaces the destination
    // the field shows after the first (the field keeps the focus), and
    // Return makes that folder instead of opening the picker; the real engine
    // then copies there. The keys reach the panel's window as the display
    // server delivers them, or the field itself; the second name may be pasted.
    void douaNumeTastate_data()
    {
        QTest::addColumn<QString>("cale"); // "fereastra", "camp" or "lipit"
        QTest::newRow("prin fereastra") << "fereastra";
        QTest::newRow("in camp") << "camp";
        QTest::newRow("lipit") << "lipit";
    }

    void douaNumeTastate()
    {
        QFETCH(QString, cale);
        QVERIFY(Conf::scrie(m_hard, QString()));
        // Past the first run: the panel opens on the card, not on the settings.
        QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
        Panou p;
        panou(p);
        const Card c = m_c;
        p.flux().scaneazaCarduri = [c] { return QList<Card>{ c }; };
        QSignalSpy alegeri(&p.flux(), &FluxImport::alegereDosarCeruta);
        p.deschide();
        QVERIFY(QTest::qWaitForWindowExposed(p.win));
        // The opening's last step fades the content in and takes the focus
        // from whoever holds it; on a busy machine it lands seconds late,
        // well after the opening flag has cleared.
        QTRY_VERIFY_WITH_TIMEOUT(
            p.deschis && !p.inDeschidere && p.campFolder->isVisible() && alphaDe(p.continut) == 1.0,
            DRAVONA_QTRY_MS);
        p.campFolder->setFocus();
        QTRY_COMPARE(p.win->focusWidget(), p.campFolder);
        QVERIFY(p.campFolder->text().isEmpty());

        auto scrie = [&](const QString &text, bool lipeste) {
            if (lipeste) {
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(p.campFolder, Qt::Key_V, Qt::ControlModifier);
            } else if (cale == QLatin1String("fereastra")) {
                for (const QChar ch : text)
                    QTest::keyClick(p.win->windowHandle(), ch.toLatin1());
            } else {
                QTest::keyClicks(p.campFolder, text);
            }
        };
        const QString disc = QFileInfo(m_hard).fileName();
        for (const QString &nume : { QStringLiteral("ProbaBotez"), QStringLiteral("ProbaNunta") }) {
            // In the field, as a click puts the user there: a drive list
            // rebuilt meanwhile by other mounts may have moved the focus.
            p.campFolder->setFocus();
            QTRY_COMPARE(p.win->focusWidget(), p.campFolder);
            scrie(nume, cale == QLatin1String("lipit") && nume == u"ProbaNunta");
            QCOMPARE(p.campFolder->text(), nume);
            QVERIFY(!p.campArataTinta);
            QTest::keyClick(p.win->windowHandle(), Qt::Key_Return);
            QTRY_COMPARE(Conf::citeste().folder, nume);
            QVERIFY(QFileInfo(m_hard + QLatin1Char('/') + nume).isDir());
            QTRY_COMPARE(p.campFolder->text(), disc + QStringLiteral("  \u203a  ") + nume);
            QVERIFY(p.campArataTinta);
        }
        QCOMPARE(alegeri.size(), 0);
        QCOMPARE(TinteCard::pentru(m_c.uuid)->folder, QStringLiteral("ProbaNunta"));
        p.inchide();
        copiatIn(QStringLiteral("ProbaNunta"));
    }

    // Success texts fade 4 s later, unless replaced meanwhile.
    void stingereaConfirmarii()
    {
        TimpTest timp;
        Panou p;
        panou(p);
        tasteaza(p, QStringLiteral("Poze"));
        p.flux().creeaza(p.campScris());
        const QString s = setat(QStringLiteral("Poze"));
        QTRY_COMPARE(p.confirmare->text(), s);
        timp.avanseaza(3.9, 20);
        QCOMPARE(p.confirmare->text(), s);
        QCOMPARE(alphaDe(p.confirmare), 1.0);
        timp.avanseaza(0.4, 10);
        QCOMPARE(p.confirmare->text(), s);
        QVERIFY(alphaDe(p.confirmare) < 1.0);
        timp.avanseaza(0.6, 20);
        QCOMPARE(p.confirmare->text(), QString());
        QCOMPARE(alphaDe(p.confirmare), 1.0);

        tasteaza(p, QStringLiteral("Altele"));
        p.flux().creeaza(p.campScris());
        timp.avanseaza(2.0, 10);
        p.confirmare->seteazaText(QStringLiteral("Alege întâi un folder destinație."));
        timp.avanseaza(5.0, 50);
        QCOMPARE(p.confirmare->text(), QStringLiteral("Alege întâi un folder destinație."));
        QCOMPARE(alphaDe(p.confirmare), 1.0);
    }

private:
    static QString caleScurtaTest(const QString &f)
    {
        const QStringList c = f.split(QLatin1Char('/'));
        return c.size() >= 3 ? c.first() + QStringLiteral("/…/") + c.last() : f;
    }
};

DRAVONA_TEST_CU_MOTOR(TstTinte)

#include "tst_tinte.moc"
