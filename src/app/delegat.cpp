// The launch sequence, the disk and mount watching, the repeating timers and
// the tray icon.
#include "app/delegat.h"

#include "app/actualizari.h"
#include "app/panou_setari.h"
#include "controls/animatie.h"
#include "controls/ceas.h"
#include "controls/ferestre.h"
#include "controls/paleta.h"
#include "controls/share_dialog.h"
#include "panel/panou.h"
#include "platform/gio_monitor.h"
#include "platform/monitor_discuri.h"
#include "platform/monitor_montari.h"
#include "platform/pachet.h"
#include "platform/tabel_montari.h"
#include "services/backup/backup.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/retea/retea.h"
#include "services/retea/share.h"
#include "services/volume/carduri.h"
#include "services/volume/coada_discuri.h"
#include "services/volume/prezenta.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

// A pending share connection counts for this long after it was asked.
constexpr double secundeConectare = 300;

// The parent is both the timer's owner and the callback's context, so no call comes after it is
// destroyed. The first call comes after ms, not at once.
QTimer *cronRepetat(QObject *parinte, int ms, std::function<void()> f)
{
    auto *t = new QTimer(parinte);
    t->setInterval(ms);
    QObject::connect(t, &QTimer::timeout, parinte, std::move(f));
    t->start();
    return t;
}

} // namespace

Delegat::Delegat() = default;

Delegat::~Delegat()
{
    // The services outlive us; their callbacks hold us weakly, but the panel
    // we made goes with us (a test may lend us one of its own).
    if (m_panouPropriu)
        delete panou;
    panou = nullptr;
}

// Made on first use and kept until the process ends.
Delegat &Delegat::unic()
{
    static Delegat *d = new Delegat;
    return *d;
}

void Delegat::lanseaza()
{
    if (m_lansat)
        return;
    m_lansat = true;

    pregatesteDate();
    instaleazaDialogShare();
    construiesteMeniul();
    Actualizari::porneste();

    QPointer<Delegat> slab(this);
    Backup::shared().laSchimbare = [slab] {
        if (slab)
            slab->laBackup();
    };
    retea().laSchimbare = [slab] {
        QMetaObject::invokeMethod(
            qApp,
            [slab] {
                if (slab && slab->panou && slab->panou->esteDeschis())
                    slab->panou->flux().reincarca();
            },
            Qt::QueuedConnection);
    };
    static bool reteaPornita = false;
    if (!reteaPornita) {
        reteaPornita = true;
        retea().porneste();
    }

    deseneazaIconuri();
    tava = new QSystemTrayIcon(this);
    tava->setToolTip(QStringLiteral("Dravona"));
    if (meniu)
        tava->setContextMenu(meniu);
    // One click, one toggle: a double click also reports a Trigger first.
    connect(tava, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger)
            redeschide();
    });

    // Shown with the plain image until the first check answers.
    tava->setIcon(QIcon(QPixmap::fromImage(baza)));

    panou = new Panou(std::make_unique<PanouSetari>());
    m_panouPropriu = true;
    // The menu's shortcuts fire only in a window that holds them.
    meniuPeFereastra(panou->fereastra());
    meniuLaClicDreapta(panou->fereastra());
    actualizeaza();
    tava->show();

    amana(3.0, this, [] { Backup::shared().porneste(); });

    m_discuri = new MonitorDiscuri(this);
    if (m_discuri->porneste()) {
        connect(m_discuri, &MonitorDiscuri::aparut, this, &Delegat::discFizicSchimbat);
        connect(m_discuri, &MonitorDiscuri::disparut, this, &Delegat::discFizicSchimbat);
    }
    connect(this, &Delegat::discFizicSchimbat, this, &Delegat::amanaDiscul);

    m_montari = new MonitorMontari(this);
    connect(m_montari, &MonitorMontari::montat, this,
        [this](const IntrareMontare &m) { laMontare(Montare::montat, m.tinta); });
    connect(m_montari, &MonitorMontari::demontat, this,
        [this](const IntrareMontare &m) { laMontare(Montare::demontat, m.tinta); });
    connect(m_montari, &MonitorMontari::redenumit, this,
        [this](const IntrareMontare &, const IntrareMontare &nou) {
            laMontare(Montare::redenumit, nou.tinta);
        });
    m_montari->porneste();
    // A share connected from the file manager lives inside GVfs's one FUSE
    // mount: the kernel's table never shows it.
    m_gvfs = new MonitorGvfs(this);
    connect(m_gvfs, &MonitorGvfs::montat, this,
        [this](const QString &cale) { laMontare(Montare::montat, cale); });
    connect(m_gvfs, &MonitorGvfs::demontat, this,
        [this](const QString &cale) { laMontare(Montare::demontat, cale); });
    m_gvfs->porneste();

    m_cronDestinatie = cronRepetat(this, 3000, [this] { actualizeaza(); });

    if (Conf::get(QStringLiteral("PRIMA_PORNIRE"), QString()) == QLatin1String("gata"))
        amana(0.8, panou, [this] { panou->arataPastila(); });
    else
        amana(1.0, panou, [this] { panou->deschide(); });

    m_cronStare = cronRepetat(this, 500, [this] {
        if (panou->esteDeschis())
            panou->aplicaStare(panou->flux().stareCitita());
        // Hidden, the mirror pills stay hidden too.
        if (!ascuns)
            panou->actualizeazaOglinzi();
        ridicaMeniul();
    });
    m_cronCarduri = cronRepetat(this, 2000, [this] {
        if (panou->esteDeschis())
            panou->flux().actualizeazaCarduri(false);
    });
}

