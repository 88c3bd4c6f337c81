// Every layout of the open panel, with realistic data: a 64 GB SD card
// "EOS_R5" with 1234 files, the drive "1TB" with the folder "Foto/2026/Nunta",
// 48 % through in the transfer scenes.
#include "../../panel/sonda_panou.h"
#include "scene.h"

#include "controls/animatie.h"
#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/ceas.h"
#include "controls/cron.h"
#include "controls/eticheta.h"
#include "controls/formate.h"
#include "controls/hover.h"
#include "controls/inel.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "controls/vedere.h"
#include "panel/panou.h"
#include "services/date/conf.h"
#include "services/date/date.h"
#include "services/date/fisier_atomic.h"
#include "services/date/stare.h"

#include <QDateTime>
#include <QFile>

namespace {

const QString CALE_CARD = QStringLiteral("/media/fotograf/EOS_R5");
const QString DRIVE = QStringLiteral("/media/fotograf/1TB");
const QString FOLDER = QStringLiteral("Foto/2026/Nunta");
const qint64 OCUPAT = 47'800'000'000; // of 64 GB
const double FRACTIE = 0.48;
// Elapsed seconds of a run 48 % through that has 261 s (04:21) left.
const double SCURS = 261 * FRACTIE / (1 - FRACTIE);

// The configuration of a photographer past the first run.
void configurare(bool primaData = false)
{
    asiguraDate();
    QFile::remove(CONF());
    Conf::scrie(DRIVE, FOLDER);
    Conf::set(QStringLiteral("PRIMA_PORNIRE"), primaData ? QString() : QStringLiteral("gata"));
    Conf::set(QStringLiteral("GHID_CARD"), QStringLiteral("gata"));
}

void harduri(Panou &p)
{
    Volum v;
    v.nume = QStringLiteral("1TB");
    v.cale = DRIVE;
    v.montat = true;
    v.total = 1'000'000'000'000;
    v.liber = 612'000'000'000;
    p.flux().volume = { v };
}

void cuCard(Panou &p)
{
    Card c;
    c.nume = QStringLiteral("EOS_R5");
    c.cale = CALE_CARD;
    c.total = 64'000'000'000;
    c.liber = c.total - OCUPAT;
    c.dev = QStringLiteral("mmcblk0p1");
    c.fs = QStringLiteral("exfat");
    p.flux().carduri = { c };
    p.flux().cardAles = CALE_CARD;
    p.flux().fisierePeCard.insert(CALE_CARD, 1234);
    p.flux().dejaInTinta.insert(CALE_CARD, { 0, 1234, OCUPAT, DRIVE + u'/' + FOLDER });
}

// The idle START ring as the import flow draws it while a destination is ready.
void inelStart(Panou &p, const QString &text)
{
    SondaPanou(p).inel->seteazaPuncte(true);
    SondaPanou(p).inel->seteazaFractie(0);
    SondaPanou(p).inel->seteazaCuloare(VERDE());
    SondaPanou(p).inel->seteazaText(text);
}

// What the import engine writes to its status file, applied by the flow
// as each status poll applies it. Times are against the tool's still wall
// clock: the run began scurs seconds ago.
void stareMotor(Panou &p, const QString &stare, double done, double bytesDone,
    const QString &final = QString(), double scurs = SCURS)
{
    QString text = QStringLiteral("state=%1\ndone=%2\ntotal=1234\nbytes_done=%3\n"
                                  "bytes_total=%4\nstarted=%5\ndev=mmcblk0p1\n"
                                  "title=EOS_R5\nsubtitle=1TB/Foto/2026/Nunta\n")
                       .arg(stare)
                       .arg(done)
                       .arg(qint64(bytesDone))
                       .arg(OCUPAT)
                       .arg(QString::number(CeasPerete::curent().acum() - scurs, 'f', 6));
    if (!final.isEmpty())
        text += QStringLiteral("final=") + final + u'\n';
    scrieAtomic(STARE(), text.toUtf8());
    p.aplicaStare(p.flux().stareCitita());
}

// The tool's still wall clock moved on by secunde.
void avanseazaPeretele(double secunde)
{
    if (auto *perete = dynamic_cast<CeasPereteManual *>(&CeasPerete::curent()))
        perete->avanseaza(secunde);
}

// A running import, 592 of 1234 files and 48 % of the bytes in, at the speed
// that leaves 04:21.
void inLucru(Panou &p, const QString &stare)
{
    cuCard(p);
    p.flux().ales = DRIVE;
    stareMotor(p, stare, 592, OCUPAT * FRACTIE);
}

void finisat(Panou &p, const QString &final, double done = 1234, double fractie = 1)
{
    cuCard(p);
    stareMotor(p, QStringLiteral("finished"), done, OCUPAT * fractie, final);
}

// The open panel, at the height of its pass. Opening during an import shows
// the compact view; the full transfer scenes expand it again.
void deschide(Panou &p, bool restrans)
{
    const bool setari = p.setariDeschise();
    p.deschide();
    p.seteazaSetari(setari);
    SondaPanou(p).restrans = restrans;
    // The capture is the moment before the transfer view folds on its own.
    if (!restrans)
        cronOprit(SondaPanou(p).cronRestrangere);
    p.aseaza();
    Cadru::seteaza(
        SondaPanou(p).capsula, QRectF(40, 0, 600, SondaPanou(p).menuH + SondaPanou(p).latH));
    p.asaza(true);
    p.asezaAcum();
    // The ring eases on its own timer: let it reach its value on the tool's
    // clock before the capture.
    if (auto *ceas = dynamic_cast<CeasManual *>(&Ceas::curent()))
        for (int i = 0; i < 180; ++i) {
            ceas->avanseaza(1.0 / 60);
            Animatie::pas();
            SondaPanou(p).inel->pas();
        }
}

void inregistreaza(
    const char *nume, std::function<void(Panou &)> stare,
    std::function<void()> conf = [] { configurare(); })
{
    const bool restrans = qstrcmp(nume, "restrans") == 0;
    inregistreazaScena({ QString::fromLatin1(nume),
        [conf, stare](Panou &p) {
            conf();
            harduri(p);
            stare(p);
        },
        [restrans](Panou &p) { deschide(p, restrans); } });
}

const bool inregistrate = [] {
    inregistreaza("repaus", [](Panou &p) {
        SondaPanou(p).inel->seteazaPuncte(true);
        (void)p;
    });
    inregistreaza("card", [](Panou &p) {
        cuCard(p);
        inelStart(p, QStringLiteral("START"));
    });
    // The destination drive was unplugged while the card waits: START cannot run.
    inregistreaza("hard-lipsa", [](Panou &p) {
        cuCard(p);
        inelStart(p, QStringLiteral("START"));
        p.flux().volume.clear();
        p.flux().prezentaHard = [](const QString &) { return false; };
        // Counted against the destination the field shows: showing it keeps
        // the card's count.
        p.flux().tintaCamp = DRIVE + u'/' + FOLDER;
    });
    // A typed folder on a drive that did not answer in time.
    inregistreaza("hard-nu-raspunde", [](Panou &p) {
        cuCard(p);
        inelStart(p, QStringLiteral("START"));
        Q_EMIT p.flux().confirmat(
            { QStringLiteral("Nu pot crea folderul: hardul nu a răspuns la timp."),
                TonConfirmare::Rosu, false });
    });
    inregistreaza("numaratoare", [](Panou &p) {
        cuCard(p);
        inelStart(p, QStringLiteral("START"));
        p.flux().secundePornire = 4;
    });
    inregistreaza("pornire", [](Panou &p) {
        cuCard(p);
        inelStart(p, QString());
        p.flux().pornitLa = QDateTime::currentDateTimeUtc();
    });
    inregistreaza("transfer", [](Panou &p) { inLucru(p, QStringLiteral("running")); });
    inregistreaza("restrans", [](Panou &p) { inLucru(p, QStringLiteral("running")); });
    inregistreaza("pauza", [](Panou &p) {
        inLucru(p, QStringLiteral("running"));
        p.flux().apasaPauza();
        inLucru(p, QStringLiteral("paused"));
    });
    inregistreaza("verificare", [](Panou &p) { inLucru(p, QStringLiteral("verifying")); });
    inregistreaza(
        "gata", [](Panou &p) { finisat(p, QStringLiteral("1234 fisiere copiate si verificate")); });
    inregistreaza("gata-anuntat", [](Panou &p) {
        finisat(p, QStringLiteral("1234 fisiere copiate si verificate"));
        SondaPanou(p).gataAnuntat = true;
    });
    inregistreaza("esuat", [](Panou &p) {
        finisat(p, QStringLiteral("IMPORT INCOMPLET: 1231 fisiere copiate, 3 AU ESUAT"), 1231);
    });
    inregistreaza(
        "oprit", [](Panou &p) { finisat(p, QStringLiteral("oprit de utilizator"), 592, FRACTIE); });
    inregistreaza("hard-scos", [](Panou &p) {
        finisat(p, QStringLiteral("hard scos: 592 fisiere copiate din 1234"), 592, FRACTIE);
    });
    // Our engine killed mid-copy: no final, its exit 6 s ago.
    inregistreaza("intrerupt", [](Panou &p) {
        p.flux().motorulNostru = true;
        inLucru(p, QStringLiteral("running"));
        p.flux().motorulNostru = false;
        // After the file's last write, on the real clock too.
        avanseazaPeretele(2);
        p.flux().motorIesitLa = CeasPerete::curent().acum();
        avanseazaPeretele(6);
        p.aplicaStare(p.flux().stareCitita());
    });
    // Our engine held by a card that stopped answering: nothing rewritten
    // for 75 s, the bytes still.
    inregistreaza("blocat", [](Panou &p) {
        p.flux().motorulNostru = true;
        inLucru(p, QStringLiteral("running"));
        avanseazaPeretele(75);
        p.aplicaStare(p.flux().stareCitita());
    });
    // The settings rows are the real pane's, filled by the layout pass.
    inregistreaza("setari", [](Panou &p) { p.seteazaSetari(true); });
    inregistreaza(
        "setari-prima-data", [](Panou &p) { p.seteazaSetari(true); }, [] { configurare(true); });
    return true;
}();

} // namespace
