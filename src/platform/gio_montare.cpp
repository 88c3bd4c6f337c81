/*
 * Runs one asynchronous GIO mount and relays the questions it raises to an IntrebariMontare
 * object. porneste fills a Stare, connects the signal handlers and starts the mount; laSfarsit
 * ends it and delivers the result through gata. The flags terminat and intrebareInCurs, shared by
 * the handlers, the answer callbacks and anuleaza, decide whether an answer may still reach the
 * mount operation. The closing functions translate between GVfs locations and local paths.
 */
#include "platform/gio_montare.h"

#include <QUrl>

#include <gio/gio.h>

#include <cstring>

// Owns one reference to each of the three GObjects, released in ~MontareGio. The signal handlers
// receive a raw pointer to this struct.
struct MontareGio::Stare
{
    GFile *fisier = nullptr;
    GMountOperation *op = nullptr;
    GCancellable *anulare = nullptr;
    std::shared_ptr<IntrebariMontare> intrebari;
    std::function<void(const Rezultat &)> gata;
    // Weak, because a strong pointer here would make the object own itself and never be destroyed.
    std::weak_ptr<MontareGio> eu;
    QString server;
    bool anonimIncercat = false;
    // True from the moment a question is handed to intrebari until it is answered, withdrawn or
    // the mount ends; a second answer to the same question finds it false and is dropped.
    bool intrebareInCurs = false;
    bool terminat = false;
};

