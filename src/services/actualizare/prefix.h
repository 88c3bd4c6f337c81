#pragma once

#include <QString>

#include <optional>

// The install prefix the program runs from and its replacement. The prefix is
// never rewritten in place: a running engine reads its script through the
// file it opened, so a new tree is built beside it and exchanged by rename.

// canonical(dirname(executable)/..): read before a swap, after which the
// running executable's path names the moved tree.
QString prefixCurent();

// Only a prefix that holds nothing but the program may be replaced as a whole:
// entries within {bin, share}, bin = {dravona}, share within {dravona,
// applications, icons}, and its parent writable. This refuses a build tree or
// a shared prefix such as /usr/local.
bool prefixDedicat(const QString &prefix);

// A new private folder beside the prefix for the download and the new tree;
// "" on failure (errno set).
QString creeazaStaging(const QString &prefix);
// Deletes the leftover staging folders beside the prefix.
void stergeStagingVechi(const QString &prefix);
// Deletes prefix + ".vechi-*" beside it.
void stergeVechi(const QString &prefix);

// Puts the tree nou in place of prefix and moves the old tree to
// prefix + ".vechi-" + build. One atomic exchange where the file system has
// it, else two renames, the first undone when the second fails. Returns 0
// or the errno of the failure; on failure prefix is what it was.
int schimbaPrefix(const QString &nou, const QString &prefix, quint64 buildVechi);

// Removes a folder tree without following links; true when it is gone.
bool stergeArbore(const QString &cale);
