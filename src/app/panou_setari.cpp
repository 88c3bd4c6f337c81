// The settings pane's views, built once with the panel that hosts it and laid
// out by its layout pass; the rows' texts come from actualizeaza.
#include "app/panou_setari.h"

#include "controls/buton.h"
#include "controls/cadru.h"
#include "controls/comutator.h"
#include "controls/eticheta.h"
#include "controls/paleta.h"
#include "controls/sticla.h"
#include "controls/vedere.h"
#include "services/date/documente.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace {

// The legal line: text runs inserted one by one, the phrases of documents
// that exist as links; nothing in it is ever read as markup.
QTextBrowser *liniaLegala()
{
    auto *t = new QTextBrowser;
    t->setFrameShape(QFrame::NoFrame);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click only emits anchorClicked, handled at the end of this function; with links opened by
    // the browser itself, the document would replace the legal line in this view.
    t->setOpenLinks(false);
    t->setOpenExternalLinks(false);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    t->setAttribute(Qt::WA_TranslucentBackground);
    t->viewport()->setAutoFillBackground(false);
    t->setStyleSheet(QStringLiteral("background: transparent"));
    t->document()->setDocumentMargin(0);

    const QString text = QStringLiteral("Prin folosire accepți Termenii și condițiile, Contractul "
                                        "de licență și Politica de confidențialitate.");
    QFont font = fontSistem(11.5);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    QTextCharFormat simplu;
    simplu.setFont(font);
    simplu.setForeground(GRI());
    // Copied after the font and colour are set, so a link differs from the text around it only by
    // its anchor and underline.
    QTextCharFormat legatura = simplu;
    legatura.setAnchor(true);
    legatura.setFontUnderline(true);
    legatura.setUnderlineColor(alb(0.28));

    // The linked ranges, in text order.
    struct Bucata
    {
        qsizetype start;
        qsizetype lungime;
        QString href;
    };
    QList<Bucata> bucati;
    for (const auto &[fraza, document] : PanouSetari::legaturiLegale()) {
        // The phrase must occur in the sentence letter for letter, capitals and diacritics
        // included. One that does not, or whose document has no path, gets no entry here and is
        // still inserted below as plain text.
        const qsizetype i = text.indexOf(fraza, 0, Qt::CaseSensitive);
        const QString cale = Documente::urlDoc(document);
        if (i < 0 || cale.isEmpty())
            continue;
        bucati.push_back({ i, fraza.size(), QUrl::fromLocalFile(cale).toString() });
    }
    // The insertion loop only moves forward through the sentence, so it needs the ranges by
    // position; the order of legaturiLegale need not match the wording.
    std::sort(bucati.begin(), bucati.end(),
        [](const Bucata &a, const Bucata &b) { return a.start < b.start; });

    // The line height is set on the empty document's single block, before any text: everything
    // inserted later stays in that block and inherits the 22.
    QTextCursor c(t->document());
    QTextBlockFormat bloc;
    bloc.setLineHeight(22, QTextBlockFormat::FixedHeight);
    c.setBlockFormat(bloc);
    c.setBlockCharFormat(simplu);
    qsizetype poz = 0;
    for (const Bucata &b : bucati) {
        // A range that begins inside the link just inserted is dropped; otherwise the plain piece
        // before it would have a negative length.
        if (b.start < poz)
            continue;
        // With all three links present, the first phrase starts at 22 and is 22 long: 22 plain
        // characters go in, then the link, and poz becomes 44. The next plain piece is the comma
        // and space up to 46.
        c.insertText(text.mid(poz, b.start - poz), simplu);
        QTextCharFormat f = legatura;
        f.setAnchorHref(b.href);
        c.insertText(text.mid(b.start, b.lungime), f);
        poz = b.start + b.lungime;
    }
    // The tail after the last link, or the whole sentence when no link was made.
    c.insertText(text.mid(poz), simplu);

    // The handler drops the folder and the last extension from the clicked path, and the remaining
    // name goes to deschideDoc. The view is also the context object, so the connection ends with
    // it.
    QObject::connect(t, &QTextBrowser::anchorClicked, t, [](const QUrl &u) {
        // Only our own documents are linked: open them by name.
        Documente::deschideDoc(QFileInfo(u.toLocalFile()).completeBaseName());
    });
    return t;
}

} // namespace

