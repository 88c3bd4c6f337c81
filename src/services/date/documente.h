#pragma once

#include <QString>

// The HTML documents shipped in share/dravona/Documentatie.
class Documente
{
public:
    Documente() = delete;

    // Full path of "<nume>.html", or "" when there is no such document.
    static QString urlDoc(const QString &nume);
    // Opens the document in the user's default application; without it, the
    // product's web page. The opener's result is ignored.
    static void deschideDoc(const QString &nume);

    static QString paginaProdus();
};
