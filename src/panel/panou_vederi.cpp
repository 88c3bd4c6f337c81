#include "panel/panou.h"

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/gradient.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "controls/vedere.h"
#include "platform/pachet.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A text value of the package description, "" when missing or not text.
QString textInfo(const char *cheie)
{
    const QJsonValue v = Pachet::info().value(QLatin1String(cheie));
    return v.isString() ? v.toString() : QString();
}

// Views are made with an empty frame, labels at the size of their text, as
// the layout pass expects to find them before it frames them.
template <class T>
T *gol(T *w)
{
    Cadru::seteaza(w, QRectF());
    return w;
}

EtichetaSpatiata *potrivit(EtichetaSpatiata *e)
{
    Cadru::seteaza(e, QRectF(QPointF(), QSizeF(e->sizeHint())));
    return e;
}

} // namespace

Buton *Panou::pill(const QString &titlu, const QColor &fg, void (FluxImport::*actiune)())
{
    auto *b = new Buton;
    b->seteazaTitlu(textButon(titlu, 13, Greutate::Semibold, fg, 0.3));
    connect(b, &QAbstractButton::clicked, &m_flux, actiune);
    return b;
}

EtichetaSpatiata *Panou::sect(const QString &titlu)
{
    EtichetaSpatiata *e = potrivit(eticheta(titlu.toUpper(), 11, Greutate::Semibold, ORANGE()));
    Cadru::adauga(blocJos, e);
    return e;
}

