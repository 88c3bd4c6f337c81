/*
 * Builds the menu tree once and sends a chosen item to the delegate, to the application's quit or
 * to a text field. The delegate is captured by reference, so it must outlive the menu. Focus
 * changes are followed from construction on, which gives the edit items a target after the open
 * menu has taken the focus. Shortcuts need a further call for each window in which they are to
 * work.
 */
#include "app/meniu.h"

#include "app/delegat.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

MeniuPrincipal::MeniuPrincipal(bool actualizari, Delegat &d, QWidget *parinte)
    : QMenu(parinte)
{
    // The submenu is also the connection's context, so the handler goes away with it. An empty key
    // sequence leaves the item without a shortcut; a given one is shown explicitly, as some
    // platforms hide shortcuts in context menus.
    auto actiune = [](QMenu *m, const QString &t, auto fn, const QKeySequence &k = {}) {
        QAction *a = m->addAction(t);
        if (!k.isEmpty()) {
            a->setShortcut(k);
            a->setShortcutVisibleInContextMenu(true);
        }
        QObject::connect(a, &QAction::triggered, m, fn);
        return a;
    };

    m_aplicatie = addMenu(QStringLiteral("Dravona"));
    actiune(m_aplicatie, QStringLiteral("Despre Dravona"), [&d] { d.despre(); });
    if (actualizari)
        actiune(m_aplicatie, QStringLiteral("Caută actualizări…"), [&d] { d.cautaActualizari(); });
    m_aplicatie->addSeparator();
    actiune(
        m_aplicatie, QStringLiteral("Setări…"), [&d] { d.setariDinMeniu(); },
        QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_aplicatie->addSeparator();
    actiune(
        m_aplicatie, QStringLiteral("Ascunde Dravona"), [&d] { d.ascunde(); },
        QKeySequence(Qt::CTRL | Qt::Key_H));
    m_aplicatie->addSeparator();
    actiune(
        m_aplicatie, QStringLiteral("Ieșire din Dravona"), [] { QCoreApplication::quit(); },
        QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_editare = addMenu(QStringLiteral("Editare"));
    // Fixed sequences: the platform's standard ones differ between themes.
    actiune(
        m_editare, QStringLiteral("Anulează"), [this] { editeaza("undo"); },
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    actiune(
        m_editare, QStringLiteral("Refă"), [this] { editeaza("redo"); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_editare->addSeparator();
    actiune(
        m_editare, QStringLiteral("Decupează"), [this] { editeaza("cut"); },
        QKeySequence(Qt::CTRL | Qt::Key_X));
    actiune(
        m_editare, QStringLiteral("Copiază"), [this] { editeaza("copy"); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    actiune(
        m_editare, QStringLiteral("Lipește"), [this] { editeaza("paste"); },
        QKeySequence(Qt::CTRL | Qt::Key_V));
    actiune(
        m_editare, QStringLiteral("Selectează tot"), [this] { editeaza("selectAll"); },
        QKeySequence(Qt::CTRL | Qt::Key_A));

    m_ajutor = addMenu(QStringLiteral("Ajutor"));
    auto document = [this, &d](const QString &t, const QString &nume) {
        QAction *a = m_ajutor->addAction(t);
        a->setData(nume);
        connect(a, &QAction::triggered, this, [a, &d] {
            // The name is read at the click, so the item's current data decides which document
            // opens; data that is not a string is passed on as an empty name.
            const QVariant v = a->data();
            d.deschideDocument(v.typeId() == QMetaType::QString ? v.toString() : QString());
        });
    };
    document(QStringLiteral("Ghid de utilizare"), QStringLiteral("ghid"));
    document(QStringLiteral("Întrebări și răspunsuri"), QStringLiteral("intrebari"));
    m_ajutor->addSeparator();
    document(QStringLiteral("Termeni și condiții"), QStringLiteral("termeni"));
    document(QStringLiteral("Contract de licență"), QStringLiteral("licenta"));
    document(QStringLiteral("Politica de confidențialitate"), QStringLiteral("confidentialitate"));
    document(QStringLiteral("Politica de retur și rambursare"), QStringLiteral("retur"));
    m_ajutor->addSeparator();
    actiune(m_ajutor, QStringLiteral("Scrie suportului"), [&d] { d.scrieEmail(); });
    actiune(m_ajutor, QStringLiteral("Pagina Dravona"), [&d] { d.paginaDravona(); });

    if (qApp)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *acum) {
            // Focus moving to another kind of widget, or to none, leaves the last field in place.
            // Going from a line edit to the menu therefore still lets Paste reach that line edit.
            if (qobject_cast<QLineEdit *>(acum) || qobject_cast<QTextEdit *>(acum))
                m_editor = acum;
        });
}

void MeniuPrincipal::peFereastra(QWidget *w)
{
    if (!w)
        return;
    // The window gets the same action objects as the menu, so a key press runs the same handler as
    // a click. The check for actions already present lets this be called again for one window.
    for (QMenu *m : { m_aplicatie, m_editare, m_ajutor })
        for (QAction *a : m->actions())
            if (!a->isSeparator() && !a->shortcut().isEmpty() && !w->actions().contains(a))
                w->addAction(a);
}

void MeniuPrincipal::editeaza(const char *metoda)
{
    // The slot is looked up by name at run time, which serves both field classes without a cast; a
    // misspelt name would fail only then. The guarded pointer turns null when the field is
    // destroyed, and the item then does nothing.
    if (m_editor)
        QMetaObject::invokeMethod(m_editor, metoda);
}
