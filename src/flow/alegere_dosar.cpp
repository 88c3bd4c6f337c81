/*
 * Shows a single folder dialog and hands its result to the caller's callback. g_dialog points to
 * the dialog while it exists and clears itself when closing deletes it, so deschis needs no other
 * bookkeeping. An answer set beforehand by urmatorulRaspuns is used up by the next alege and
 * delivered through the event loop, which keeps the callback asynchronous there too.
 */
#include "flow/alegere_dosar.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPointer>

namespace AlegereDosar {

namespace {

QPointer<QFileDialog> g_dialog;
bool g_raspunsDat = false;
std::optional<QString> g_raspuns;

} // namespace

void alege(
    const QString &titlu, const QString &dinDosar, std::function<void(std::optional<QString>)> gata)
{
    if (g_raspunsDat) {
        g_raspunsDat = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [gata, r = std::exchange(g_raspuns, {})] { gata(r); },
            Qt::QueuedConnection);
        return;
    }
    if (g_dialog) {
        g_dialog->raise();
        g_dialog->activateWindow();
        return;
    }
    auto *d = new QFileDialog(nullptr, titlu, dinDosar);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly, true);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setLabelText(QFileDialog::Accept, QStringLiteral("Alege"));
    d->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    g_dialog = d;
    QObject::connect(d, &QDialog::finished, d, [d, gata](int rezultat) {
        std::optional<QString> r;
        const QStringList ales = d->selectedFiles();
        // Cancelling, or accepting without a usable path, leaves r empty.
        if (rezultat == QDialog::Accepted && !ales.isEmpty() && !ales.first().isEmpty())
            r = ales.first();
        gata(r);
    });
    d->open();
}

bool deschis()
{
    return !g_dialog.isNull();
}

void urmatorulRaspuns(std::optional<QString> raspuns)
{
    // A separate flag is needed because an empty answer is valid too: it stands for a cancelled
    // dialog.
    g_raspunsDat = true;
    g_raspuns = std::move(raspuns);
}

} // namespace AlegereDosar
