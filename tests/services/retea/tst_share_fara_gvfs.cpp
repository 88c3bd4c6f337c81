#include "services/retea/share.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// A share asked for where GVfs cannot mount it (not installed, or no daemon
// of it on the session bus): GIO answers, never the mount's time limit, and
// the answer carries the line the panel shows; the plain form answers false
// as before.
class TstShareFaraGvfs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void faraGvfs();

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
};

void TstShareFaraGvfs::initTestCase()
{
    // A session bus of the test's own that owns and activates nothing.
    const QString soclu = m_dir.filePath(QStringLiteral("bus"));
    QFile conf(m_dir.filePath(QStringLiteral("bus.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>unix:path=%1</listen>"
        "<auth>EXTERNAL</auth><policy context=\"default\">"
        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n")
                   .arg(soclu)
                   .toUtf8());
    conf.close();
    m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
            QStringLiteral("--nopidfile") });
    QVERIFY(m_bus.waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(soclu));
    qputenv("DBUS_SESSION_BUS_ADDRESS", (QStringLiteral("unix:path=") + soclu).toLocal8Bit());
    const QString run = m_dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(run));
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
}

void TstShareFaraGvfs::cleanupTestCase()
{
    m_bus.terminate();
    m_bus.waitForFinished(DRAVONA_QTRY_MS);
}

void TstShareFaraGvfs::faraGvfs()
{
    const QUrl url(QStringLiteral("smb://127.0.0.1/foto"));
    std::optional<std::pair<bool, QString>> r;
    monteazaShare(url, false, [&](bool ok, const QString &m) { r.emplace(ok, m); });
    // The mount's time limit would answer with no line: only GIO's own
    // answer carries it.
    QTRY_VERIFY(r.has_value());
    QCOMPARE(r->first, false);
    QCOMPARE(r->second,
        QStringLiteral("Nu pot monta share-uri: lipsește GVfs (pachetele gvfs și gvfs-backends)."));

    std::optional<bool> simplu;
    monteazaShare(url, false, [&](bool ok) { simplu = ok; });
    QTRY_VERIFY(simplu.has_value());
    QCOMPARE(*simplu, false);
}

QTEST_GUILESS_MAIN(TstShareFaraGvfs)
#include "tst_share_fara_gvfs.moc"
