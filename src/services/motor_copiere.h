#pragma once

#include <optional>

// The import engine's file worker. The engine is a bash script; a process per
// copied file would cost more than the copy itself on a card of small photos,
// so it keeps one of these running and sends it requests on a pipe.
//
// Requests on stdin and replies on stdout are NUL-terminated fields; every
// reply is written in one write(), so the script never reads half of one.
//
//   T dir                 destination folder for what follows   -> OK | ERR errno
//   C idx src             copy src into a hidden partial file in the folder:
//                         P bytes (progress, repeated), then
//                         PREZENT name | COPIAT bytes mtime | ERR errno loc
//                         (loc: "sursa" or "destinatie")
//   F                     make the copied batch durable and give each file its
//                         name, never replacing one: per file
//                         GATA idx name | PREZENT idx name | ERR idx errno loc,
//                         then SFARSIT
//   W path text           write a small file atomically           -> OK | ERR errno
//   D path                delete a file                           -> OK | ERR errno
//   L target path         make a symbolic link                    -> OK | ERR errno
//
// A file already in the folder under its name, or under one of the names
// base__2.ext, base__3.ext... given to clashing files, with the same size and a
// modification time less than 1.0 s apart, is PREZENT and is not copied again.
// End of input or a termination signal removes every partial file left.
class MotorCopiere
{
public:
    MotorCopiere() = delete;

    // "--copiere-motor" as the first argument: serves requests until end of
    // input and returns the exit code. Otherwise nullopt.
    static std::optional<int> ruleaza(int argc, char **argv);
};
