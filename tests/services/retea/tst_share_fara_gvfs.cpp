#include "../../tools/bus_privat.h"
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
    pornesteBusPrivat(m_bus, m_dir.path(), soclu, QStringLiteral("session"));
    if (QTest::currentTestFailed())
        return;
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
