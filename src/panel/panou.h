#pragma once

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "controls/text_atribuit.h"
#include "flow/flux_import.h"
#include "panel/asezare_calcul.h"
#include "panel/ecrane.h"
#include "panel/setari_gazduite.h"
#include "services/motor/motor.h"
#include "services/volume/volum.h"

class Animatie;
class Buton;
class ButonMana;
class Capsula;
class DocLista;
class EtichetaSpatiata;
class Fereastra;
class IconMat;
class Inel;
class InelIcon;
class Oglinda;
class PanouGalerie;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QWidget;
class Radacina;
class Semn;
struct AspectSus;
class Vedere;

// The panel: one per process, created by the application shell once
// launching has finished and kept for the life of the process. It owns its
// window, the capsule, the logo, every view of the open panel and the mirror
// pills on the other displays.
//
// The card import flow is its FluxImport (flux()): the panel reads the flow's
// state, connects its buttons to the flow's actions and redraws on the flow's
// signals; it decides nothing the flow decides. The settings pane is the
// shell's object, hosted through setari_gazduite.h. The member functions are
// defined in files named for their feature: the window, layout pass,
// transitions and animations in src/panel/panou_*.cpp, the views of the
// flow in src/panel/vederi/.
//
// Each feature keeps its declarations in a block of its own, marked with a
// comment; the data members are private, in one block at the end.
class Panou : public QObject, private GazdaSetari
{
    Q_OBJECT
    // The panel's tests, the scene tool and the benchmarks look at its views
    // and state directly (SondaPanou for code outside a test class).
    friend class TstPanou;
    friend class TstAsezare;
    friend class TstTranzitii;
    friend class TstOglinzi;
    friend class TstOglinziXvfb;
    friend class TstGalerieXvfb;
    friend class TstTinte;
    friend class TstTasteXvfb;
    friend class TstRanduriDiscuri;
    friend class TstGalerie;
    friend class TstPanouStart;
    friend class TstTavaXvfb;
    friend class TstSosireCard;
    friend class TstListaCarduri;
    friend class TstDelegat;
    friend class TstMeniu;
    friend class TstMontareDiscuri;
    friend class TstLoc;
    friend class TstInstanta;
    friend class TstLocShare;
    friend class TstLinieBackup;
    friend class TstImportCapLaCap;
    friend class TstIesiriMotor;
    friend class TstPanouReal;
    friend class TstSetari;
    friend class TstNumarare;
    friend class TstSuportEmail;
    friend struct SondaPanou;

public:
    // setari: the settings pane to host, the shell's; a panel may host none.
    explicit Panou(std::unique_ptr<SetariGazduite> setari = nullptr);
    ~Panou() override;
    Panou(const Panou &) = delete;
    Panou &operator=(const Panou &) = delete;

    // ------------------------------------------------------------------
    // The panel: its window, capsule and views (panou_fereastra.cpp,
    // panou_vederi.cpp)
    // ------------------------------------------------------------------

    // The open panel is shown; its window (the capsule's, the pill's).
    bool esteDeschis() const { return deschis; }
    Fereastra *fereastra() const { return win; }

    // Set while a transition runs; every change re-pins the logo.
    bool ancoraSus() const { return m_ancoraSus; }
    void seteazaAncoraSus(bool a);
    void potrivesteMascaJos();

    // ------------------------------------------------------------------
    // The card import flow (flow/flux_import.h)
    // ------------------------------------------------------------------

    FluxImport &flux() { return m_flux; }
    const FluxImport &flux() const { return m_flux; }

    // ------------------------------------------------------------------
    // The panel's operations
    // ------------------------------------------------------------------

    // Window and timers (panou_fereastra.cpp, panou_cronuri.cpp).
    void programeazaAsteptarea();
    void programeazaRestrangerea();
    void extinde();
    // What the park timer does when it fires.
    void verificaParcarea();
    bool parcareaPermisa() const;

