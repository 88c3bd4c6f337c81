#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One offered build from the update feed. Every field has been checked for
// its form; nothing in it is trusted until the manifest's signature verifies.
struct ArticolFlux
{
    QString versiune;
    quint64 build = 0;
    bool critica = false;
    // The release notes as the feed gives them (HTML), none when absent.
    std::optional<QString> descriere;
    QUrl url;
    quint64 lungime = 0;
    // 64 lower-case hex digits.
    QByteArray sha256;
    // The signature's text as written (base64); checked only by semnaturaValida.
    QByteArray semnatura;
};

// The feed's namespace for our own fields.
inline constexpr const char *kSpatiuFlux = "https://dravona.ro/actualizari/1";
// Above this the archive is refused before anything is downloaded.
inline constexpr quint64 kLungimeMaxima = 256ull * 1000 * 1000;

// The items of an RSS 2.0 feed; items with a missing or malformed field are
// left out. Nothing when the text is not well-formed XML or not an RSS feed.
std::optional<QList<ArticolFlux>> citesteFlux(const QByteArray &xml);

// The exact bytes the feed's signature covers.
QByteArray manifest(const ArticolFlux &a);

// True only when semnatura (base64 of 64 bytes) is a valid Ed25519 signature
// of text under cheie (the raw 32-byte public key). An empty or malformed key
// or signature is false.
bool semnaturaValida(
    const QByteArray &text, const QByteArray &semnaturaBase64, const QByteArray &cheie);

// The raw public key from its base64 text: exactly 32 bytes, else nothing.
std::optional<QByteArray> cheieDin(const QString &base64);

// Where the program may fetch from: https anywhere, plain http only to a
// loopback address literal (what tests serve on).
bool adresaPermisa(const QUrl &url);
