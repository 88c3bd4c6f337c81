#pragma once

#include <optional>

// The import engine's file worker. The engine is a bash script; a process per
// copied file would cost more than the copy itself on a card of small photos,
// so it keeps one of these running and sends it requests on a pipe.
//
// Requests on stdin are NUL-terminated fields. Replies on stdout are fixed
// 64-byte records of space-separated words ending in a line feed (bash reads
// one in a single read); names are given as the number n of the name
// (1: the card file's own, n: base__n.ext), which the script derives itself.
//
//   T dir comanda         destination folder and the import's command file
//                                                               -> OK | ERR errno
//   C idx src             copy src into a hidden partial file in the folder:
//                         P bytes (progress, repeated), then
//                         PREZENT n | COPIAT bytes mtime | ERR errno loc
//                         (loc: "sursa" or "destinatie") | AMANAT: the command
//                         file said "pauza" or "stop" before this file, and
//                         every C is answered so until R
//   R                     go on after AMANAT (no reply)
//   F                     make the copied batch durable and give each file its
//                         name, never replacing one: per file
//                         GATA idx n | PREZENT idx n | ERR idx errno loc,
//                         then SFARSIT
//   W path text           write a small file atomically (no reply)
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