    // Displays (panou_ecrane.cpp).
    static DescriereEcran ecranIntern();
    static DescriereEcran ecranMouse();
    static quint32 idEcran(const DescriereEcran &e) { return e.id; }
    static GeometrieEcran geometrie(const DescriereEcran &e) { return ::geometrie(e); }
    std::optional<DescriereEcran> ecranAles() const;
    double cardH() const;
    static bool pastilaActiva();
    void mutaPe(const DescriereEcran &e);
    void asaza(bool lat);
    QRectF cadruSemn(double w, bool lat, bool repaus) const;
    // The display configuration changed; display changes are coalesced
    // into one queued call of it.
    void ecraneSchimbate();

    // Logo (panou_logo.cpp).
    void construiesteSemn(double marime);

    // View tree (panou_vederi.cpp).
    void construiesteContinut();
    Buton *pill(const QString &titlu, const QColor &fg, void (FluxImport::*actiune)());
    EtichetaSpatiata *sect(const QString &titlu);

    // Layout: the pass's entry aseaza (panou_tranzitii.cpp) and the pass
    // itself (panou_asezare.cpp); the logo's pin and the buttons' fade
    // (panou_treceri.cpp); the height animation (panou_inaltime.cpp).
    void aseaza();
    void asezaAcum();
    void lipesteSemnul();
    void ascundeButoane(bool ascunde);
    // The open capsule's height, from its model frame to la, on the clock;
    // ease-in-out cubic when moale, else ease-out cubic.
    void animeazaInaltime(
        double la, double durata, bool moale = true, std::function<void()> gata = {});

    // Opening and closing (panou_deschidere.cpp).
    void deschide();
    void inchide();
    void arataPastila();
    void comuta();

    // Mirror pills (panou_oglinzi.cpp).
    void actualizeazaOglinzi();

    // ------------------------------------------------------------------
    // Mirror pills and moving between displays (panou_oglinzi.cpp)
    // ------------------------------------------------------------------

    // The display's pill, made when it has none; owned by oglinzi.
    Oglinda *oglindaPentru(const DescriereEcran &e);
    // Opens the panel on the display of that number; each pill's click.
    void deschidePe(quint32 n);
    // Hides every pill and drops them all.
    void golesteOglinzile();

    // ------------------------------------------------------------------
    // The hosted settings pane (panou_setari_gazda.cpp)
    // ------------------------------------------------------------------

    // The pane hosted, if any: the shell's; a panel without one shows an
    // empty settings block.
    SetariGazduite *setariGazduite() const { return m_setariGazduite.get(); }
    // The settings are shown; the layout pass, the transitions and the
    // flow's passes read it. Written through seteazaSetari only.
    bool setariDeschise() const override { return setari; }
    void seteazaSetari(bool deschise);
    // Builds the hosted pane's views into the lower block, with the panel's.
    void construiesteSetari();
    // The hosted pane's rows from the configuration and the system.
    void actualizeazaSetari();
    // The gear and "Setări": shows the settings, which stops a countdown.
    void deschideSetari();

    // ------------------------------------------------------------------
    // The layout pass, its texts, the text crossfades, the icon fold, the
    // lower block and the settings layout (panou_asezare.cpp,
    // panou_texte.cpp, panou_treceri.cpp, panou_iconite.cpp, panou_jos.cpp)
    // ------------------------------------------------------------------

    // A label as it was before a change, for its crossfade.
    struct UrmaText
    {
        TextAtribuit text;
        QRectF cadru;
        bool ascuns = true; // hidden, or showing no text
    };

    UrmaText urma(const EtichetaSpatiata *e) const;
    void treci(EtichetaSpatiata *e, const UrmaText &vechi, double dupa);
    void stingeCopie(
        const UrmaText &vechi, Qt::Alignment aliniere, double dupa, double durata, double dy);
    void aprinde(QWidget *v, double dupa, double durata, double dy);
    void strangeIconite();
    void iconiteCopiere(bool aratate, double dupa);

    void derulazaJos(double dy);
    // How far the lower block overhangs the display (0 when it fits).
    double depasireJos() const { return inaltimi.depasire; }

