/*
 * Asks the user the questions a mount raises and hands the answer to a callback, without blocking
 * the caller. IntrebariDialog keeps track of one open window: a new question first closes the
 * previous one through inchide(), which gives no answer. The handlers of a window share one
 * callback and empty it on first use, so it runs at most once.
 */
#include "controls/share_dialog.h"

#include "services/retea/share.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

void uita(QString &s)
{
    // The zeros must go in before clear(), after which the size is 0 and the characters can no
    // longer be reached through the string. size() counts 16-bit units, so 8 of them are 16 bytes.
    if (!s.isEmpty())
        std::memset(static_cast<void *>(s.data()), 0, size_t(s.size()) * sizeof(QChar));
    s.clear();
}

} // namespace

DialogShare::DialogShare(const CerereParola &cerere, QWidget *parinte)
    : QDialog(parinte)
{
    setObjectName(QStringLiteral("dialogShare"));
    const QString server = cerere.server.isEmpty() ? QStringLiteral("server") : cerere.server;
    setWindowTitle(QStringLiteral("Conectare la ") + server);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *text = new QLabel(QStringLiteral("Serverul ") + server
            + QStringLiteral(" cere un nume de utilizator și o parolă."),
        this);
    // The server name comes from the request; as plain text, markup in it is shown literally.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);

    auto *formular = new QFormLayout;
    m_utilizator = new QLineEdit(cerere.utilizator, this);
    m_utilizator->setObjectName(QStringLiteral("utilizator"));
    m_domeniu = new QLineEdit(cerere.domeniu, this);
    m_domeniu->setObjectName(QStringLiteral("domeniu"));
    m_parola = new QLineEdit(this);
    m_parola->setObjectName(QStringLiteral("parola"));
    m_parola->setEchoMode(QLineEdit::Password);
    // A user name already known is shown even when it is not asked for. Fields left out of the
    // form are hidden because, as children outside the layout, they would lie over the other
    // widgets; raspuns() still reads them.
    if (cerere.cereUtilizator || !cerere.utilizator.isEmpty())
        formular->addRow(QStringLiteral("Utilizator"), m_utilizator);
    else
        m_utilizator->hide();
    if (cerere.cereDomeniu)
        formular->addRow(QStringLiteral("Domeniu"), m_domeniu);
    else
        m_domeniu->hide();
    if (cerere.cereParola)
        formular->addRow(QStringLiteral("Parolă"), m_parola);
    else
        m_parola->hide();

    auto *butoane = new QDialogButtonBox(this);
    QPushButton *conecteaza
        = butoane->addButton(QStringLiteral("Conectează"), QDialogButtonBox::AcceptRole);
    conecteaza->setObjectName(QStringLiteral("conecteaza"));
    conecteaza->setDefault(true);
    QPushButton *renunta
        = butoane->addButton(QStringLiteral("Renunță"), QDialogButtonBox::RejectRole);
    renunta->setObjectName(QStringLiteral("renunta"));
    connect(butoane, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(butoane, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *tot = new QVBoxLayout(this);
    tot->addWidget(text);
    tot->addLayout(formular);
    tot->addWidget(butoane);
    // An unknown user name has to be typed before the password, so it gets the focus first.
    if (cerere.cereUtilizator && cerere.utilizator.isEmpty())
        m_utilizator->setFocus();
    else
        m_parola->setFocus();
}

RaspunsParola DialogShare::raspuns() const
{
    return RaspunsParola{ m_utilizator->text(), m_domeniu->text(), m_parola->text() };
}

void DialogShare::uitaParola()
{
    m_parola->clear();
}

IntrebariDialog::~IntrebariDialog()
{
    inchide();
}

void IntrebariDialog::cereParola(
    const CerereParola &cerere, std::function<void(std::optional<RaspunsParola>)> raspunde)
{
    inchide();
    auto *d = new DialogShare(cerere);
    // The dialog has no parent, so closing it is what deletes it; m_deschis, a QPointer, then
    // turns null by itself.
    d->setAttribute(Qt::WA_DeleteOnClose);
    // One answer per question: whichever of accept and reject comes first.
    auto raspuns
        = std::make_shared<std::function<void(std::optional<RaspunsParola>)>>(std::move(raspunde));
    QObject::connect(d, &QDialog::accepted, d, [d, raspuns] {
        if (!*raspuns)
            return;
        // The field is read and cleared before r(p) runs, because the callback may lead to
        // inchide() and close d; nothing after the call touches d.
        auto r = std::exchange(*raspuns, nullptr);
        RaspunsParola p = d->raspuns();
        d->uitaParola();
        r(p);
        uita(p.parola);
    });
    // Escape and the window's close button also end in reject(), so they answer nullopt just as
    // the cancel button does.
    QObject::connect(d, &QDialog::rejected, d, [raspuns] {
        if (auto r = std::exchange(*raspuns, nullptr))
            r(std::nullopt);
    });
    m_deschis = d;
    d->open();
}

void IntrebariDialog::intreaba(
    const QString &mesaj, const QStringList &alegeri, std::function<void(int)> raspunde)
{
    inchide();
    auto *m = new QMessageBox(QMessageBox::Question, QStringLiteral("Conectare"), mesaj);
    m->setObjectName(QStringLiteral("intrebareShare"));
    m->setTextFormat(Qt::PlainText);
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->setWindowFlag(Qt::WindowStaysOnTopHint);
    QList<QAbstractButton *> butoane;
    for (const QString &a : alegeri)
        butoane << m->addButton(a, QMessageBox::AcceptRole);
    auto raspuns = std::make_shared<std::function<void(int)>>(std::move(raspunde));
    QObject::connect(m, &QMessageBox::buttonClicked, m, [butoane, raspuns](QAbstractButton *b) {
        // The answer is the position in alegeri: the second choice gives 1. A rejected box gives
        // -1.
        if (auto r = std::exchange(*raspuns, nullptr))
            r(int(butoane.indexOf(b)));
    });
    QObject::connect(m, &QDialog::rejected, m, [raspuns] {
        if (auto r = std::exchange(*raspuns, nullptr))
            r(-1);
    });
    m_deschis = m;
    m->open();
}

void IntrebariDialog::inchide()
{
    // Closed from outside: the mount is over, nobody waits for an answer.
    if (QDialog *d = m_deschis) {
        // Cleared first, so a nested call finds nothing left to close. disconnect() must come
        // before close(), since closing a visible dialog emits rejected and would run the
        // callback.
        m_deschis = nullptr;
        d->disconnect();
        d->close();
    }
}

void instaleazaDialogShare()
{
    // Each call of the factory makes a new object, with its own m_deschis.
    folosesteIntrebari([] { return std::make_shared<IntrebariDialog>(); });
}
