#pragma once

#include <QMetaType>
#include <QString>

// A line the flow says on the panel's confirmation line: its text, what it
// means (the panel picks the colour; Pastrat keeps the line's colour) and
// whether it fades after a while.
enum class TonConfirmare { Verde, Ambra, Rosu, Pastrat };

struct Confirmare
{
    QString text;
    TonConfirmare ton = TonConfirmare::Verde;
    // A success text fades 4 s later, unless replaced meanwhile.
    bool seStinge = false;
};

Q_DECLARE_METATYPE(Confirmare)
