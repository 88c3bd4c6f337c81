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
//   A src                 add a card file to the list (no reply)
//   K                     copy the list into the folder, in order and in
//                         batches. Per file idx (0-based, list order):
//                           P idx bytes         progress of a long file (1/s)
//                           PREZENT idx L name  already there, not copied
//                           COPIAT idx bytes mtime  in a hidden partial file
//                           ERR idx errno loc   failed ("sursa"/"destinatie")
//                         and at the end of each batch, once its data is on
//                         the drive, per copied file
//                           GATA idx L name | PREZENT idx L name | ERR idx ...
//                         then DURABIL. The command file is read before every
//                         file: "pauza" makes the batch durable, then PAUZA,
//                         V every 2 s while it lasts, CONTINUA; "stop" makes
//                         the batch durable, then STOP. Last: SFARSIT.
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
