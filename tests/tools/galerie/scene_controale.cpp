/*
 * Builds the sample windows that show the drawn controls in fixed states, so that a person or a
 * saved picture can judge them without pointer or timer input. Each builder makes a fresh root
 * widget, places children in it with Cadru::adauga and returns the root, which the caller then
 * owns. The table at the end pairs each builder with a name, and nothing is built until the caller
 * runs the stored function. Child rectangles are relative to their direct parent, so moving a card
 * moves what is on it. One builder briefly switches a setting that lives outside its widgets and
 * puts it back.
 */
#include "scene.h"

#include "controls/cadru.h"
#include "controls/comutator.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/formate.h"
#include "controls/gradient.h"
#include "controls/hover.h"
#include "controls/paleta.h"
#include "controls/simbol.h"
#include "controls/sticla.h"
#include "controls/strat.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// A black, flipped window: the panel's own background, placed from the top.
Radacina *fundal(double w, double h)
{
    auto *r = new Radacina(QRectF(0, 0, w, h));
    r->seteazaFundal(QColor(Qt::black));
    return r;
}

// Puts a label on p at (x, y) in p's own coordinates. Only the width is given by the caller; the
// height follows from the font, and the label is returned for further changes.
EtichetaSpatiata *text(QWidget *p, const QString &t, double x, double y, double w, double marime,
    Greutate g = Greutate::Regular, const QColor &c = Qt::white)
{
    auto *e = eticheta(t, marime, g, c);
    // The line height is rounded up and 2 is added, so fractional font metrics do not clip the
    // text: 15.7 gives 16 + 2 = 18. The label must exist first, because its own attributes supply
    // the line height.
    Cadru::seteaza(e, QRectF(x, y, w, std::ceil(e->atribuit().inaltimeLinie()) + 2));
    Cadru::adauga(p, e);
    return e;
}

QWidget *paleta()
{
    auto *r = fundal(420, 250);
    const QList<QPair<QString, QColor>> culori
        = { { "ORANGE", ORANGE() }, { "GRI", GRI() }, { "VERDE", VERDE() } };
    // Swatches are 110 wide with a step of 130, so they start at 20, 150 and 280, and the last
    // ends at 390 in a window of 420.
    double x = 20;
    for (const auto &[nume, c] : culori) {
        auto *v = new Vedere(QRectF(x, 20, 110, 50));
        v->seteazaFundal(c);
        v->seteazaRaza(10);
        Cadru::adauga(r, v);
        text(r, nume, x, 76, 110, 13, Greutate::Semibold, c);
        x += 130;
    }
    // The first two sizes are decimal byte counts and the last two are multiples of binary units:
    // 512 * 1048576 is half of 1073741824. Together they show both formatters on whole and
    // fractional amounts.
    text(r,
        gb(64'000'000'000) + "   " + gb(2'500'000'000) + "   " + gbD(1.25 * 1073741824.0) + "   "
            + gbD(512 * 1048576.0),
        20, 120, 380, 15, Greutate::Semibold);
    // The samples sit near the edges of the format: 3599.4 and 3599.5 lie on either side of the
    // rounding point just below 3600, and 90000 is 25 times 3600.
    text(r, timp(59.5) + "   " + timp(3599.4) + "   " + timp(3599.5) + "   " + timp(90000), 20, 150,
        380, 15, Greutate::Medium, VERDE());
    text(r, "Se copiază de pe card pe discul de destinație, apoi se verifică", 20, 185, 380, 13,
        Greutate::Regular, GRI());
    return r;
}