void Panou::construiesteContinut()
{
    // Built once, in this order: the order is the stacking order. The layout
    // pass places, shows and re-texts them.
    icHard = new IconMat(QRectF(0, 0, 72, 72));
    icTinta = new IconMat(QRectF(0, 0, 72, 72));
    icHard->seteazaFel(FelIcon::sd);
    icTinta->seteazaFel(FelIcon::hdd);

    blocSus = gol(new Vedere);
    blocJos = gol(new Vedere);
    Cadru::adauga(continut, blocJos);
    Cadru::adauga(continut, blocSus);
    Cadru::seteazaMasca(blocSus, Cadru::MargineJos);
    blocSus->seteazaFundal(QColor(Qt::black));
    Cadru::seteazaMasca(blocJos, Cadru::Fix);
    blocJos->seteazaFundal(QColor(Qt::black));

    numeHard = potrivit(eticheta(QString(), 12, Greutate::Regular, GRI()));
    numeHard->seteazaAliniere(Qt::AlignHCenter);
    numeFolder = EtichetaSpatiata::cuInvelire();
    numeFolder->seteazaFont(fontSistem(12));
    numeFolder->seteazaCuloare(GRI());
    numeFolder->seteazaAliniere(Qt::AlignHCenter);
    numeFolder->seteazaMaxLinii(2);
    numeFolder->seteazaSelectabil(false);
    potrivit(numeFolder);
    Cadru::adauga(blocSus, icHard);
    Cadru::adauga(blocSus, icTinta);
    Cadru::adauga(blocSus, numeHard);
    Cadru::adauga(blocSus, numeFolder);

    blocCard = gol(new Vedere);
    blocCard->hide();
    Cadru::adauga(blocJos, blocCard);
    tCard = potrivit(eticheta(QStringLiteral("SELECȚIE CARD"), 11, Greutate::Semibold, ORANGE()));
    Cadru::adauga(blocCard, tCard);

    // START: a plain 120 x 76 box with the button over all of it, in an orange glass.
    auto *cutieStart = new Vedere(QRectF(0, 0, 120, 76));
    auto *start = new Buton(Cadru::limite(cutieStart));
    start->seteazaTitlu(textButon(QStringLiteral("START"), 13, Greutate::Bold, Qt::white, 1.5));
    connect(start, &QAbstractButton::clicked, &m_flux, &FluxImport::apasaStart);
    Cadru::adauga(cutieStart, start);
    QColor portocaliu = ORANGE();
    portocaliu.setAlphaF(0.55f);
    startCont = sticla(QRectF(0, 0, 120, 76), 22, portocaliu, cutieStart, true);
    startCont->hide();
    btnStart = startCont;

    tHard = sect(QStringLiteral("Selecție hard"));

    // The drive list: a frameless scroll area whose bars never show (the
    // wheel still scrolls it), a flipped document view and the row stack.
    listaHard = gol(new Vedere);
    docHard = gol(new DocLista);
    Cadru::adauga(docHard, listaHard);
    derulareHard = gol(new QScrollArea);
    derulareHard->setFrameShape(QFrame::NoFrame);
    derulareHard->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulareHard->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulareHard->setWidgetResizable(false);
    derulareHard->viewport()->setAutoFillBackground(false);
    derulareHard->setAutoFillBackground(false);
    derulareHard->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    derulareHard->setWidget(docHard);
    // The scroll area owns where its document sits: top-left, moved only by
    // scrolling. Counted from the viewport's bottom instead, the document
    // would drift down whenever the viewport and the list differ in height
    // (during a transition), showing only the list's last row.
    Cadru::seteazaIntors(derulareHard->viewport(), true);
    docHard->setAutoFillBackground(false);
    connect(derulareHard->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { actualizeazaMascaLista(); });
    Cadru::adauga(blocJos, derulareHard);
    // Band 0 is black at its top edge, band 1 at its bottom edge; both clear
    // towards the list.
    for (int i = 0; i < 2; ++i) {
        auto *banda = gol(new Gradient);
        banda->seteazaCulori({ QColor(Qt::black), QColor(0, 0, 0, 0) });
        if (i == 0)
            banda->seteazaPuncte(QPointF(0.5, 0), QPointF(0.5, 1));
        else
            banda->seteazaPuncte(QPointF(0.5, 1), QPointF(0.5, 0));
        banda->seteazaAlpha(0);
        // Drawn over the list's edges; the rows under them keep their clicks.
        banda->setAttribute(Qt::WA_TransparentForMouseEvents);
        benziLista.append(banda);
        Cadru::adauga(blocJos, banda);
    }

    sep1 = gol(new Vedere);
    sep1->seteazaFundal(alb(0.1));
    Cadru::adauga(blocJos, sep1);
    tFolder = sect(QStringLiteral("Folder destinație"));

    // The folder field: transparent, white text, a faint placeholder; it
    // takes the focus only on a click, so activating the window never starts
    // an edit.
    campFolder = new QLineEdit;
    campFolder->setFrame(false);
    campFolder->setFont(fontSistem(14));
    campFolder->setFocusPolicy(Qt::ClickFocus);
    campFolder->setAttribute(Qt::WA_MacShowFocusRect, false);
    campFolder->setPlaceholderText(QStringLiteral("Nume folder nou, sau alege unul existent"));
    QPalette pal = campFolder->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, alb(0.88));
    pal.setColor(QPalette::PlaceholderText, alb(0.35));
    campFolder->setPalette(pal);
    campFolder->setAutoFillBackground(false);
    Cadru::seteaza(campFolder, QRectF(0, 8, 354, 18));
    Cadru::seteazaMasca(campFolder, Cadru::Latime);
    auto *interior = new Vedere(QRectF(14, 0, 382, 34));
    Cadru::seteazaMasca(interior, Cadru::LatimeSiInaltime);
    Cadru::adauga(interior, campFolder);
    auto *exterior = new Vedere(QRectF(0, 0, 410, 34));
    Cadru::seteazaMasca(exterior, Cadru::LatimeSiInaltime);
    Cadru::adauga(exterior, interior);
    btnSterge = new Buton(QRectF(380, 6, 22, 22));
    btnSterge->seteazaSimbol(
        QStringLiteral("xmark.circle.fill"), 13, Greutate::Regular, QStringLiteral("Șterge"));
    btnSterge->seteazaCuloareSimbol(alb(0.45));
    btnSterge->setToolTip(
        QStringLiteral("Șterge ținta: cardurile nu se mai copiază până nu alegi alta"));
    Cadru::seteazaMasca(btnSterge, Cadru::MargineStanga);
    connect(btnSterge, &QAbstractButton::clicked, &m_flux, &FluxImport::stergeTinta);
    Cadru::adauga(exterior, btnSterge);
    campCont = new Vedere(QRectF(28, 0, 410, 34));
    Aspect card;
    card.fundal = alb(0.09);
    card.raza = 17;
    card.grosimeBordura = 1;
    card.culoareBordura = alb(0.1);
    campCont->seteazaAspect(card);
    Cadru::adauga(campCont, exterior);
    Cadru::adauga(blocJos, campCont);

    btnCreeaza = new Buton;
    btnCreeaza->seteazaTitlu(
        textButon(QStringLiteral("Alege"), 13, Greutate::Semibold, Qt::white, 0.3));
    btnCreeaza->seteazaTasta(Qt::Key_Return);
    connect(btnCreeaza, &QAbstractButton::clicked, this, [this] { m_flux.creeaza(campScris()); });
    creeazaCont = sticla(QRectF(476, 0, 96, 34), 17, std::nullopt, btnCreeaza, true);
    Cadru::adauga(blocJos, creeazaCont);
    potrivit(confirmare);
    Cadru::adauga(blocJos, confirmare);

    // The ring goes directly above the destination icon, under the labels,
    // so it draws over both icons without taking the START button's clicks.
    Cadru::adauga(blocSus, startCont);
    inel = new Inel(QRectF(0, 0, 64, 64));
    Cadru::adauga(blocSus, inel, numeHard);
    btnInelStart = gol(new ButonMana);
    connect(btnInelStart, &QAbstractButton::clicked, &m_flux, &FluxImport::apasaStart);
    btnInelStart->hide();
    Cadru::adauga(blocSus, btnInelStart);
    stareMare
        = potrivit(eticheta(QStringLiteral("Aștept un card"), 22, Greutate::Semibold, Qt::white));
    stareMare->seteazaCifreFixe(true);
    potrivit(stareMare);
    stareMic = potrivit(eticheta(QString(), 13, Greutate::Regular, GRI()));
    stareMic3 = potrivit(eticheta(QString(), 13, Greutate::Regular, VERDE()));
    stareMic2 = EtichetaSpatiata::cuInvelire();
    stareMic2->seteazaFont(fontSistem(12.5));
    stareMic2->seteazaCuloare(GRI());
    stareMic2->seteazaAliniere(Qt::AlignHCenter);
    stareMic2->seteazaMaxLinii(2);
    stareMic2->seteazaSelectabil(false);
    potrivit(stareMic2);
    potrivit(nota);
    stareMic2->hide();
    stareMic3->hide();
    Cadru::adauga(blocSus, stareMare);
    Cadru::adauga(blocSus, stareMic);
    Cadru::adauga(blocSus, stareMic2);
    Cadru::adauga(blocSus, nota);
    Cadru::adauga(blocSus, stareMic3);

    bPauzaRef = pill(QStringLiteral("Pauză"), Qt::white, &FluxImport::apasaPauza);
    bStopRef = pill(QStringLiteral("Oprește"), ROSU(), &FluxImport::apasaStop);
    bPauzaCont = sticla(QRectF(28, 0, 96, 28), 14, std::nullopt, bPauzaRef, true);
    QColor rosuStins = ROSU();
    rosuStins.setAlphaF(0.18f);
    bStopCont = sticla(QRectF(132, 0, 96, 28), 14, rosuStins, bStopRef, true);
    Cadru::adauga(blocSus, bPauzaCont);
    Cadru::adauga(blocSus, bStopCont);
    ascundeButoane(true);

    sep2 = gol(new Vedere);
    sep2->seteazaFundal(alb(0.12));
    Cadru::adauga(blocJos, sep2);
    stVer = eticheta(QStringLiteral("v. ") + textInfo("CFBundleShortVersionString"), 13,
        Greutate::Regular, GRI());
    potrivit(stVer);
    stVer->setToolTip(QStringLiteral("build ") + textInfo("CFBundleVersion"));
    Cadru::adauga(blocJos, stVer);
    stCopy
        = potrivit(eticheta(QStringLiteral("© 2026 Volantiro"), 13, Greutate::Regular, alb(0.5)));
    Cadru::adauga(blocJos, stCopy);

    // The invisible close button; its key, Escape, is dispatched by the
    // panel's event filter.
    auto *escape = new Buton(QRectF(0, 0, 0, 0));
    escape->seteazaTasta(Qt::Key_Escape);
    m_escape = escape;
    connect(escape, &QAbstractButton::clicked, this, [this] { inchide(); });
    Cadru::adauga(continut, escape);

    btnSetari = gol(new Buton);
    btnSetari->seteazaSimbol(
        QStringLiteral("gearshape.fill"), 22, Greutate::Semibold, QStringLiteral("Setări"));
    btnSetari->seteazaCuloareSimbol(GRI());
    btnSetari->setToolTip(QStringLiteral("Setări: acces, pornire la login, modul de pornire"));
    connect(btnSetari, &QAbstractButton::clicked, this, [this] { deschideSetari(); });
    Cadru::adauga(blocJos, btnSetari);
    txtSetari = gol(new Buton);
    TextAtribuit setariText;
    setariText.text = QStringLiteral("Setări");
    setariText.font = fontSistem(12.5);
    setariText.culoare = GRI();
    setariText.aliniere = Qt::AlignLeft;
    txtSetari->seteazaTitlu(setariText);
    connect(txtSetari, &QAbstractButton::clicked, this, [this] { deschideSetari(); });
    Cadru::adauga(blocJos, txtSetari);

    construiesteSetari();
    aseaza();
}