    // Pieces of the pass, in its order.
    std::optional<double> inaltimeEcranAles() const;
    void asezaTransfer(const CadreSus &f);
    void asezaCard(const CadreSus &f, const Inaltimi &i, const QString &drive,
        const QString &folder, AspectSus &a);
    void asezaSetariSus(const CadreSus &f, bool primaPornireGata);
    void asezaRepaus(const CadreSus &f, AspectSus &a);
    void asezaFinisat(const CadreSus &f, AspectSus &a);
    void texteRepaus();
    void pornesteCronLoc();
    void anuntaScoatereaCardului(const QString &titlu);
    void asezaJos(const Inaltimi &i);
    void asezaRanduriSetari();
    void asezaBlocurile();

protected:
    // The local event monitor (left press and key press on the panel
    // window), and Return/Escape after it.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool monitor(QEvent *e);
    void fereastraACheie();
    void laIntrareCapsula();
    void urmaresteEcrane();
    void programeazaEcranele();
    void actualizeazaForma();

    // The invisible button whose key is Escape.
    Buton *m_escape = nullptr;
    bool m_ancoraSus = false;
    bool m_ecraneProgramate = false;
    // A double click whose press the monitor swallowed is swallowed too.
    bool m_apasareInghitita = false;

    // ------------------------------------------------------------------
    // Transitions: card choreography (panou_inaltime.cpp), the transition
    // chooser (panou_tranzitii.cpp), opening and closing
    // (panou_deschidere.cpp)
    // ------------------------------------------------------------------
public:
    // The three status lines as they were before a layout pass.
    struct TexteVechi
    {
        UrmaText mare;
        UrmaText mic;
        UrmaText mic2;
    };
    // A card entering (intra) or leaving, staged after the layout pass;
    // dinainte is the lower block as it looked before it.
    void coregrafieCard(
        bool intra, double hNoua, const TexteVechi &vechi, const QPixmap &dinainte = QPixmap());
    // The last step of every card transition: views back at rest.
    void incheieTranzitia();
    // Ends a running height animation at once, at its target, with its
    // completion; nothing when none runs.
    void terminaInaltimea();

    // Spring durations: each spring's own settling time.
    static double durataArcul();
    static double durataArcLovit();

private:
    // The shared rise step of both removal transitions.
    void urcaDupaScoatere(
        double durata, const std::function<void()> &texte, const std::function<void()> &gata);
    void scoateBlocCard();
    void strangeLent();
    // Minimum y of tHard in continut's design coordinates.
    double yTitluHard() const;

    FluxImport m_flux;

    // Bumped by every opening and closing: a delayed step of an older one
    // does not run.
    quint64 m_generatie = 0;
    // Bumped by every opening only.
    quint64 m_deschideri = 0;
    // The logo follows its spring once the first opening installed it.
    bool m_arculPeSemn = false;
    double m_inaltimeTinta = 0;
    std::function<void()> m_inaltimeGata;
    // The height animation's completion: what it was given, then the layout
    // pass that was asked for while it ran.
    void incheieInaltimea();

