// Where a person clicks on the open panel: the screen point of one control for
// one state, from the panel's own layout arithmetic, so a test driving the
// installed program with xdotool aims where the control is drawn.
//
//   loc-clic WxH [zona] [key=value ...] CONTROL [INDEX [NAME]]
//   loc-clic latime SIZE TEXT      width of a semibold title of that size
//
// State keys (the layout pass's inputs): setari, prima (the first-run settings
// are done), carduri, randuri (drive rows), ghid (the first-card guide is
// done), finisat, transfer. Controls:
//   gata, comutator-backup        the settings pane
//   inel                          the ring (START while a card waits)
//   rand I                        drive row I (choose it)
//   backup I NAME                 the BACKUP pill of drive row I named NAME
//   montare I                     the mount control of drive row I
//   card I, card-scoate I         card row I (choose it), its eject control
//   camp, alege                   the destination folder field, "Alege"
//   pastila                       the resting pill
//   titlu, rand-stare             the big status line, the line under it
// Prints "X Y" in screen pixels, or with "zona" the control's "X Y W H". The panel sits centred at
// the top of the display, its menu strip above the top edge (a display without a bar).
#include "controls/text_atribuit.h"
#include "panel/asezare_calcul.h"

#include <QGuiApplication>
#include <QStringList>
#include <cmath>
#include <cstdio>

