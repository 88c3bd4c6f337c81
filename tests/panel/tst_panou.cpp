// The panel object as built: its window and capsule on the chosen display,
// the logo, the view tree, the event monitor and the park and collapse
// timers. The flow is the real one with scans that find what the test lists
// (flux_test.h), the settings pane the stand-in of setari_proba.h.
#include <QtTest>

#include <QAbstractButton>
#include <QCursor>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <memory>

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/timp_test.h"
#include "controls/vedere.h"
#include "flux_test.h"
#include "panel/panou.h"
#include "panel/semn.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "setari_proba.h"
#include "sonda_panou.h"

Q_DECLARE_METATYPE(Greutate)

// The flow's scans find what the test lists.
static ScanariTest scanari;

namespace {

// Displays described by the test: a built-in one with a notch, listed after
// an external primary, and a pointer that the test moves.
struct FurnizorTest : FurnizorEcrane
{
    QList<DescriereEcran> lista;
    QPointF pozitie;
    QList<DescriereEcran> ecrane() const override { return lista; }
    QPointF mouse() const override { return pozitie; }
};

DescriereEcran externPrincipal()
{
    DescriereEcran d;
    d.nume = QStringLiteral("HDMI-1");
    d.id = 7;
    d.cadru = QRectF(0, 0, 1920, 1080);
    d.cadruVizibil = QRectF(0, 0, 1920, 1056);
    d.principal = true;
    return d;
}

DescriereEcran internCuNotch()
{
    DescriereEcran d;
    d.nume = QStringLiteral("eDP-1");
    d.id = 3;
    d.cadru = QRectF(1920, 0, 1512, 982);
    d.cadruVizibil = QRectF(1920, 0, 1512, 945);
    d.susSigur = 37;
    d.zonaStanga = QRectF(1920, 945, 756 - 92.5, 37);
    d.zonaDreapta = QRectF(1920 + 756 + 92.5, 945, 1512 - 756 - 92.5, 37);
    d.intern = true;
    return d;
}

QList<QWidget *> copii(const QWidget *p)
{
    QList<QWidget *> l;
    // The edge of a painted clip (seteazaDecupareDe) is drawing, not a subview.
    for (QObject *o : p->children())
        if (auto *w = qobject_cast<QWidget *>(o);
            w && !w->isWindow() && w->objectName() != QLatin1String("_decupare"))
            l.append(w);
    return l;
}

QRect formaFerestrei(const Panou &p)
{
    return SondaPanou(p).win->mask().boundingRect();
}

QPoint mijloc(const QWidget *w, const QWidget *in)
{
    return w->mapTo(in, w->rect().center());
}

} // namespace

class TstPanou : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void construit();
    void peEcranulIntern();
    void mutaPeAltEcran();
    void ecranulMouseului();
    void schimbarileDeEcranSeAduna();
    void cardH_data();
    void cardH();
    void pastilaActiva();
    void semnul();
    void semnulFaraInter();
    void ordineaVederilor();
    void stiluri_data();
    void stiluri();
    void ascunseLaConstructie();
    void actiunileButoanelor();

    void clicPePastila();
    void clicPeLangaPastila();
    void restransClicuri_data();
    void restransClicuri();
    void restransTaste();
    void returnCreeazaOdata();
    void fiecareEvenimentReamanaRestrangerea();
    void restrangereaDupaImport();
    void cheiaRefaceNivelul();
    void cronAsteptare();
    void parcareaInchide();

private:
    void deschisCuBlocuri();
    // The panel hosting a stand-in settings pane, as the program hosts the shell's.
    void construieste();
    std::unique_ptr<Panou> p;
    SetariProba *setari = nullptr;
    FurnizorTest *furnizor = nullptr;
    // The opening and closing motions run on it; each test starts it afresh.
    std::unique_ptr<TimpTest> t;
};

void TstPanou::init()
{
    QFile::remove(CONF());
    QFile::remove(STARE());
    QDir().mkpath(QFileInfo(CONF()).path());
    t = std::make_unique<TimpTest>();
    construieste();
}

void TstPanou::construieste()
{
    auto s = std::make_unique<SetariProba>();
    setari = s.get();
    p = std::make_unique<Panou>(std::move(s));
    scanari.leaga(p->flux());
}

void TstPanou::cleanup()
{
    p.reset();
    t.reset();
    FurnizorEcrane::foloseste(nullptr);
    delete furnizor;
    furnizor = nullptr;
    QCursor::setPos(0, 0);
    QFile::remove(CONF());
}

