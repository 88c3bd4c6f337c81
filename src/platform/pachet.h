#pragma once

#include <QJsonObject>
#include <QString>

// The application's own files: the install prefix found from the running
// executable (prefix/bin/dravona, prefix/share/dravona/...). The build tree has
// the same shape, so it runs without installing.
class Pachet
{
public:
    Pachet() = delete;

    // Absolute path of the running executable ("" when /proc cannot tell); after
    // the binary was replaced on disk, the path of its replacement.
    static QString executabil();
    // prefix/share/dravona
    static QString dosarResurse();
    // Full path of a resource by name and type ("card-import", "sh"), or ""
    // when the file is not there. Icons asked for as "icns" are our "png".
    static QString resursa(const QString &nume, const QString &tip);
    // info.json: version, build and, when configured, the update feed.
    static QJsonObject info();
};
