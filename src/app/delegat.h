#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class Panou;
class QDialog;
class QMenu;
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
    std::optional<bool> montat;
    Panou *panou = nullptr;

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
    // "Ascunde Dravona": hides our visible windows; ascuns stays set until
    // the next reopen or opening shows them again.
    void ascunde();
    bool ascuns = false;
    QPointer<QDialog> fereastraDespre;
};
