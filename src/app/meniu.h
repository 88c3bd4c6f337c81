#pragma once

#include <QMenu>
#include <QPointer>

class Delegat;

// The program's three menus in one: "Dravona", "Editare" and "Ajutor" as
// submenus, shown as the tray icon's context menu and the panel's right-click
// menu. Built once; whether it offers an update check is decided then. A help
// item carries its document's name as its data().
class MeniuPrincipal : public QMenu
{
    Q_OBJECT
public:
    MeniuPrincipal(bool actualizari, Delegat &d, QWidget *parinte = nullptr);

    QMenu *aplicatie() const { return m_aplicatie; }
    QMenu *editare() const { return m_editare; }
    QMenu *ajutor() const { return m_ajutor; }

    // Makes the items' shortcuts work in that window: an action fires only
    // through a visible widget it belongs to.
    void peFereastra(QWidget *w);

private:
    // An edit item acts on the field last focused: the field keeps the
    // keys themselves, and the menu takes the focus while it is open.
    void editeaza(const char *metoda);

    QMenu *m_aplicatie;
    QMenu *m_editare;
    QMenu *m_ajutor;
    QPointer<QWidget> m_editor;
};
