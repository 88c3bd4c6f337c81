/*
 * Decides what the drive list holds, in which order, and how each row looks and moves, without
 * touching a widget. Row keys from cheieRand tie the steps together: ordoneaza remembers them
 * between calls in the caller's ordine, and planLista compares the old and new ones to choose an
 * animation. felRand sorts a volume into a kind, from which aspectRand derives texts, actions and
 * colours. adresaServer stands apart and turns network text into a checked URL.
 */
#include "flow/lista_discuri.h"

#include "controls/formate.h"
#include "controls/paleta.h"
#include "services/volume/nume_disc.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>

QString cheieRand(const Volum &v)
{
    return v.retea ? QStringLiteral("retea:") + v.dev : QStringLiteral("disc:") + v.cale;
}

QStringList cheiPentru(const QList<Volum> &lista)
{
    QStringList rez;
    bool antet = false;
    for (const Volum &v : lista) {
        // A mounted share also brings the header, although its key starts with "disc:".
        if ((v.retea || v.share) && !antet) {
            rez << QStringLiteral("antet");
            antet = true;
        }
        rez << cheieRand(v);
    }
    return rez;
}

namespace {

int grup(const Volum &v)
{
    if (v.intern)
        return 0;
    return v.retea || v.share ? 2 : 1;
}

bool neatasat(const Volum &v)
{
    return !v.montat && !v.share;
}

} // namespace

QList<Volum> ordoneaza(const QList<Volum> &volume, QStringList &ordine)
{
    QSet<QString> chei;
    for (const Volum &v : volume)
        chei.insert(cheieRand(v));
    // A key that left is forgotten, so a drive that comes back is placed after those that stayed.
    ordine.erase(std::remove_if(ordine.begin(), ordine.end(),
                     [&](const QString &k) { return !chei.contains(k); }),
        ordine.end());
    for (const Volum &v : volume) {
        const QString k = cheieRand(v);
        if (!ordine.contains(k))
            ordine << k;
    }
    QHash<QString, int> loc;
    for (int i = 0; i < ordine.size(); ++i)
        loc.insert(ordine[i], i);
    auto pozitie = [&](const Volum &v) { return loc.value(cheieRand(v), INT_MAX); };

    QList<Volum> rez = volume;
    // Group first, then attached before unattached, then first appearance. The sort is stable, so
    // volumes with the same key keep their incoming order.
    std::stable_sort(rez.begin(), rez.end(), [&](const Volum &a, const Volum &b) {
        if (grup(a) != grup(b))
            return grup(a) < grup(b);
        if (neatasat(a) != neatasat(b))
            return !neatasat(a);
        return pozitie(a) < pozitie(b);
    });
    return rez;
}

QList<Volum> cuFantoma(
    const QList<Volum> &volume, bool backupPornit, const QString &discBackup, qint64 fisiereRamase)
{
    if (!backupPornit || discBackup.isEmpty() || fisiereRamase <= 0)
        return volume;
    if (std::any_of(
            volume.cbegin(), volume.cend(), [&](const Volum &v) { return v.cale == discBackup; }))
        return volume;
    // Only the name and path are filled in. The empty dev is what later makes felRand answer
    // Fantoma instead of Demontat.
    Volum f;
    f.nume = numeDisc(discBackup);
    f.cale = discBackup;
    QList<Volum> rez = volume;
    const auto retea
        = std::find_if(rez.begin(), rez.end(), [](const Volum &v) { return v.retea || v.share; });
    // With no network row, retea is the end of the list and the row goes last.
    rez.insert(retea, f);
    return rez;
}

// The order of the tests matters: retea wins over the mounted state, and share counts only for a
// mounted volume. An unmounted one is told apart by its dev alone.
FelRand felRand(const Volum &v)
{
    if (v.retea)
        return FelRand::Server;
    if (v.intern)
        return FelRand::Intern;
    if (v.montat)
        return v.share ? FelRand::Share : FelRand::Montat;
    return v.dev.isEmpty() ? FelRand::Fantoma : FelRand::Demontat;
}