// On the default offscreen screen (800 x 800, no bar): the window hangs 60
// above the top edge, centred; the capsule is the construction pill; the
// window's shape is the capsule; nothing is shown yet.
void TstPanou::construit()
{
    QCOMPARE(p->menuH, 60.0);
    QCOMPARE(p->pastilaW, 220.0);
    QCOMPARE(p->rezervaSus, 60.0);
    QVERIFY(p->ecranID != 0);
    QCOMPARE(p->win->geometry(), QRect(400 - 340, -60, 680, 1200));
    QCOMPARE(p->win->nivel(), Nivel::Status + 1);
    QVERIFY(p->win->isHidden());
    QCOMPARE(p->capsula->geometry(), QRect(340 - 110, 0, 220, 60 + 78));
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());
    QCOMPARE(p->capsula->aspect().colturi, unsigned(Aspect::StangaJos | Aspect::DreaptaJos));
    QCOMPARE(p->capsula->aspect().raza, 16.0);
    QCOMPARE(p->continut->alpha(), 0.0);
    QCOMPARE(Cadru::cadru(p->continut), Cadru::limite(p->capsula));
    QCOMPARE(Cadru::masca(p->continut), unsigned(Cadru::LatimeSiInaltime));
    QVERIFY(!p->deschis && !p->pastila);
    // The first layout ran and asked the neighbours for what it shows.
    QCOMPARE(setari->construiri, 1);
    QCOMPARE(p->setariGazduite(), setari);
    QVERIFY(setari->gazda && !setari->gazda->setariDeschise());
    QVERIFY(p->asezari >= 1);
}

void TstPanou::peEcranulIntern()
{
    p.reset();
    furnizor = new FurnizorTest;
    furnizor->lista = { externPrincipal(), internCuNotch() };
    FurnizorEcrane::foloseste(furnizor);
    construieste();
    // The built-in display wins over the primary.
    QCOMPARE(p->ecranID, 3u);
    QCOMPARE(p->menuH, 97.0);
    QCOMPARE(p->pastilaW, 185.0);
    QCOMPARE(p->win->cadru(), QRectF(1920 + 756 - 340, 982 - 1140, 680, 1200));
    QCOMPARE(Cadru::cadru(p->capsula), QRectF(340 - 92.5, 0, 185, 97 + 78));

    // Without a built-in display: the primary.
    furnizor->lista = { internCuNotch(), externPrincipal() };
    furnizor->lista[0].intern = false;
    QCOMPARE(Panou::ecranIntern().id, 7u);
    furnizor->lista[1].principal = false;
    QCOMPARE(Panou::ecranIntern().id, 3u);
}

void TstPanou::mutaPeAltEcran()
{
    TimpTest timp;
    furnizor = new FurnizorTest;
    furnizor->lista = { externPrincipal(), internCuNotch() };
    FurnizorEcrane::foloseste(furnizor);

    // A running frame animation is dropped: the pill lands where the move puts it.
    p->pastila = true;
    Grup(1.0).cadru(p->capsula, QRectF(0, 0, 600, 900)).porneste();
    timp.avanseaza(0.1);
    p->mutaPe(internCuNotch());
    timp.avanseaza(1.0);
    QCOMPARE(p->ecranID, 3u);
    QCOMPARE(p->win->cadru().topLeft(), QPointF(1920 + 756 - 340, 982 - 1140));
    const QRectF pastila(340 - 92.5, 0, 185, 97 + 40);
    QCOMPARE(p->capsula->geometry(), Cadru::geometrieQt(pastila, QSizeF(680, 1200), true));
    QCOMPARE(Cadru::cadru(p->semn), p->cadruSemn(185, false, true));
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());

    // Closed without the pill: only the bar's height.
    p->pastila = false;
    p->mutaPe(externPrincipal());
    QCOMPARE(p->ecranID, 7u);
    QCOMPARE(p->menuH, 84.0);
    QCOMPARE(p->capsula->geometry(), QRect(340 - 110, 0, 220, 84));
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());

    // Open: the wide capsule, the logo at its open place, and a layout pass.
    p->deschis = true;
    const int treceri = p->asezari;
    p->mutaPe(internCuNotch());
    QCOMPARE(p->capsula->geometry(), QRect(40, 0, 600, 97 + int(p->latH)));
    QCOMPARE(Cadru::cadru(p->semn).topLeft(), QPointF(46, 56));
    QCOMPARE(p->gradient, QRectF(0, 0, 600, 97 + p->latH));
    QCOMPARE(p->asezari, treceri + 1);
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());
}

void TstPanou::ecranulMouseului()
{
    furnizor = new FurnizorTest;
    furnizor->lista = { externPrincipal(), internCuNotch() };
    FurnizorEcrane::foloseste(furnizor);
    furnizor->pozitie = QPointF(2000, 500);
    QCOMPARE(Panou::ecranMouse().id, 3u);
    furnizor->pozitie = QPointF(100, 0);
    QCOMPARE(Panou::ecranMouse().id, 7u);
    // The right and top edges belong to the next display, or to none.
    furnizor->pozitie = QPointF(1920, 10);
    QCOMPARE(Panou::ecranMouse().id, 3u);
    furnizor->pozitie = QPointF(100, 1080);
    QCOMPARE(Panou::ecranMouse().id, 3u);
    furnizor->pozitie = QPointF(-5, -5);
    QCOMPARE(Panou::ecranMouse().id, 3u);
}

