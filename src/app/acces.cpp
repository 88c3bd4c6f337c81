#include "app/acces.h"

#include <cerrno>
#include <dirent.h>

Acces sondaAcces(const QByteArray &cale)
{
    auto dupaEroare
        = [](int e) { return e == EACCES || e == EPERM ? Acces::Refuzat : Acces::Nedeterminat; };
    DIR *d = ::opendir(cale.constData());
    if (!d)
        return dupaEroare(errno);
    // readdir leaves errno alone at the end of the folder: only a set errno
    // is a failure.
    errno = 0;
    const dirent *e = ::readdir(d);
    const int err = errno;
    ::closedir(d);
    if (!e && err != 0)
        return dupaEroare(err);
    return Acces::Acordat;
}
