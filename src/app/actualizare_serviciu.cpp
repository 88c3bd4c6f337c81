/*
 * Runs one update cycle at a time as a chain of phases: fetch and check the feed, wait for an
 * answer, download, unpack, wait again, then swap the prefix and relaunch. Each step hands over to
 * the next through a network signal, a driver callback or a function posted from the unpacking
 * thread. Those late arrivals carry the generation number they started with and do nothing once
 * m_generatie or m_faza has moved on. A failure goes through esec and a cancel through termina;
 * both use curata to release the reply, file, timer and staging folder. What must outlive the
 * process is kept in a small JSON file.
 */
#include "app/actualizare_serviciu.h"

#include "platform/lucru_fundal.h"

#include "controls/ceas.h"
#include "controls/cron.h"
#include "services/actualizare/prefix.h"
#include "services/date/fisier_atomic.h"
#include "services/date/jurnal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// In seconds, like the wall clock it is compared with: 86400.
constexpr double kZi = 24 * 3600;
// Progress goes to the window at most this often: a report lays it out again.
constexpr int kIntervalProgresMs = 250;

// A value of another type gives an empty string, so a build written as a bare JSON number does not
// pass for a textual one.
QString jsonText(const QJsonValue &v)
{
    return v.isString() ? v.toString() : QString();
}

// JSON numbers are read as doubles, which hold whole numbers exactly up to 2^53, the upper bound
// here. A missing, non-numeric, negative or larger value gives 0, which callers treat as no build;
// a fraction is cut, so 12.7 gives 12.
quint64 jsonBuild(const QJsonValue &v)
{
    const double d = v.toDouble(0);
    return d >= 1 && d <= 9007199254740992.0 ? quint64(d) : 0;
}

QString eroareSistem(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

} // namespace

