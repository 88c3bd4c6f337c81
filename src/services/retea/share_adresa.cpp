/*
 * Parses share addresses against a fixed list of network schemes and strips credentials from them.
 * Accepting an address and showing one share the same password test, so both agree on what has to
 * go.
 */
#include "services/retea/share.h"

namespace {

bool schemaAcceptata(const QString &schema)
{
    static const QStringList scheme = {
        QStringLiteral("smb"),
        QStringLiteral("afp"),
        QStringLiteral("dav"),
        QStringLiteral("davs"),
        QStringLiteral("http"),
        QStringLiteral("https"),
    };
    return scheme.contains(schema);
}

bool areParola(const QUrl &u)
{
    // A colon in the user part counts even when the password after it is empty.
    return !u.password().isEmpty() || u.userInfo().contains(QLatin1Char(':'));
}

} // namespace

std::optional<QUrl> adresaShare(const QString &text)
{
    QUrl u(text.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.isRelative() || u.host().isEmpty())
        return std::nullopt;
    u.setScheme(u.scheme().toLower());
    if (!schemaAcceptata(u.scheme()))
        return std::nullopt;
    if (areParola(u))
        u.setUserInfo(QString());
    return u;
}

QString faraParola(const QString &adresa)
{
    QUrl u(adresa, QUrl::TolerantMode);
    if (!u.isValid() || !areParola(u))
        return adresa;
    u.setUserInfo(QString());
    return u.toString(QUrl::FullyEncoded);
}