    // Each feature below keeps its own block; add inside yours only.
public:
    // ------------------------------------------------------------------
    // Import status and progress as shown (src/panel/vederi/stare.cpp);
    // the flow applies the status to the run (FluxImport::aplicaStare)
    // ------------------------------------------------------------------
public:
    // A status pass: the flow's rules, then their result on the views, the
    // timers and the window.
    void aplicaStare(const StareImport &stare);
    // A finished run whose card left the machine ends its finish; the panel
    // closes 1.2 s later unless something came meanwhile.
    void verificaScoatereaFizica();
    bool cardFizicPrezent() const;
    // The two icons' fill levels and kinds from the progress fraction.
    void actualizeazaNivel(double fr);
    // ------------------------------------------------------------------
    // Start, countdown, pause and stop, and the destination check: their
    // views (src/panel/vederi/start.cpp); the actions are the flow's
    // ------------------------------------------------------------------
public:
    // Connects the views to the flow's signals of these features.
    void legaStart();
    // The pause button's title for the engine's pause state.
    void arataPauza(bool pauzat);
    // The idle START ring: ready (white on green), not ready (grey on the
    // dim ring), empty while starting, GATA when nothing is left to copy.
    void asezaInelStart(bool gata);
    // ------------------------------------------------------------------
    // Remembered destinations and the destination folder: the folder field,
    // the picker and the confirmation line (src/panel/vederi/tinta.cpp); the
    // flow decides (FluxImport, src/flow/flux_tinte.cpp)
    // ------------------------------------------------------------------
public:
    // Shows the configuration's destination in the folder field.
    void arataTintaInCamp();
    // The folder field is about to be edited; always true.
    bool campIncepeEditarea();
    // What "Alege" hands the flow: the typed folder, empty while the field
    // shows the saved destination.
    QString campScris() const;
    void stingeConfirmarea();

private:
    // Connects the flow's destination and gallery signals to the views.
    void legaTinta();
    void alegeDosar();
    void confirma(const QString &text, const QColor &culoare);
    void arataConfirmarea(const Confirmare &c);
    // The destination was cleared: an empty field, in the typing colour.
    void golesteCampul();
    // ------------------------------------------------------------------
    // Card rows and what the flow's card and drive actions tell the panel
    // (src/panel/vederi/randuri_carduri.cpp)
    // ------------------------------------------------------------------
public:
    // A pencil button on the icon at r inside v; its click calls actiune with id.
    void creionPeIcon(
        QWidget *v, const QRectF &r, void (Panou::*actiune)(const QString &), const QString &id);
    // The card rows, rebuilt from the flow's list each time it is applied;
    // the panel is laid out again when its cards changed.
    void arataCarduri(bool schimbat);

private:
    // The flow's card and drive signals, connected once by the constructor.
    void conecteazaListele();
    QWidget *randCard(const Card &card, int i, int n);
    // ------------------------------------------------------------------
    // Drive list on screen (src/panel/vederi/lista_discuri.cpp,
    // src/panel/vederi/masca_lista.cpp)
    // ------------------------------------------------------------------
public:
    // Rebuilds the rows: deferred while the panel is busy, animated when
    // only some rows come and go, plain otherwise.
    void reincarcaLista();
    void asteaptaListaAmanata();
    // The fade bands over the list's ends, shown while rows lie past them.
    void actualizeazaMascaLista();

private:
    bool listaOcupata() const;
    // The animated rebuild after the leaving rows faded.
    void pasLista(const QStringList &comune, const QStringList &sosite);
    bool eRetea(const QString &cheie) const;

public:
    // ------------------------------------------------------------------
    // Drive rows (src/panel/vederi/randuri_discuri.cpp)
    // ------------------------------------------------------------------
public:
    // Rebuilds every row from the flow's listaCuFantoma() and the destination line;
    // lays the panel out after when cuAsezare.
    void refaLista(bool cuAsezare);
    // The mount word's click: the flow mounts or unmounts what the button's
    // identifier names; sursa waits, inactive, while it does.
    void comutaMontare(const QString &id, Buton *sursa = nullptr);

private:
    QWidget *randDisc(const Volum &v, bool backupPornit, const QString &discBackup);

public:
    // ------------------------------------------------------------------
    // Backup line and ring (src/panel/vederi/linie_backup.cpp)
    // ------------------------------------------------------------------
public:
    // Repaints that ring and line in place from what the flow says of the mirror.
    void actualizeazaBackupUI();
    // ------------------------------------------------------------------
    // Kind and name gallery (src/panel/vederi/galerie.cpp); what it stores is
    // the flow's (FluxImport::salveazaGalerie)
    // ------------------------------------------------------------------
public:
    // The pencils' actions: the gallery for the card at that mount path, or
    // for the drive of that name.
    void galerieCard(const QString &cale);
    void galerieDisc(const QString &nume);
    // Builds and shows the gallery, hanging from ancora when it is given.
    void deschideGalerie(const QString &cheie, const QString &titlu, const QList<FelIcon> &feluri,
        FelIcon curent, const std::optional<Card> &card, QWidget *ancora);
    // A tile's click: moves the mark, stores nothing.
    void alegeDinGalerie(int index);
    // "Renunță" and Escape: closes without storing.
    void inchideGalerie();
    // "Salvează" and Return: closes, and the flow stores the kind, and for a
    // card its medium and new name.
    void salveazaGalerie();
    // ------------------------------------------------------------------
    // Settings pane: the panel's side of hosting it (src/panel/panou_setari_gazda.cpp)
    // ------------------------------------------------------------------
private:
    const FluxImport &fluxGazda() const override { return m_flux; }
    void reaseazaGazda() override;
    void reincarcaGazda() override;
    void inchideSetarile() override;
    void arataEroarea(const QString &text) override;
    // The hosted pane's views; none without a pane.
    const VederiSetari *vederiSetari() const;