ServiciuActualizare::ServiciuActualizare(ISoferActualizare &sofer, Config config, QObject *parinte)
    : QObject(parinte)
    , m_sofer(sofer)
    , m_c(std::move(config))
    , m_retea(new QNetworkAccessManager(this))
{
    // Under this policy a redirect waits until redirectAllowed is emitted on the reply; cere
    // decides that for each hop.
    m_retea->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

ServiciuActualizare::~ServiciuActualizare()
{
    // The callbacks of an abort below find no cycle to continue.
    ++m_generatie;
    m_faza = Faza::Nimic;
    // The unpacking thread holds its own share of this flag, so it can still read it after this
    // object is gone.
    if (m_oprire)
        m_oprire->store(true);
    // abort emits finished at once, while this object's connections still exist; the generation
    // raised above makes that handler do nothing.
    if (m_raspuns)
        m_raspuns->abort();
}

QString ServiciuActualizare::textFlux()
{
    return QStringLiteral("Nu am putut citi lista versiunilor.");
}

QString ServiciuActualizare::textSemnatura()
{
    return QStringLiteral("Semnătura actualizării nu e validă.");
}

QString ServiciuActualizare::textDescarcare()
{
    return QStringLiteral("Descărcarea s-a întrerupt.");
}

// detaliu is for the user's eyes; the wording for the journal is passed to esec separately.
QString ServiciuActualizare::textInstalare(const QString &detaliu)
{
    return QStringLiteral("Nu am putut instala actualizarea: ") + detaliu;
}

// A missing, unreadable or non-object file reads as an empty object, so callers work from their
// defaults instead of handling an error.
QJsonObject ServiciuActualizare::citesteMemorie() const
{
    if (!QFileInfo::exists(m_c.fisierStare))
        return {};
    bool ok = false;
    const QString t = citesteUtf8(m_c.fisierStare, &ok);
    const QJsonDocument d = QJsonDocument::fromJson(t.toUtf8());
    if (!ok || !d.isObject())
        return {};
    return d.object();
}

// Replaces the whole file, so callers read the memory, change their key and write everything back.
// If a damaged file cannot be set aside, nothing is written and it stays as it was.
void ServiciuActualizare::scrieMemorie(const QJsonObject &o) const
{
    // An unreadable memory is kept aside before it is replaced.
    bool ok = false;
    const QString t = citesteUtf8(m_c.fisierStare, &ok);
    if (QFileInfo::exists(m_c.fisierStare)
        && (!ok || !QJsonDocument::fromJson(t.toUtf8()).isObject())
        && !pastreazaStricat(m_c.fisierStare))
        return;
    if (!scrieAtomic(m_c.fisierStare, QJsonDocument(o).toJson()))
        Jurnal::scrie(QStringLiteral("ACTUALIZARE: nu am putut scrie ") + m_c.fisierStare);
}

bool ServiciuActualizare::configValida() const
{
    return adresaPermisa(m_c.flux) && !m_c.prefix.isEmpty();
}

// Call once the driver is ready, since it may be asked two things here. Old staging folders go
// first, before a cycle of this run can create its own.
void ServiciuActualizare::porneste()
{
    if (!m_c.prefix.isEmpty())
        stergeStagingVechi(m_c.prefix);
    QJsonObject mem = citesteMemorie();
    if (mem.contains(QStringLiteral("instalat"))) {
        // The mark holds the build that was swapped in. With 42 stored, a program running as 42
        // confirms the install; one still running as 41 gets false, and the old tree is then kept.
        const bool alNostru = jsonBuild(mem.value(QStringLiteral("instalat"))) == m_c.buildCurent;
        QPointer<ServiciuActualizare> eu(this);
        m_sofer.instalatSiRelansat(alNostru, [eu, alNostru] {
            if (!eu)
                return;
            // Read again here, not captured: the answer may come much later, and writing back an
            // old copy would lose keys stored meanwhile.
            QJsonObject m = eu->citesteMemorie();
            m.remove(QStringLiteral("instalat"));
            m.remove(QStringLiteral("vechi"));
            eu->scrieMemorie(m);
            // The old tree goes only once the new program runs from the prefix.
            if (alNostru && !eu->m_c.prefix.isEmpty())
                stergeVechi(eu->m_c.prefix);
        });
    }
    // Asked only while no answer is stored; once the callback has written one, later starts skip
    // the question.
    if (!citesteMemorie().contains(QStringLiteral("automat"))) {
        QPointer<ServiciuActualizare> eu(this);
        m_sofer.permisiuneVerificari([eu](bool automat) {
            if (!eu)
                return;
            QJsonObject m = eu->citesteMemorie();
            m.insert(QStringLiteral("automat"), automat);
            eu->scrieMemorie(m);
        });
    }
    programeaza(m_c.primaVerificare);
}

// The timer re-arms itself with the longer interval after every firing. With the defaults the
// first test comes after 60 s and the next ones 3600 s apart, whether or not a check was due.
void ServiciuActualizare::programeaza(double secunde)
{
    QTimer *t = cronNou(m_cron, this, int(secunde * 1000));
    connect(t, &QTimer::timeout, this, [this] {
        verificareAutomata();
        programeaza(m_c.reverificare);
    });
    t->start();
}

void ServiciuActualizare::verificareAutomata()
{
    if (m_ciclu || !configValida())
        return;
    const QJsonObject mem = citesteMemorie();
    // Only a stored false turns the checks off; a missing value counts as true.
    if (!mem.value(QStringLiteral("automat")).toBool(true))
        return;
    // The time is stored only after a feed was read successfully, so a failed check is due again
    // at the next re-test instead of a day later. For a last check at 1000, a test at 87399 waits
    // and one at 87400 runs.
    const double ultima = mem.value(QStringLiteral("ultimaVerificare")).toDouble(0);
    const double acum = CeasPerete::curent().acum();
    // A last check in the future (the clock went back) does not hold checks off.
    if (ultima <= acum && acum - ultima < kZi)
        return;
    incepe(false);
}

void ServiciuActualizare::cautaAcum()
{
    if (m_ciclu) {
        // The user already sees this cycle, so its window is raised and no second cycle starts.
        if (m_utilizator) {
            m_sofer.aduInFocus();
            return;
        }
        // A silent automatic check the user now waits for: shown from here on.
        m_utilizator = true;
        // The running cycle goes on under the same generation; the cancel callback must match it,
        // not a new one.
        const quint64 g = m_generatie;
        m_sofer.cautareUtilizator([this, g] {
            if (g == m_generatie)
                termina();
        });
        return;
    }
    incepe(true);
}

// The cycle's state and its new generation are set before the driver is called, so a cancel from
// the window finds a cycle it can end.
void ServiciuActualizare::incepe(bool utilizator)
{
    m_ciclu = true;
    m_utilizator = utilizator;
    m_faza = Faza::Flux;
    const quint64 g = ++m_generatie;
    if (utilizator) {
        QPointer<ServiciuActualizare> eu(this);
        m_sofer.cautareUtilizator([eu, g] {
            if (eu && g == eu->m_generatie)
                eu->termina();
        });
    }
    // Tested after the window is up, so that a user's check with a bad configuration ends in a
    // visible error.
    if (!configValida()) {
        esec(textFlux(), QStringLiteral("adresa listei sau dosarul programului lipsește"));
        return;
    }
    QNetworkReply *r = cere(m_c.flux, m_c.limitaFluxMs);
    m_raspuns = r;
    connect(r, &QNetworkReply::downloadProgress, r, [this, r](qint64 primit, qint64) {
        // Stops an oversized body while it is still arriving. The limit itself is allowed: with
        // the default, 1048576 bytes pass and one more aborts. The mark is set before abort
        // because finished runs inside that call.
        if (primit > m_c.limitaFlux) {
            r->setProperty("preaMare", true);
            r->abort();
        }
    });
    connect(r, &QNetworkReply::finished, this, [this, r, g] {
        // Comes before the generation test, so the reply of an ended cycle is freed too.
        r->deleteLater();
        if (g == m_generatie && m_faza == Faza::Flux)
            fluxPrimit(r);
    });
}

// Shared by the feed and the archive. The caller connects finished and deletes the reply; the
// timer and the redirect handler belong to the reply and go with it.
QNetworkReply *ServiciuActualizare::cere(const QUrl &url, int limitaMs)
{
    QNetworkRequest q(url);
    q.setTransferTimeout(m_c.timpTransferMs);
    q.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    q.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    q.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Dravona/") + m_c.versiuneCurenta);
    // The bytes as served: the hash covers the archive, not a decoded body.
    q.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *r = m_retea->get(q);
    // Every hop obeys the same rule as the first address.
    connect(r, &QNetworkReply::redirected, r, [r](const QUrl &u) {
        // A redirect target may be relative, so it is resolved against the current address before
        // the rule is applied.
        if (adresaPermisa(r->url().resolved(u)))
            Q_EMIT r->redirectAllowed();
        else
            r->abort();
    });
    // The transfer timeout counts only silence.
    auto *limita = new QTimer(r);
    limita->setSingleShot(true);
    connect(limita, &QTimer::timeout, r, [r] {
        // Set before abort, since the finished handler that reads it for the journal runs inside
        // that call.
        r->setProperty("preaLung", true);
        r->abort();
    });
    limita->start(limitaMs);
    return r;
}

void ServiciuActualizare::fluxPrimit(QNetworkReply *r)
{
    // Cleared first, so that curata, reached through esec, does not abort a reply that is already
    // finished.
    m_raspuns = nullptr;
    const int cod = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (r->error() != QNetworkReply::NoError || cod != 200 || r->property("preaMare").toBool()) {
        esec(textFlux(),
            QStringLiteral("lista versiunilor: ") + QString::number(cod) + u' ' + r->errorString()
                + (r->property("preaLung").toBool() ? QStringLiteral(" (prea lentă)") : QString()));
        return;
    }
    const QByteArray corp = r->readAll();
    // Judges the body itself, in case the last bytes came without a progress signal that exceeded
    // the limit.
    if (corp.size() > m_c.limitaFlux) {
        esec(textFlux(), QStringLiteral("lista versiunilor e prea mare"));
        return;
    }
    const auto articole = citesteFlux(corp);
    if (!articole) {
        esec(textFlux(), QStringLiteral("lista versiunilor nu e un flux valid"));
        return;
    }
    // Stored for user checks as well, so a manual check also puts off the next automatic one.
    QJsonObject mem = citesteMemorie();
    mem.insert(QStringLiteral("ultimaVerificare"), CeasPerete::curent().acum());
    scrieMemorie(mem);

    const ArticolFlux *ales = nullptr;
    // The order of the feed does not matter: the highest build wins, and of two equal ones the
    // first stays.
    for (const ArticolFlux &a : *articole) {
        if (!ales || a.build > ales->build)
            ales = &a;
    }
    const quint64 sari = jsonBuild(mem.value(QStringLiteral("sariPeste")));
    // With build 10 running and 12 skipped, an automatic check passes over 12 but offers 13; a
    // check by the user offers 12 again.
    if (!ales || ales->build <= m_c.buildCurent || (!m_utilizator && ales->build <= sari)) {
        // The cycle is closed by hand, not through termina, which would also call renunta on the
        // driver. It ends before the driver is told, so a new check can start from there.
        m_ciclu = false;
        m_faza = Faza::Nimic;
        ++m_generatie;
        if (m_utilizator)
            m_sofer.niciunaGasita(QString(), [] {});
        return;
    }
    // Must come before the offer: the version, description, address, length and hash are used only
    // after this test.
    if (!semnaturaValida(manifest(*ales), ales->semnatura, m_c.cheie)) {
        esec(textSemnatura(),
            QStringLiteral("semnătura build-ului ") + QString::number(ales->build)
                + QStringLiteral(" nu se verifică"));
        return;
    }
    // A copy, because ales points into a list that ends with this function.
    m_articol = *ales;
    m_faza = Faza::AsteaptaRaspuns;
    // From the offer on the user sees the cycle, even one started automatically, so later failures
    // are shown and not just logged.
    m_utilizator = true;
    const quint64 g = m_generatie;
    QPointer<ServiciuActualizare> eu(this);
    m_sofer.actualizareGasita(
        ActualizareOferita{ ales->versiune, ales->descriere, ales->critica }, 0, [eu, g](int x) {
            if (eu && g == eu->m_generatie && eu->m_faza == Faza::AsteaptaRaspuns)
                eu->raspunsGasita(x);
        });
}

// 0 skips this build for automatic checks, 1 goes on to install, and any other answer ends the
// cycle without remembering anything, so the build can be offered again.
void ServiciuActualizare::raspunsGasita(int x)
{
    if (x == 0) {
        QJsonObject mem = citesteMemorie();
        mem.insert(QStringLiteral("sariPeste"), double(m_articol->build));
        scrieMemorie(mem);
        termina();
        return;
    }
    if (x != 1) {
        termina();
        return;
    }
    // Before anything is downloaded: a prefix we may not replace whole.
    if (!prefixDedicat(m_c.prefix)) {
        esec(textInstalare(QStringLiteral("dosarul programului nu poate fi înlocuit")),
            QStringLiteral("prefixul ") + m_c.prefix + QStringLiteral(" nu e doar al programului"));
        return;
    }
    if (!adresaPermisa(m_articol->url)) {
        esec(textDescarcare(),
            QStringLiteral("adresă refuzată: ") + m_articol->url.toDisplayString());
        return;
    }
    m_staging = creeazaStaging(m_c.prefix);
    if (m_staging.isEmpty()) {
        // Copied at once, as the string building and logging below may change errno.
        const int e = errno;
        esec(textInstalare(eroareSistem(e)), QStringLiteral("staging: ") + eroareSistem(e));
        return;
    }
    descarca();
}

void ServiciuActualizare::descarca()
{
    m_faza = Faza::Descarca;
    m_fisier = std::make_unique<QFile>(m_staging + QStringLiteral("/arhiva.tar.gz"));
    // NewOnly refuses a file that already exists, so nothing is written over or through an earlier
    // entry of that name.
    if (!m_fisier->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        esec(textInstalare(m_fisier->errorString()), QStringLiteral("arhiva nu poate fi scrisă"));
        return;
    }
    // These members are reused between cycles; a leftover hash or count from an interrupted
    // download would make the next one fail.
    m_hash.reset();
    m_primit = 0;
    m_neraportat = 0;
    m_ultimRaport.invalidate();
    m_depasit = false;
    const quint64 g = m_generatie;
    QNetworkReply *r = cere(m_articol->url, m_c.limitaDescarcareMs);
    m_raspuns = r;
    connect(r, &QNetworkReply::metaDataChanged, r, [this, r] {
        const QVariant l = r->header(QNetworkRequest::ContentLengthHeader);
        const int cod = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A wrong announced length ends the transfer before its body is read. Only a 200 is
        // judged, since a redirect or an error page has a length of its own.
        if (cod == 200 && l.isValid() && l.toULongLong() != m_articol->lungime) {
            m_depasit = true;
            r->abort();
        }
    });
    connect(r, &QNetworkReply::readyRead, this, [this, g] {
        if (g == m_generatie && m_faza == Faza::Descarca)
            dateDescarcate();
    });
    connect(r, &QNetworkReply::finished, this, [this, r, g] {
        r->deleteLater();
        if (g == m_generatie && m_faza == Faza::Descarca)
            descarcareTerminata();
    });
    QPointer<ServiciuActualizare> eu(this);
    m_sofer.descarcareInceputa([eu, g] {
        if (eu && g == eu->m_generatie)
            eu->termina();
    });
    // The driver may have cancelled inside descarcareInceputa; the generation has then moved on
    // and the window gets no length.
    if (g == m_generatie)
        m_sofer.lungimeAsteptata(m_articol->lungime);
}

void ServiciuActualizare::dateDescarcate()
{
    if (!m_raspuns || m_depasit)
        return;
    const QByteArray bucata = m_raspuns->readAll();
    if (bucata.isEmpty())
        return;
    // m_primit never exceeds the signed length, so the unsigned subtraction cannot wrap. With 1000
    // expected and 900 received, a piece of 100 is taken and one of 101 aborts before anything is
    // written.
    if (quint64(bucata.size()) > m_articol->lungime - m_primit) {
        m_depasit = true;
        m_raspuns->abort();
        return;
    }
    if (m_fisier->write(bucata) != bucata.size()) {
        // The flag also stands for a failed write. abort then runs descarcareTerminata, which may
        // close and release the file, so nothing here may touch it afterwards.
        m_depasit = true;
        m_raspuns->abort();
        return;
    }
    m_hash.addData(bucata);
    m_primit += quint64(bucata.size());
    m_neraportat += quint64(bucata.size());
    raporteazaDate(m_primit == m_articol->lungime);
}

// Bytes held back are added to the next report, so the sum stays right. With 300 bytes at 0 ms,
// 200 at 100 ms and 400 at 260 ms, the driver gets 300 and then 600.
void ServiciuActualizare::raporteazaDate(bool toate)
{
    if (m_neraportat == 0)
        return;
    if (!toate && m_ultimRaport.isValid() && m_ultimRaport.elapsed() < kIntervalProgresMs)
        return;
    m_ultimRaport.start();
    // Zeroed before the call, so a report made from within the driver cannot count the same bytes
    // twice.
    const quint64 n = m_neraportat;
    m_neraportat = 0;
    m_sofer.dateSosite(n);
}

void ServiciuActualizare::descarcareTerminata()
{
    QNetworkReply *r = m_raspuns;
    // What is still buffered counts before the totals are checked.
    if (r && r->error() == QNetworkReply::NoError)
        dateDescarcate();
    // Not earlier: dateDescarcate reads through m_raspuns.
    m_raspuns = nullptr;
    const int cod = r ? r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    if (!r || r->error() != QNetworkReply::NoError || cod != 200 || m_depasit
        || m_primit != m_articol->lungime) {
        esec(textDescarcare(),
            QStringLiteral("descărcare: ") + QString::number(cod) + QStringLiteral(", ")
                + QString::number(m_primit) + QStringLiteral(" din ")
                + QString::number(m_articol->lungime) + QStringLiteral(" octeți")
                + (r ? QStringLiteral(", ") + r->errorString() : QString())
                + (r && r->property("preaLung").toBool() ? QStringLiteral(" (prea lentă)")
                                                         : QString()));
        return;
    }
    // flush hands Qt's buffer to the system and fsync asks for it to reach the disk, so a full
    // disk shows up here and not during unpacking.
    const bool scris = m_fisier->flush() && ::fsync(m_fisier->handle()) == 0;
    m_fisier->close();
    if (!scris) {
        const int e = errno;
        esec(textInstalare(eroareSistem(e)), QStringLiteral("arhiva: ") + eroareSistem(e));
        return;
    }
    // This ties the bytes received to the signed manifest and must pass before anything is
    // unpacked. toHex gives lower-case digits, so the manifest's value has to be lower case as
    // well.
    if (m_hash.result().toHex() != m_articol->sha256) {
        esec(textSemnatura(), QStringLiteral("SHA-256 al arhivei nu e cel semnat"));
        return;
    }
    extrage();
}

void ServiciuActualizare::extrage()
{
    m_faza = Faza::Extrage;
    m_sofer.extragereInceputa();
    // A new flag for each unpacking: a thread left from an ended cycle keeps its own, already set,
    // and is not revived.
    m_oprire = std::make_shared<std::atomic<bool>>(false);
    const QString arhiva = m_staging + QStringLiteral("/arhiva.tar.gz");
    const QString tinta = m_staging + QStringLiteral("/prefix");
    // The thread works on copies like this one. It carries eu along but looks through it only in
    // the functions posted to the main thread.
    const LimiteArhiva limite = m_c.limiteArhiva;
    const quint64 g = m_generatie;
    QPointer<ServiciuActualizare> eu(this);
    auto oprire = m_oprire;
    m_extragere = true;
    // Stopped and waited for when the program ends: it writes into the
    // staging folder and posts to the application.
    const auto lucru = [=] {
        // One report per entry would flood the main thread: a few a second.
        std::chrono::steady_clock::time_point ultim{};
        const RezultatArhiva r = extrageArhiva(
            arhiva, tinta, limite,
            [&](double p) {
                const auto acum = std::chrono::steady_clock::now();
                // The initial value means nothing was reported yet, so the first report goes out
                // without waiting.
                if (ultim != std::chrono::steady_clock::time_point{}
                    && acum - ultim < std::chrono::milliseconds(kIntervalProgresMs))
                    return;
                ultim = acum;
                QMetaObject::invokeMethod(
                    qApp,
                    [eu, g, p] {
                        if (eu && g == eu->m_generatie && eu->m_faza == Faza::Extrage)
                            eu->m_sofer.progresExtragere(p);
                    },
                    Qt::QueuedConnection);
            },
            oprire.get());
        // Posted to the application, which is still there if the service is gone. m_extragere is
        // cleared whatever the generation, because the thread has stopped writing even when its
        // cycle was cancelled.
        QMetaObject::invokeMethod(
            qApp,
            [eu, g, r] {
                if (eu)
                    eu->m_extragere = false;
                if (eu && g == eu->m_generatie && eu->m_faza == Faza::Extrage)
                    eu->extras(r);
            },
            Qt::QueuedConnection);
    };
    // The token goes last, after what the work holds.
    std::thread([j = LucruFundal::jeton([oprire] { oprire->store(true); }), lucru] {
        lucru();
    }).detach();
}

// Tests the unpacked tree before the user is told it is ready; any mismatch ends the cycle with
// the installed prefix untouched.
void ServiciuActualizare::extras(RezultatArhiva r)
{
    if (r != RezultatArhiva::Bine) {
        esec(textInstalare(QStringLiteral("arhiva conține ceva nepermis")),
            QStringLiteral("arhiva refuzată la despachetare"));
        return;
    }
    const QString nou = m_staging + QStringLiteral("/prefix");
    // The new tree must have the shape the next update may replace whole.
    if (!prefixDedicat(nou)) {
        esec(textInstalare(QStringLiteral("arhiva conține ceva nepermis")),
            QStringLiteral("arhiva are altceva decât bin/dravona și share"));
        return;
    }
    const QByteArray exe = QFile::encodeName(nou + QStringLiteral("/bin/dravona"));
    struct stat st;
    // lstat does not follow links, so a symbolic link in the program's place fails the test, as
    // does a file its owner may not execute.
    const bool exeBun
        = ::lstat(exe.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
    bool ok = false;
    const QJsonObject info = QJsonDocument::fromJson(
        citesteUtf8(nou + QStringLiteral("/share/dravona/info.json"), &ok).toUtf8())
                                 .object();
    const QString build = jsonText(info.value(QStringLiteral("CFBundleVersion")));
    // Compared as text: for signed build 42 only the string "42" passes, not "042" or a bare
    // number. It stops an archive whose content is another build than the one announced.
    if (!exeBun || !ok || build != QString::number(m_articol->build)) {
        esec(textInstalare(QStringLiteral("versiunea din arhivă nu se potrivește")),
            QStringLiteral("arhiva are build-ul \"") + build + QStringLiteral("\", semnat ")
                + QString::number(m_articol->build));
        return;
    }
    m_faza = Faza::Gata;
    const quint64 g = m_generatie;
    QPointer<ServiciuActualizare> eu(this);
    m_sofer.gataDeInstalat([eu, g](int x) {
        if (eu && g == eu->m_generatie && eu->m_faza == Faza::Gata)
            eu->raspunsGata(x);
    });
}

void ServiciuActualizare::raspunsGata(int x)
{
    if (x != 1) {
        termina();
        return;
    }
    // A second press while waiting changes nothing.
    if (!m_asteptare || !m_asteptare->isActive())
        instaleazaCandLiber();
}

// Tests again after each pause, 2 s by default, until the program is free. Without an ocupat
// function it counts as free. Cancelling stops the timer through curata.
void ServiciuActualizare::instaleazaCandLiber()
{
    if (m_c.ocupat && m_c.ocupat()) {
        QTimer *t = cronNou(m_asteptare, this, int(m_c.asteptareOcupat * 1000));
        const quint64 g = m_generatie;
        connect(t, &QTimer::timeout, this, [this, g] {
            if (g == m_generatie && m_faza == Faza::Gata)
                instaleazaCandLiber();
        });
        t->start();
        return;
    }
    instaleaza();
}

void ServiciuActualizare::instaleaza()
{
    // The busy test, the swap and the relaunch share one turn of the event
    // loop: no import can start in between.
    m_faza = Faza::Instaleaza;
    m_sofer.seInstaleaza(false, [] {});
    // 0 means swapped; any other value is a system error number.
    const int e = schimbaPrefix(m_staging + QStringLiteral("/prefix"), m_c.prefix, m_c.buildCurent);
    if (e != 0) {
        esec(textInstalare(eroareSistem(e)),
            QStringLiteral("schimbarea prefixului: ") + eroareSistem(e));
        return;
    }
    // Written only after the swap succeeded, for porneste to find at the next start. For prefix
    // /opt/x and running build 41, the old tree is noted as /opt/x.vechi-41.
    QJsonObject mem = citesteMemorie();
    mem.insert(QStringLiteral("instalat"), double(m_articol->build));
    mem.insert(QStringLiteral("vechi"),
        m_c.prefix + QStringLiteral(".vechi-") + QString::number(m_c.buildCurent));
    scrieMemorie(mem);
    Jurnal::scrie(
        QStringLiteral("ACTUALIZARE: instalat build-ul ") + QString::number(m_articol->build));
    stergeArbore(m_staging);
    m_staging.clear();
    // Ends the cycle without termina, so the driver is not told to give up just before the
    // relaunch.
    m_ciclu = false;
    ++m_generatie;
    // Last, because it may end this program: the memory must be written and the staging removed by
    // then. The path now leads into the new tree.
    if (m_c.relanseaza)
        m_c.relanseaza(m_c.prefix + QStringLiteral("/bin/dravona"));
}

// Leaves the service ready for another cycle from any phase, and may run when some or none of
// these resources exist.
void ServiciuActualizare::curata()
{
    // First end the cycle, so the callbacks an abort fires find it over.
    m_ciclu = false;
    m_faza = Faza::Nimic;
    ++m_generatie;
    if (m_oprire)
        m_oprire->store(true);
    if (m_raspuns) {
        // The member is emptied before abort, so whatever runs inside that call no longer finds
        // the reply there.
        QNetworkReply *r = m_raspuns;
        m_raspuns = nullptr;
        r->abort();
    }
    cronOprit(m_asteptare);
    if (m_fisier) {
        m_fisier->close();
        m_fisier.reset();
    }
    // A folder still being written into is left to the next start's cleanup.
    if (!m_staging.isEmpty() && !m_extragere)
        stergeArbore(m_staging);
    // Forgotten even when the folder stays on disk; the next cycle creates its own.
    m_staging.clear();
}

// The error is shown after the cleanup, so a new check may start from the error window.
void ServiciuActualizare::esec(const QString &text, const QString &jurnal)
{
    Jurnal::scrie(QStringLiteral("ACTUALIZARE: ") + jurnal);
    const bool arata = m_utilizator;
    curata();
    if (arata)
        m_sofer.eroare(text, [] {});
}

// The quiet end, for a cancel, a skip or a postponement: the driver closes up and no error is
// shown.
void ServiciuActualizare::termina()
{
    curata();
    m_sofer.renunta();
}
