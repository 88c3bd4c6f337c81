#include "flow/flux_import.h"

#include "platform/tabel_montari.h"
#include "services/date/conf.h"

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

bool FluxImport::cardInImport(const QString &cale) const
{
    if (!importRuleaza())
        return false;
    // The run's card: its device first (two cards may share a name), then its title.
    const QHash<QString, QString> &s = stareCitita().campuri;
    const QString dev = s.value(QStringLiteral("dev"));
    QString aCui;
    if (!dev.isEmpty())
        for (const Card &c : carduri)
            if (c.dev == dev) {
                aCui = c.cale;
                break;
            }
    if (aCui.isEmpty())
        if (const std::optional<Card> c = cardDupaTitlu(s))
            aCui = c->cale;
    if (aCui.isEmpty())
        aCui = cardAles;
    return aCui == cale;
}

bool FluxImport::importScriePe(const QString &cale) const
{
    if (!importRuleaza())
        return false;
    const QString radacina = TabelMontari::curata(cale);
    // The run's destination as the engine reports it, and as it was chosen.
    const QString scrie = stareCitita().valoare(QStringLiteral("subtitle"));
    for (const QString &c : { scrie, Conf::citeste().drive })
        if (!c.isEmpty() && TabelMontari::radacinaPentru(c) == radacina)
            return true;
    return false;
}

bool FluxImport::importulCiteste(const Card &card) const
{
    if (inPornire() && card.cale == cardAles)
        return true;
    if (!importRuleaza())
        return false;
    // The run's card: by its device first (two cards may share a name).
    const QHash<QString, QString> &s = stareCitita().campuri;
    const QString dev = s.value(QStringLiteral("dev"));
    if (devValid(dev) && !card.dev.isEmpty())
        return dev == card.dev;
    const QString titlu = s.value(QStringLiteral("title"));
    return titlu.isEmpty() ? card.cale == cardAles : titlu == card.nume;
}