// A mode's position here is also its index in pastileMod and butoaneMod and the argument of
// alegeMod. The cheie words are what the configuration holds: rename one and a stored choice
// matches no mode, leaving an empty status line and no pill lit.
const QList<PanouSetari::ModPornire> &PanouSetari::moduri()
{
    static const QList<ModPornire> m = {
        { QStringLiteral("intreaba"), QStringLiteral("Întreabă"),
            QStringLiteral("Cardul intră, panoul apare, tu apeși START.") },
        { QStringLiteral("5s"), QStringLiteral("După 5 s"),
            QStringLiteral("Panoul apare și pornește singur după 5 secunde, dacă nu îl oprești.") },
        { QStringLiteral("automat"), QStringLiteral("Automat"),
            QStringLiteral("Importul pornește imediat ce intră cardul, în folderul lui memorat.") },
    };
    return m;
}

// Each phrase has to be spelled exactly as in the sentence of liniaLegala, or it loses its link
// without any error.
const QList<std::pair<QString, QString>> &PanouSetari::legaturiLegale()
{
    static const QList<std::pair<QString, QString>> l = {
        { QStringLiteral("Termenii și condițiile"), QStringLiteral("termeni") },
        { QStringLiteral("Contractul de licență"), QStringLiteral("licenta") },
        { QStringLiteral("Politica de confidențialitate"), QStringLiteral("confidentialitate") },
    };
    return l;
}

PanouSetari::PanouSetari() = default;

PanouSetari::~PanouSetari() = default;

