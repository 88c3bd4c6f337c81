#include "flow/flux_import.h"

std::optional<Card> FluxImport::cardSelectat() const
{
    for (const Card &c : carduri)
        if (c.cale == cardAles)
            return c;
    return std::nullopt;
}

std::optional<Card> FluxImport::cardDupaTitlu(const QHash<QString, QString> &stare) const
{
    const QString titlu = stare.value(QStringLiteral("title"));
    for (const Card &c : carduri)
        if (c.nume == titlu)
            return c;
    return std::nullopt;
}
