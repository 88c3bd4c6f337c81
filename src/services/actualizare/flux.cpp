/*
 * Reads an RSS feed into a list of offers and holds the separate checks for signatures, keys and
 * addresses. citesteFlux gathers the raw text of each item in a Ciorna, and articol turns that
 * into an ArticolFlux or drops it. No signature is verified on this path: that is left to
 * semnaturaValida, given the bytes from manifest, the item's semnatura and a raw key such as
 * cheieDin returns. adresaPermisa is also separate, and stricter about http than articol.
 */
#include "services/actualizare/flux.h"

#include <QHostAddress>
#include <QXmlStreamReader>

#include <openssl/evp.h>

#include <memory>

namespace {

// Decimal digits only, 1 ... max; nothing otherwise.
std::optional<quint64> intreg(QStringView t, quint64 max)
{
    // The largest 64-bit number has 20 digits, so longer text cannot fit.
    if (t.isEmpty() || t.size() > 20)
        return std::nullopt;
    quint64 v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 d = quint64(c.unicode() - u'0');
        // Tests v * 10 + d against max without computing it, so nothing overflows. With max
        // 256000000 and v 25600000, d = 0 passes, while d = 1 gives a bound of 25599999 and is
        // refused. max must be at least 9, or max - d would wrap.
        if (v > (max - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    if (v == 0)
        return std::nullopt;
    return v;
}

bool versiuneBuna(const QString &v)
{
    if (v.isEmpty() || v.size() > 64)
        return false;
    // A line break is not printable, so a version cannot add a line of its own to the text that
    // manifest builds.
    for (QChar c : v) {
        if (!c.isPrint())
            return false;
    }
    return true;
}

bool hexMic(const QString &h)
{
    // 64 digits spell the 32 bytes of a SHA-256. Upper case is refused, which leaves one spelling
    // for each hash.
    if (h.size() != 64)
        return false;
    for (QChar c : h) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// The text of one item as it was read, unchecked. A field that does not appear stays empty, which
// articol refuses for the required ones.
struct Ciorna
{
    QString versiune, build, critica, url, lungime, sha256, semnatura;
    std::optional<QString> descriere;
    bool enclosure = false;
};

std::optional<ArticolFlux> articol(const Ciorna &c)
{
    ArticolFlux a;
    const auto build = intreg(c.build, 1ull << 53);
    const auto lungime = intreg(c.lungime, kLungimeMaxima);
    // Strict mode makes a malformed address invalid, where the tolerant mode would try to repair
    // it.
    a.url = QUrl(c.url, QUrl::StrictMode);
    if (!build || !lungime || !c.enclosure || !versiuneBuna(c.versiune) || !hexMic(c.sha256)
        || !a.url.isValid() || a.url.host().isEmpty()
        || (a.url.scheme() != u"https" && a.url.scheme() != u"http"))
        return std::nullopt;
    a.versiune = c.versiune;
    a.build = *build;
    a.lungime = *lungime;
    // Any text other than "da", or none, means not critical.
    a.critica = c.critica == u"da";
    a.descriere = c.descriere;
    // hexMic has already limited the text to ASCII, so the conversion loses nothing.
    a.sha256 = c.sha256.toLatin1();
    a.semnatura = c.semnatura.toLatin1();
    return a;
}

} // namespace

std::optional<QList<ArticolFlux>> citesteFlux(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    const QString dv = QString::fromLatin1(kSpatiuFlux);
    QList<ArticolFlux> rezultat;
    bool rss = false;
    // Depth of the element we stand in: rss 1, channel 2, item 3, its fields 4.
    int adancime = 0;
    bool inCanal = false;
    std::optional<Ciorna> c;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++adancime;
            const auto nume = r.name();
            // Fields are told apart by namespace address, so the feed may use any prefix for ours.
            const bool alNostru = r.namespaceUri() == dv;
            if (adancime == 1) {
                if (nume != u"rss" || !r.namespaceUri().isEmpty())
                    return std::nullopt;
                rss = true;
            } else if (adancime == 2 && nume == u"channel") {
                inCanal = true;
            } else if (adancime == 3 && inCanal && nume == u"item" && r.namespaceUri().isEmpty()) {
                c = Ciorna();
            } else if (adancime == 4 && c) {
                // An element nested in one of these text fields is a reader error and so voids the
                // whole feed. When a field is repeated the last one wins, and unknown fields only
                // move the depth.
                if (alNostru && nume == u"versiune")
                    c->versiune = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                else if (alNostru && nume == u"build")
                    c->build = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                else if (alNostru && nume == u"critica")
                    c->critica = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                else if (!alNostru && r.namespaceUri().isEmpty() && nume == u"description")
                    c->descriere = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                else if (!alNostru && r.namespaceUri().isEmpty() && nume == u"enclosure") {
                    const auto at = r.attributes();
                    c->enclosure = true;
                    c->url = at.value(QString(), QStringLiteral("url")).toString();
                    c->lungime = at.value(QString(), QStringLiteral("length")).toString();
                    c->sha256 = at.value(dv, QStringLiteral("sha256")).toString();
                    c->semnatura = at.value(dv, QStringLiteral("semnatura")).toString();
                }
                // readElementText leaves the reader on the end element.
                if (r.isEndElement())
                    --adancime;
            }
        } else if (r.isEndElement()) {
            // Closing the item judges it and clears c, so fields under another element at depth 3
            // are not taken for an item's.
            if (adancime == 3 && c) {
                if (auto a = articol(*c))
                    rezultat.append(*a);
                c.reset();
            } else if (adancime == 2) {
                inCanal = false;
            }
            --adancime;
        }
    }
    // An error at any point discards the items already gathered: a feed cut off after two good
    // items gives nothing.
    if (r.hasError() || !rss)
        return std::nullopt;
    return rezultat;
}

// The signature holds only if signer and program build the same bytes, so field order, labels and
// the final line break are fixed. A build 12 of version 1.2 has "build=12" and then "versiune=1.2"
// as its second and third lines.
QByteArray manifest(const ArticolFlux &a)
{
    return QByteArray("dravona-actualizare 1\n") + "build=" + QByteArray::number(a.build)
        + "\nversiune=" + a.versiune.toUtf8() + "\nlungime=" + QByteArray::number(a.lungime)
        + "\nsha256=" + a.sha256 + "\n";
}

bool semnaturaValida(
    const QByteArray &text, const QByteArray &semnaturaBase64, const QByteArray &cheie)
{
    if (cheie.size() != 32)
        return false;
    // Without the abort flag, characters outside the alphabet would be skipped and several texts
    // would decode to one signature.
    const auto dec = QByteArray::fromBase64Encoding(
        semnaturaBase64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!dec || dec.decoded.size() != 64)
        return false;
    const QByteArray &sig = dec.decoded;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char *>(cheie.constData()), size_t(cheie.size())),
        EVP_PKEY_free);
    if (!k)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // The digest stays null because Ed25519 does its own hashing; it also needs the one-shot
    // EVP_DigestVerify, with the whole text at once.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1)
        return false;
    // Only 1 is a valid signature; 0 is a bad one and negative values errors.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(sig.constData()),
               size_t(sig.size()), reinterpret_cast<const unsigned char *>(text.constData()),
               size_t(text.size()))
        == 1;
}

std::optional<QByteArray> cheieDin(const QString &base64)
{
    // 32 bytes make ten full groups of three and two bytes over, so 11 groups of 4 characters, 44
    // with the padding.
    if (base64.size() != 44)
        return std::nullopt;
    const auto dec = QByteArray::fromBase64Encoding(
        base64.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!dec || dec.decoded.size() != 32)
        return std::nullopt;
    return dec.decoded;
}

bool adresaPermisa(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    // A literal only: a name could resolve anywhere.
    QHostAddress h;
    // setAddress parses without looking a name up, so "localhost" is refused.
    return h.setAddress(url.host()) && h.isLoopback();
}