// The base is scaled to a 1024 by 1024 canvas whatever its size. A null base leaves the dot alone
// on a transparent background.
QImage Delegat::cuPunctPe(const QImage &baza)
{
    QImage img(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!baza.isNull())
        p.drawImage(QRectF(0, 0, 1024, 1024), baza);
    p.setPen(Qt::NoPen);
    // The ring's frame counts up from the image's bottom: 651 from the
    // bottom is 1024 - 651 - 230 = 143 from the top.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(637, 143, 230, 230));
    p.setBrush(VERDE());
    // Centred in the white disc: (230 - 178) / 2 = 26, hence 637 + 26 = 663 and 143 + 26 = 169,
    // which leaves a white ring 26 pixels wide.
    p.drawEllipse(QRectF(663, 169, 178, 178));
    // The painter has to let go of the image before it is returned.
    p.end();
    return img;
}

void Delegat::deseneazaIconuri()
{
    QImage b;
    const QString fisier = Pachet::resursa(QStringLiteral("AppIcon"), QStringLiteral("icns"));
    if (!fisier.isEmpty())
        b.load(fisier);
    if (b.isNull()) {
        // Must be read before puneIcon runs, since that replaces the window icon and the dot could
        // end up in the base image. With no icon at all the base stays null.
        const QIcon curent = QApplication::windowIcon();
        if (!curent.isNull())
            b = curent.pixmap(1024, 1024).toImage();
    }
    baza = b;
    cuPunct = cuPunctPe(b);
}

void Delegat::puneIcon(bool prezent)
{
    // Remembered so that actualizeaza can skip an answer that changes nothing.
    montat = prezent;
    const QIcon ic(QPixmap::fromImage(prezent ? cuPunct : baza));
    if (tava)
        tava->setIcon(ic);
    QApplication::setWindowIcon(ic);
    ++iconuriPuse;
}

void Delegat::actualizeaza()
{
    const QString drive = Conf::citeste().drive;
    peCoadaDiscuri<bool>(
        this, [drive] { return hardPrezent(drive); },
        [this](bool prezent) {
            if (!montat || *montat != prezent)
                puneIcon(prezent);
        });
    if (panou && panou->esteDeschis())
        panou->aplicaStare(panou->flux().stareCitita());
}

