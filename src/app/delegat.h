#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class Animatie;
class MonitorDiscuri;
class MonitorGvfs;
class MonitorMontari;
class Panou;
class QDialog;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// The program's spine: made once at start-up, it wires the services to the
// panel when launching has finished, watches disks and mounts, and runs the
// repeating timers that drive the panel. It lives until the process ends.
//
// Its members are defined in files named for their feature: the launch and
// the watching in src/app/delegat*.cpp, the menus and About in
// delegat_meniu.cpp. Add declarations inside your feature's block.
class Delegat : public QObject
{
    Q_OBJECT
public:
    Delegat();
    ~Delegat() override;

    static Delegat &unic();

    // ------------------------------------------------------------------
    // Launch, watching, the tray icon and reopen (delegat.cpp, delegat_*.cpp)
    // ------------------------------------------------------------------
public:
    QImage baza;
    QImage cuPunct;
    // The destination drive's presence as last applied to the icon; none
    // before the first check.
    std::optional<bool> montat;
    Panou *panou = nullptr;
    QSystemTrayIcon *tava = nullptr;

    // The launch sequence, once, from the event loop's first turn.
    void lanseaza();
    // The tray's image and the window icon: the plain one and the one with
    // the green dot.
    void deseneazaIconuri();
    static QImage cuPunctPe(const QImage &baza);
    // The icon follows the destination drive; the status is re-applied while
    // the panel is open.
    void actualizeaza();
    // The tray icon's click and a second launch: toggles the panel.
    void redeschide();

    // What a mount notice is about.
    enum class Montare { montat, demontat, redenumit };
    void laMontare(Montare fel, const QString &cale);
    // A camera card at cale has just mounted.
    void cardSosit(const QString &cale);
    // The destination answer of a card arrival, then the start mode.
    void pornireAutomata(bool gata, const QString &cale);

    // The flow's steps a card arrival ends in; the panel's own unless a test
    // records them.
    struct PasiFlux
    {
        std::function<void(Panou &, std::function<void(bool)>)> asiguraTinta;
        std::function<void(Panou &)> apasaStart;
        std::function<void(Panou &, const QString &)> pornesteNumaratoarea;
    };
    PasiFlux flux;

    // Probes for tests and tools: icon changes applied, and the debounced
    // disk refreshes that ran.
    int iconuriPuse = 0;
    int refaceriDisc = 0;

Q_SIGNALS:
    // A whole external disk appeared or went.
    void discFizicSchimbat();
    // The debounced refresh after a burst of disk events ran.
    void discuriReimprospatate();

private:
    void amanaDiscul();
    void laBackup();
    void puneIcon(bool prezent);

    MonitorDiscuri *m_discuri = nullptr;
    MonitorMontari *m_montari = nullptr;
    MonitorGvfs *m_gvfs = nullptr;
    QPointer<Animatie> m_amanareDisc;
    QTimer *m_cronDestinatie = nullptr;
    QTimer *m_cronStare = nullptr;
    QTimer *m_cronCarduri = nullptr;
    // The backup callback's last key.
    QString m_cheieBackup;
    bool m_lansat = false;
    bool m_panouPropriu = false;

    // ------------------------------------------------------------------
    // Main menu, About and the help documents (delegat_meniu.cpp)
    // ------------------------------------------------------------------
public:
    // The main menu: the tray icon's context menu and the panel's right-click
    // menu. Built by construiesteMeniul, kept for the life of the process.
    QMenu *meniu = nullptr;
    void construiesteMeniul();
    void despre();
    void cautaActualizari();
    void setariDinMeniu();
    void deschideDocument(const QString &nume);
    void scrieEmail();
    void paginaDravona();
    // Adds the menu's shortcuts to one of our windows (the panel's, once it
    // exists): they fire only in a window that holds them.
    void meniuPeFereastra(QWidget *w);
    // Gives that window the menu on a right click (the pill and the open
    // panel: without a tray it is the only way to the menu).
    void meniuLaClicDreapta(QWidget *w);
    // Keeps an open menu above our windows, which re-raise themselves.
    void ridicaMeniul();
    // "Ascunde Dravona": hides our visible windows (never the tray icon);
    // ascuns stays set until the next reopen or opening shows them again.
    void ascunde();
    bool ascuns = false;
    QList<QPointer<QWidget>> ascunse;
    // Shows again every window ascunde hid; true when the panel's window was
    // among them. Does nothing unless hidden.
    bool reapare();
    QPointer<QDialog> fereastraDespre;
};
