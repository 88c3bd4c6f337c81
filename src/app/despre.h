#pragma once

#include <QDialog>

// "Despre Dravona": the icon, the name, the version with its build and the
// credits. Not modal: the program's timers keep running while it is open.
class FereastraDespre : public QDialog
{
    Q_OBJECT
public:
    explicit FereastraDespre(QWidget *parinte = nullptr);

    static QString adresaContact();
    // "0.2.0 (build 42)" from the package's information.
    static QString versiune();
};