// Several display changes in a row reach the panel as one queued call,
// which places the open panel again (one layout pass).
void TstPanou::schimbarileDeEcranSeAduna()
{
    p->deschis = true;
    QCoreApplication::processEvents();
    const int inainte = p->asezari;
    QScreen *s = QGuiApplication::primaryScreen();
    Q_EMIT s->geometryChanged(s->geometry());
    Q_EMIT s->availableGeometryChanged(s->availableGeometry());
    Q_EMIT qApp->primaryScreenChanged(s);
    QCOMPARE(p->asezari, inainte);
    QCoreApplication::processEvents();
    QCOMPARE(p->asezari, inainte + 1);
    QCOMPARE(p->capsula->geometry(), QRect(40, 0, 600, 60 + int(p->latH)));
    Q_EMIT s->geometryChanged(s->geometry());
    QCoreApplication::processEvents();
    QCOMPARE(p->asezari, inainte + 2);
}

void TstPanou::cardH_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("h");
    QTest::newRow("none") << 0 << 112.0;
    QTest::newRow("one") << 1 << 112.0;
    QTest::newRow("three") << 3 << 288.0;
}

void TstPanou::cardH()
{
    QFETCH(int, n);
    QFETCH(double, h);
    scanari.carduri(p->flux(), QList<Card>(n));
    QCOMPARE(p->cardH(), h);
}

void TstPanou::pastilaActiva()
{
    QVERIFY(Panou::pastilaActiva());
    QVERIFY(Conf::set(QStringLiteral("PASTILA"), QString()));
    QVERIFY(Panou::pastilaActiva());
    QVERIFY(Conf::set(QStringLiteral("PASTILA"), QStringLiteral("nu")));
    QVERIFY(!Panou::pastilaActiva());
    QVERIFY(Conf::set(QStringLiteral("PASTILA"), QStringLiteral("da")));
    QVERIFY(Panou::pastilaActiva());
}

// Inter is installed here: the capitals in Inter Black at 19, the two
// letters in Inter Extra Bold enlarged by Black's cap to x-height ratio.
void TstPanou::semnul()
{
    const QList<TextAtribuit> r = textSemn(19);
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].text, QStringLiteral("d"));
    QCOMPARE(r[1].text, QStringLiteral("r"));
    QCOMPARE(r[2].text, QStringLiteral("AVONA"));
    QCOMPARE(r[0].kern, 0.0);
    QCOMPARE(r[1].kern, 2.2);
    QCOMPARE(r[2].kern, 2.2);
    QCOMPARE(r[0].culoare, ORANGE());
    QCOMPARE(r[1].culoare, ORANGE());
    QCOMPARE(r[2].culoare, QColor(Qt::white));
    QCOMPARE(QFontInfo(r[2].font).family(), QStringLiteral("Inter"));
    QCOMPARE(QFontInfo(r[2].font).styleName(), QStringLiteral("Black"));
    QCOMPARE(QFontInfo(r[0].font).styleName(), QStringLiteral("Extra Bold"));
    const QFontMetricsF a(r[2].font);
    QCOMPARE(QFontMetricsF(r[2].font).height(),
        QFontMetricsF(fontPostScript("Inter-Black", 19).value()).height());
    // Fractional sizes stay fractional: 19 x 1.333 is about 25.33, not 25.
    const double b = 19 * a.capHeight() / a.xHeight();
    QVERIFY(std::abs(b - 25.33) < 0.1);
    QFont bExact = r[0].font;
    seteazaMarime(bExact, b);
    QCOMPARE(r[0].font.pointSizeF(), bExact.pointSizeF());
    QVERIFY(r[0].font.pixelSize() <= 0);
    QCOMPARE(r[2].font.pixelSize(), 19);

    // The label is sized to fit the three runs.
    const QSizeF m = p->semn->marimePotrivita();
    QCOMPARE(Cadru::cadru(p->semn).size(), m);
    QVERIFY(m.width() > 60 && m.width() < 140);
    QVERIFY(m.height() > 19 && m.height() < 40);
}

void TstPanou::semnulFaraInter()
{
    const QFont f = fontInter({ QStringLiteral("Nimic-Black") }, 19, Greutate::Black);
    QCOMPARE(f, fontSistem(19, Greutate::Black));
    QVERIFY(!fontPostScript(QStringLiteral("Nimic-Black"), 19));
}