namespace {

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

void uita(QByteArray &b)
{
    // The password leaves our memory as soon as GIO has its copy.
    if (!b.isEmpty())
        std::memset(b.data(), 0, size_t(b.size()));
    b.clear();
}

void uita(QString &s)
{
    // A QChar takes two bytes, so 8 characters mean 16 bytes to overwrite.
    if (!s.isEmpty())
        std::memset(static_cast<void *>(s.data()), 0, size_t(s.size()) * sizeof(QChar));
    s.clear();
}

void raspunde(MontareGio::Stare *d, GMountOperationResult r)
{
    // Cleared before the reply, so anything the reply sets off already finds the question closed.
    d->intrebareInCurs = false;
    g_mount_operation_reply(d->op, r);
}

void laParola(GMountOperation *op, const char *mesaj, const char *utilizator, const char *domeniu,
    GAskPasswordFlags flags, gpointer date)
{
    auto *d = static_cast<MontareGio::Stare *>(date);
    // The default handler would answer "unhandled" from an idle callback,
    // ending the mount before a dialog is answered.
    g_signal_stop_emission_by_name(op, "ask-password");
    if (d->terminat) {
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (!d->intrebari) {
        // Silent: a guest share is worth one anonymous try; anything that needs
        // a name and a password fails at once instead of waiting.
        if ((flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED) && !d->anonimIncercat) {
            // A second request finds this set and is aborted, so a refused anonymous login cannot
            // loop.
            d->anonimIncercat = true;
            g_mount_operation_set_anonymous(op, TRUE);
            g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
        } else {
            g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        }
        return;
    }
    CerereParola c;
    c.mesaj = text(mesaj);
    c.server = d->server;
    c.utilizator = text(utilizator);
    c.domeniu = text(domeniu);
    c.cereUtilizator = flags & G_ASK_PASSWORD_NEED_USERNAME;
    c.cereDomeniu = flags & G_ASK_PASSWORD_NEED_DOMAIN;
    c.cereParola = flags & G_ASK_PASSWORD_NEED_PASSWORD;
    // Set before the call below, since the implementation may answer from inside it.
    d->intrebareInCurs = true;
    // The callback may outlive the mount, so it holds a weak pointer and touches d only after
    // lock() succeeded; viu then keeps d valid until the callback returns.
    std::weak_ptr<MontareGio> slab = d->eu;
    // A local copy keeps the interface object alive while its own method runs, even if the answer
    // lets the mount go.
    std::shared_ptr<IntrebariMontare> intrebari = d->intrebari;
    intrebari->cereParola(c, [slab, d](std::optional<RaspunsParola> r) {
        auto viu = slab.lock();
        if (!viu || !d->intrebareInCurs || d->terminat) {
            if (r)
                uita(r->parola);
            return;
        }
        if (!r) {
            raspunde(d, G_MOUNT_OPERATION_ABORTED);
            return;
        }
        g_mount_operation_set_anonymous(d->op, FALSE);
        g_mount_operation_set_username(d->op, r->utilizator.toUtf8().constData());
        g_mount_operation_set_domain(d->op, r->domeniu.toUtf8().constData());
        QByteArray parola = r->parola.toUtf8();
        uita(r->parola);
        g_mount_operation_set_password(d->op, parola.constData());
        uita(parola);
        // Nothing goes to a keyring or any file.
        g_mount_operation_set_password_save(d->op, G_PASSWORD_SAVE_NEVER);
        raspunde(d, G_MOUNT_OPERATION_HANDLED);
    });
}

void laIntrebare(GMountOperation *op, const char *mesaj, const char **alegeri, gpointer date)
{
    auto *d = static_cast<MontareGio::Stare *>(date);
    g_signal_stop_emission_by_name(op, "ask-question");
    if (d->terminat || !d->intrebari) {
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    QStringList lista;
    for (const char **a = alegeri; a && *a; ++a)
        lista.append(text(*a));
    d->intrebareInCurs = true;
    std::weak_ptr<MontareGio> slab = d->eu;
    std::shared_ptr<IntrebariMontare> intrebari = d->intrebari;
    const int n = int(lista.size());
    intrebari->intreaba(text(mesaj), lista, [slab, d, n](int ales) {
        auto viu = slab.lock();
        if (!viu || !d->intrebareInCurs || d->terminat)
            return;
        // With three choices, 0 to 2 are passed on, while -1 and 3 abort; an empty list makes
        // every answer abort.
        if (ales < 0 || ales >= n) {
            raspunde(d, G_MOUNT_OPERATION_ABORTED);
            return;
        }
        g_mount_operation_set_choice(d->op, ales);
        raspunde(d, G_MOUNT_OPERATION_HANDLED);
    });
}

void laRenuntare(GMountOperation *, gpointer date)
{
    // The backend withdrew its question (its own time limit, or it ended).
    auto *d = static_cast<MontareGio::Stare *>(date);
    // No reply is sent here. The flag goes down before inchide(), so an answer given while the
    // dialog closes is ignored.
    d->intrebareInCurs = false;
    if (d->intrebari)
        d->intrebari->inchide();
}

// Gives the path of the mount's root, not of f itself: a folder deep inside a share yields the
// share's own local path. Empty when there is no enclosing mount, root or local path.
QString caleDin(GFile *f)
{
    QString cale;
    if (GMount *m = g_file_find_enclosing_mount(f, nullptr, nullptr)) {
        if (GFile *rad = g_mount_get_root(m)) {
            if (char *p = g_file_get_path(rad)) {
                cale = QString::fromLocal8Bit(p);
                g_free(p);
            }
            g_object_unref(rad);
        }
        g_object_unref(m);
    }
    return cale;
}

void laSfarsit(GObject *sursa, GAsyncResult *rez, gpointer date)
{
    // Takes back the pointer allocated in porneste. eu then keeps the object alive to the end of
    // this function, even when the caller has dropped its own.
    auto *tinut = static_cast<std::shared_ptr<MontareGio> *>(date);
    std::shared_ptr<MontareGio> eu = *tinut;
    delete tinut;
    MontareGio::Stare *d = eu->d.get();

    GError *e = nullptr;
    MontareGio::Rezultat r;
    r.ok = g_file_mount_enclosing_volume_finish(G_FILE(sursa), rez, &e);
    if (!r.ok && g_error_matches(e, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
        r.ok = true;
    if (!r.ok && e)
        r.eroare = text(e->message);
    // Must be worked out before the error is freed below.
    r.faraServiciu = !r.ok && g_error_matches(e, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED);
    if (e)
        g_error_free(e);
    if (r.ok)
        r.cale = caleDin(d->fisier);

    // Both flags are settled before inchide() and gata run, so a late answer is dropped and
    // anuleaza() called from gata does nothing.
    d->terminat = true;
    d->intrebareInCurs = false;
    if (d->intrebari)
        d->intrebari->inchide();
    // Moved out so that whatever gata captured is released after the call; a callback holding the
    // mount itself would otherwise keep it alive in a cycle.
    auto gata = std::move(d->gata);
    d->gata = nullptr;
    if (gata)
        gata(r);
}

} // namespace

std::shared_ptr<MontareGio> MontareGio::porneste(const QString &uri,
    std::shared_ptr<IntrebariMontare> intrebari, std::function<void(const Rezultat &)> gata)
{
    std::shared_ptr<MontareGio> m(new MontareGio);
    m->d = std::make_unique<Stare>();
    Stare *d = m->d.get();
    d->eu = m;
    d->intrebari = std::move(intrebari);
    d->gata = std::move(gata);
    d->server = QUrl(uri).host();
    d->fisier = g_file_new_for_uri(uri.toUtf8().constData());
    d->op = g_mount_operation_new();
    d->anulare = g_cancellable_new();
    g_signal_connect(d->op, "ask-password", G_CALLBACK(laParola), d);
    g_signal_connect(d->op, "ask-question", G_CALLBACK(laIntrebare), d);
    g_signal_connect(d->op, "aborted", G_CALLBACK(laRenuntare), d);
    // The heap copy of m keeps the mount alive until laSfarsit, so the caller may discard the
    // returned pointer.
    g_file_mount_enclosing_volume(d->fisier, G_MOUNT_MOUNT_NONE, d->op, d->anulare, laSfarsit,
        new std::shared_ptr<MontareGio>(m));
    return m;
}

// Does not call gata itself: the cancelled operation still finishes through laSfarsit, which
// delivers the result once.
void MontareGio::anuleaza()
{
    if (d->terminat)
        return;
    g_cancellable_cancel(d->anulare);
    if (d->intrebareInCurs)
        raspunde(d.get(), G_MOUNT_OPERATION_ABORTED);
    if (d->intrebari)
        d->intrebari->inchide();
}

MontareGio::~MontareGio()
{
    if (!d)
        return;
    if (d->op) {
        // Disconnected before the unref, because GIO may hold the operation longer and its
        // handlers would then use a freed Stare.
        g_signal_handlers_disconnect_by_data(d->op, d.get());
        g_object_unref(d->op);
    }
    if (d->anulare)
        g_object_unref(d->anulare);
    if (d->fisier)
        g_object_unref(d->fisier);
}

QString MontareGio::caleLocala(const QString &uri)
{
    GFile *f = g_file_new_for_uri(uri.toUtf8().constData());
    const QString cale = caleDin(f);
    g_object_unref(f);
    return cale;
}

QString uriGvfsPentru(const QString &cale)
{
    GFile *f = g_file_new_for_path(cale.toLocal8Bit().constData());
    QString uri;
    if (char *u = g_file_get_uri(f)) {
        uri = QString::fromUtf8(u);
        g_free(u);
    }
    g_object_unref(f);
    if (uri.startsWith(QLatin1String("file:")))
        return {};
    return uri;
}
