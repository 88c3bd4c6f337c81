#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "panel/setari_gazduite.h"

class Buton;
class EtichetaSpatiata;
class QWidget;
class Vedere;

// The settings pane: its rows' views, what they show and what their buttons
// do. The shell creates it and hands it to the panel, which hosts it in its
// lower block and lays it out (panou_setari.cpp builds it,
// panou_setari_randuri.cpp fills the rows and holds their actions).
class PanouSetari : public QObject, public SetariGazduite
{
    Q_OBJECT
public:
    PanouSetari();
    ~PanouSetari() override;
    PanouSetari(const PanouSetari &) = delete;
    PanouSetari &operator=(const PanouSetari &) = delete;

    // What the panel asks of the pane it hosts.
    void construieste(GazdaSetari &gazda, Vedere *parinte) override;
    const VederiSetari &vederi() const override { return m_vederi; }
    void actualizeaza() override;

    // The start modes, in pill order: the word stored under START_MODE, the
    // pill's title and the status line while it is chosen.
    struct ModPornire
    {
        QString cheie;
        QString nume;
        QString descriere;
    };
    static const QList<ModPornire> &moduri();
    // The legal line's phrases and the documents they link to, in order.
    static const QList<std::pair<QString, QString>> &legaturiLegale();
    static QString adresaSuport();

    // The rows' views, in row order: access, login, pill, start mode,
    // verification, backup, support.
    Vedere *blocSetari = nullptr;
    EtichetaSpatiata *stAcces = nullptr;
    EtichetaSpatiata *stLogin = nullptr;
    EtichetaSpatiata *stPastila = nullptr;
    EtichetaSpatiata *stMod = nullptr;
    EtichetaSpatiata *stVerif = nullptr;
    EtichetaSpatiata *stBackup = nullptr;
    EtichetaSpatiata *stSuport = nullptr;
    QWidget *contAcces = nullptr;
    QWidget *contLogin = nullptr;
    QWidget *contPastila = nullptr;
    QWidget *contVerif = nullptr;
    QWidget *contSuport = nullptr;
    QWidget *contGata = nullptr;
    QWidget *comBackup = nullptr;
    QList<QWidget *> pastileMod;
    Vedere *sepSetari = nullptr;
    QWidget *stDocs = nullptr; // the legal line, a text view with links
    QList<EtichetaSpatiata *> titluriSetari;

    // The buttons inside the row cards and the mode pills (same order as
    // pastileMod).
    Buton *bAcces = nullptr;
    Buton *bLogin = nullptr;
    Buton *bPastila = nullptr;
    Buton *bVerif = nullptr;
    QList<Buton *> butoaneMod;

    // The last access probe: none while undetermined.
    std::optional<bool> accesStare;
    bool accesInCurs = false;

    bool backupActiv() const;
    QString backupDisc() const;
    bool verificareActiva() const;
    // Mounted, non-internal drives of the list other than the destination.
    QStringList candidatiBackup() const;
    // Cards first, then the mounted non-internal local drives.
    QStringList caiAcces() const;

    // Probes the folder on the disk queue; apoi gets only a determined
    // result. A probe asked while one runs is dropped, apoi included.
    void verificaAccesInFundal(const QString &cale, std::function<void(bool)> apoi = {});

    void verificaAcces();
    void comutaLogin();
    void comutaPastila();
    void comutaVerificare();
    void comutaBackup();
    void alegeMod(int index);
    void gataSetari();
    void scrieSuportului();

private:
    // The panel hosting the pane; set by construieste.
    GazdaSetari *m_gazda = nullptr;
    VederiSetari m_vederi;
};
