#pragma once

#include <string>

// Opens rel (a relative path, '/'-separated) beneath the folder radacina
// without following any symbolic link, in the last name or in a folder on the
// way, and refusing "..". flags are open(2)'s; O_NOFOLLOW
// and O_CLOEXEC are always added. Uses openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS, and where the kernel refuses it, a walk one name at a
// time with O_NOFOLLOW. Returns the descriptor, or -1 with errno set (ELOOP
// for a link, EXDEV for a path that would leave radacina).
int deschideSub(int radacina, const std::string &rel, int flags);

// The fallback walk alone, whatever the kernel offers (tests use it to show
// that it refuses what openat2 refuses).
int deschideSubPasCuPas(int radacina, const std::string &rel, int flags);
