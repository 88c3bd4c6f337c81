// The tray item on a real display and a private session bus: activating it
// through its StatusNotifierItem toggles the panel. Run by tava_xvfb.test.sh,
// which starts the X server, the bus and the stand-in tray host first.
#include "app/delegat.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

QString itemInregistrat()
{
    QFile f(qEnvironmentVariable("DRAVONA_ITEME_TAVA"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> linii = f.readAll().split('\n');
    return linii.isEmpty() ? QString() : QString::fromUtf8(linii.first().trimmed());
}

// gdbus in a process of its own: this process must keep serving the item
// while the call waits for its answer.
bool activeaza(const QString &item)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("gdbus"),
        { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), item,
            QStringLiteral("--object-path"), QStringLiteral("/StatusNotifierItem"),
            QStringLiteral("--method"), QStringLiteral("org.kde.StatusNotifierItem.Activate"),
            QStringLiteral("0"), QStringLiteral("0") });
    if (!p.waitForStarted(10000))
        return false;
    QDeadlineTimer termen(20000);
    while (p.state() != QProcess::NotRunning && !termen.hasExpired())
        QTest::qWait(20);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TstTavaXvfb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void activareaComutaPanoul()
    {
        QVERIFY(qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("xcb"));
        pregatesteDate();
        QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));

        Delegat d;
        d.lanseaza();
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        QTRY_VERIFY_WITH_TIMEOUT(!itemInregistrat().isEmpty(), DRAVONA_QTRY_MS);
        QTRY_VERIFY_WITH_TIMEOUT(d.panou->pastila, 60000);
        QVERIFY(!d.panou->deschis);

        const QString item = itemInregistrat();
        QVERIFY(activeaza(item));
        QTRY_VERIFY_WITH_TIMEOUT(d.panou->deschis, 60000);
        QVERIFY(activeaza(item));
        QTRY_VERIFY_WITH_TIMEOUT(!d.panou->deschis, 60000);
        QVERIFY(activeaza(item));
        QTRY_VERIFY_WITH_TIMEOUT(d.panou->deschis, 60000);
    }
};

QTEST_MAIN(TstTavaXvfb)
#include "tst_tava_xvfb.moc"