void TstPanou::ordineaVederilor()
{
    QCOMPARE(copii(p->radacina), QList<QWidget *>({ p->capsula }));
    // The logo above the content, so the open panel's lower block leaves it visible.
    QCOMPARE(copii(p->capsula), QList<QWidget *>({ p->continut, p->semn }));
    const QList<QWidget *> c = copii(p->continut);
    QCOMPARE(c.size(), 5);
    QCOMPARE(c[0], p->blocJos);
    QCOMPARE(c[1], p->blocSus);
    auto *escape = qobject_cast<Buton *>(c[2]);
    QVERIFY(escape);
    QCOMPARE(escape->geometry().size(), QSize(0, 0));
    QVERIFY(escape->text().isEmpty());
    // The fade bands of a lower block too tall for the display, over both blocks.
    QCOMPARE(c.mid(3), p->benziJos);

    QCOMPARE(copii(p->blocSus),
        QList<QWidget *>({ p->icHard, p->icTinta, p->inel, p->numeHard, p->numeFolder, p->startCont,
            p->btnInelStart, p->stareMare, p->stareMic, p->stareMic2, p->nota, p->stareMic3,
            p->bPauzaCont, p->bStopCont }));
    QCOMPARE(copii(p->blocJos),
        QList<QWidget *>({ p->blocCard, p->tHard, p->derulareHard, p->benziLista[0],
            p->benziLista[1], p->sep1, p->tFolder, p->campCont, p->creeazaCont, p->confirmare,
            p->sep2, p->stVer, p->stCopy, p->btnSetari, p->txtSetari, setari->vederi().bloc }));
    QCOMPARE(copii(p->blocCard), QList<QWidget *>({ p->tCard }));
    QCOMPARE(p->derulareHard->widget(), p->docHard);
    QCOMPARE(copii(p->docHard), QList<QWidget *>({ p->listaHard }));
    QVERIFY(Cadru::intors(p->docHard));
    QVERIFY(p->btnStart == p->startCont);
    // The glasses are interactive: each comes wrapped in a Hover.
    for (QWidget *g : { p->startCont, p->creeazaCont, p->bPauzaCont, p->bStopCont })
        QVERIFY(qobject_cast<Hover *>(g));
    QVERIFY(p->bPauzaCont->isAncestorOf(p->bPauzaRef));
    QVERIFY(p->bStopCont->isAncestorOf(p->bStopRef));
    QVERIFY(p->creeazaCont->isAncestorOf(p->btnCreeaza));
    QVERIFY(p->campCont->isAncestorOf(p->campFolder));
    QVERIFY(p->campCont->isAncestorOf(p->btnSterge));
    // The clear button lies above the field's containers in the outer one.
    QCOMPARE(copii(p->btnSterge->parentWidget()).last(), p->btnSterge);
}

void TstPanou::stiluri_data()
{
    QTest::addColumn<QString>("vedere");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("marime");
    QTest::addColumn<Greutate>("greutate");
    QTest::addColumn<QColor>("culoare");

    const QColor alb(Qt::white);
    QColor alb50 = alb;
    alb50.setAlphaF(0.5f);
    QTest::newRow("stareMare") << "stareMare"
                               << "Aștept un card" << 22.0 << Greutate::Semibold << alb;
    QTest::newRow("stareMic") << "stareMic"
                              << "" << 13.0 << Greutate::Regular << GRI();
    QTest::newRow("stareMic3") << "stareMic3"
                               << "" << 13.0 << Greutate::Regular << VERDE();
    QTest::newRow("stareMic2") << "stareMic2"
                               << "" << 12.5 << Greutate::Regular << GRI();
    QTest::newRow("numeHard") << "numeHard"
                              << "" << 12.0 << Greutate::Regular << GRI();
    QTest::newRow("numeFolder") << "numeFolder"
                                << "" << 12.0 << Greutate::Regular << GRI();
    QTest::newRow("nota") << "nota"
                          << "" << 12.5 << Greutate::Regular << ORANGE();
    QTest::newRow("confirmare") << "confirmare"
                                << "" << 13.0 << Greutate::Regular << GRI();
    QTest::newRow("tCard") << "tCard"
                           << "SELECȚIE CARD" << 11.0 << Greutate::Semibold << ORANGE();
    QTest::newRow("tHard") << "tHard"
                           << "SELECȚIE HARD" << 11.0 << Greutate::Semibold << ORANGE();
    QTest::newRow("tFolder") << "tFolder"
                             << "FOLDER DESTINAȚIE" << 11.0 << Greutate::Semibold << ORANGE();
    QTest::newRow("stVer") << "stVer"
                           << "v. " PROJECT_VERSION_TEXT << 13.0 << Greutate::Regular << GRI();
    QTest::newRow("stCopy") << "stCopy"
                            << "© 2026 Volantiro" << 13.0 << Greutate::Regular << alb50;
}

void TstPanou::stiluri()
{
    QFETCH(QString, vedere);
    QFETCH(QString, text);
    QFETCH(double, marime);
    QFETCH(Greutate, greutate);
    QFETCH(QColor, culoare);
    const QHash<QString, EtichetaSpatiata *> e{ { "stareMare", p->stareMare },
        { "stareMic", p->stareMic }, { "stareMic3", p->stareMic3 }, { "stareMic2", p->stareMic2 },
        { "numeHard", p->numeHard }, { "numeFolder", p->numeFolder }, { "nota", p->nota },
        { "confirmare", p->confirmare }, { "tCard", p->tCard }, { "tHard", p->tHard },
        { "tFolder", p->tFolder }, { "stVer", p->stVer }, { "stCopy", p->stCopy } };
    EtichetaSpatiata *l = e.value(vedere);
    QVERIFY(l);
    QCOMPARE(l->text(), text);
    QCOMPARE(*l->fontul(), fontSistem(marime, greutate));
    QCOMPARE(*l->culoare(), culoare);
}

