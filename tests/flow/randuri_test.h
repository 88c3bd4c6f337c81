#pragma once

// Reading the drive rows back from the views the panel built.

#include "../panel/sonda_panou.h"
#include "controls/buton.h"
#include "controls/eticheta.h"
#include "controls/icon_mat.h"
#include "controls/inel_icon.h"
#include "panel/panou.h"

#include <QWidget>

namespace randuri_test {

// A drive row as the scan gives it, under /media/test; one not mounted has a
// device that does not exist.
inline Volum drive(const QString &n, bool montat = true)
{
    Volum v;
    v.nume = n;
    v.cale = QStringLiteral("/media/test/") + n;
    v.montat = montat;
    v.total = 1'000'000'000'000;
    v.liber = montat ? 400'000'000'000 : 0;
    if (!montat)
        v.dev = QStringLiteral("nuexista-") + n;
    return v;
}

inline QWidget *rand(const Panou &p, const QString &cheie)
{
    return SondaPanou(p).randPeCheie.value(cheie);
}

// The row's buttons that act on id (their identifier), back to front.
inline QList<Buton *> butoane(const QWidget *r, const QString &id)
{
    QList<Buton *> l;
    if (r)
        for (Buton *b : r->findChildren<Buton *>())
            if (b->objectName() == id)
                l << b;
    return l;
}

// The mount control's word, "" when the row has none.
inline QString cuvantMontare(const QWidget *r)
{
    if (r)
        for (Buton *b : r->findChildren<Buton *>())
            if ((b->objectName().startsWith(QLatin1String("M|"))
                    || b->objectName().startsWith(QLatin1String("U|")))
                && !b->titlu().text.isEmpty() && b->width() == 120)
                return b->titlu().text;
    return {};
}

// The mount control's topmost button, the one a click lands on.
inline Buton *controlMontare(const QWidget *r)
{
    Buton *sus = nullptr;
    if (r)
        for (Buton *b : r->findChildren<Buton *>())
            if ((b->objectName().startsWith(QLatin1String("M|"))
                    || b->objectName().startsWith(QLatin1String("U|")))
                && b->width() == 120 && b->titlu().text.isEmpty())
                sus = b;
    return sus;
}

// The name button (its overlay acts the same).
inline Buton *numeButon(const QWidget *r)
{
    if (r)
        for (Buton *b : r->findChildren<Buton *>())
            if (b->width() == 276)
                return b;
    return nullptr;
}

inline QString linia2(const QWidget *r)
{
    auto *e = r ? r->findChild<EtichetaSpatiata *>(QStringLiteral("linia2")) : nullptr;
    return e ? e->text() : QString();
}

inline InelIcon *inel(const QWidget *r)
{
    return r ? r->findChild<InelIcon *>() : nullptr;
}

inline bool arePastila(const QWidget *r, const QString &text)
{
    if (r)
        for (EtichetaSpatiata *e : r->findChildren<EtichetaSpatiata *>())
            if (e->text() == text)
                return true;
    return false;
}

} // namespace randuri_test