QWidget *etichete()
{
    auto *r = fundal(420, 300);
    text(r, "Eticheta de 13 (spațiere 0,3)", 20, 16, 380, 13);
    text(r, "Eticheta de 15 (spațiere 0,35)", 20, 40, 380, 15, Greutate::Semibold);
    text(r, "DRAVONA 20 (0,5)", 20, 68, 380, 20, Greutate::Bold, ORANGE());
    // A long path in a frame of 200, where the labels above have 380, shows what the label does
    // with text that does not fit.
    text(r, "/media/fotograf/un-nume-de-disc-foarte-lung/2026-12-18", 20, 102, 200, 13,
        Greutate::Regular, GRI());
    // The message is longer than two lines of 260 can hold, so the picture shows both the wrapping
    // and the cut at the end of the second line.
    auto *inv = EtichetaSpatiata::cuInvelire();
    inv->seteazaFont(fontSistem(13));
    inv->seteazaCuloare(QColor::fromRgbF(1, 1, 1, 0.88f));
    inv->seteazaMaxLinii(2);
    inv->seteazaRupere(Rupere::TrunchiereSfarsit);
    inv->seteazaAliniere(Qt::AlignHCenter);
    inv->seteazaText("Cardul nu poate fi citit: sistemul de fișiere pare deteriorat, iar copia "
                     "nu poate continua până nu îl repari sau îl reformatezi.");
    Cadru::seteaza(inv, QRectF(20, 136, 260, 40));
    Cadru::adauga(r, inv);
    auto *cifre = eticheta("", 15, Greutate::Semibold, VERDE());
    // Works on a copy of the label's attributes, so the font and colour chosen by eticheta are
    // kept while the text and the digit setting change. The same copy then serves the second
    // label.
    TextAtribuit t = cifre->atribuit();
    t.text = "11 / 88 fișiere";
    t.cifreFixe = true;
    cifre->seteazaAtribuit(t);
    Cadru::seteaza(cifre, QRectF(20, 196, 260, 20));
    Cadru::adauga(r, cifre);
    auto *cifre2 = eticheta("", 15, Greutate::Semibold, VERDE());
    // The same digits in another order: with digits of equal width, both lines come out equally
    // long, which is easy to see with one right below the other.
    t.text = "88 / 11 fișiere";
    cifre2->seteazaAtribuit(t);
    Cadru::seteaza(cifre2, QRectF(20, 220, 260, 20));
    Cadru::adauga(r, cifre2);
    auto *b = new ButonMana(QRectF(20, 250, 160, 36));
    b->seteazaTitlu(textButon("START", 15, Qt::white));
    b->seteazaFundal(QColor::fromRgbF(1, 1, 1, 0.12f));
    // Half of the height of 36, which makes the ends full half circles.
    b->seteazaRaza(18);
    Cadru::adauga(r, b);
    return r;
}

// The pieces of text and drawing that the panel's status block is made of.
QWidget *textePanou()
{
    auto *r = fundal(420, 330);
    // The word mark: three runs sharing a baseline.
    const QFont a = fontPostScript("Inter-Black", 19).value_or(fontSistem(19, Greutate::Black));
    const QFontMetricsF fa(a);
    // Sizes the lowercase letters so that their x-height matches the height of the capitals beside
    // them, provided both fonts have similar proportions. With a capital height of 14 and an
    // x-height of 10.5 at size 19, mb is 19 * 14 / 10.5 = 25.3, and the x-height at that size is
    // again 14.
    const double mb = 19 * fa.capHeight() / fa.xHeight();
    const QFont b = fontPostScript("Inter-ExtraBold", mb).value_or(fontSistem(mb, Greutate::Heavy));
    auto bucata = [](const QString &t, const QFont &f, const QColor &c, double kern) {
        TextAtribuit x;
        x.text = t;
        x.font = f;
        x.culoare = c;
        x.kern = kern;
        return x;
    };
    TextCompus semn;
    // The kerning differs by run: none after the first letter, 2.2 in the others. The first two
    // runs share a font and are separate only for that reason.
    semn.bucati = { bucata("d", b, ORANGE(), 0), bucata("r", b, ORANGE(), 2.2),
        bucata("AVONA", a, Qt::white, 2.2) };
    auto *logo = new EtichetaCompusa;
    logo->seteazaText(semn);
    // The size hint depends on the text, so the frame is set after seteazaText.
    Cadru::seteaza(logo, QRectF(20, 14, logo->sizeHint().width(), logo->sizeHint().height()));
    Cadru::adauga(r, logo);
    // Counts that change in place keep their width.
    for (int i = 0; i < 2; ++i) {
        auto *e = eticheta("", 22, Greutate::Semibold, Qt::white);
        e->seteazaCifreFixe(true);
        e->seteazaText(i == 0 ? "Copiez 111 / 480" : "Copiez 480 / 111");
        Cadru::seteaza(e, QRectF(20, 52 + i * 30, 300, 28));
        Cadru::adauga(r, e);
    }
    // Fractional sizes between the whole ones.
    text(r, "12 pt: Restul au rămas pe card", 20, 118, 380, 12, Greutate::Regular, GRI());
    text(r, "12,5 pt: Restul au rămas pe card", 20, 136, 380, 12.5, Greutate::Regular, GRI());
    text(r, "13 pt: Restul au rămas pe card", 20, 155, 380, 13, Greutate::Regular, GRI());
    // The stopped note: two lines 22 apart, centred.
    auto *nota = eticheta("", 12.5, Greutate::Regular, GRI());
    nota->seteazaAliniere(Qt::AlignHCenter);
    nota->seteazaInaltimeLinie(22);
    nota->seteazaText(
        "Restul au rămas pe card, nimic nu s-a șters.\nLa următorul START se reia procesul.");
    // The height is two lines of 22; a change of the line height or of the number of lines has to
    // change it too.
    Cadru::seteaza(nota, QRectF(20, 180, 380, 44));
    Cadru::adauga(r, nota);
    // A capsule gradient, and a fade band over a list's edge.
    auto *capsula = new Gradient(QRectF(20, 236, 180, 80));
    capsula->seteazaCulori({ QColor(58, 58, 62), Qt::black });
    capsula->seteazaRaza(16);
    Cadru::adauga(r, capsula);
    auto *lista = new Vedere(QRectF(220, 236, 180, 80));
    lista->seteazaFundal(ORANGE());
    lista->seteazaRaza(8);
    Cadru::adauga(r, lista);
    // The band is a child of the list, so (0, 0) is the list's own top left corner and the band
    // covers its upper 30.
    auto *banda = new Gradient(QRectF(0, 0, 180, 30));
    // Both ends are black and differ only in alpha, so the fade passes through no other colour.
    banda->seteazaCulori({ Qt::black, QColor(0, 0, 0, 0) });
    Cadru::adauga(lista, banda);
    return r;
}

