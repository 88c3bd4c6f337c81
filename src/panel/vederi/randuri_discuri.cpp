// The drive rows: each row's views from the flow's rules, the rebuild of
// all rows with the destination line, and the rows' clicks handed to the flow.
#include "panel/panou.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/eticheta.h"
#include "controls/ferestre.h"
#include "controls/hover.h"
#include "controls/icon_mat.h"
#include "controls/inel_icon.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "controls/vedere.h"
#include "flow/lista_discuri.h"
#include "services/date/conf.h"
#include "services/date/memorie.h"

#include <QLineEdit>

#include <cmath>

namespace {

// A borderless button that acts on id: its identifier, kept as its name too.
Buton *butonPentru(const QRectF &cadru, const QString &id)
{
    auto *b = new Buton(cadru);
    b->setObjectName(id);
    return b;
}

} // namespace

// aspectRand decides what the row shows and does; this only turns the answer into views. It also
// appends to randuri and, for the backup drive, sets the pointers that actualizeazaBackupUI paints
// through, so refaLista resets those before it builds rows.
QWidget *Panou::randDisc(const Volum &v, bool backupPornit, const QString &discBackup)
{
    const AspectRand a = aspectRand(v, m_flux.ales, backupPornit, discBackup);
    auto *rand = new Vedere(QRectF(0, 0, 526, 76));
    rand->setObjectName(cheieRand(v));

    // Icon in its ring.
    auto *hover = new Hover(QRectF(0, 0, 76, 76));
    hover->factor = 1.05;
    auto *inelRand = new InelIcon(QRectF(0, 0, 76, 76));
    inelRand->seteazaFractie(a.fractie);
    inelRand->seteazaActiv(a.inelActiv);
    // Servers and internal drives have fixed icons. Only the remaining kinds look up a chosen one,
    // stored under the drive's name, with hdd as the fallback.
    if (a.fel == FelRand::Server)
        inelRand->icon()->seteazaFel(FelIcon::nas);
    else if (a.fel == FelRand::Intern)
        inelRand->icon()->seteazaFel(FelIcon::mac);
    else
        inelRand->icon()->seteazaFel(
            IconAles::fel(QStringLiteral("disc:") + v.nume).value_or(FelIcon::hdd));
    Cadru::adauga(hover, inelRand);
    Cadru::adauga(rand, hover);

    // The folder in the file manager.
    const QRectF cadruIcon(0, 0, 76, 76);
    auto *folder = new ButonMana(cadruIcon);
    folder->setObjectName(v.cale);
    folder->seteazaActiv(a.finder);
    // The path is copied into the handler: v belongs to a list local to refaLista, which is gone
    // by the time of a click.
    connect(folder, &QAbstractButton::clicked, this,
        [this, cale = v.cale] { m_flux.deschideInFinder(cale); });
    Cadru::adauga(rand, folder);

    if (a.creion)
        creionPeIcon(rand, cadruIcon, &Panou::galerieDisc, v.nume);

    // What the name and the overlay over the text do.
    auto actiune = [this, a](Buton *b) {
        // The name and the overlay share this choice, so a click anywhere on the text does the
        // same thing. The mounting branch also passes the button, because comutaMontare disables
        // the one that was clicked.
        if (a.numeMonteaza)
            connect(b, &QAbstractButton::clicked, this,
                [this, b, id = a.idNume] { comutaMontare(id, b); });
        else
            connect(b, &QAbstractButton::clicked, this,
                [this, id = a.idNume] { m_flux.alegeHard(id); });
    };

    TextAtribuit titlu;
    titlu.text = v.nume;
    titlu.font = fontSistem(16, Greutate::Semibold);
    titlu.culoare = a.culoareNume;
    titlu.kern = 0.35;
    titlu.aliniere = Qt::AlignLeft | Qt::AlignVCenter;
    titlu.rupere = Rupere::Taiere;
    auto *nume = butonPentru(QRectF(108, 36, 276, 24), a.idNume);
    nume->seteazaTitlu(titlu);
    actiune(nume);
    Cadru::adauga(rand, nume);
    randuri << nume;

    // Both pills start from this width, measured without the title's kerning: a name 90 wide puts
    // them at 108 + 90 + 12 = 210.
    TextAtribuit masura = titlu;
    masura.kern = 0;
    const double w = masura.marime().width();
    if (a.pastilaAles)
        Cadru::adauga(rand, pastilaAles(QStringLiteral("DESTINAȚIE"), 108 + w + 12, 48));

    Buton *pastilaBackup = nullptr;
    if (a.pastilaBackup) {
        const QColor c = a.eBackup ? ORANGE() : GRI();
        TextAtribuit t;
        t.text = QStringLiteral("BACKUP");
        t.font = fontSistem(13, Greutate::Bold);
        t.culoare = c;
        t.kern = 1.6;
        t.aliniere = Qt::AlignCenter;
        const double b = t.marime().width();
        // The text width is rounded up and given 12 on each side: 61.3 becomes 62 + 24 = 86. Half
        // the height of 22 as radius gives round ends.
        pastilaBackup = butonPentru(QRectF(108 + w + 12, 37, std::ceil(b) + 24, 22), v.cale);
        pastilaBackup->seteazaTitlu(t);
        pastilaBackup->seteazaRaza(11);
        Aspect asp = pastilaBackup->aspect();
        asp.grosimeBordura = 1.2;
        asp.culoareBordura = c;
        pastilaBackup->seteazaAspect(asp);
        pastilaBackup->setToolTip(a.eBackup
                ? QStringLiteral("Discul de backup. Clic: renunți la el.")
                : QStringLiteral("Folosește unitatea pentru backup"));
        // Choosing the drive and giving it up go through the same call; the row only changes the
        // tooltip and colour.
        connect(pastilaBackup, &QAbstractButton::clicked, this,
            [this, id = v.cale] { m_flux.alegeRezerva(id); });
        Cadru::adauga(rand, pastilaBackup);
    }

    auto *linia2 = eticheta(a.linia2, 11.5, Greutate::Regular, GRI());
    linia2->setObjectName(QStringLiteral("linia2"));
    Cadru::seteaza(linia2, QRectF(109, 16, 274, 16));
    Cadru::adauga(rand, linia2);
    // Keeps what actualizeazaBackupUI needs to repaint this row without a rebuild: the ring, the
    // line, and the text and colour it returns to when the flow has nothing special to say.
    if (a.eBackup) {
        inelBackup = inelRand;
        subBackup = linia2;
        subBackupNormal = a.linia2;
        subBackupCuloare = GRI();
    }

    // Added after the name, the pill and the second line, so it covers them and the whole text
    // area is one target.
    auto *peste = butonPentru(QRectF(90, 0, 302, 76), a.idNume);
    actiune(peste);
    Cadru::adauga(rand, peste);

    if (!a.cuvantMontare.isEmpty()) {
        // Mounted drives and shares get a white word and a green symbol; other rows show both
        // dimmed.
        const bool montat = a.fel == FelRand::Montat || a.fel == FelRand::Share;
        auto *h = new Hover(QRectF(406, 0, 120, 76));
        h->factor = 1.05;
        auto *cutie = new Vedere(QRectF(0, 0, 120, 76));
        auto *cuvant = butonPentru(QRectF(0, -18, 120, 76), a.idMontare);
        cuvant->seteazaTitlu(textButon(
            a.cuvantMontare, 11, Greutate::Semibold, montat ? QColor(Qt::white) : alb(0.5), 0.3));
        auto *simbol = new Buton(QRectF(43, 36, 34, 30));
        simbol->seteazaSimbol(QStringLiteral("eject.fill"), 24, Greutate::Semibold);
        simbol->seteazaCuloareSimbol(montat ? VERDE() : alb(0.7));
        simbol->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *strat = butonPentru(QRectF(0, 0, 120, 76), a.idMontare);
        // Each button hands over itself, so the one that was clicked is the one that waits.
        for (Buton *b : { cuvant, strat })
            connect(b, &QAbstractButton::clicked, this,
                [this, b, id = a.idMontare] { comutaMontare(id, b); });
        Cadru::adauga(cutie, cuvant);
        Cadru::adauga(cutie, simbol);
        Cadru::adauga(cutie, strat);
        Cadru::adauga(h, cutie);
        Cadru::adauga(rand, h);
    }

    // The BACKUP pill stays clickable above the overlay.
    if (pastilaBackup)
        pastilaBackup->raise();
    return rand;
}

