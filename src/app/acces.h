#pragma once

#include <QByteArray>

// Whether this process may read a card's or a drive's folder: the folder is
// opened and one entry read. Only a refusal by permission (EACCES, EPERM)
// reads as refused; any other failure, such as a card pulled mid-probe,
// tells nothing about access. Blocks on the file system: the disk queue only.
enum class Acces { Acordat, Refuzat, Nedeterminat };

Acces sondaAcces(const QByteArray &cale);