AspectRand aspectRand(
    const Volum &v, const QString &ales, bool backupPornit, const QString &discBackup)
{
    AspectRand a;
    a.fel = felRand(v);
    const bool montat = v.montat && a.fel != FelRand::Server;
    // A server has no path: an empty choice must not select it.
    const bool selectat = !v.cale.isEmpty() && v.cale == ales;
    // The test for an empty discBackup keeps a server, whose path is empty too, from passing for
    // the backup drive.
    a.eBackup = backupPornit && !discBackup.isEmpty() && v.cale == discBackup;

    const QString spatiu = gb(v.liber) + QStringLiteral(" liberi din ") + gb(v.total);
    switch (a.fel) {
    case FelRand::Intern:
        a.linia2 = spatiu + QStringLiteral("  ·  discul calculatorului");
        break;
    case FelRand::Share:
    case FelRand::Montat:
        a.linia2 = spatiu;
        a.cuvantMontare = QStringLiteral("Demontează");
        a.idMontare = QStringLiteral("U|") + v.cale;
        break;
    case FelRand::Demontat:
        a.linia2 = gb(v.total) + QStringLiteral("  ·  demontat");
        a.cuvantMontare = QStringLiteral("Montează");
        a.idMontare = QStringLiteral("M|") + v.dev;
        break;
    case FelRand::Fantoma:
        a.linia2 = gb(0) + QStringLiteral("  ·  demontat");
        break;
    case FelRand::Server:
        a.linia2 = QStringLiteral("server în rețea  ·  neconectat");
        a.cuvantMontare = QStringLiteral("Conectează");
        a.idMontare = QStringLiteral("M|") + v.dev;
        break;
    }
    a.numeMonteaza = a.fel == FelRand::Server;
    // On a server row a click on the name connects, so it carries the same "M|" id as the mount
    // control; elsewhere it carries the path.
    a.idNume = a.numeMonteaza ? a.idMontare : v.cale;
    a.creion = a.fel != FelRand::Intern && a.fel != FelRand::Server;
    a.finder = montat;
    a.inelActiv = montat;
    // Without a known size the fraction stays 0 and nothing is divided by zero. With 500 in total
    // and 125 free it is 0.75.
    if (montat && v.total > 0)
        a.fractie = std::clamp(double(v.total - v.liber) / double(v.total), 0.0, 1.0);
    if (!montat)
        a.culoareNume = GRI();
    else if (selectat || a.eBackup)
        a.culoareNume = ORANGE();
    else
        a.culoareNume = Qt::white;
    a.pastilaAles = selectat;
    a.pastilaBackup = backupPornit && montat && a.fel != FelRand::Intern && !selectat;
    return a;
}

PlanLista planLista(const QStringList &noi, const QStringList &vechi, bool poateAnima,
    const std::function<bool(const QString &)> &eRetea)
{
    PlanLista p;
    const QSet<QString> n(noi.cbegin(), noi.cend());
    const QSet<QString> v(vechi.cbegin(), vechi.cend());
    QStringList comuneVechi;
    for (const QString &k : noi)
        if (v.contains(k))
            p.comune << k;
    for (const QString &k : vechi)
        if (n.contains(k))
            comuneVechi << k;
    // Kept rows must stand in the same relative order before and after. From A B C to A C D the
    // kept ones are A C both times, so it can animate; from A B to B A they differ and the list is
    // redrawn without animation.
    p.animat = poateAnima && noi != vechi && !vechi.isEmpty() && p.comune == comuneVechi;
    if (!p.animat) {
        p.comune.clear();
        return p;
    }
    // A network key replaced by another at the same index, as when a server gives way to its
    // share, is one row changing its look. Both keys go into inLoc, which keeps them out of the
    // fading lists below.
    for (int i = 0; i < noi.size(); ++i) {
        if (!v.contains(noi[i]) && i < vechi.size() && !n.contains(vechi[i]) && eRetea(noi[i])
            && eRetea(vechi[i])) {
            p.inLoc.insert(noi[i]);
            p.inLoc.insert(vechi[i]);
        }
    }
    for (const QString &k : vechi)
        if (!n.contains(k) && !p.inLoc.contains(k))
            p.plecate << k;
    for (const QString &k : noi)
        if (!v.contains(k) && !p.inLoc.contains(k))
            p.sosite << k;
    return p;
}

namespace {

bool numeGazdaValid(const QString &gazda)
{
    // One final dot, as in "nas.local.", is allowed and not counted in the length. An empty label,
    // as in "nas..local", fails the pattern, which also limits a label to 63 characters.
    QString g = gazda;
    if (g.endsWith(QLatin1Char('.')))
        g.chop(1);
    if (g.isEmpty() || g.size() > 253)
        return false;
    static const QRegularExpression eticheta(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?")));
    const QStringList parti = g.split(QLatin1Char('.'));
    for (const QString &p : parti)
        if (!eticheta.match(p).hasMatch())
            return false;
    // An all-digit last label is an IPv4 address or nothing.
    static const QRegularExpression cifre(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    return !cifre.match(parti.last()).hasMatch();
}

} // namespace

std::optional<QUrl> adresaServer(const QString &text)
{
    static const QRegularExpression forma(QRegularExpression::anchoredPattern(
        QStringLiteral(R"((smb|afp)://(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+)(?::([0-9]{1,5}))?)")));
    // The pattern must match the whole text, so a user name, a path or even a final slash gives no
    // address.
    const QRegularExpressionMatch m = forma.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString gazda = m.captured(2);
    static const QRegularExpression ipv4(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\.){3}(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]))")));
    const bool ipv6 = gazda.startsWith(QLatin1Char('['));
    // The brackets are stripped before the host is set; an IPv4 address skips the host name check,
    // which would refuse its numeric last label.
    if (ipv6)
        gazda = gazda.mid(1, gazda.size() - 2);
    else if (!ipv4.match(gazda).hasMatch() && !numeGazdaValid(gazda))
        return std::nullopt;
    QUrl u;
    u.setScheme(m.captured(1));
    u.setHost(gazda, QUrl::StrictMode);
    if (m.hasCaptured(3) && !m.captured(3).isEmpty()) {
        // Five digits can reach 99999, so the range is checked after the conversion.
        const int port = m.captured(3).toInt();
        if (port < 1 || port > 65535)
            return std::nullopt;
        u.setPort(port);
    }
    // QUrl checks the IPv6 form itself.
    if (!u.isValid() || u.host().isEmpty() || (ipv6 && !u.host().contains(QLatin1Char(':'))))
        return std::nullopt;
    return u;
}