QWidget *comutator()
{
    auto *r = fundal(300, 80);
    // Three switches 80 apart: the first as constructed, the second turned on, the third made
    // inactive. Their frames give a position, with width and height 0.
    auto *oprit = new ComutatorPortocaliu(QRectF(20, 24, 0, 0));
    auto *pornit = new ComutatorPortocaliu(QRectF(100, 24, 0, 0));
    pornit->seteazaPornit(true);
    auto *inactiv = new ComutatorPortocaliu(QRectF(180, 24, 0, 0));
    inactiv->seteazaActiv(false);
    for (QWidget *w : { (QWidget *)oprit, (QWidget *)pornit, (QWidget *)inactiv })
        Cadru::adauga(r, w);
    return r;
}

// Shows hover states without a pointer: the scale and the opacity that a hover would change are
// set by hand, so a still picture has them.
QWidget *hover()
{
    auto *r = fundal(460, 220);
    // A card under the pointer, as it stays once grown.
    QWidget *card = sticla(QRectF(20, 20, 180, 70), 14, std::nullopt, nullptr, true);
    Cadru::adauga(r, card);
    // Scales the card's layer, not its frame: 180 by 70 is drawn as 185.4 by 72.1 while the layout
    // stays the same. The second card is left unscaled for comparison.
    Strat::din(card)->seteaza(Strat::Scara, 1.03);
    text(card, "Hover 1,03", 12, 12, 150, 15, Greutate::Semibold);
    QWidget *normal = sticla(QRectF(240, 20, 180, 70), 14, std::nullopt, nullptr, true);
    Cadru::adauga(r, normal);
    text(normal, "Hover 1,0", 12, 12, 150, 15, Greutate::Semibold);

    // A list row with its overlay and the revealed, grown pencil.
    auto *rand = new Vedere(QRectF(20, 120, 400, 44));
    rand->seteazaFundal(QColor::fromRgbF(1, 1, 1, 0.06f));
    rand->seteazaRaza(10);
    Cadru::adauga(r, rand);
    text(rand, "Card SD · 128 GB", 12, 13, 200, 14);
    // Centred in the row of 44: (44 - 28) / 2 = 8. The radius of 14 is half the side, which makes
    // it a circle.
    auto *c = new Creion(QRectF(352, 8, 28, 28));
    c->seteazaFundal(QColor::fromRgbF(1, 1, 1, 0.14f));
    c->seteazaRaza(14);
    // Sets the opacity outright, so the pencil is visible with no pointer over the row.
    seteazaAlphaDe(c, 1);
    Cadru::adauga(rand, c);
    auto *c2 = new Creion(QRectF(300, 4, 36, 36)); // grown by 4 on every side
    c2->seteazaFundal(QColor::fromRgbF(1, 1, 1, 0.14f));
    c2->seteazaRaza(18);
    seteazaAlphaDe(c2, 1);
    Cadru::adauga(rand, c2);
    // Covers the whole row and is added after the pencils, so it comes later in the order of
    // siblings. It is linked to the first pencil only; the grown one stays a fixed sample.
    auto *peste = new HoverRand(QRectF(0, 0, 400, 44));
    peste->creion = c;
    Cadru::adauga(rand, peste);

    auto *cap = new Capsula(QRectF(20, 180, 200, 30));
    cap->seteazaFundal(QColor(40, 40, 40));
    cap->seteazaRaza(15);
    Cadru::adauga(r, cap);
    text(cap, "Capsula", 60, 7, 120, 13, Greutate::Medium, GRI());
    return r;
}

