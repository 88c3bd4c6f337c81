// A stand-in for the desktop's tray host on a private session bus: it owns
// org.kde.StatusNotifierWatcher, says a host is there, and writes each item
// that registers to a file, one bus name a line. Test code only.
//
//   observator-tava FILE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>

#include <cstdio>

class Observator : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ gazda)
    Q_PROPERTY(int ProtocolVersion READ versiune)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ iteme)
public:
    explicit Observator(const QString &fisier)
        : m_fisier(fisier)
    { }
    bool gazda() const { return true; }
    int versiune() const { return 0; }
    QStringList iteme() const { return m_iteme; }

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &serviciu)
    {
        // An item may give its object path instead of its name.
        const QString nume = serviciu.startsWith(QLatin1Char('/')) ? message().service() : serviciu;
        m_iteme << nume;
        QFile f(m_fisier);
        if (f.open(QIODevice::Append))
            f.write((nume + QLatin1Char('\n')).toUtf8());
    }
    void RegisterStatusNotifierHost(const QString &) { }

private:
    QString m_fisier;
    QStringList m_iteme;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Observator o(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &o,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "observator-tava: the bus refused the watcher\n");
        return 1;
    }
    return app.exec();
}

#include "observator_tava.moc"