void Delegat::redeschide()
{
    // A request that comes before the panel exists is dropped.
    if (!panou)
        return;
    // After "Ascunde Dravona" every window it hid comes back; an open panel
    // comes back as it was, else the toggle opens it.
    if (ascuns && reapare() && panou->esteDeschis())
        return;
    panou->comuta();
}

void Delegat::amanaDiscul()
{
    if (m_amanareDisc)
        m_amanareDisc->opreste();
    m_amanareDisc = amana(1.0, this, [this] {
        ++refaceriDisc;
        actualizeaza();
        if (panou && panou->esteDeschis())
            panou->flux().reincarca();
        Q_EMIT discuriReimprospatate();
    });
}

void Delegat::laMontare(Montare fel, const QString &cale)
{
    if (!panou)
        return;
    panou->flux().numaraDinNou();
    actualizeaza();
    if (panou->esteDeschis())
        panou->flux().reincarca();
    else
        panou->flux().actualizeazaCarduri(false);
    if (fel != Montare::montat)
        return;
    Backup::shared().porneste();
    const QString volum = TabelMontari::curata(cale);
    if (volum.isEmpty())
        return;

    // A share the user asked to connect has come.
    if (panou->flux().conectareRecenta(Ceas::curent().acum(), secundeConectare)
        && eVolumDeRetea(volum)) {
        panou->flux().conectareSosita();
        if (panou->esteDeschis())
            panou->flux().reincarca();
        else
            panou->deschide();
        return;
    }

    peCoadaDiscuri<QString>(
        this,
        [volum] {
            for (const Card &c : carduriMontate())
                if (TabelMontari::curata(c.cale) == volum)
                    return c.cale;
            return QString();
        },
        [this](const QString &card) {
            if (!card.isEmpty())
                cardSosit(card);
        });
}

void Delegat::cardSosit(const QString &cale)
{
    // A card arriving shows the panel even while the program is hidden.
    reapare();
    if (panou->esteDeschis()) {
        panou->flux().actualizeazaCarduri(true);
        panou->flux().reincarca();
    } else {
        panou->deschide();
    }
    panou->flux().cardSosit(cale);
    panou->flux().aplicaTintaCardului();
    panou->flux().actualizeazaCarduri(true);
    QPointer<Delegat> slab(this);
    auto apoi = [slab, cale](bool gata) {
        if (slab)
            slab->pornireAutomata(gata, cale);
    };
    if (flux.asiguraTinta)
        flux.asiguraTinta(*panou, apoi);
    else
        panou->flux().asiguraTinta(apoi);
}

void Delegat::pornireAutomata(bool gata, const QString &cale)
{
    if (!gata)
        return;
    const QString mod = Conf::get(QStringLiteral("START_MODE"), QStringLiteral("intreaba"));
    // Neither step checks the card again: START makes its own checks.
    if (mod == QLatin1String("automat")) {
        amana(1.5, this, [this] {
            if (panou->flux().importRuleaza())
                return;
            if (flux.apasaStart)
                flux.apasaStart(*panou);
            else
                panou->flux().apasaStart();
        });
    } else if (mod == QLatin1String("5s")) {
        amana(1.5, this, [this, cale] {
            if (panou->flux().importRuleaza())
                return;
            if (flux.pornesteNumaratoarea)
                flux.pornesteNumaratoarea(*panou, cale);
            else
                panou->flux().pornesteNumaratoarea(cale);
        });
    }
}

void Delegat::laBackup()
{
    if (!panou || !panou->esteDeschis())
        return;
    const Backup::Stare &s = Backup::shared().stare();
    const QString cheie = QLatin1String(s.lucreaza ? "true" : "false") + QLatin1Char('|')
        + QLatin1String(s.fisiereRamase > 0 ? "true" : "false");
    if (cheie != m_cheieBackup) {
        m_cheieBackup = cheie;
        panou->flux().reincarca();
    } else {
        panou->actualizeazaBackupUI();
    }
}
