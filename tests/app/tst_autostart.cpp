// The autostart entry: its Exec survives any path a prefix may have, GLib
// and the desktop-file validator read it as written, and only an entry that
// runs this very program reads as on.
#include <QtTest>

#include <QTemporaryDir>

#include "app/autostart.h"
#include "services/date/date.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <glib.h>

namespace {

// The Exec value as GLib reads it: the key file's string escapes, then the
// command line's quoting.
QStringList execDupaGlib(const QString &fisier)
{
    // All three GLib calls share one error pointer, which must still be null when each is called.
    // The nesting ensures that, since a call runs only after the one before it succeeded. Any
    // failure leaves the list empty.
    GKeyFile *k = g_key_file_new();
    GError *e = nullptr;
    QStringList r;
    if (g_key_file_load_from_file(k, QFile::encodeName(fisier).constData(), G_KEY_FILE_NONE, &e)) {
        gchar *exec = g_key_file_get_string(k, "Desktop Entry", "Exec", &e);
        gint argc = 0;
        gchar **argv = nullptr;
        // argv is allocated only when parsing succeeds, so it is freed inside this branch, while
        // exec is freed on both paths because g_free accepts null.
        if (exec && g_shell_parse_argv(exec, &argc, &argv, &e)) {
            for (int i = 0; i < argc; ++i)
                r << QString::fromUtf8(argv[i]);
            g_strfreev(argv);
        }
        g_free(exec);
    }
    if (e) {
        qWarning("%s", e->message);
        g_error_free(e);
    }
    g_key_file_free(k);
    return r;
}

// A failed QVERIFY here returns from this helper only, and the calling test goes on. The file is
// closed when f goes out of scope, so the content is on hand for whoever reads the path next.
void scrie(const QString &cale, const QByteArray &c)
{
    QDir().mkpath(QFileInfo(cale).path());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c);
}

} // namespace

// Qt Test runs the slots in declaration order, and they share the environment and the entry at
// Autostart::cale(). Each therefore has to leave both as the next one expects them.
class TstAutostart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cale();
    void citare_data();
    void citare();
    void scrisCititSters();
    void stari_data();
    void stari();
};

void TstAutostart::cale()
{
    QCOMPARE(Autostart::cale(), HOME() + "/.config/autostart/ro.volantiro.dravona.desktop");
    // A relative XDG_CONFIG_HOME is ignored, as the base directory specification asks, so the path
    // falls back to the one under HOME().
    qputenv("XDG_CONFIG_HOME", "relativ/cfg");
    QCOMPARE(Autostart::cale(), HOME() + "/.config/autostart/ro.volantiro.dravona.desktop");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    QCOMPARE(Autostart::cale(), QString("/tmp/cfg/autostart/ro.volantiro.dravona.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
}

void TstAutostart::citare_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("simplu") << "/opt/dravona/bin/dravona"
                            << "\"/opt/dravona/bin/dravona\"";
    // Two layers of escaping add up. Inside the quotes $ becomes \$, and the key file's string
    // escape doubles that backslash, giving \\$. A lone backslash becomes two and then four, and %
    // is doubled as a field code escape.
    QTest::newRow("spatiu, $, %, \\") << "/opt/My App$ 100%/bin/dra\\vona"
                                      << "\"/opt/My App\\\\$ 100%%/bin/dra\\\\\\\\vona\"";
    QTest::newRow("ghilimele, `") << "/opt/a\"b`c/bin/dravona"
                                  << "\"/opt/a\\\\\"b\\\\`c/bin/dravona\"";
    QTest::newRow("diacritice, ;") << "/home/ana/Programe; ăîșț/bin/dravona"
                                   << "\"/home/ana/Programe; ăîșț/bin/dravona\"";
}

void TstAutostart::citare()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(Autostart::exec(program), std::optional<QString>(exec));
    const std::optional<QByteArray> c = Autostart::continut(program);
    QVERIFY(c);
    // A folder of this run's own: a second copy of the suite writes its file too.
    QTemporaryDir d;
    QVERIFY(d.isValid());
    const QString f = d.filePath("dravona-autostart-test.desktop");
    scrie(f, *c);
    // GLib leaves "%%" to the launcher, which makes it "%".
    QStringList glib = execDupaGlib(f);
    for (QString &a : glib)
        a.replace("%%", "%");
    QCOMPARE(glib, QStringList{ program });
    QCOMPARE(Autostart::argumente(exec), std::optional<QStringList>(QStringList{ program }));
    QProcess v;
    v.setProcessChannelMode(QProcess::MergedChannels);
    v.start("desktop-file-validate", { f });
    QVERIFY(v.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(v.readAll()), QString());
    QCOMPARE(v.exitCode(), 0);
    QFile::remove(f);
    // A line break cannot be written into one line.
    QVERIFY(!Autostart::exec(program + "\n--altceva"));
}

void TstAutostart::scrisCititSters()
{
    QVERIFY(!Autostart::activ());
    QString eroare;
    QVERIFY(Autostart::porneste(&eroare));
    QVERIFY(Autostart::activ());
    QCOMPARE(execDupaGlib(Autostart::cale()), QStringList{ Autostart::programul() });
    QVERIFY(Autostart::opreste(&eroare));
    QVERIFY(!QFileInfo::exists(Autostart::cale()));
    QVERIFY(!Autostart::activ());
    // Removing what is not there is no failure.
    QVERIFY(Autostart::opreste(&eroare));
    // A regular file where the folder should be: refused with the reason.
    QVERIFY(QDir(HOME() + "/.config/autostart").removeRecursively());
    // A plain file now holds the folder's name, so creating the entry below it fails with ENOTDIR.
    scrie(HOME() + "/.config/autostart", "x");
    QVERIFY(!Autostart::porneste(&eroare));
    QCOMPARE(eroare, QString::fromLocal8Bit(strerror(ENOTDIR)));
    // While this file stands, scrie() could not create the folder that stari() needs.
    QFile::remove(HOME() + "/.config/autostart");
}

void TstAutostart::stari_data()
{
    QTest::addColumn<QString>("intrare");
    QTest::addColumn<bool>("activ");
    const QString exec = *Autostart::exec(Autostart::programul());
    const QString cap = "[Desktop Entry]\nType=Application\nName=Dravona\n";
    QTest::newRow("al nostru") << cap + "Exec=" + exec + "\n" << true;
    // Arguments after the program do not matter: the entry still reads as on.
    QTest::newRow("cu argumente") << cap + "Exec=" + exec + " %U\n" << true;
    QTest::newRow("mutat") << cap + "Exec=\"/opt/vechi/bin/dravona\"\n" << false;
    QTest::newRow("Hidden=true") << cap + "Exec=" + exec + "\nHidden=true\n" << false;
    QTest::newRow("oprit") << cap + "Exec=" + exec + "\nX-GNOME-Autostart-enabled=false\n" << false;
    QTest::newRow("fara Exec") << cap << false;
    QTest::newRow("alt grup") << "[Altceva]\nExec=" + exec + "\n" << false;
    // The opening quote is never closed, so the value is no valid command line, although it holds
    // the right path.
    QTest::newRow("ghilimele deschise") << cap + "Exec=\"" + Autostart::programul() + "\n" << false;
}

void TstAutostart::stari()
{
    QFETCH(QString, intrare);
    scrie(Autostart::cale(), intrare.toUtf8());
    // QTEST compares with the current row's "activ" column.
    QTEST(Autostart::activ(), "activ");
    QFile::remove(Autostart::cale());
}

QTEST_MAIN(TstAutostart)
#include "tst_autostart.moc"
