#pragma once

#include "platform/gio_montare.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

// The small window in which a share asks for user, domain and password. Shown
// without blocking, so the panel's timers keep running behind it.
class DialogShare : public QDialog
{
    Q_OBJECT
public:
    explicit DialogShare(const CerereParola &cerere, QWidget *parinte = nullptr);

    RaspunsParola raspuns() const;
    // The typed password leaves the field once it has been handed on.
    void uitaParola();

private:
    QLineEdit *m_utilizator = nullptr;
    QLineEdit *m_domeniu = nullptr;
    QLineEdit *m_parola = nullptr;
};

// The questions of a mount with dialog, asked through DialogShare (passwords)
// and a message box (other questions).
class IntrebariDialog : public IntrebariMontare
{
public:
    ~IntrebariDialog() override;
    void cereParola(const CerereParola &cerere,
        std::function<void(std::optional<RaspunsParola>)> raspunde) override;
    void intreaba(const QString &mesaj, const QStringList &alegeri,
        std::function<void(int)> raspunde) override;
    void inchide() override;

private:
    QPointer<QDialog> m_deschis;
};

// Makes mounts with dialog ask through IntrebariDialog. Called once by the
// application at start-up.
void instaleazaDialogShare();