QWidget *sticle()
{
    auto *r = fundal(460, 300);
    auto eticheta2 = [](QWidget *card, const QString &t) {
        text(card, t, 12, 10, 170, 13, Greutate::Semibold);
    };
    QWidget *a = sticla(QRectF(20, 20, 200, 80), 14);
    Cadru::adauga(r, a);
    eticheta2(a, "fără nuanță");
    QWidget *b
        = sticla(QRectF(240, 20, 200, 80), 14, QColor::fromRgbF(0.953f, 0.565f, 0.125f, 0.35f));
    Cadru::adauga(r, b);
    eticheta2(b, "nuanță portocalie");
    // Forces the other kind of glass for this one pane and clears the choice right after it. The
    // setting belongs to no single pane, so leaving it on would reach panes built later, in other
    // scenes too.
    folosesteSticlaNoua(true);
    QWidget *c = sticla(QRectF(20, 120, 200, 80), 14, QColor::fromRgbF(0.2f, 0.78f, 0.35f, 0.3f));
    folosesteSticlaNoua(std::nullopt);
    Cadru::adauga(r, c);
    eticheta2(c, "sticla sistemului (test)");
    QWidget *d = sticla(QRectF(240, 120, 200, 80), 22, std::nullopt, nullptr, true);
    Cadru::adauga(r, d);
    eticheta2(d, "interactivă, rază 22");
    Cadru::adauga(r, pastilaAles("ALES", 20, 250));
    Cadru::adauga(r, pastilaAles("DISC 2 TB", 110, 250));
    Cadru::adauga(r, pastilaAles("", 260, 250));
    return r;
}

// Draws its symbols directly in the paint event instead of using child widgets: one column per
// name and one row per size.
class Simboluri : public Vedere
{
public:
    using Vedere::Vedere;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // The base class paints first, so the background lies under the symbols.
        Vedere::paintEvent(e);
        QPainter p(this);
        const QStringList nume = { "pencil", "xmark.circle.fill", "gearshape.fill", "eject.fill" };
        double x = 20;
        for (const QString &n : nume) {
            double y = 20;
            for (double s : { 14.0, 28.0, 56.0 }) {
                // The square's side is derived from the point size, and the next row starts 14
                // below that square, so larger symbols push the following ones down instead of
                // overlapping them.
                const double l = laturaSimbol(s);
                deseneazaSimbol(
                    p, n, QRectF(x, y, l, l), Greutate::Semibold, QColor::fromRgbF(1, 1, 1, 0.85f));
                y += l + 14;
            }
            x += 90;
        }
    }
};

QWidget *simboluri()
{
    auto *s = new Simboluri(QRectF(0, 0, 380, 160));
    // This root is a plain Vedere and not the Radacina that fundal makes, so the orientation and
    // the background are set here.
    Cadru::seteazaIntors(s, true);
    s->seteazaFundal(QColor(Qt::black));
    return s;
}

QWidget *fereastra()
{
    // The panel's window: a capsule hanging from the top edge, its shape the mask.
    auto *f = new Fereastra(QRectF(0, 0, 360, 140));
    auto *rad = new Radacina;
    f->seteazaContinut(rad);
    // Starts at y = 0, flush with the window's top edge, which is why only the two lower corners
    // are rounded.
    auto *cap = new Capsula(QRectF(20, 0, 320, 120));
    cap->seteazaFundal(QColor(Qt::black));
    cap->seteazaRaza(28);
    cap->seteazaColturi(Aspect::StangaJos | Aspect::DreaptaJos);
    Cadru::adauga(rad, cap);
    text(cap, "Introdu un card", 20, 70, 280, 20, Greutate::Semibold);
    // Relative to the capsule, which starts at 20, so the switch is at 270 in the window.
    auto *s = new ComutatorPortocaliu(QRectF(250, 20, 0, 0));
    s->seteazaPornit(true);
    Cadru::adauga(cap, s);
    // Takes the outline from the capsule's own aspect, after radius and corners are set, so the
    // mask and the drawing agree. The rectangle repeats the capsule's frame in window coordinates
    // and has to change together with it.
    QPainterPath forma = cap->aspect().forma(QRectF(20, 0, 320, 120), false);
    f->seteazaForma(forma);
    return f;
}