void TstPanou::ascunseLaConstructie()
{
    // As the first layout (idle, no card) leaves them: the transfer icons
    // show only during a transfer.
    for (QWidget *w : { static_cast<QWidget *>(p->blocCard), p->startCont,
             static_cast<QWidget *>(p->btnInelStart), static_cast<QWidget *>(p->stareMic2),
             static_cast<QWidget *>(p->stareMic3), static_cast<QWidget *>(p->nota), p->bPauzaCont,
             p->bStopCont, static_cast<QWidget *>(setari->vederi().bloc),
             static_cast<QWidget *>(p->icHard), static_cast<QWidget *>(p->icTinta) })
        QVERIFY2(w->isHidden(), qPrintable(w->metaObject()->className()));
    for (QWidget *w : { static_cast<QWidget *>(p->stareMare), static_cast<QWidget *>(p->stareMic),
             static_cast<QWidget *>(p->inel), p->creeazaCont, static_cast<QWidget *>(p->campCont),
             static_cast<QWidget *>(p->derulareHard) })
        QVERIFY(!w->isHidden());
    QCOMPARE(alphaDe(p->benziLista[0]), 0.0);
    QCOMPARE(alphaDe(p->benziLista[1]), 0.0);
    QCOMPARE(p->icHard->fel(), FelIcon::sd);
    QCOMPARE(p->icTinta->fel(), FelIcon::hdd);
    QCOMPARE(p->campFolder->focusPolicy(), Qt::ClickFocus);
    QVERIFY(!p->campFolder->hasFrame());
    QCOMPARE(p->campFolder->placeholderText(),
        QStringLiteral("Nume folder nou, sau alege unul existent"));
    QCOMPARE(p->campFolder->font().pixelSize(), 14);
    // Its width follows the folder card, 436 wide once laid out.
    QCOMPARE(Cadru::cadru(p->campFolder), QRectF(0, 8, 354 + 26, 18));
    // The folder row where the first layout puts it (lower height 369).
    QCOMPARE(Cadru::cadru(p->campCont), QRectF(28, 175, 436, 34));
    QCOMPARE(Cadru::cadru(p->creeazaCont), QRectF(476, 175, 96, 34));
    QCOMPARE(Cadru::cadru(p->startCont), QRectF(0, 0, 120, 76));
    QCOMPARE(Cadru::cadru(p->bPauzaCont), QRectF(28, 0, 96, 28));
    QCOMPARE(Cadru::cadru(p->bStopCont), QRectF(132, 0, 96, 28));
    // Kept at the card's right edge (flexible left margin).
    QCOMPARE(Cadru::cadru(p->btnSterge), QRectF(380 + 26, 6, 22, 22));
    QCOMPARE(p->btnSterge->simbol(), QStringLiteral("xmark.circle.fill"));
    QCOMPARE(p->btnSetari->simbol(), QStringLiteral("gearshape.fill"));
    QCOMPARE(p->derulareHard->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(p->derulareHard->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(p->derulareHard->frameShape(), QFrame::NoFrame);
    QCOMPARE(p->bPauzaRef->titlu().text, QStringLiteral("Pauză"));
    QCOMPARE(p->bStopRef->titlu().text, QStringLiteral("Oprește"));
    QCOMPARE(p->btnCreeaza->titlu().text, QStringLiteral("Alege"));
    QCOMPARE(p->txtSetari->titlu().text, QStringLiteral("Setări"));
    QCOMPARE(p->stVer->toolTip(), QStringLiteral("build " PROJECT_BUILD_TEXT));
}

// Every control reaches its action on the panel.
void TstPanou::actiunileButoanelor()
{
    auto buton = [](QWidget *in) { return in->findChild<Buton *>(); };
    // With no card START only asks for a destination, once per press.
    QSignalSpy refuzuri(&p->flux(), &FluxImport::startRefuzat);
    buton(p->startCont)->click();
    p->btnInelStart->click();
    QCOMPARE(refuzuri.size(), 2);
    QCOMPARE(p->confirmare->text(), QStringLiteral("Alege întâi un folder destinație."));
    // The destination's buttons reach the real flow: clearing says so, and
    // "Alege" hands it the typed folder, which a drive that is not there refuses.
    QSignalSpy sters(&p->flux(), &FluxImport::tintaStearsa);
    QSignalSpy spus(&p->flux(), &FluxImport::confirmat);
    p->btnSterge->click();
    QCOMPARE(sters.size(), 1);
    QCOMPARE(spus.size(), 1);
    p->flux().ales = QStringLiteral("/nu-exista-acest-disc");
    p->campFolder->setText(QStringLiteral("poze"));
    p->btnCreeaza->click();
    QCOMPARE(sters.size(), 1);
    QCOMPARE(spus.size(), 2);
    QCOMPARE(p->confirmare->text(), QStringLiteral("Nu pot crea folderul: hardul nu e conectat."));
    // Pause and stop write their word to the engine's command file.
    const auto comanda = [] {
        QFile f(COMANDA());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(lipsa)");
    };
    p->bPauzaRef->click();
    QCOMPARE(comanda(), QByteArray("pauza"));
    QVERIFY(p->flux().pauzat);
    p->bStopRef->click();
    QCOMPARE(comanda(), QByteArray("stop"));
    // Each of the two settings buttons shows the settings, which stops a countdown.
    p->flux().secundePornire = 3;
    p->btnSetari->click();
    QVERIFY(p->setariDeschise());
    QCOMPARE(p->flux().secundePornire, 0);
    p->seteazaSetari(false);
    p->flux().secundePornire = 3;
    p->txtSetari->click();
    QVERIFY(p->setariDeschise());
    QCOMPARE(p->flux().secundePornire, 0);
    // Scrolling the drive list updates its fade bands once per change.
    p->seteazaSetari(false);
    deschisCuBlocuri();
    Cadru::seteaza(p->derulareHard, QRectF(0, 0, 600, 100));
    Cadru::seteaza(p->docHard, QRectF(0, 0, 600, 400));
    QCoreApplication::processEvents();
    // The range as the list's rows would give it: at the top only the lower
    // band shows, scrolled both, at the end only the upper one.
    p->derulareHard->verticalScrollBar()->setRange(0, 300);
    p->derulareHard->verticalScrollBar()->setValue(0);
    p->actualizeazaMascaLista();
    QCOMPARE(alphaDe(p->benziLista[0]), 0.0);
    QCOMPARE(alphaDe(p->benziLista[1]), 1.0);
    p->derulareHard->verticalScrollBar()->setValue(30);
    QCOMPARE(alphaDe(p->benziLista[0]), 1.0);
    QCOMPARE(alphaDe(p->benziLista[1]), 1.0);
    p->derulareHard->verticalScrollBar()->setValue(300);
    QCOMPARE(alphaDe(p->benziLista[0]), 1.0);
    QCOMPARE(alphaDe(p->benziLista[1]), 0.0);
}

void TstPanou::clicPePastila()
{
    p->arataPastila();
    QVERIFY(p->pastila);
    QVERIFY(QTest::qWaitForWindowExposed(p->win));
    t->avanseaza(0.5, 30);
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());
    QCOMPARE(p->capsula->geometry(), QRect(230, 0, 220, 100));
    QTest::mouseClick(p->win->windowHandle(), Qt::LeftButton, {}, QPoint(340, 80));
    QVERIFY(p->deschis);
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());
}