    std::unique_ptr<SetariGazduite> m_setariGazduite;
    bool setari = false;

    // ------------------------------------------------------------------
    // Fade bands over a lower block that does not fit the display
    // (src/panel/panou_benzi_jos.cpp)
    // ------------------------------------------------------------------
public:
    // Places and shows them for the blocks' frames and the scroll; made on
    // first use, above the blocks, seeing nothing of the pointer.
    void actualizeazaBenziJos();

    // ------------------------------------------------------------------
    // Delayed transition steps that yield to a newer opening or closing
    // (src/panel/panou_tranzitii.cpp)
    // ------------------------------------------------------------------
private:
    // Runs pas secunde from now, unless the panel opened or closed in
    // between; then the transition is dropped instead (renuntaLaTranzitie).
    void amanaPasTranzitie(double secunde, std::function<void()> pas);
    // A transition given up half way: its flags cleared and its faded views
    // back, with no motion, and one layout pass for what changed meanwhile.
    void renuntaLaTranzitie();

private:
    // The panel's state and views.
    // The six constants, written into the formulas where they are used.
    static constexpr double W = 680;
    static constexpr double H = 1200;
    static constexpr double pastilaH = 78;
    static constexpr double razaColt = 16;
    static constexpr double repausH = 40;
    static constexpr double latW = 600;
    double pastilaW = 220;
    double latH = 700;
    EtichetaSpatiata *nota = nullptr;
    bool gataAnuntat = false;
    QPointer<QTimer> cronGata;
    bool mouseAFostPe = false;
    // Present once armed; stopping it leaves it present until replaced.
    QPointer<QTimer> cronAsteptare;
    bool pastila = false;
    Vedere *sep2 = nullptr;
    EtichetaSpatiata *stVer = nullptr;
    EtichetaSpatiata *stCopy = nullptr;
    Fereastra *win = nullptr;
    Radacina *radacina = nullptr;
    Capsula *capsula = nullptr;
    // The capsule's gradient: black to black, kept as bookkeeping of its frame.
    QRectF gradient;
    Vedere *continut = nullptr;
    Semn *semn = nullptr;
    IconMat *icHard = nullptr;
    IconMat *icTinta = nullptr;
    EtichetaSpatiata *numeHard = nullptr;
    EtichetaSpatiata *numeFolder = nullptr;
    Inel *inel = nullptr;
    EtichetaSpatiata *stareMare = nullptr;
    EtichetaSpatiata *stareMic = nullptr;
    EtichetaSpatiata *stareMic3 = nullptr;
    EtichetaSpatiata *stareMic2 = nullptr;
    bool deschis = false;
    double menuH = 0;
    double rezervaSus = 0;
    quint32 ecranID = 0;
    QHash<quint32, Oglinda *> oglinzi;
    QString ultimRandVerde;
    QString ultimTitluCard;
    int stareSus = 2;
    bool iconiteSeStrang = false;
    bool inScoatere = false;
    bool reasezareDupa = false;
    bool restrans = false;
    // Re-armed with its own handler by the card import flow too: each arm
    // replaces the timer together with what it does.
    QPointer<QTimer> cronRestrangere;
    Vedere *blocSus = nullptr;
    Vedere *blocJos = nullptr;
    bool cardLaZi = false;
    QPointer<QTimer> cronLoc;
    QString ultimLoc;
    bool strangereLenta = false;
    bool cardTocmaiAscuns = false;
    // The running height animation (animeazaInaltime); cleared by it before
    // its completion runs.
    QPointer<Animatie> cronInaltime;
    // The panel's own level, saved while an import runs it at the normal level.
    std::optional<int> nivelInalt;
    bool inDeschidere = false;
    bool transferVizibil = false;
    bool campArataTinta = false;
    Vedere *blocCard = nullptr;
    EtichetaSpatiata *tCard = nullptr;
    EtichetaSpatiata *tHard = nullptr;
    Vedere *listaHard = nullptr;
    QScrollArea *derulareHard = nullptr;
    DocLista *docHard = nullptr;
    QList<QWidget *> benziLista;
    Vedere *sep1 = nullptr;
    EtichetaSpatiata *tFolder = nullptr;
    Vedere *campCont = nullptr;
    QWidget *creeazaCont = nullptr;
    QLineEdit *campFolder = nullptr;
    Buton *btnCreeaza = nullptr;
    Buton *btnSterge = nullptr;
    EtichetaSpatiata *confirmare = nullptr;
    QWidget *btnStart = nullptr;
    QWidget *startCont = nullptr;
    ButonMana *btnInelStart = nullptr;
    Buton *bPauzaRef = nullptr;
    Buton *bStopRef = nullptr;
    QWidget *bPauzaCont = nullptr;
    QWidget *bStopCont = nullptr;
    Buton *btnSetari = nullptr;
    Buton *txtSetari = nullptr;
    static constexpr double tStinge = 0.55;
    static constexpr double tAprinde = 0.8;
    static constexpr double tSuprapunere = 0.35;
    // The heights of the last pass. A lower block too tall for the display
    // hangs from the upper one and scrolls by derulareJos (0 to
    // inaltimi.depasire) under the wheel.
    Inaltimi inaltimi;
    double derulareJos = 0;
    QObject *rotitaJos = nullptr; // the wheel over the panel, for that scroll
    // Layout passes made by aseaza (a probe for tests and tools).
    int treceri = 0;
    // Layout passes run, however they were asked, and status passes applied
    // (probes for tests and tools).
    int asezari = 0;
    int treceriStare = 0;
    // The 0.05 s re-read while a quick finish is shown as running; null otherwise.
    QPointer<QTimer> cronRitm;
    // The pending fade of a success text on the confirmation line.
    QPointer<Animatie> cronConfirmare;
    QList<QWidget *> randuriCard;
    // The margin around the rows inside docHard.
    static constexpr double aerLista = 6;
    // A rebuild waits for the panel to be idle.
    bool listaAmanata = false;
    // The rows on screen: their keys in order ("antet" included), the view of
    // each key, and the keys of mounted network shares.
    QStringList cheiAfisate;
    QHash<QString, QWidget *> randPeCheie;
    QSet<QString> vecheShare;
    // The name button of every row, in list order.
    QList<Buton *> randuri;
    // The ring and subtitle of the backup drive's row, handed over by the row
    // builder at each rebuild (cleared first, set only while the backup is on).
    QPointer<InelIcon> inelBackup;
    QPointer<EtichetaSpatiata> subBackup;
    // The subtitle's own text and colour, shown while the mirror has nothing
    // to report.
    QString subBackupNormal;
    std::optional<QColor> subBackupCuloare;
    // The open gallery; null while none is open.
    QPointer<PanouGalerie> galerie;
    // What it edits: the memory key, the card's mount path (none for a
    // drive), the kinds offered and the one chosen so far. Kept after it
    // closes.
    QString galCheie;
    std::optional<QString> galCard;
    QList<FelIcon> galFeluri;
    FelIcon galAles = FelIcon::hdd;
    // The card-name field of the open card gallery.
    QPointer<QLineEdit> galNume;
    // Band 0 under the upper block, shown while the lower block is scrolled;
    // band 1 at the capsule's bottom edge, shown while more of it lies below.
    QList<QWidget *> benziJos;
};
