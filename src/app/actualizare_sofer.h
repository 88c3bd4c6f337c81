#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class FereastraActualizare;

// What the update service shows of an offered build.
struct ActualizareOferita
{
    QString versiune;
    // HTML release notes, none when the feed has none.
    std::optional<QString> descriere;
    bool critica = false;
};

// The service's side of the conversation: every step a user could see goes
// through one of these calls, on the main thread. Reply values: 1 install,
// 0 skip this version, 2 later.
class ISoferActualizare
{
public:
    virtual ~ISoferActualizare() = default;
    using Raspuns = std::function<void(int)>;
    using Inchidere = std::function<void()>;

    // Whether automatic checks may run; the reply is given true to allow them.
    virtual void permisiuneVerificari(std::function<void(bool automat)> raspuns) = 0;
    virtual void cautareUtilizator(Inchidere anulare) = 0;
    // etapa 0: not downloaded yet; any other value: already downloaded.
    virtual void actualizareGasita(const ActualizareOferita &a, int etapa, Raspuns raspuns) = 0;
    virtual void noteDescarcate(const QByteArray &date) = 0;
    virtual void noteEsuate(const QString &eroare) = 0;
    virtual void niciunaGasita(const QString &eroare, Inchidere confirmare) = 0;
    virtual void eroare(const QString &mesaj, Inchidere confirmare) = 0;
    virtual void descarcareInceputa(Inchidere anulare) = 0;
    virtual void lungimeAsteptata(quint64 lungime) = 0;
    virtual void dateSosite(quint64 lungime) = 0;
    virtual void extragereInceputa() = 0;
    virtual void progresExtragere(double progres) = 0;
    virtual void gataDeInstalat(Raspuns raspuns) = 0;
    virtual void seInstaleaza(bool aplicatiaOprita, Inchidere reincearcaOprirea) = 0;
    virtual void instalatSiRelansat(bool relansat, Inchidere confirmare) = 0;
    virtual void aduInFocus() = 0;
    virtual void renunta() = 0;
};

// The user driver: turns each step into a state of the update window and the
// window's buttons into the service's replies. It never draws.
class SoferActualizare : public QObject, public ISoferActualizare
{
    Q_OBJECT
public:
    // Drives FereastraActualizare::shared().
    SoferActualizare();
    explicit SoferActualizare(FereastraActualizare &f);

    void permisiuneVerificari(std::function<void(bool)> raspuns) override;
    void cautareUtilizator(Inchidere anulare) override;
    void actualizareGasita(const ActualizareOferita &a, int etapa, Raspuns raspuns) override;
    void noteDescarcate(const QByteArray &) override { }
    void noteEsuate(const QString &) override { }
    void niciunaGasita(const QString &eroare, Inchidere confirmare) override;
    void eroare(const QString &mesaj, Inchidere confirmare) override;
    void descarcareInceputa(Inchidere anulare) override;
    void lungimeAsteptata(quint64 lungime) override;
    void dateSosite(quint64 lungime) override;
    void extragereInceputa() override;
    void progresExtragere(double progres) override;
    void gataDeInstalat(Raspuns raspuns) override;
    void seInstaleaza(bool aplicatiaOprita, Inchidere reincearcaOprirea) override;
    void instalatSiRelansat(bool relansat, Inchidere confirmare) override;
    void aduInFocus() override;
    void renunta() override;

    // The service's reply value for each choice, by the choice's position.
    static int valoare(int alegere);

private:
    QString versiuneaCurenta() const;
    std::function<void(int)> alegere(Raspuns raspuns) const;
    Inchidere confirmaSiInchide(Inchidere confirmare);

    FereastraActualizare &f;
};
