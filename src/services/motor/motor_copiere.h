#pragma once

#include <optional>

// The import engine's file worker. The engine is a bash script; a process per
// copied file would cost more than the copy itself on a card of small photos,
// so it keeps one of these running and sends it requests on a pipe.
//
// Requests on stdin are NUL-terminated fields. Replies on stdout are fixed
// 64-byte records of space-separated words ending in a line feed (bash reads
// one in a single read). A reply that names a file on the drive ends with the
// name's length L and is followed at once by the L bytes of the name (the
// card file's own, or base__n.ext for the n-th of clashing names).
//
//   T dir comanda         destination folder and the import's command file
//                                                               -> OK | ERR errno
//   X path                a copy proven bad that could not be deleted: never
//                         count it as present (no reply)
//   C idx src             copy src into a hidden partial file in the folder:
//                         P bytes (progress, repeated), then
//                         PREZENT L name | COPIAT bytes mtime | ERR errno loc
//                         (loc: "sursa" or "destinatie") | AMANAT: the command
//                         file said "pauza" or "stop" before this file, and
//                         every C is answered so until R
//   R                     go on after AMANAT (no reply)
//   F                     make the copied batch durable and give each file its
//                         name, never replacing one: per file
//                         GATA idx L name | PREZENT idx L name | ERR idx errno loc,
//                         then SFARSIT
//   W path text           write a small file atomically (no reply)
//   D path                delete a bad copy -> OK | DEPARTE errno name (renamed
//                         aside in its folder) | ERR errno
//   L target path         make a symbolic link                    -> OK | ERR errno
//
// A file already in the folder under its name, or under one of the names
// base__2.ext, base__3.ext... given to clashing files, with the same size and a
// modification time less than 1.0 s apart, is PREZENT and is not copied again.
// End of input or a termination signal removes every partial file left.
//
// Two one-shot modes print NUL-terminated fields for the script, so that it
// applies the program's own rules instead of copies of them:
//   --copiere-motor conf FILE   drive, folder, VERIFICARE, AUTO_EJECT as Conf
//                               reads FILE (drive default /media/USER/1TB)
//   --copiere-motor montari     target, type, source of every mount, decoded
class MotorCopiere
{
public:
    MotorCopiere() = delete;

    // "--copiere-motor" as the first argument: serves requests until end of
    // input and returns the exit code. Otherwise nullopt.
    static std::optional<int> ruleaza(int argc, char **argv);
};