namespace {

constexpr double MENIU = 60; // the menu strip, all of it above the display

int esec(const char *mesaj)
{
    std::fprintf(stderr, "loc-clic: %s\n", mesaj);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList a = app.arguments().mid(1);
    if (a.size() == 3 && a[0] == QLatin1String("latime")) {
        TextAtribuit t;
        t.text = a[2];
        t.font = fontSistem(a[1].toDouble(), Greutate::Semibold);
        std::printf("%d\n", int(std::lround(t.marime().width())));
        return 0;
    }
    if (a.size() < 2)
        return esec("usage: loc-clic WxH [key=value ...] CONTROL [INDEX [NAME]]");
    const QStringList dim = a.takeFirst().split(u'x');
    if (dim.size() != 2)
        return esec("screen size is WxH");
    const double W = dim[0].toDouble(), H = dim[1].toDouble();
    const bool zona = !a.isEmpty() && a.first() == QLatin1String("zona");
    if (zona)
        a.removeFirst();

    StareAsezare s;
    s.menuH = MENIU;
    s.rezervaSus = 60;
    s.inaltimeEcran = H;
    while (!a.isEmpty() && a.first().contains(u'=')) {
        const QString kv = a.takeFirst();
        const QString k = kv.section(u'=', 0, 0);
        const int v = kv.section(u'=', 1).toInt();
        if (k == QLatin1String("setari"))
            s.setari = v;
        else if (k == QLatin1String("prima"))
            s.primaPornireGata = v;
        else if (k == QLatin1String("carduri"))
            s.carduri = v;
        else if (k == QLatin1String("randuri"))
            s.randuriHard = v;
        else if (k == QLatin1String("ghid"))
            s.ghidGata = v;
        else if (k == QLatin1String("finisat"))
            s.finisat = v;
        else if (k == QLatin1String("transfer"))
            s.transferVizibil = v;
        else
            return esec("unknown state key");
    }
    if (a.isEmpty())
        return esec("no control named");
    s.cardH = inaltimeCarduri(s.carduri);
    const QString control = a.takeFirst();
    const int index = a.isEmpty() ? 0 : a.takeFirst().toInt();
    const QString nume = a.isEmpty() ? QString() : a.takeFirst();

    const Inaltimi i = calculeazaInaltimi(s);
    if (i.depasire > 0 || i.taiere > 0)
        return esec("the panel does not fit this display; use a taller one");
    const CadreJos jos = cadreJos(intrareJos(i, s.setari, s.carduri, s.cardH, QSizeF()));
    const CadreSus sus = cadreSus(i.continut, i.ghid, cuSubtitlu(i.continut, s.primaPornireGata));

    // Design frames are y up from their block's bottom edge; the upper block
    // ends on screen at i.sus, the lower one below it at i.sus + i.jos.
    const double stanga = std::floor(W / 2) - 300;
    auto inSus
        = [&](const QRectF &r) { return QPointF(stanga + r.center().x(), i.sus - r.center().y()); };
    auto inJos = [&](const QRectF &r) {
        return QPointF(stanga + r.center().x(), i.sus + i.jos - r.center().y());
    };
    auto randHard = [&](int n) {
        // Rows stack from the list's top, 76 high and 12 apart, inside the
        // scroll view's document at (6, 6).
        const double y = jos.derulareHard->y() + 6 + i.lista - (n + 1) * 76.0 - n * 12.0;
        return QRectF(jos.derulareHard->x() + 6, y, 526, 76);
    };
    auto in_
        = [](const QRectF &parinte, const QRectF &r) { return r.translated(parinte.topLeft()); };

    QRectF r; // on screen, y down
    auto rSus = [&](const QRectF &d) {
        return QRectF(stanga + d.x(), i.sus - d.y() - d.height(), d.width(), d.height());
    };
    QPointF p;
    if (control == QLatin1String("titlu") && sus.stareMare) {
        r = rSus(*sus.stareMare);
        p = r.center();
    } else if (control == QLatin1String("rand-stare") && sus.stareMic) {
        r = rSus(*sus.stareMic);
        p = r.center();
    } else if (control == QLatin1String("gata") && jos.blocSetari)
        p = inJos(in_(*jos.blocSetari, cadruGata()));
    else if (control == QLatin1String("comutator-backup") && jos.blocSetari)
        p = inJos(in_(*jos.blocSetari, randSetari(5).control));
    else if (control == QLatin1String("inel") && sus.inel)
        p = inSus(*sus.inel);
    else if (control == QLatin1String("rand") && jos.derulareHard)
        // On the size line, inside the overlay and clear of the pills
        // that follow the name.
        p = inJos(in_(randHard(index), QRectF(109, 16, 274, 16)));
    else if (control == QLatin1String("montare") && jos.derulareHard)
        p = inJos(in_(randHard(index), QRectF(406, 0, 120, 76)));
    else if (control == QLatin1String("backup") && jos.derulareHard && !nume.isEmpty()) {
        // The pill follows the drive's name at its measured width.
        TextAtribuit t;
        t.text = nume;
        t.font = fontSistem(16, Greutate::Semibold);
        const double w = t.marime().width();
        p = inJos(in_(randHard(index), QRectF(108 + w + 12, 37, 60, 22)));
        p.rx() -= 30 - 16; // well inside its left part, whatever its title's width
    } else if ((control == QLatin1String("card-scoate") || control == QLatin1String("card"))
        && jos.cardVizibil) {
        const int m = std::max(s.carduri, 1);
        const QRectF rand(46, 88.0 * (m - index) - 76, 526, 76);
        const QRectF tinta
            = control == QLatin1String("card") ? QRectF(109, 16, 274, 16) : QRectF(406, 0, 120, 76);
        p = inJos(in_(jos.blocCard, in_(rand, tinta)));
    } else if (control == QLatin1String("camp") && jos.campCont)
        p = inJos(*jos.campCont);
    else if (control == QLatin1String("alege") && jos.creeazaCont)
        p = inJos(*jos.creeazaCont);
    else if (control == QLatin1String("pastila"))
        p = QPointF(std::floor(W / 2), 20);
    else
        return esec("no such control in that state");
    if (zona) {
        if (r.isEmpty())
            return esec("no area known for that control");
        std::printf("%d %d %d %d\n", int(r.x()), int(r.y()), int(std::ceil(r.width())),
            int(std::ceil(r.height())));
    } else {
        std::printf("%d %d\n", int(std::lround(p.x())), int(std::lround(p.y())));
    }
    return 0;
}
