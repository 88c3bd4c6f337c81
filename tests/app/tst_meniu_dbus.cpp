// The main menu read back over DBusMenu from a tray icon, as a desktop's
// panel reads it. Run by meniu_dbus.test.sh; with --watcher it is the
// stand-in StatusNotifier watcher instead, printing each item it is told of.
#include <QtTest>

#include "app/delegat.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QSystemTrayIcon>

#include <cstdio>

// The names on the bus come from the class info and the Q_PROPERTY and slot declarations, not from
// the C++ getters, so those spellings are the interface a client sees.
class Paznic : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ gazda)
    Q_PROPERTY(int ProtocolVersion READ versiune)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ elemente)
public:
    // The parent is the object registered on the bus; the adaptor is exported through it and
    // deleted with it.
    explicit Paznic(QObject *o)
        : QDBusAbstractAdaptor(o)
    { }
    // A client asks this to learn whether anything displays its item. Answering true lets the
    // test's wait for an available tray end.
    bool gazda() const { return true; }
    int versiune() const { return 0; }
    QStringList elemente() const { return m_elemente; }
public Q_SLOTS:
    // QtDBus fills the trailing QDBusMessage parameter with the incoming call; it is no part of
    // the method's signature on the bus.
    void RegisterStatusNotifierItem(const QString &serviciu, const QDBusMessage &m)
    {
        // Qt names its item by service name, or by path on its own connection.
        const QString s = serviciu.startsWith('/') ? m.service() : serviciu;
        // A call from ":1.42" with "/StatusNotifierItem" is stored as ":1.42", while a service
        // name is stored as it came.
        m_elemente << s;
        std::printf("%s\n", qPrintable(s));
        // Output sent to a file or pipe is buffered in blocks; without the flush the reader would
        // not see the line while this process runs.
        std::fflush(stdout);
    }
    void RegisterStatusNotifierHost(const QString &) { }
Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &);
    void StatusNotifierHostRegistered();

private:
    QStringList m_elemente;
};

class TstMeniuDbus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eticheteleMeniului();
};

void TstMeniuDbus::eticheteleMeniului()
{
    Delegat d;
    d.construiesteMeniul();
    QSystemTrayIcon tava;
    QPixmap px(32, 32);
    px.fill(Qt::black);
    tava.setIcon(QIcon(px));
    tava.setContextMenu(d.meniu);
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), DRAVONA_QTRY_MS);
    tava.show();

    QFile inreg(qEnvironmentVariable("TST_INREGISTRARI"));
    QString serviciu;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (!inreg.isOpen() && !inreg.open(QIODevice::ReadOnly))
                return false;
            inreg.seek(0);
            serviciu = QString::fromUtf8(inreg.readAll()).section('\n', 0, 0).trimmed();
            return !serviciu.isEmpty();
        }(),
        30000);

    // Asked from another process, as a panel would; not waited for in a
    // blocking call, since this process must answer it.
    QProcess gdbus;
    gdbus.start("gdbus",
        { "call", "--session", "--dest", serviciu, "--object-path", "/MenuBar", "--method",
            "com.canonical.dbusmenu.GetLayout", "--", "0", "-1", "[]" });
    QTRY_VERIFY_WITH_TIMEOUT(gdbus.state() == QProcess::NotRunning, 60000);
    const QString iesire = QString::fromUtf8(gdbus.readAllStandardOutput());
    QVERIFY2(gdbus.exitCode() == 0,
        qPrintable(serviciu + ": " + QString::fromUtf8(gdbus.readAllStandardError())));

    QStringList etichete;
    static const QRegularExpression re(R"('label': <'([^']*)'>|'type': <'separator'>)");
    for (auto it = re.globalMatch(iesire); it.hasNext();) {
        const auto m = it.next();
        etichete << (m.captured(1).isEmpty() ? QString("-") : m.captured(1));
    }
    QCOMPARE(etichete,
        QStringList({ "Dravona", "Despre Dravona", "-", "Setări…", "-", "Ascunde Dravona", "-",
            "Ieșire din Dravona", "Editare", "Anulează", "Refă", "-", "Decupează", "Copiază",
            "Lipește", "Selectează tot", "Ajutor", "Ghid de utilizare", "Întrebări și răspunsuri",
            "-", "Termeni și condiții", "Contract de licență", "Politica de confidențialitate",
            "Politica de retur și rambursare", "-", "Scrie suportului", "Pagina Dravona" }));
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--watcher") == 0) {
        QCoreApplication a(argc, argv);
        QObject radacina;
        new Paznic(&radacina);
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object goes up before the name, so a client that sees the name appear can call it at
        // once. A name that cannot be taken ends the process with 1.
        if (!bus.registerObject(
                "/StatusNotifierWatcher", &radacina, QDBusConnection::ExportAdaptors)
            || !bus.registerService("org.kde.StatusNotifierWatcher"))
            return 1;
        return a.exec();
    }
    QApplication a(argc, argv);
    TstMeniuDbus t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_meniu_dbus.moc"