// Meant to run once: the title and pill lists are appended to and never cleared. The host is kept
// as a plain pointer and used by the row actions, so it must stay alive as long as they can run.
// Most status lines stay empty until actualizeaza fills them.
void PanouSetari::construieste(GazdaSetari &gazda, Vedere *parinte)
{
    m_gazda = &gazda;
    blocSetari = new Vedere(QRectF(0, 0, 600, INALTIME_SETARI));
    blocSetari->hide();
    Cadru::adauga(parinte, blocSetari);

    // A row's 16 pt title (the layout pass finds them in this order) and
    // its empty status line.
    auto rand = [this](const QString &titlu) {
        EtichetaSpatiata *t = eticheta(titlu, 16, Greutate::Semibold, Qt::white);
        Cadru::adauga(blocSetari, t);
        titluriSetari << t;
        EtichetaSpatiata *s = eticheta(QString(), 11.5, Greutate::Regular, GRI());
        s->seteazaRupere(Rupere::TrunchiereSfarsit);
        Cadru::adauga(blocSetari, s);
        return s;
    };
    // A glass card around one button of 130 x 36.
    auto placa = [this](const QString &titlu, void (PanouSetari::*actiune)(),
                     std::optional<QColor> tint) -> std::pair<QWidget *, Buton *> {
        auto *cutie = new Vedere(QRectF(0, 0, 130, 36));
        auto *b = new Buton(Cadru::limite(cutie));
        // The button follows its box in both directions, so the whole card stays clickable if the
        // layout resizes it.
        Cadru::seteazaMasca(b, Cadru::LatimeSiInaltime);
        b->seteazaTitlu(textButon(titlu, 12, Greutate::Semibold, Qt::white));
        b->seteazaMana(Buton::Mana::CandActiv);
        connect(b, &QAbstractButton::clicked, this, [this, actiune] { (this->*actiune)(); });
        Cadru::adauga(cutie, b);
        // The first is the outer card, which the layout places; the second is the button inside
        // it, kept where the title changes later. The caller still has to add the card to the
        // block.
        return { sticla(QRectF(0, 0, 130, 36), 18, tint, cutie, true), b };
    };

    // The sequence of rand calls fixes the order of titluriSetari, which must match
    // m_vederi.randuri below: access is 0, start mode 3, support 6.
    stAcces = rand(QStringLiteral("Acces la carduri și discuri"));
    std::tie(contAcces, bAcces)
        = placa(QStringLiteral("Verifică"), &PanouSetari::verificaAcces, {});
    Cadru::adauga(blocSetari, contAcces);

    stLogin = rand(QStringLiteral("Pornire odată cu calculatorul"));
    // The titles given to the toggles here are only starting values; actualizeaza sets them from
    // the stored state.
    std::tie(contLogin, bLogin) = placa(QStringLiteral("Pornește"), &PanouSetari::comutaLogin, {});
    Cadru::adauga(blocSetari, contLogin);

    stPastila = rand(QStringLiteral("Pastila de la marginea de sus"));
    std::tie(contPastila, bPastila)
        = placa(QStringLiteral("Oprește"), &PanouSetari::comutaPastila, {});
    Cadru::adauga(blocSetari, contPastila);

    // This row has no card of its own, hence the nullptr in its randuri entry; its controls are
    // the mode pills built further down.
    stMod = rand(QStringLiteral("Când intră un card"));

    stVerif = rand(QStringLiteral("Verificare completă"));
    std::tie(contVerif, bVerif)
        = placa(QStringLiteral("Pornește"), &PanouSetari::comutaVerificare, {});
    Cadru::adauga(blocSetari, contVerif);

    stBackup = rand(QStringLiteral("Copie de rezervă"));
    auto *comutator = new ComutatorPortocaliu;
    connect(comutator, &ComutatorPortocaliu::actiune, this, [this] { comutaBackup(); });
    comBackup = comutator;
    Cadru::adauga(blocSetari, comBackup);

    sepSetari = new Vedere;
    sepSetari->seteazaFundal(alb(0.1));
    Cadru::adauga(blocSetari, sepSetari);

    // The index is captured by value, so each pill keeps its own: the second one calls
    // alegeMod(1), which stores "5s".
    for (int i = 0; i < moduri().size(); ++i) {
        auto *cutie = new Vedere(QRectF(0, 0, 150, 36));
        auto *b = new Buton(Cadru::limite(cutie));
        Cadru::seteazaMasca(b, Cadru::LatimeSiInaltime);
        b->seteazaTitlu(textButon(moduri()[i].nume, 12, Greutate::Semibold, Qt::white));
        b->seteazaMana(Buton::Mana::CandActiv);
        connect(b, &QAbstractButton::clicked, this, [this, i] { alegeMod(i); });
        Cadru::adauga(cutie, b);
        QWidget *card = sticla(QRectF(0, 0, 150, 36), 18, std::nullopt, cutie, true);
        Cadru::adauga(blocSetari, card);
        pastileMod << card;
        butoaneMod << b;
    }

    stDocs = liniaLegala();
    // Room for two lines of 22; with both scroll bars off, longer text would be cut.
    Cadru::seteaza(stDocs, QRectF(0, 0, 508, 44));
    Cadru::adauga(blocSetari, stDocs);

    stSuport = rand(QStringLiteral("Suport"));
    // Set here because actualizeaza never touches this line; only scrieSuportului replaces it
    // afterwards.
    stSuport->seteazaText(
        QStringLiteral("Ceva nu merge? Ne scrii din aplicație, cu jurnalul atașat."));
    contSuport = placa(QStringLiteral("Scrie suportului"), &PanouSetari::scrieSuportului, {}).first;
    Cadru::adauga(blocSetari, contSuport);

    QColor portocaliu = ORANGE();
    portocaliu.setAlphaF(0.55f);
    contGata = placa(QStringLiteral("Gata"), &PanouSetari::gataSetari, portocaliu).first;
    Cadru::adauga(blocSetari, contGata);

    // Filled last: these are copies of the pointers and lists as they stand now, so a view created
    // after this point would be unknown to the layout pass.
    m_vederi.bloc = blocSetari;
    m_vederi.titluri = titluriSetari;
    m_vederi.randuri = { { { stAcces, contAcces }, { stLogin, contLogin },
        { stPastila, contPastila }, { stMod, nullptr }, { stVerif, contVerif },
        { stBackup, comBackup }, { stSuport, contSuport } } };
    m_vederi.pastileMod = pastileMod;
    m_vederi.separator = sepSetari;
    m_vederi.linieLegala = stDocs;
    m_vederi.gata = contGata;
}
