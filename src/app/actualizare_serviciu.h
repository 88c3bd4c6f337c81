#pragma once

#include "app/actualizare_sofer.h"
#include "services/actualizare/arhiva.h"
#include "services/actualizare/flux.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QTimer;
class QNetworkReply;

// Our own update service: reads the signed feed, downloads and proves the
// archive, builds the new tree beside the install prefix and swaps it in.
// Nothing is installed unless the manifest's Ed25519 signature verifies
// against the built-in key and the archive matches the manifest.
class ServiciuActualizare : public QObject
{
    Q_OBJECT
public:
    struct Config
    {
        QUrl flux;
        // The raw 32-byte public key; empty refuses every install.
        QByteArray cheie;
        // The prefix to replace, read before any swap.
        QString prefix;
        quint64 buildCurent = 0;
        QString versiuneCurenta;
        // The service's memory (actualizari.json).
        QString fisierStare;
        // An import or a backup is working: an install waits.
        std::function<bool()> ocupat;
        // Starts the new program and ends this one; tests record it.
        std::function<void(const QString &executabil)> relanseaza;
        qint64 limitaFlux = 1 << 20;
        LimiteArhiva limiteArhiva;
        // Silence that ends a transfer, and the whole time the feed and the
        // archive may each take: a server that trickles never holds a
        // cycle for ever.
        int timpTransferMs = 30000;
        int limitaFluxMs = 120000;
        int limitaDescarcareMs = 3600000;
        // Seconds: the first automatic check after start, the re-test of
        // whether one is due, the pause between two busy checks.
        double primaVerificare = 60;
        double reverificare = 3600;
        double asteptareOcupat = 2;
    };

    ServiciuActualizare(ISoferActualizare &sofer, Config config, QObject *parinte = nullptr);
    ~ServiciuActualizare() override;

    // Cleans what an earlier run left, acknowledges a finished install and
    // schedules the automatic checks.
    void porneste();
    // A check the user asked for, with its window.
    void cautaAcum();
    // A cycle is running (check, download, waiting for an answer, install).
    bool inCiclu() const { return m_ciclu; }
    // The automatic check due now, if one is (tests call it instead of waiting).
    void verificareAutomata();

    // The four texts a failure is shown with.
    static QString textFlux();
    static QString textSemnatura();
    static QString textDescarcare();
    static QString textInstalare(const QString &detaliu);

private:
    enum class Faza { Nimic, Flux, AsteaptaRaspuns, Descarca, Extrage, Gata, Instaleaza };

    QJsonObject citesteMemorie() const;
    void scrieMemorie(const QJsonObject &o) const;
    bool configValida() const;
    void incepe(bool utilizator);
    void fluxPrimit(QNetworkReply *r);
    void raspunsGasita(int r);
    void descarca();
    void dateDescarcate();
    void descarcareTerminata();
    void extrage();
    void extras(RezultatArhiva r);
    void raspunsGata(int r);
    void instaleazaCandLiber();
    void instaleaza();
    // Ends the cycle with a failure: shown when the user sees the cycle,
    // logged otherwise.
    void esec(const QString &text, const QString &jurnal);
    void termina();
    void curata();
    QNetworkReply *cere(const QUrl &url, int limitaMs);
    // Hands the data not yet reported to the driver, at most a few times a
    // second (each report lays the window out again) unless toate.
    void raporteazaDate(bool toate);
    void programeaza(double secunde);

    ISoferActualizare &m_sofer;
    Config m_c;
    QNetworkAccessManager *m_retea = nullptr;
    QPointer<QNetworkReply> m_raspuns;
    QPointer<QTimer> m_cron;
    QPointer<QTimer> m_asteptare;
    bool m_ciclu = false;
    bool m_utilizator = false;
    Faza m_faza = Faza::Nimic;
    // Grows with every cycle, so late callbacks of an ended one are ignored.
    quint64 m_generatie = 0;
    std::optional<ArticolFlux> m_articol;
    QString m_staging;
    std::unique_ptr<QFile> m_fisier;
    QCryptographicHash m_hash{ QCryptographicHash::Sha256 };
    quint64 m_primit = 0;
    quint64 m_neraportat = 0;
    QElapsedTimer m_ultimRaport;
    bool m_depasit = false;
    // The unpacking thread still writes into the staging.
    bool m_extragere = false;
    std::shared_ptr<std::atomic<bool>> m_oprire;
};
