#pragma once

#include <QString>

// The current user as the user database knows them, read with getpwuid_r so
// that any thread may ask. The program and the import engine (through the copy
// worker) take the user from here alike, so both agree on /media/USER/...
namespace Utilizator {

// The login name; $USER when the database has no entry; the uid in decimal
// when neither exists.
QString nume();
// The home directory from the database; "" when there is no entry.
QString home();

} // namespace Utilizator