// Rebuilds every row and the key tables reincarcaLista compares against. pasLista passes false
// because it lays the panel out itself and then animates the height.
void Panou::refaLista(bool cuAsezare)
{
    // Runs before any row is built, since randDisc marks the destination from m_flux.ales.
    m_flux.potrivesteAles();

    randuri.clear();
    cheiAfisate.clear();
    randPeCheie.clear();
    vecheShare.clear();
    // The clicked button may be among them: it goes once its click is over.
    for (QObject *o : listaHard->children())
        if (auto *w = qobject_cast<QWidget *>(o)) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
    // Flipped, so y grows downwards and rows can be stacked in list order from 0.
    Cadru::seteazaIntors(listaHard, true);

    // The old views are on their way out. If no new row is the backup drive, these stay null and
    // actualizeazaBackupUI leaves the list alone.
    inelBackup = nullptr;
    subBackup = nullptr;

    const QList<Volum> lista = m_flux.listaCuFantoma();
    const bool backupPornit
        = Conf::get(QStringLiteral("BACKUP"), QStringLiteral("nu")) == QLatin1String("da");
    const QString discBackup = Conf::get(QStringLiteral("BACKUP_DRIVE"), QString());
    double y = 0;
    // Places w at the running y and moves on by its height plus 12. A header of 14 at 0 puts the
    // next row at 26 and the one after it at 114.
    auto stivuieste = [&](QWidget *w, const QSizeF &m) {
        Cadru::seteaza(w, QRectF(QPointF(0, y), m));
        Cadru::adauga(listaHard, w);
        y += m.height() + 12;
    };
    if (lista.isEmpty()) {
        auto *gol = eticheta(
            QStringLiteral("Niciun hard extern conectat."), 14, Greutate::Regular, GRI());
        stivuieste(gol, QSizeF(544, 38));
    }
    bool antet = false;
    for (const Volum &v : lista) {
        // The header goes in once, before the first network row. A local drive later in the list
        // would land under it, so the list's order matters here.
        if ((v.retea || v.share) && !antet) {
            auto *cap = new Vedere(QRectF(0, 0, 200, 14));
            auto *text = eticheta(QStringLiteral("REȚEA"), 11, Greutate::Semibold, ORANGE());
            Cadru::seteaza(text, QRectF(0, 0, 200, 14));
            Cadru::adauga(cap, text);
            stivuieste(cap, QSizeF(200, 14));
            // The header has a key like a row, so pasLista can slide or fade it with the others.
            cheiAfisate << QStringLiteral("antet");
            randPeCheie.insert(QStringLiteral("antet"), cap);
            antet = true;
        }
        QWidget *r = randDisc(v, backupPornit, discBackup);
        stivuieste(r, QSizeF(526, 76));
        const QString k = cheieRand(v);
        cheiAfisate << k;
        randPeCheie.insert(k, r);
        // Only mounted shares are noted, for eRetea to recognise after they vanish from the
        // volumes.
        if (v.montat && v.share)
            vecheShare.insert(k);
    }

    // No servers listed is not the same as none on the network: say so.
    const QString cautare = m_flux.linieCautareRetea();
    // Neither this line nor the empty-list text gets a key, so the animated path does not slide or
    // fade them.
    if (!cautare.isEmpty())
        stivuieste(eticheta(cautare, 14, Greutate::Regular, GRI()), QSizeF(544, 38));

    // Has to follow the loop: randDisc has only now set the ring and line it paints.
    actualizeazaBackupUI();

    // The destination line.
    icTinta->seteazaActiv(m_flux.volumLa(m_flux.ales) != nullptr);
    numeFolder->schimbaText(m_flux.linieTinta());

    actualizeazaNivel(0);
    // The field is refilled only when empty or while campArataTinta is set; other text in it is
    // kept.
    if (campFolder && (campFolder->text().isEmpty() || campArataTinta))
        arataTintaInCamp();
    if (cuAsezare)
        aseaza();
}

void Panou::comutaMontare(const QString &id, Buton *sursa)
{
    // The row's button waits, inactive, for the answer.
    QPointer<Buton> b(sursa);
    // b is tested after the call, since the button may be destroyed during it. Nothing here
    // enables it again; a rebuilt list brings a new button.
    if (m_flux.comutaMontare(id) && b)
        b->seteazaActiv(false);
}