QWidget *luciu()
{
    // The sheen alone, large, over grey and over black.
    auto *r = fundal(460, 170);
    auto *gri = new Vedere(QRectF(20, 20, 200, 130));
    gri->seteazaFundal(QColor(110, 110, 110));
    Cadru::adauga(r, gri);
    // Laid over the grey view as its child, at the child's origin. The second sheen goes straight
    // on the black root, with no fill of its own behind it.
    auto *l1 = new Luciu(QRectF(0, 0, 200, 130));
    l1->seteazaRaza(20);
    Cadru::adauga(gri, l1);
    auto *l2 = new Luciu(QRectF(240, 20, 200, 130));
    l2->seteazaRaza(20);
    Cadru::adauga(r, l2);
    return r;
}

QWidget *panouGalerie()
{
    // The card gallery's floating window: borderless, with its own content.
    auto *g = new PanouGalerie(QRectF(0, 0, 380, 170));
    auto *rad = new Radacina;
    rad->seteazaFundal(QColor(18, 18, 18));
    rad->seteazaRaza(16);
    g->seteazaContinut(rad);
    text(rad, "Alege tipul cardului", 20, 16, 300, 15, Greutate::Semibold);
    const QStringList tipuri = { "SD", "microSD", "CFexpress" };
    for (int i = 0; i < tipuri.size(); ++i) {
        // Cards of 104 with a step of 116 leave gaps of 12 and start at 20, 136 and 252; the last
        // ends at 356 in a window of 380. A fourth would not fit.
        QWidget *t = sticla(QRectF(20 + i * 116, 50, 104, 60), 12,
            i == 0 ? std::optional<QColor>(QColor::fromRgbF(0.953f, 0.565f, 0.125f, 0.3f))
                   : std::nullopt,
            nullptr, true);
        Cadru::adauga(rad, t);
        text(t, tipuri[i], 10, 8, 90, 13, Greutate::Medium);
    }
    // Ends at 250 + 110 = 360, which leaves the same margin of 20 on the right as the cards have
    // on the left.
    auto *b = new ButonMana(QRectF(250, 124, 110, 32));
    b->seteazaTitlu(textButon("Gata", 13, Qt::white));
    b->seteazaFundal(ORANGE());
    b->seteazaRaza(16);
    Cadru::adauga(rad, b);
    return g;
}

QWidget *docLista()
{
    auto *r = fundal(340, 200);
    auto *d = new DocLista(QRectF(20, 20, 300, 160));
    Cadru::adauga(r, d);
    const QStringList discuri
        = { "Disc 1TB  ·  412 GB liberi", "SSD Foto  ·  1,8 GB liberi", "NAS Studio  ·  rețea" };
    for (int i = 0; i < discuri.size(); ++i) {
        // Rows of 44 with a step of 50 leave gaps of 6, and three of them end at 144 inside the
        // list's height of 160. Their positions are relative to the list, not to the window.
        QWidget *rand = sticla(QRectF(0, i * 50, 300, 44), 12, std::nullopt, nullptr, true);
        Cadru::adauga(d, rand);
        text(rand, discuri[i], 12, 13, 200, 13);
        if (i == 0)
            Cadru::adauga(rand, pastilaAles("ALES", 226, 22));
    }
    return r;
}

} // namespace

// The names serve as window titles and as PNG file names, so they must differ from each other or a
// later picture would overwrite an earlier one. The list order is the order in which windows are
// opened or saved. The glass scene's builder is called sticle because sticla is already the
// function that makes a pane.
QList<Scena> sceneControale()
{
    return {
        { "paleta", paleta },
        { "etichete", etichete },
        { "texte_panou", textePanou },
        { "comutator", comutator },
        { "hover", hover },
        { "sticla", sticle },
        { "simboluri", simboluri },
        { "fereastra", fereastra },
        { "doclista", docLista },
        { "luciu", luciu },
        { "panou_galerie", panouGalerie },
    };
}