// Beside the pill (on the window's transparent part) nothing happens and no
// timer is re-armed.
void TstPanou::clicPeLangaPastila()
{
    p->arataPastila();
    QVERIFY(QTest::qWaitForWindowExposed(p->win));
    p->deschis = true;
    p->mouseAFostPe = true;
    p->programeazaAsteptarea();
    p->deschis = false;
    QTimer *t = p->cronAsteptare;
    QVERIFY(t);
    QTest::mouseClick(p->win->windowHandle(), Qt::LeftButton, {}, QPoint(100, 80));
    QVERIFY(!p->deschis);
    QCOMPARE(p->cronAsteptare.data(), t);
}

// The open panel with its blocks framed by hand (the layout pass does it in
// the program): the upper block over the top 300 of the content.
void TstPanou::deschisCuBlocuri()
{
    QVERIFY(Conf::set(QStringLiteral("PRIMA_PORNIRE"), QStringLiteral("gata")));
    p->deschide();
    QVERIFY(!p->setariDeschise());
    QVERIFY(QTest::qWaitForWindowExposed(p->win));
    t->avanseaza(3.0, 180);
    // Opening reads the cards and the drives again: their answers first.
    QTRY_VERIFY_WITH_TIMEOUT(!p->flux().scanCarduri && !p->flux().scanVolume, 60000);
    const double h = p->menuH + p->latH;
    Cadru::seteaza(p->blocSus, QRectF(0, h - 300, 600, 300));
    Cadru::seteaza(p->blocJos, QRectF(0, 0, 600, h - 300));
    Cadru::seteaza(p->stareMare, QRectF(150, 150, 300, 30));
    Cadru::seteaza(p->btnSetari, QRectF(520, 20, 40, 40));
    p->bPauzaCont->show();
    QVERIFY(p->radacina->childAt(mijloc(p->stareMare, p->radacina)) == p->stareMare);
}

void TstPanou::restransClicuri_data()
{
    QTest::addColumn<QString>("tinta");
    QTest::addColumn<bool>("trece");
    QTest::newRow("label") << "eticheta" << true;
    QTest::newRow("button") << "buton" << true;
    QTest::newRow("inside a hover card") << "hover" << true;
    QTest::newRow("text field") << "camp" << true;
    QTest::newRow("empty space") << "gol" << false;
}

