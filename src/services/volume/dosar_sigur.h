#pragma once

#include "platform/descriptor.h"

#include <QString>
#include <QStringList>

// The destination folder under a drive: one rule for what a folder may be,
// and one way to make and open it, shared by the panel (a folder the user
// types) and the import engine (the folder it copies into).
namespace DosarSigur {

// A folder as the user typed it, in its stored form: leading "/" dropped,
// empty components left out; the components in parti. A refusal gives the
// reason shown after "Nu pot crea folderul: " and nothing else.
struct Verificat
{
    QString folder;
    QStringList parti;
    QString motiv; // empty when accepted
};
Verificat verifica(const QString &scris);

// A folder read back from the configuration is safe only in its stored form:
// not empty, relative, no ".", ".." or empty component, no control character.
// Anything else could put the files anywhere on the machine.
bool stocatSigur(const QString &folder);

// Opens drive/parti... one component at a time, beneath the drive's own
// descriptor, never following a link, so no link inside the drive can lead
// the folders (and the copies) elsewhere; with creeaza, what is missing is
// made on the way. The folder's descriptor goes to *dosar when given. An
// empty reason means success; otherwise the reason, in the panel's words.
// Does not judge whether drive is a drive (hardPrezent does).
QString deschide(
    const QString &drive, const QStringList &parti, bool creeaza, Descriptor *dosar = nullptr);

} // namespace DosarSigur
