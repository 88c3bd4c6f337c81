/*
 * Shows each step of the update service as one value of the window's shared state and turns the
 * window's buttons into the service's replies. Calls that need an answer store their callback in
 * the state first and set the step after it, because setting the step signals at once. Steps that
 * start a conversation or end one with a message also call arata, while progress steps only
 * replace the value. The running byte count has no field of its own: it lives in the step being
 * shown.
 */
#include "app/actualizare_sofer.h"

#include "app/fereastra_actualizare.h"
#include "platform/pachet.h"

#include <QJsonValue>
#include <QPointer>

#include <algorithm>
#include <array>

SoferActualizare::SoferActualizare()
    : SoferActualizare(FereastraActualizare::shared())
{ }

SoferActualizare::SoferActualizare(FereastraActualizare &f)
    : f(f)
{ }

// Position 0 (instaleaza) gives 1, position 1 (sari) gives 0 and position 2 (maiTarziu) gives 2.
// The table depends on the order of StareActualizare::Alegere. Any other position, a negative one
// included, makes at() throw.
int SoferActualizare::valoare(int alegere)
{
    // instaleaza, sari, maiTarziu
    static constexpr std::array<int, 3> tabel{ 1, 0, 2 };
    return tabel.at(size_t(alegere));
}

QString SoferActualizare::versiuneaCurenta() const
{
    const QJsonValue v = Pachet::info().value(QStringLiteral("CFBundleShortVersionString"));
    return v.isString() ? v.toString() : QString();
}

std::function<void(int)> SoferActualizare::alegere(Raspuns raspuns) const
{
    return [raspuns = std::move(raspuns)](int a) {
        if (raspuns)
            raspuns(valoare(a));
    };
}

// The service's callback runs first and the window closes after it. The weak pointer is tested
// only then, so a driver destroyed by the callback or before the click is not touched.
ISoferActualizare::Inchidere SoferActualizare::confirmaSiInchide(Inchidere confirmare)
{
    QPointer<SoferActualizare> eu(this);
    return [eu, confirmare = std::move(confirmare)] {
        if (confirmare)
            confirmare();
        if (eu)
            eu->f.inchide();
    };
}

// Automatic checks are allowed at once, without asking the user.
void SoferActualizare::permisiuneVerificari(std::function<void(bool)> raspuns)
{
    if (raspuns)
        raspuns(true);
}

void SoferActualizare::cautareUtilizator(Inchidere anulare)
{
    f.stare.laAnulare = std::move(anulare);
    f.stare.setPas(StareActualizare::Cauta{});
    f.arata(true);
}

void SoferActualizare::actualizareGasita(const ActualizareOferita &a, int etapa, Raspuns raspuns)
{
    auto ales = alegere(std::move(raspuns));
    f.stare.laAlegere = [ales](StareActualizare::Alegere x) { ales(int(x)); };
    StareActualizare::Gasita g;
    g.versiune = a.versiune;
    g.curenta = versiuneaCurenta();
    g.noutati = FereastraActualizare::noutati(a.descriere.value_or(QString()));
    g.importanta = a.critica;
    g.descarcata = etapa != 0;
    f.stare.setPas(g);
    f.arata(true);
}

// The service's text is ignored: the window shows only that the current version is up to date.
void SoferActualizare::niciunaGasita(const QString &, Inchidere confirmare)
{
    f.stare.laConfirmare = confirmaSiInchide(std::move(confirmare));
    f.stare.setPas(StareActualizare::LaZi{ versiuneaCurenta() });
    f.arata(true);
}

void SoferActualizare::eroare(const QString &mesaj, Inchidere confirmare)
{
    f.stare.laConfirmare = confirmaSiInchide(std::move(confirmare));
    f.stare.setPas(StareActualizare::Eroare{ mesaj });
    f.arata(true);
}

void SoferActualizare::descarcareInceputa(Inchidere anulare)
{
    f.stare.laAnulare = std::move(anulare);
    f.stare.setPas(StareActualizare::Descarca{ 0, 0 });
}

// Starts the count again from 0, so it has to come before the first dateSosite of a download.
void SoferActualizare::lungimeAsteptata(quint64 lungime)
{
    f.stare.setPas(StareActualizare::Descarca{ 0, lungime });
}

// lungime is the size of the newly arrived piece, not the sum so far. Pieces that come while
// another step is shown are ignored.
void SoferActualizare::dateSosite(quint64 lungime)
{
    const auto *d = std::get_if<StareActualizare::Descarca>(&f.stare.pas());
    if (!d)
        return;
    const quint64 primit = d->primit + lungime;
    // The total grows when more arrives than was announced: 90 of 100 plus a piece of 20 becomes
    // 110 of 110, so the received part never exceeds the total.
    f.stare.setPas(StareActualizare::Descarca{ primit, std::max(d->total, primit) });
}

void SoferActualizare::extragereInceputa()
{
    f.stare.setPas(StareActualizare::Pregateste{ 0 });
}

void SoferActualizare::progresExtragere(double progres)
{
    f.stare.setPas(StareActualizare::Pregateste{ progres });
}

void SoferActualizare::gataDeInstalat(Raspuns raspuns)
{
    auto ales = alegere(std::move(raspuns));
    f.stare.laAlegere = [ales](StareActualizare::Alegere x) { ales(int(x)); };
    f.stare.setPas(StareActualizare::GataDeInstalat{});
    f.arata(true);
}

void SoferActualizare::seInstaleaza(bool, Inchidere)
{
    f.stare.setPas(StareActualizare::Instaleaza{});
}

// Nothing is shown here; the service gets its confirmation immediately.
void SoferActualizare::instalatSiRelansat(bool, Inchidere confirmare)
{
    if (confirmare)
        confirmare();
}

void SoferActualizare::aduInFocus()
{
    f.arata(true);
}

void SoferActualizare::renunta()
{
    // The callbacks go before the window closes, so nothing that closing sets off can still answer
    // the service.
    f.stare.laAlegere = nullptr;
    f.stare.laAnulare = nullptr;
    f.stare.laConfirmare = nullptr;
    f.inchide();
}
