#pragma once

#include "platform/descriptor.h"

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// One graphical instance per user. The first launch owns the session-bus name
// (or, with no session bus, a lock in the data folder and a local socket
// beside it); a later launch asks it to reopen and exits. The channel carries
// that one request and nothing else: it is no way to drive the program.
class Instanta : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *numeBus = "ro.volantiro.dravona";
    static constexpr const char *caleBus = "/ro/volantiro/dravona";

    explicit Instanta(QObject *parinte = nullptr);
    ~Instanta() override;

    // true: this process is the first and redeschide runs for each later
    // launch's request. false: another instance has been asked to reopen
    // (waiting at most 2 s for it) and this process should exit 0.
    bool ia(std::function<void()> redeschide);
    // Gives the name, the lock and the socket up (before a relaunch that must
    // become the first instance itself).
    void elibereaza();

    // Where the fallback's lock and socket live. A socket path of 107 bytes or
    // more cannot be bound; then it goes to $XDG_RUNTIME_DIR.
    static QString caleBlocare();
    static QString caleSocket();

private:
    bool iaBus();
    bool iaBlocare();
    void asculta(const QString &sock);
    void laConexiune();
    void primeste(int fd);

    std::function<void()> m_redeschide;
    bool m_peBus = false;
    Descriptor m_blocare;
    // The listening socket of the fallback. Ours rather than a QLocalServer,
    // which closes itself for good on the first failed accept (a process
    // out of descriptors), leaving every later launch to wait and exit.
    Descriptor m_ascultare;
    QSocketNotifier *m_notificare = nullptr;
    QString m_caleSocket;
};