void TstPanou::restransClicuri()
{
    QFETCH(QString, tinta);
    QFETCH(bool, trece);
    deschisCuBlocuri();
    p->flux().inLucru = true;
    p->restrans = true;
    QWidget *w = nullptr;
    if (tinta == "eticheta")
        w = p->stareMare;
    else if (tinta == "buton")
        w = p->btnSetari;
    else if (tinta == "hover")
        w = p->bPauzaRef;
    else if (tinta == "camp")
        w = p->campFolder;
    QPoint unde = w ? mijloc(w, p->radacina) : QPoint(340, 40);
    if (!w)
        QCOMPARE(p->radacina->childAt(unde), p->blocSus);
    QVERIFY(!p->setariDeschise());
    QSignalSpy pauze(&p->flux(), &FluxImport::pauzaSchimbata);
    QTest::mouseClick(p->win->windowHandle(), Qt::LeftButton, {}, unde);
    QCOMPARE(p->restrans, trece);
    if (trece) {
        QVERIFY(!p->cronRestrangere);
        if (tinta == "buton")
            QVERIFY(p->setariDeschise());
        if (tinta == "hover")
            QCOMPARE(pauze.size(), 1);
    } else {
        QVERIFY(p->cronRestrangere && p->cronRestrangere->isActive());
        QCOMPARE(p->cronRestrangere->interval(), 5000);
        // The click that expands is swallowed: a double click there passes
        // its press to nothing either.
        QTest::mouseDClick(p->win->windowHandle(), Qt::LeftButton, {}, unde);
    }
}

void TstPanou::restransTaste()
{
    deschisCuBlocuri();
    p->flux().inLucru = true;
    p->restrans = true;

    // Typing in the folder field passes. Its first character clears the
    // saved destination the field shows; later ones keep what was typed.
    p->campFolder->setText(QStringLiteral("Disc  \u203a  Poze"));
    p->campArataTinta = true;
    p->campFolder->setFocus();
    QCOMPARE(p->win->focusWidget(), p->campFolder);
    QTest::keyClick(p->win->windowHandle(), Qt::Key_A);
    QVERIFY(p->restrans);
    QCOMPARE(p->campFolder->text(), QStringLiteral("a"));
    QVERIFY(!p->campArataTinta);
    QTest::keyClick(p->win->windowHandle(), Qt::Key_B);
    QCOMPARE(p->campFolder->text(), QStringLiteral("ab"));
    QVERIFY(!p->campArataTinta);

    // Any other key expands and is swallowed; Escape too, without closing.
    p->campFolder->clearFocus();
    QVERIFY(!p->win->focusWidget());
    QTest::keyClick(p->win->windowHandle(), Qt::Key_Escape);
    QVERIFY(!p->restrans);
    QVERIFY(p->deschis);
    // Expanded, Escape closes.
    QTest::keyClick(p->win->windowHandle(), Qt::Key_Escape);
    QVERIFY(!p->deschis);
}

void TstPanou::returnCreeazaOdata()
{
    deschisCuBlocuri();
    // Each "Alege" reaches the real flow, which refuses a folder on a drive
    // that is not there at once, on the confirmation line.
    p->flux().ales = QStringLiteral("/nu-exista-acest-disc");
    QSignalSpy spus(&p->flux(), &FluxImport::confirmat);
    p->campFolder->setFocus();
    for (char c : { 'p', 'o', 'z', 'e' })
        QTest::keyClick(p->win->windowHandle(), c);
    QTest::keyClick(p->win->windowHandle(), Qt::Key_Return);
    QCOMPARE(spus.size(), 1);
    QCOMPARE(spus.at(0).at(0).value<Confirmare>().text,
        QStringLiteral("Nu pot crea folderul: hardul nu e conectat."));
    QCOMPARE(p->campFolder->text(), QStringLiteral("poze"));
    QTest::keyClick(p->win->windowHandle(), Qt::Key_Enter);
    QCOMPARE(spus.size(), 2);
    // With "Alege" hidden (the settings show) Return does nothing.
    p->creeazaCont->hide();
    QTest::keyClick(p->win->windowHandle(), Qt::Key_Return);
    QCOMPARE(spus.size(), 2);
}

