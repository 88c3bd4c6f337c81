#include "panel/panou.h"

// Placeholder definitions, replaced as the feature is written.
void Panou::actualizeazaCarduri(bool) { }
std::optional<Card> Panou::cardSelectat() const
{
    return std::nullopt;
}
void Panou::creionPeIcon(
    QWidget *, const QRectF &, void (Panou::*)(const QString &), const QString &)
{ }
