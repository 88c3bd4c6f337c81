#pragma once

#include <optional>

// The import engine's file worker. The engine is a bash script; a process per
// copied file would cost more than the copy itself on a card of small photos,
// so it keeps one of these running and sends it requests on a pipe.
//
// Requests on stdin are NUL-terminated fields. Replies on stdout are fixed
// 64-byte records of space-separated words ending in a line feed (bash reads
// one in a single read).
//
//   T drive folder comanda  destination drive, folder under it (its stored
//                         form) and the import's command file; the folder is
//                         made and opened beneath the drive, never through a
//                         link                                  -> OK | ERR errno
//   X path                a copy proven bad that could not be deleted: never
//                         count it as present (no reply)
//   C card                the card's root: every card file is opened beneath
//                         it, no link followed, without blocking (no reply)
//   R                     this list's copies will be verified: each is put in
//                         the folder's ledger of unverified copies before it
//                         is named (no reply)
//   Y name                the copy under name was verified: out of the ledger
//                         at the next Z (no reply)
//   Z                     write the ledger                -> OK | ERR errno
//   A src TAB size        add a card file to the list: its record as the
//                         card listing gives it, path, TAB and size (no reply)
//   K rezultate           copy the list into the folder, in order and in
//                         batches; file idx is its 0-based place in the list.
//                           N done copied present bytes_done bytes_in_flight
//                                      counts, after a file (at most 10/s), at
//                                      every batch's end and each second of a
//                                      long file
//                           V          alive (each second while it moves)
//                           ERR idx errno loc   the file failed ("sursa": the
//                                      card, "destinatie": the drive, "nume":
//                                      a name the drive cannot hold); nothing
//                                      of it is left
//                           PAUZA, CONTINUA, STOP: the command file said
//                                      "pauza" or "stop" before a file; the
//                                      batch so far is made durable first
//                           SFARSIT err  the end; err is 0 when every result
//                                      reached the results file
//                         A file counts as done once its data and its name are
//                         on the drive; then "idx\0G\0name\0mtime\0" (copied)
//                         or "idx\0P\0name\0\0" (already there) or
//                         "idx\0U\0name\0\0" (there, but a copy never
//                         verified: the script verifies it) goes to the
//                         results file, the name being the card file's own or
//                         base__n.ext for the n-th of clashing names.
//   W path text           write a small file atomically (no reply)
//   J log text            append a line to the log, cleaned by the program's
//                         rule (no reply)
//   D path                delete a bad copy -> OK | DEPARTE errno name (renamed
//                         aside in its folder) | ERR errno
//   L target path         make a symbolic link                    -> OK | ERR errno
//
// Whether a file is already in the folder is decided by the rule the panel
// counts by (services/motor/prezenta.h); such a file is not copied again.
// End of input or a termination signal removes every partial file left (a
// batch already being made durable is finished first).
//
// One-shot modes print NUL-terminated fields for the script, so that it
// applies the program's own rules instead of copies of them:
//   --copiere-motor pornire DIR [PATH]
//                               every answer the engine needs before its lock,
//                               in one process (each one costs more to start
//                               than its questions cost to answer):
//                               the data directory (DIR, else the program's
//                               own), then the names of config, log, status,
//                               message, command, backup queue and queue lock
//                               files in it;
//                               the destination: drive and folder (a non-empty
//                               DEST_DRIVE or DEST_FOLDER in the environment
//                               before the settings, which Conf reads from the
//                               config file in that directory; drive default
//                               /media/USER/1TB, without a trailing "/"),
//                               VERIFICARE, AUTO_EJECT, the folder's path and
//                               that path cleaned by the log's rule;
//                               the card at PATH, else the first card, as the
//                               card list finds it: "4", then its path, "1"
//                               for a mount root, partition name and title,
//                               the last two cleaned; "0" alone when no PATH
//                               is given and there is no card;
//                               the number of mounts, then target, type and
//                               source of each, decoded; last, what
//                               "--data-creare" answers for a valid time
//   --copiere-motor montari     target, type, source of every mount, decoded
//   --copiere-motor demonteaza MOUNT
//                               unmounts a card as the panel does: "" when
//                               done, else the reason
//   --copiere-motor jurnal LOG TEXT [MORE...]
//                               the same, while no worker runs; then each
//                               MORE as curata prints it (a run's end needs
//                               both, in one process)
//   --copiere-motor curata TEXT...    each text cleaned by the log's rule
//   --copiere-motor marime N...  each byte count as the panel writes it
//   --copiere-motor dosar DRIVE FOLDER
//                               the destination folder by the panel's rule,
//                               made beneath the drive as the panel makes it:
//                               "" / "nepermis" / "necreat", then the reason
class MotorCopiere
{
public:
    MotorCopiere() = delete;

    // "--copiere-motor" as the first argument: serves requests until end of
    // input and returns the exit code. Otherwise nullopt.
    static std::optional<int> ruleaza(int argc, char **argv);
};