// Expanded during an import, every click or key pushes the collapse back
// by a fresh 5.0 s; a pending park timer is re-armed by every event.
void TstPanou::fiecareEvenimentReamanaRestrangerea()
{
    deschisCuBlocuri();
    p->flux().inLucru = true;
    p->restrans = false;
    QVERIFY(!p->cronRestrangere);
    QTest::mouseClick(p->win->windowHandle(), Qt::LeftButton, {}, QPoint(340, 40));
    QPointer<QTimer> primul = p->cronRestrangere;
    QVERIFY(primul && primul->isActive());
    QTest::keyClick(p->win->windowHandle(), Qt::Key_X);
    QVERIFY(p->cronRestrangere && p->cronRestrangere != primul);
    QVERIFY(p->cronRestrangere->remainingTime() > 4900);
    QVERIFY(!p->restrans);

    // A park timer that was stopped because parking is not allowed stays
    // present, so the next event still re-arms it.
    p->flux().inLucru = false;
    p->mouseAFostPe = true;
    p->programeazaAsteptarea();
    QPointer<QTimer> parcare = p->cronAsteptare;
    QVERIFY(parcare && parcare->isActive());
    p->flux().inLucru = true;
    QTest::keyClick(p->win->windowHandle(), Qt::Key_X);
    QCOMPARE(p->cronAsteptare.data(), parcare.data());
    QVERIFY(!parcare->isActive());
    p->flux().inLucru = false;
    QTest::mouseClick(p->win->windowHandle(), Qt::LeftButton, {}, QPoint(340, 40));
    QVERIFY(p->cronAsteptare && p->cronAsteptare->isActive());
    QCOMPARE(p->cronAsteptare->interval(), 5000);
}

void TstPanou::restrangereaDupaImport()
{
    deschisCuBlocuri();
    p->flux().inLucru = true;
    p->programeazaRestrangerea();
    QVERIFY(p->cronRestrangere->isActive());
    // Firing during the import folds the panel.
    QMetaObject::invokeMethod(p->cronRestrangere, "timeout");
    QVERIFY(p->restrans);

    // After the import ended, or with the panel closed, it changes nothing.
    p->restrans = false;
    p->programeazaRestrangerea();
    p->flux().inLucru = false;
    QMetaObject::invokeMethod(p->cronRestrangere, "timeout");
    QVERIFY(!p->restrans);
    p->flux().inLucru = true;
    p->deschis = false;
    QMetaObject::invokeMethod(p->cronRestrangere, "timeout");
    QVERIFY(!p->restrans);
    // With no import, arming only stops the old timer.
    p->flux().inLucru = false;
    p->programeazaRestrangerea();
    QVERIFY(p->cronRestrangere && !p->cronRestrangere->isActive());
}

void TstPanou::cheiaRefaceNivelul()
{
    p->win->winId();
    QWidget *n = p->win;
    p->nivelInalt = p->win->nivel();
    p->win->seteazaNivel(Nivel::Normal);
    p->flux().inLucru = true;
    QEvent activ(QEvent::WindowActivate);
    QCoreApplication::sendEvent(n, &activ);
    QCOMPARE(p->win->nivel(), Nivel::Normal);
    QVERIFY(p->nivelInalt);
    p->flux().inLucru = false;
    QCoreApplication::sendEvent(n, &activ);
    QCOMPARE(p->win->nivel(), Nivel::Status + 1);
    QVERIFY(!p->nivelInalt);
    p->win->seteazaNivel(Nivel::Normal);
    QCoreApplication::sendEvent(n, &activ);
    QCOMPARE(p->win->nivel(), Nivel::Normal);
}

void TstPanou::cronAsteptare()
{
    // Closed: never armed.
    p->programeazaAsteptarea();
    QVERIFY(!p->cronAsteptare);
    deschisCuBlocuri();
    // Open but the pointer was never over the capsule: not armed.
    p->programeazaAsteptarea();
    QVERIFY(!p->cronAsteptare);
    // Leaving the capsule after entering it arms 5.0 s; entering cancels.
    p->capsula->laIntrare();
    QVERIFY(p->mouseAFostPe);
    p->capsula->laIesire();
    QVERIFY(p->cronAsteptare && p->cronAsteptare->isActive());
    QCOMPARE(p->cronAsteptare->interval(), 5000);
    QVERIFY(p->cronAsteptare->isSingleShot());
    p->capsula->laIntrare();
    QVERIFY(!p->cronAsteptare);
    // A finish allows it without the pointer; a finished card still there does not.
    p->mouseAFostPe = false;
    p->flux().finisat = true;
    p->programeazaAsteptarea();
    QVERIFY(p->cronAsteptare && p->cronAsteptare->isActive());
    p->flux().devCardFinal = QStringLiteral("sdz");
    p->flux().mediuPrezent = [](const QString &disc) { return disc == QLatin1String("sdz"); };
    p->programeazaAsteptarea();
    QVERIFY(p->cronAsteptare && !p->cronAsteptare->isActive());
}

// The park timer closes the panel unless the pointer rests on the capsule
// or the folder field is being typed in.
void TstPanou::parcareaInchide()
{
    deschisCuBlocuri();
    p->mouseAFostPe = true;
    p->programeazaAsteptarea();
    QCursor::setPos(p->capsula->mapToGlobal(QPoint(300, 300)));
    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(p->deschis);
    QCursor::setPos(p->win->mapToGlobal(QPoint(5, 1000)));
    p->campFolder->setFocus();
    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(p->deschis);
    p->campFolder->clearFocus();
    QMetaObject::invokeMethod(p->cronAsteptare, "timeout");
    QVERIFY(!p->deschis);
    QCOMPARE(formaFerestrei(*p), p->capsula->geometry());
}

QTEST_MAIN(TstPanou)
#include "tst_panou.moc"
