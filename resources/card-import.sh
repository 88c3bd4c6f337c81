#!/bin/bash
# Import engine: copies one camera card flat into the destination folder,
# verifies the copies and queues the folder for the backup mirror.
#
#   card-import.sh [--card MOUNT_PATH]
#
# It meets the program only through files in the data directory
# ($DRAVONA_DATE): config.conf (never sourced), import.stare and import.mesaj
# (written atomically), import.comanda (read before every file), backup.coada
# (appended under its lock) and jurnal.log. The program's own rules do the
# rest: "$DRAVONA_BIN" --copiere-motor reads the settings and the mount table
# for this script, and as one long-lived worker copies the card's list (names
# on the drive, files already there, batches, pause and stop); this script
# keeps the lock, the refusals, the status, the messages, the queue line, the
# log, the verification and the eject.

# Names are bytes: no locale may reinterpret them. Dates keep the user's zone.
export LC_ALL=C
set -u -f

case ${BASH_SOURCE[0]} in
    */*) AICI=${BASH_SOURCE[0]%/*} ;;
    *) AICI=. ;;
esac
[[ $AICI == /* ]] || AICI=$PWD/$AICI

CARD=
while (($#)); do
    case $1 in
        --card)
            if (($# >= 2)); then
                CARD=$2
                shift
            fi
            ;;
    esac
    shift
done
[[ -z $CARD || $CARD == /* ]] || CARD=$PWD/$CARD
while [[ $CARD == */ && $CARD != / ]]; do
    CARD=${CARD%/}
done
# Hold no mount busy: the card may be unmounted at the end.
cd / || exit 1

BIN=${DRAVONA_BIN:-}
[[ -n $BIN ]] || BIN=$AICI/../../bin/dravona
# The program's one-shot modes, without the engine's lock (a mode must never
# hold it after the engine ends), also before the lock is taken; given
# MOTOR_LIMITA seconds when that is set.
motor_program() { # ARG...
    local t=()
    [[ -n ${MOTOR_LIMITA:-} ]] && t=(timeout -s KILL "$MOTOR_LIMITA")
    if [[ -n ${LACAT:-} ]]; then
        "${t[@]}" "$BIN" --copiere-motor "$@" 2>/dev/null {LACAT}>&-
    else
        "${t[@]}" "$BIN" --copiere-motor "$@" 2>/dev/null
    fi
}

# Everything the program answers before the lock, in one call (a process of
# the program costs more to start than its answers): the data directory the
# launch gave, else the program's own, and the names of the files shared with
# the program; the destination; the card; the mount table (see "pornire" in
# services/motor/motor_copiere.h).
PORNIRE=()
while IFS= read -r -d '' x; do
    PORNIRE+=("$x")
done < <(motor_program pornire "${DRAVONA_DATE:-}" ${CARD:+"$CARD"})
((${#PORNIRE[@]} >= 16)) || exit 1
NUME_DATE=("${PORNIRE[@]:0:8}")
DATE_DIR=${NUME_DATE[0]}
CONF=$DATE_DIR/${NUME_DATE[1]}
JURNAL=$DATE_DIR/${NUME_DATE[2]}
STARE=$DATE_DIR/${NUME_DATE[3]}
MESAJ=$DATE_DIR/${NUME_DATE[4]}
COMANDA=$DATE_DIR/${NUME_DATE[5]}
COADA=$DATE_DIR/${NUME_DATE[6]}
LACAT_COADA=$DATE_DIR/${NUME_DATE[7]}
# The engine's own files.
LISTA=$DATE_DIR/import.verifica
REZULTATE=$DATE_DIR/import.rezultate
LISTA_CARD=$DATE_DIR/import.card
RESPINSE=$DATE_DIR/import.respinse
LEGATURI=$DATE_DIR/import.legaturi

# One engine at a time; a second one leaves everything as it found it.
[[ -d $DATE_DIR ]] || mkdir -p -m 700 -- "$DATE_DIR" 2>/dev/null
# (Braces: on a bare exec a redirection would stay for the whole run.)
# A lock that is a link, a folder or a FIFO (whose open would never return)
# is refused below, with a status and a message: no engine can hold it, so
# none is overwritten.
LACAT=
[[ -L $DATE_DIR/import.lock || (-e $DATE_DIR/import.lock && ! -f $DATE_DIR/import.lock) ]] ||
    { exec {LACAT}>>"$DATE_DIR/import.lock"; } 2>/dev/null
[[ -z $LACAT ]] || flock -n "$LACAT" || exit 1

# ---------------------------------------------------------------- state ----

STARTED=$EPOCHREALTIME
TOTAL=0 BYTES_TOTAL=0
DONE=0 BYTES_DONE=0 ZBOR=0   # ZBOR: bytes copied but not yet durable
COPIATE=0 PREZENTE=0 ESUATE=0 NEVERIFICATE=0 NERECITITE=0
NU_INCAPE=0 LOC_NEVOIE=0 LOC_LIBER=0 LOC_REZERVA=0 # the worker's space check refused
OPRIT=0 HARD_SCOS=0 REFUZAT=0 CITIRE_ESUATA=0 SEMNAL= FINAL= GATA_SCRIS=0
CARD_SCOS=0 NUME_GRESITE=0 NUME_GRESIT= NUME_LUNG=0
# CAPAT: the run reached its end with every result in hand; only then can the
# end ladder find a success. SCHIMBATE: card files that changed after they
# were copied. VERIF_BLOCATA: the verification went silent and was given up.
CAPAT=0 SCHIMBATE=0 VERIF_BLOCATA=0 REZ_NECITITE=0 VERIFICATE=0 FAZA=
DEV= TITLU= SUBTITLU= CARD_MONTARE=
T_DRIVE= T_FOLDER= TINTA= VERIFICARE=nu AUTO_EJECT=
AJ_PID= AJ_IN= AJ_OUT= BLOCAT=0 COADA_ESUATA=0
# A worker silent this long (no reply, no progress) is stuck on a dead drive
# or card: the import ends as failed instead of waiting for ever.
LIMITA=${DRAVONA_LIMITA_LUCRATOR:-120}
# Only a whole number of seconds: the value goes into arithmetic and read -t.
[[ $LIMITA =~ ^[0-9]{1,6}$ ]] && ((10#$LIMITA > 0)) || LIMITA=120
LIMITA=$((10#$LIMITA))
DATA_CREARE=1 COD_DATA_CREARE=
ULTIMA_STARE=0 ULTIMA_STARE_US=0
REZ=

# Texts for the status and message files, cleaned by the program's log rule
# (control characters made visible), so one name cannot forge a line of
# them: the first into REZ, all of them into CAMPURI.
curata() { # TEXT...
    campuri curata "$@"
    REZ=${CAMPURI[0]-}
}

# A log line, cleaned and written by the program: through the worker while
# it runs and answers, in the order of its other requests.
jurnal() {
    if [[ -n $AJ_PID ]] && ((!BLOCAT)); then
        cere J "$JURNAL" "$1" && return 0
    fi
    motor_program jurnal "$JURNAL" "$1" >/dev/null
}

# ---------------------------------------------------------- the worker ----

porneste_lucratorul() {
    [[ -x $BIN ]] || return 1
    coproc LUCRATOR { exec "$BIN" --copiere-motor 2>/dev/null {LACAT}>&-; }
    AJ_PID=$LUCRATOR_PID
    AJ_IN=${LUCRATOR[1]}
    AJ_OUT=${LUCRATOR[0]}
}

cere() {
    printf '%s\0' "$@" >&"$AJ_IN" 2>/dev/null
}

# One reply record into R, its words; false when the worker is gone. Records
# have a fixed size, so one read(2) takes a whole one.
R=()
raspuns() {
    local linie
    R=()
    if ! IFS= read -r -N 64 -t "$LIMITA" -u "$AJ_OUT" linie; then
        (($? > 128)) && BLOCAT=1
        return 1
    fi
    ((${#linie} == 64)) || return 1
    R=($linie)
}

# A reply that must be OK.
raspuns_ok() {
    raspuns && [[ ${R[0]-} == OK ]]
}

opreste_lucratorul() {
    [[ -n $AJ_PID ]] || return 0
    local pid=$AJ_PID
    AJ_PID=
    if ((BLOCAT)); then
        lucrator_abandonat "$pid"
        return 0
    fi
    if (($1)); then
        kill -TERM "$pid" 2>/dev/null
    fi
    # Its input closed, it ends; its replies are read (and dropped) until its
    # end closes them, so a worker blocked on a reply is never left there. One
    # that does not end (stopped, or in a system call of a dead file system)
    # is given up after the time it may stay silent, never waited for without
    # end.
    { exec {AJ_IN}>&-; } 2>/dev/null
    local gata=0 pana=$((EPOCHSECONDS + LIMITA)) rest
    while :; do
        rest=$((pana - EPOCHSECONDS))
        ((rest > 0)) || break
        if ! IFS= read -r -N 64 -t "$rest" -u "$AJ_OUT" _ 2>/dev/null; then
            (($? > 128)) || gata=1
            break
        fi
    done
    { exec {AJ_OUT}<&-; } 2>/dev/null
    if ((!gata)); then
        BLOCAT=1
        lucrator_abandonat "$pid"
        return 0
    fi
    wait "$pid" 2>/dev/null
}

# The card's listing, when the run ends before it does: all of its session.
LISTARE_PID=
opreste_listarea() {
    [[ -n $LISTARE_PID ]] || return 0
    kill -KILL -- "-$LISTARE_PID" 2>/dev/null
    { exec {LISTARE}<&-; } 2>/dev/null
    LISTARE_PID=
    rm -f -- "$LISTA_CARD" 2>/dev/null
}

# A worker that no longer answers: killed and not waited for (it may sit in a
# system call of a dead file system); its partial files are removed here if
# they can be.
lucrator_abandonat() {
    kill -KILL "$1" 2>/dev/null
    { exec {AJ_IN}>&- {AJ_OUT}<&-; } 2>/dev/null
    [[ -n $TINTA ]] && timeout -s KILL 10 find "$TINTA" -maxdepth 1 \
        -name ".dravona-$1-*.dravona-partial" -delete 2>/dev/null
}

# --------------------------------------------------------------- files ----

scrie_fisier() {
    local cale=$1 text=$2
    # Through the worker while it runs: it writes on a thread of its own.
    if [[ -n $AJ_PID ]]; then
        cere W "$cale" "$text" && return 0
    fi
    local tmp=$cale.tmp-$$
    if printf '%s' "$text" 2>/dev/null >"$tmp" && mv -fT -- "$tmp" "$cale" 2>/dev/null; then
        return 0
    fi
    rm -f -- "$tmp" 2>/dev/null
    return 1
}

# stare WORD [done total bytes_done bytes_total]
stare() {
    local d=${2-$DONE} t=${3-$TOTAL} bd=${4-$((BYTES_DONE + ZBOR))} bt=${5-$BYTES_TOTAL}
    local text="state=$1
done=$d
total=$t
bytes_done=$bd
bytes_total=$bt
started=$STARTED
dev=$DEV
title=$TITLU
subtitle=$SUBTITLU
"
    # The panel tells a paused or stopping verification from a paused copy
    # by this key; the counts are then the verification's.
    [[ -n $FAZA ]] && text+="phase=$FAZA"$'\n'
    [[ -n $FINAL ]] && text+="final=$FINAL"$'\n'
    scrie_fisier "$STARE" "$text"
    ULTIMA_STARE=$EPOCHSECONDS
    ULTIMA_STARE_US=${EPOCHREALTIME/./}
}

mesaj() {
    curata "$2"
    scrie_mesaj "$1" "$3"
}

# The message file, its text cleaned into REZ.
scrie_mesaj() { # TITLE KIND
    scrie_fisier "$MESAJ" "mesaj_titlu=$1
mesaj=$REZ
mesaj_la=$EPOCHSECONDS
mesaj_fel=$2
"
}

CMD=
citeste_comanda() {
    CMD=
    read -r CMD <"$COMANDA" 2>/dev/null
    return 0
}

# ------------------------------------------------------------- mounts ----

# Fields printed by the program's one-shot modes, NUL-terminated, into CAMPURI.
CAMPURI=()
campuri() { # ARG...
    local x
    CAMPURI=()
    while IFS= read -r -d '' x; do
        CAMPURI+=("$x")
    done < <(motor_program "$@")
}

# The mount table as the program decodes it (a space in a path is "\040"
# in the kernel's text).
M_TINTA=() M_FS=() M_SURSA=()
MONTARI_CITITE=0 # the table in CAMPURI is fresh: the next look uses it
citeste_montari() {
    local i
    M_TINTA=() M_FS=() M_SURSA=()
    ((MONTARI_CITITE)) || campuri montari
    MONTARI_CITITE=0
    for ((i = 0; i + 2 < ${#CAMPURI[@]}; i += 3)); do
        M_TINTA+=("${CAMPURI[i]}")
        M_FS+=("${CAMPURI[i + 1]}")
        M_SURSA+=("${CAMPURI[i + 2]}")
    done
}

# Index of the mount whose target is exactly $1, else -1 (in REZ).
montare_pentru() {
    local i
    REZ=-1
    for ((i = ${#M_TINTA[@]} - 1; i >= 0; i--)); do
        if [[ ${M_TINTA[i]} == "$1" ]]; then
            REZ=$i
            return 0
        fi
    done
    return 1
}

# A volume root: a mount target, or a share folder directly inside the GVfs
# FUSE mount.
e_radacina() {
    [[ $1 == / ]] && return 0
    citeste_montari
    montare_pentru "$1" && return 0
    montare_pentru "${1%/*}" && [[ ${M_FS[REZ]} == fuse.gvfsd-fuse ]]
}

tinta_prezenta() {
    [[ -d $TINTA ]] && e_radacina "$T_DRIVE"
}

# DEV: the card's kernel partition name; TITLU: its volume name as the card
# list shows it (the label, else the mount folder's name). Without --card,
# the first card the list shows. Both by the program's own rules, from its
# answer before the lock.
identifica_cardul() {
    local k=${PORNIRE[14]-0}
    ((k == 4)) || return 0
    CARD=${PORNIRE[15]}
    [[ ${PORNIRE[16]} == 1 ]] && CARD_MONTARE=$CARD
    DEV=${PORNIRE[17]} TITLU=${PORNIRE[18]}
}

# ------------------------------------------------------- configuration ----

# The destination and the settings as the program reads them (the
# environment overrides the destination), from its answer before the lock.
citeste_conf() {
    ((${#PORNIRE[@]} >= 16)) || return 1
    T_DRIVE=${PORNIRE[8]} T_FOLDER=${PORNIRE[9]} VERIFICARE=${PORNIRE[10]} AUTO_EJECT=${PORNIRE[11]}
    TINTA=${PORNIRE[12]} SUBTITLU=${PORNIRE[13]}
}

# The mount table of the answer before the lock, for the first look at the
# drive; after it, what the program's birth-time call answers here.
montari_de_la_pornire() {
    local k=${PORNIRE[14]-0} n
    ((k == 0 || k == 4)) || return 1
    n=${PORNIRE[15 + k]-}
    [[ $n =~ ^[0-9]+$ ]] || return 1
    CAMPURI=("${PORNIRE[@]:16+k:3*n}")
    MONTARI_CITITE=1
    COD_DATA_CREARE=${PORNIRE[16 + k + 3 * n]-}
}

# --------------------------------------------------------------- ending ----

refuza() {
    FINAL="ESUAT: $1"
    REFUZAT=1
    jurnal "Import refuzat: $1"
    mesaj "$2" "$3" stop
    exit 1
}

# The data files are the engine's and the program's own: one that is a link
# would have them written wherever it points, one that is a folder (or any
# other odd thing) breaks the import half-way. Refused before anything is
# written; the status and the message replace their names, never follow them.
# (A queue that cannot be written is no reason to leave the card: the import
# goes on and says the backup was not scheduled.)
date_sigure() {
    local f
    [[ -L $JURNAL || (-e $JURNAL && ! -f $JURNAL) ]] && JURNAL=/dev/null
    for f in "$DATE_DIR/import.lock" "$CONF" "$DATE_DIR/jurnal.log" "$STARE" "$MESAJ" "$COMANDA" "$COADA" \
        "$LACAT_COADA" "$LISTA" "$REZULTATE" "$LISTA_CARD" "$RESPINSE" "$LEGATURI"; do
        if [[ -L $f ]]; then
            refuza "fisier de date legat simbolic: $f" "DATE NEPERMISE" \
                "Fișierul de date $f e o legătură simbolică. Șterge-l și apasă START."
        elif [[ -e $f && ! -f $f ]] &&
            ! [[ -d $f && ($f == "$COADA" || $f == "$LACAT_COADA" || $f == "$LEGATURI") ]]; then
            refuza "fisier de date nepermis: $f" "DATE NEPERMISE" \
                "În locul fișierului de date $f e un dosar sau alt fel de fișier. Șterge-l și apasă START."
        fi
    done
    [[ -n $LACAT ]] || refuza "nu pot deschide $DATE_DIR/import.lock" "DATE NEPERMISE" \
        "Fișierul de date $DATE_DIR/import.lock nu se poate deschide."
}

pune_in_coada() {
    local fd rc=0
    { exec {fd}>>"$LACAT_COADA"; } 2>/dev/null || return 1
    flock -x "$fd" || rc=1
    ((rc)) || printf '%s\t%s\n' "$T_DRIVE" "$T_FOLDER" 2>/dev/null >>"$COADA" || rc=1
    exec {fd}>&-
    return "$rc"
}

# The card unmounted the way the panel unmounts a volume; the program's own
# chain, given a time limit: a card that hangs must not hold the end.
scoate_cardul() {
    local x r=()
    while IFS= read -r -d '' x; do
        r+=("$x")
    done < <(MOTOR_LIMITA=60 motor_program demonteaza "$CARD_MONTARE")
    if ((${#r[@]} == 1)) && [[ -z ${r[0]} ]] && ! e_radacina "$CARD_MONTARE"; then
        jurnal "Card demontat: $CARD_MONTARE"
    else
        jurnal "Cardul nu s-a putut demonta: $CARD_MONTARE${r[0]:+ (${r[0]})}"
    fi
}

# Every way out passes here: the status always ends "finished" with a final.
# One ladder decides how the import ended: the final line, the message, the
# exit code and the eject all come from its one branch. Only a run that
# reached its end with every result in hand can end well; a way out that
# the ladder does not know, or a result missing, is a failure.
incheie() {
    ((GATA_SCRIS)) && return
    GATA_SCRIS=1
    local brusc=0
    if [[ -n $SEMNAL ]] || ((!CAPAT && !REFUZAT)); then
        brusc=1
    fi
    opreste_listarea
    opreste_lucratorul "$brusc"
    ZBOR=0
    local titlu= text= fel=stop ok=0 cod=1
    if ((REFUZAT)); then
        : # refuza wrote the final and the message
    elif [[ -n $SEMNAL ]] || ((!CAPAT)); then
        local motiv=${SEMNAL:+semnalul $SEMNAL}
        FINAL="ESUAT: import intrerupt (${motiv:-eroare interna}), $DONE din $TOTAL fisiere copiate"
        titlu="IMPORT INCOMPLET"
        text="Importul s-a intrerupt: $DONE din $TOTAL fisiere copiate, $((TOTAL - DONE)) AU ESUAT."
    elif ((HARD_SCOS)); then
        FINAL="hard scos: $DONE fisiere copiate din $TOTAL"
        titlu="HARDUL A FOST SCOS"
        text="$DONE fisiere copiate din $TOTAL. Pune hardul la loc si apasa START."
    elif ((NU_INCAPE)); then
        FINAL="ESUAT: nu incape pe hard, de copiat $LOC_NEVOIE octeti, liber $LOC_LIBER octeti, 0 din $TOTAL fisiere copiate"
        titlu="IMPORT INCOMPLET"
        campuri marime "$LOC_NEVOIE" $((LOC_LIBER > LOC_REZERVA ? LOC_LIBER - LOC_REZERVA : 0))
        text="Nu incape pe hard: de copiat ${CAMPURI[0]-?}, liber ${CAMPURI[1]-?}. Fa loc si apasa START."
    elif ((MORT || BLOCAT || REZ_NECITITE)); then
        ESUATE=$((TOTAL - DONE))
        FINAL="ESUAT: copierea s-a intrerupt, $DONE din $TOTAL fisiere copiate"
        ((ESUATE)) && FINAL+=", $ESUATE AU ESUAT"
        ((REZ_NECITITE)) && FINAL+=", rezultatele copierii nu s-au putut citi"
        titlu="IMPORT INCOMPLET"
        if ((BLOCAT)); then
            text="Copierea nu a mai raspuns: $DONE din $TOTAL fisiere copiate"
        else
            text="Copierea s-a intrerupt: $DONE din $TOTAL fisiere copiate"
        fi
        if ((ESUATE)); then
            text+=", $ESUATE AU ESUAT."
        else
            text+=", dar sfarsitul copierii nu se cunoaste. Apasa START din nou."
        fi
    elif ((CARD_SCOS)); then
        FINAL="ESUAT: cardul a fost scos, $DONE din $TOTAL fisiere copiate, $ESUATE AU ESUAT"
        titlu="CARDUL A FOST SCOS"
        text="$DONE fisiere copiate din $TOTAL. Pune cardul la loc si apasa START."
    elif ((NUME_GRESITE && NUME_GRESITE == ESUATE)); then
        if ((OPRIT)); then
            FINAL="oprit: $DONE din $TOTAL fisiere copiate, $ESUATE AU ESUAT"
        else
            FINAL="$DONE din $TOTAL fisiere copiate, $ESUATE AU ESUAT"
        fi
        if ((NUME_LUNG)); then
            titlu="NUME PREA LUNG"
            text="Numele $NUME_GRESIT e prea lung pentru hard"
        else
            titlu="NUME NEPERMIS"
            text="Hardul nu accepta numele $NUME_GRESIT (are caractere nepermise pe acest hard)"
        fi
        text+=": $NUME_GRESITE din $TOTAL fisiere nu s-au copiat. Redenumeste-le pe card sau alege alt hard si apasa START."
        fel=caution
    elif ((ESUATE)); then
        if ((OPRIT)); then
            FINAL="oprit: $DONE din $TOTAL fisiere copiate, $ESUATE AU ESUAT"
        else
            FINAL="$DONE din $TOTAL fisiere copiate, $ESUATE AU ESUAT"
        fi
        titlu="IMPORT INCOMPLET"
        text="$ESUATE AU ESUAT din $TOTAL fisiere. Verifica spatiul si apasa START."
        fel=caution
    elif ((CITIRE_ESUATA)); then
        FINAL="$DONE din $TOTAL fisiere copiate, ESUAT: cardul nu s-a citit complet"
        ((OPRIT)) && FINAL="oprit: $DONE din $TOTAL fisiere copiate"
        titlu="IMPORT INCOMPLET"
        text="Cardul nu s-a putut citi complet: $DONE din $TOTAL fisiere copiate."
        fel=caution
    elif ((VERIF_BLOCATA)); then
        FINAL="$DONE din $TOTAL fisiere copiate, ESUAT: verificarea nu a mai raspuns, $NERECITITE neverificate"
        titlu="IMPORT INCOMPLET"
        text="Verificarea nu a mai raspuns: $NERECITITE din $TOTAL copii raman pe hard neverificate."
        fel=caution
    elif ((SCHIMBATE)); then
        FINAL="$DONE din $TOTAL fisiere copiate, ESUAT: $SCHIMBATE fisiere s-au schimbat pe card dupa copiere"
        titlu="IMPORT INCOMPLET"
        text="$SCHIMBATE fisiere s-au schimbat pe card dupa copiere: copiile lor raman pe hard, neverificate."
        fel=caution
    elif ((NERECITITE)); then
        FINAL="$DONE din $TOTAL fisiere copiate, ESUAT: cardul nu s-a putut reciti, $NERECITITE neverificate"
        titlu="IMPORT INCOMPLET"
        text="Cardul nu s-a putut reciti: $NERECITITE din $TOTAL copii raman pe hard neverificate."
        fel=caution
    elif ((OPRIT)); then
        FINAL="oprit: $DONE din $TOTAL fisiere copiate"
        titlu="IMPORT OPRIT"
        text="$DONE din $TOTAL fisiere copiate."
        fel=caution
        ok=1 cod=0
    elif ((TOTAL == 0)); then
        FINAL="card gol: nimic de copiat"
        titlu="CARD GOL"
        text="Pe card nu e nimic de copiat."
        fel=
        ok=1 cod=0
    elif ((DONE == TOTAL && COPIATE + PREZENTE == TOTAL)) &&
        [[ $VERIFICARE != da || $VERIFICATE == "${#DE_VERIFICAT[@]}" ]]; then
        FINAL="gata: $COPIATE fisiere copiate$VERIFICAT, $PREZENTE erau deja pe hard"
        titlu="GATA"
        text="$DONE fisiere pe hard."
        fel=
        ok=1 cod=0
    else
        FINAL="ESUAT: rezultat necunoscut, $DONE din $TOTAL fisiere copiate"
        titlu="IMPORT INCOMPLET"
        text="Rezultatul importului nu se cunoaste: $DONE din $TOTAL fisiere copiate."
    fi
    if ((COPIATE > 0)) && ! pune_in_coada; then
        # The copies are on the drive, but the backup will not know of them.
        COADA_ESUATA=1
        FINAL+="; coada de backup nu s-a putut scrie"
        jurnal "Folderul nu s-a putut pune in coada de backup: $T_DRIVE	$T_FOLDER"
        local despre="Folderul nu a intrat in coada de backup: dosarul de date nu se poate scrie."
        if ((ok)); then
            titlu="BACKUP NEPROGRAMAT"
            text="Fisierele sunt pe hard. $despre"
            fel=caution
        else
            text+=" $despre"
        fi
    fi
    stare finished "$DONE" "$TOTAL" "$BYTES_DONE" "$BYTES_TOTAL"
    if [[ -n $titlu ]]; then
        # The worker is gone: the log line and the message's cleaning in one
        # process of the program.
        campuri jurnal "$JURNAL" "Import terminat: $FINAL" "$text"
        REZ=${CAMPURI[0]-}
        # A call that failed wrote neither: each is asked again on its own.
        if ((${#CAMPURI[@]} == 0)); then
            jurnal "Import terminat: $FINAL"
            curata "$text"
        fi
        scrie_mesaj "$titlu" "$fel"
    else
        jurnal "Import terminat: $FINAL"
    fi
    rm -f -- "$LISTA" 2>/dev/null
    [[ -d $LEGATURI ]] && rm -rf -- "$LEGATURI" 2>/dev/null
    if ((ok)) && [[ $AUTO_EJECT == 1 && -n $CARD_MONTARE ]]; then
        scoate_cardul
    fi
    exit "$cod"
}

trap incheie EXIT
for s in TERM INT HUP QUIT; do
    # shellcheck disable=SC2064
    trap "SEMNAL=$s; exit 1" "$s"
done
trap '' PIPE

# ---------------------------------------------------------------- start ----

date_sigure
# A "stop" left by the last import must not stop this one.
scrie_fisier "$COMANDA" continua
# The program's own rules read the settings, the card and the mounts.
[[ -x $BIN ]] && citeste_conf ||
    refuza "nu pot porni copierea ($BIN)" "IMPORT NEPORNIT" "Copierea nu a putut porni."
identifica_cardul
stare running 0 0 0 0

[[ $T_DRIVE == /* && $T_DRIVE != *$'\n'* ]] && montari_de_la_pornire && e_radacina "$T_DRIVE" ||
    refuza "hardul destinatie nu e montat: $T_DRIVE" "HARDUL NU E CONECTAT" \
        "Hardul destinație nu e montat: $T_DRIVE"
[[ -n $CARD && -d $CARD ]] ||
    refuza "cardul nu e montat: ${CARD:-niciun card}" "CARD NEGĂSIT" \
        "Cardul nu e montat: ${CARD:-niciun card}"

# The folder by the program's rule (empty, absolute or climbing with "." or
# ".." could put the files anywhere on the machine), made beneath the drive
# as the panel makes it: a link on the way, leaving the drive, is refused.
# The worker makes it and opens it; only when it cannot does the program
# say why, by the same rule.
dosar_refuzat() {
    [[ ${R[0]-} == ERR ]] ||
        refuza "nu pot porni copierea ($BIN)" "IMPORT NEPORNIT" "Copierea nu a putut porni."
    campuri dosar "$T_DRIVE" "$T_FOLDER"
    case ${CAMPURI[0]-necreat}:${#CAMPURI[@]} in
        :2) ;; # made and opened now: the worker could not
        nepermis:2)
            refuza "folder destinatie nepermis: $T_FOLDER" "FOLDER NEPERMIS" \
                "Folderul destinație trebuie să fie o cale în interiorul hardului: $T_FOLDER"
            ;;
        *)
            curata "${CAMPURI[1]-}"
            refuza "nu pot crea folderul $TINTA: $REZ" "FOLDER NECREAT" "Nu pot crea folderul $TINTA: $REZ"
            ;;
    esac
    refuza "nu pot deschide folderul $TINTA (errno ${R[1]-?})" "FOLDER NECREAT" \
        "Nu pot crea folderul $TINTA."
}
porneste_lucratorul && cere T "$T_DRIVE" "$T_FOLDER" "$COMANDA" || dosar_refuzat

# The card's regular files, hidden ones and hidden folders left out, symbolic
# links not followed; sorted so clashing names get their numbers the same way
# on every run. Listed while the worker starts and makes the folder, in a
# session of its own so that a refusal (or any end) stops all of it.
# Through a file: bash reads a pipe a byte at a time, a file in blocks; the
# pipe carries only the listing's exit code, the moment it ends.
SURSE=() MARIMI=()
citire=0
exec {LISTARE}< <(
    exec setsid /bin/bash -c 'set -o pipefail
        find "$1" -mindepth 1 -name ".*" -prune -o -type f -printf "%p\t%s\0" 2>/dev/null |
            sort -z >"$2" 2>/dev/null
        echo "$?"' listare "$CARD" "$LISTA_CARD" {LACAT}>&-
)
LISTARE_PID=$!
raspuns_ok || dosar_refuzat
cere C "$CARD"
# Copies about to be verified are kept in the folder's ledger until they are.
[[ $VERIFICARE == da ]] && cere R
if [[ -f $RESPINSE ]]; then
    while IFS= read -r -d '' rec; do
        cere X "$rec"
    done <"$RESPINSE"
fi

jurnal "Import pornit: $CARD -> $TINTA (verificare $VERIFICARE)"

# The listing of a large card can take minutes: meanwhile the status is
# rewritten every few seconds, or the program would take the silence for a
# dead engine.
cod_listare=
until IFS= read -r -t 2 -u "$LISTARE" cod_listare; do
    # The end of the pipe without a code: the listing died.
    if (($? <= 128)); then
        cod_listare=1
        break
    fi
    stare running 0 0 0 0
done
exec {LISTARE}<&-
LISTARE_PID=
[[ $cod_listare == 0 ]] || citire=1
recs=()
[[ -f $LISTA_CARD ]] && mapfile -d '' -t recs <"$LISTA_CARD"
rm -f -- "$LISTA_CARD" 2>/dev/null
# Each record is "path TAB size" (a path may hold a TAB: the size is what
# follows the last one). Whole arrays at once: a loop over a large card's
# records costs more than its listing.
SURSE=("${recs[@]%$'\t'*}")
MARIMI=("${recs[@]##*$'\t'}")
suma() {
    local IFS=+
    ((BYTES_TOTAL = ${MARIMI[*]:-0}))
}
suma
# A folder of the card that could not be read hides files nobody would know
# were left behind: the import cannot end as a success.
if ((citire)); then
    CITIRE_ESUATA=1
    jurnal "Cardul nu s-a putut citi complet: $CARD"
fi
TOTAL=${#SURSE[@]}
stare running

if ((TOTAL == 0 && !CITIRE_ESUATA)); then
    CAPAT=1
    exit 0
fi


# -------------------------------------------------------------- copying ----

# The worker copies the whole list in batches (see its header); this loop only
# counts what it reports and keeps the status fresh.
NUME=() MTIME=() PUSE=()
MORT=0 PAUZAT=0 LISTA_GATA=0

# On the worker's counts and pulses: the status after every file, but no more
# than ten times a second (its readers look twice a second at most), and at
# least once a second during a long file, a sync or a pause (the backup takes
# a working state older than 900 s for a dead engine); a stop shows at once.
in_zbor() {
    local cuvant=running acum=${EPOCHREALTIME/./}
    ((acum - ULTIMA_STARE_US >= 100000)) || return 0
    citeste_comanda
    [[ $CMD == stop ]] && OPRIT=1
    ((PAUZAT)) && cuvant=paused
    ((OPRIT)) && cuvant=stopping
    stare "$cuvant" "$DONE" "$TOTAL" "$((BYTES_DONE + ZBOR))"
}

# The worker's next reply into R; false when it is gone or silent for LIMITA
# seconds. It speaks at least once a second while it moves, so no timeout can
# fall inside a record (bash would lose the rest of what it had buffered).
urmatorul() {
    local linie
    R=()
    if IFS= read -r -N 64 -t "$LIMITA" -u "$AJ_OUT" linie; then
        if ((${#linie} == 64)); then
            R=($linie)
            return 0
        fi
    elif (($? > 128)); then
        BLOCAT=1
        jurnal "Copierea nu a mai raspuns de $LIMITA s; importul se opreste"
    fi
    MORT=1
    return 1
}

esec() {
    local i=$1
    # A destination that answers "not connected" or "connection aborted"
    # (its FUSE daemon is gone) or "no such device" has been pulled, though
    # its folder may still look present from the kernel's cache for a while.
    if [[ $3 == destinatie ]] && { ((HARD_SCOS)) || [[ $2 == 19 || $2 == 103 || $2 == 107 ]] ||
        ! tinta_prezenta; }; then
        HARD_SCOS=1
        return
    fi
    ((ESUATE++))
    # The same answers from the card: it was pulled (the worker asks both
    # sides which one stopped answering).
    if [[ $3 == sursa ]] && ! ((CARD_SCOS)) && [[ $2 == 6 || $2 == 19 || $2 == 103 || $2 == 107 ]]; then
        CARD_SCOS=1
        jurnal "Cardul nu mai raspunde (errno $2): $CARD"
    fi
    if [[ $3 == nume ]]; then
        ((NUME_GRESITE++))
        if [[ -z $NUME_GRESIT ]]; then
            NUME_GRESIT=${SURSE[i]##*/}
            [[ $2 == 36 ]] && NUME_LUNG=1
        fi
    fi
    jurnal "Copiere esuata (errno $2, $3): ${SURSE[i]}"
}

# The program cannot set a birth time everywhere; once it says so, it is not
# asked again during this run. Where its answer before the lock already says
# so, no copy is asked at all.
data_creare() {
    ((DATA_CREARE)) || return 0
    local rc=$COD_DATA_CREARE
    if [[ $rc == 0 || ! $rc =~ ^[0-9]+$ ]]; then
        "$BIN" --data-creare "$TINTA/${NUME[$1]}" "${MTIME[$1]}" >/dev/null 2>&1 {LACAT}>&-
        rc=$?
    fi
    if ((rc != 0)); then
        DATA_CREARE=0
        jurnal "Data de creare nu se poate pune pe copii (cod $rc); raman cu data modificarii"
    fi
}

# One reply of the list; false when the loop must end.
primeste() {
    case ${R[0]} in
        N)
            # Counts of files placed (durable and named) or found present.
            DONE=${R[1]} COPIATE=${R[2]} PREZENTE=${R[3]} BYTES_DONE=${R[4]} ZBOR=${R[5]}
            in_zbor
            ;;
        V) in_zbor ;;
        ERR)
            esec "${R[1]}" "${R[2]}" "${R[3]}"
            ((HARD_SCOS)) && return 1
            ;;
        PAUZA)
            PAUZAT=1
            stare paused
            ;;
        CONTINUA)
            PAUZAT=0
            stare running
            ;;
        STOP) OPRIT=1 ;;
        LOC)
            # Nothing copied: what it would copy does not fit with the reserve.
            NU_INCAPE=1 LOC_NEVOIE=${R[1]} LOC_LIBER=${R[2]} LOC_REZERVA=${R[3]}
            jurnal "Nu incape pe hard: de copiat $LOC_NEVOIE octeti, liber $LOC_LIBER octeti, rezerva $LOC_REZERVA: $TINTA"
            ;;
        SFARSIT)
            LISTA_GATA=1
            ERR_REZ=${R[1]-x}
            return 1
            ;;
        *)
            MORT=1
            return 1
            ;;
    esac
    return 0
}

# The names of the files placed or found present, from the worker's results
# file (NUL-separated: index, G, P or U, name, modification time). U: found
# present under a copy never verified, which is verified now.
NEVERIF=()
rezultate() {
    local r=() k i
    [[ -f $REZULTATE ]] && mapfile -d '' -t r <"$REZULTATE"
    for ((k = 0; k + 3 < ${#r[@]}; k += 4)); do
        i=${r[k]}
        NUME[i]=${r[k + 2]}
        if [[ ${r[k + 1]} == G ]]; then
            PUSE+=("$i")
            MTIME[i]=${r[k + 3]}
        elif [[ ${r[k + 1]} == U ]]; then
            NEVERIF+=("$i")
            MTIME[i]=${r[k + 3]}
        fi
    done
    rm -f -- "$REZULTATE" 2>/dev/null
    # Every file counted must have its name, or it could not be verified.
    if ((LISTA_GATA && (ERR_REZ != 0 || ${#r[@]} != 4 * (COPIATE + PREZENTE)))); then
        jurnal "Rezultatele copierii nu s-au putut citi (cod $ERR_REZ)"
        MORT=1 REZ_NECITITE=1
    fi
    for i in "${PUSE[@]}"; do
        data_creare "$i"
    done
}

ERR_REZ=0
if { ((TOTAL == 0)) || printf 'A\0%s\0' "${recs[@]}" >&"$AJ_IN"; } 2>/dev/null &&
    cere K "$REZULTATE"; then
    while urmatorul && primeste; do
        :
    done
fi
((LISTA_GATA || HARD_SCOS)) || MORT=1
ZBOR=0
rezultate
((OPRIT && !HARD_SCOS && !MORT)) && stare stopping

# ---------------------------------------------------------- verifying ----

# A copy proven bad must not pass for present on the next run: deleted,
# else renamed aside, else its path is kept in RESPINSE, whose files the
# worker never counts as present.
respinge() {
    local i=$1 cale=$TINTA/${NUME[$1]}
    ((DONE -= 1, ESUATE += 1, BYTES_DONE -= MARIMI[i]))
    if [[ ${FEL[i]-} == U ]]; then
        ((PREZENTE -= 1))
    else
        ((COPIATE -= 1))
    fi
    if cere D "$cale" && raspuns_ok; then
        jurnal "Verificare esuata ($2), copia a fost stearsa: $cale"
    elif [[ ${R[0]-} == DEPARTE ]]; then
        jurnal "Verificare esuata ($2), copia nu s-a putut sterge (errno ${R[1]}), mutata in ${R[2]}: $cale"
    else
        printf '%s\0' "$cale" 2>/dev/null >>"$RESPINSE"
        jurnal "Verificare esuata ($2), stergerea copiei a esuat (errno ${R[1]-?}): $cale"
    fi
}

# Kept on the drive, counted as copied but not verified.
neverificat() {
    ((NEVERIFICATE += 1, NERECITITE += 1))
    jurnal "Copie pastrata neverificata ($2): $TINTA/${NUME[$1]}"
}

# 0 when the card file is still the one that was copied (its listed size,
# the time the copy was given), 1 when it changed since, 2 when it cannot be
# looked at.
sursa_neschimbata() {
    local i=$1 acum
    acum=$(timeout -s KILL "$LIMITA" stat -c '%s %.9Y' -- "${SURSE[i]}" 2>/dev/null) || return 2
    # A copy whose card file's time is not known proves nothing: changed.
    [[ -n ${MTIME[i]-} && $acum == "${MARIMI[i]-} ${MTIME[i]}" ]] && return 0
    return 1
}

# The card file changed after it was copied (a camera or a careless user
# wrote to it): the copy may hold the only full data, so it stays, counted
# but not verified.
schimbat() {
    ((SCHIMBATE += 1))
    jurnal "Fisier schimbat pe card dupa copiere, copia pastrata neverificata: ${SURSE[$1]} -> $TINTA/${NUME[$1]}"
}

# The bytes a process has read so far, into REZ ("" when it is gone).
octeti_cititi() {
    local k v
    REZ=
    {
        while read -r k v; do
            [[ $k == rchar: ]] && REZ=$v && break
        done <"/proc/$1/io"
    } 2>/dev/null
}

FEL=()
verifica_copiile() {
    local n=${#DE_VERIFICAT[@]} k i j st src dst vt=0 vd=0 vdb=0 cuvant=verifying linie bucata rc vpid v
    for i in "${DE_VERIFICAT[@]}"; do
        ((vt += MARIMI[i]))
    done
    {
        for ((k = 0; k < n; k++)); do
            i=${DE_VERIFICAT[k]}
            src=${SURSE[i]}
            dst=$TINTA/${NUME[i]}
            # The list is split at TABs and line feeds; such names go by links.
            if [[ $src == *[$'\t\n']* || $dst == *$'\n'* ]]; then
                [[ -d $LEGATURI ]] || mkdir -m 700 -- "$LEGATURI" 2>/dev/null
                # A link that could not be made gives LIPSA: the copy stays.
                cere L "$src" "$LEGATURI/s$k" && raspuns_ok ||
                    jurnal "Legatura pentru verificare nefacuta: $src"
                cere L "$dst" "$LEGATURI/d$k" && raspuns_ok ||
                    jurnal "Legatura pentru verificare nefacuta: $dst"
                src=$LEGATURI/s$k
                dst=$LEGATURI/d$k
            fi
            printf '%s\t%s\n' "$src" "$dst"
        done
    } >"$LISTA"
    FAZA=verifying
    stare verifying 0 "$n" 0 "$vt"
    exec {v}< <(DRAVONA_COMANDA=$COMANDA exec "$BIN" --verifica "$LISTA" 2>/dev/null {LACAT}>&-)
    vpid=$!
    # The verifier is silent while it hashes a large pair; it still moves
    # while the count of bytes it has read grows (a pause reads the command
    # file). Neither a line nor a byte for LIMITA seconds: it hangs on a dead
    # card or drive, and is given up as the copy worker would be.
    local asteptare=$((LIMITA < 5 ? LIMITA : 5)) tacut=$EPOCHSECONDS citit= citit_acum
    k=0
    linie=
    while :; do
        if IFS= read -r -t "$asteptare" -u "$v" bucata; then
            linie+=$bucata
        else
            rc=$?
            linie+=$bucata # a timeout keeps the part of the line it read
            if ((rc > 128)); then
                octeti_cititi "$vpid"
                citit_acum=$REZ
                if [[ $citit_acum != "$citit" ]]; then
                    citit=$citit_acum
                    tacut=$EPOCHSECONDS
                elif ((EPOCHSECONDS - tacut >= LIMITA)); then
                    VERIF_BLOCATA=1
                    jurnal "Verificarea nu a mai raspuns de $LIMITA s; copiile raman neverificate"
                    break
                fi
                stare "$cuvant" "$vd" "$n" "$vdb" "$vt"
                continue
            fi
            break
        fi
        tacut=$EPOCHSECONDS
        case $linie in
            OK$'\t'* | DIF$'\t'* | LIPSA$'\t'*)
                if ((k < n)); then
                    i=${DE_VERIFICAT[k]}
                    if [[ $linie == OK$'\t'"${MARIMI[i]}" ]]; then
                        ((vd += 1, vdb += MARIMI[i]))
                        cere Y "${NUME[i]}"
                    elif [[ $linie == DIF$'\t'* ]]; then
                        # Both files read to the end and they differ: the
                        # copy is bad only if the card file is still the
                        # one that was copied.
                        sursa_neschimbata "$i"
                        case $? in
                            0) respinge "$i" DIF ;;
                            1) schimbat "$i" ;;
                            *) neverificat "$i" "DIF, cardul nu se mai poate citi" ;;
                        esac
                    else
                        # The card (or the copy) could not be read back: the
                        # copy may be the only readable one left.
                        neverificat "$i" "${linie%%$'\t'*}"
                    fi
                    ((k += 1))
                fi
                ;;
            PAUZA) cuvant=paused ;;
            CONTINUA) cuvant=verifying ;;
            STOP)
                OPRIT=1
                cuvant=stopping
                ;;
        esac
        linie=
        stare "$cuvant" "$vd" "$n" "$vdb" "$vt"
    done
    VERIFICATE=$vd
    FAZA=
    if ((VERIF_BLOCATA)); then
        # Killed, and waited for only as long as dying takes: one stuck in a
        # dead file system's call is left to the kernel.
        kill -KILL "$vpid" 2>/dev/null
        exec {v}<&-
        rc=
        for ((j = 0; j < 100; j++)); do
            st=
            { read -r _ _ st _ <"/proc/$vpid/stat"; } 2>/dev/null
            [[ -z $st || $st == Z || $st == X ]] && break
            sleep 0.05
        done
        [[ -z $st || $st == Z || $st == X ]] && wait "$vpid" 2>/dev/null
    else
        exec {v}<&-
        wait "$vpid" 2>/dev/null
        rc=$?
    fi
    # Copies the verifier never answered for stay, checked by size: a
    # verifier that failed proves nothing about them.
    if ((k < n)) && ((!OPRIT && !VERIF_BLOCATA)); then
        jurnal "Verificarea s-a oprit dupa $k din $n copii (cod $rc)"
    fi
    for ((; k < n; k++)); do
        if ((OPRIT)); then
            ((NEVERIFICATE += 1))
        elif ((VERIF_BLOCATA)); then
            neverificat "${DE_VERIFICAT[k]}" "verificarea nu a mai raspuns"
        else
            neverificat "${DE_VERIFICAT[k]}" "fara rezultat"
        fi
    done
    ((NEVERIFICATE && OPRIT)) && jurnal "$NEVERIFICATE copii raman neverificate: importul a fost oprit"
    ((NERECITITE)) && jurnal "$NERECITITE copii raman neverificate: cardul nu s-a putut reciti"
    ((ESUATE || NERECITITE)) && ! tinta_prezenta && HARD_SCOS=1
    # What was verified leaves the ledger; what was not stays there and is
    # verified by the next run before it counts as present.
    cere Z && raspuns_ok || jurnal "Lista copiilor neverificate nu s-a putut scrie: $TINTA"
}

VERIFICAT=
# The copies of this run when the settings ask for it, and copies of earlier
# runs that were never verified, whatever they ask.
DE_VERIFICAT=()
[[ $VERIFICARE == da ]] && DE_VERIFICAT=("${PUSE[@]}")
for i in "${NEVERIF[@]}"; do
    FEL[i]=U
    DE_VERIFICAT+=("$i")
done
# A pulled card cannot be read back: its copies wait in the ledger too.
if ((${#DE_VERIFICAT[@]} && !HARD_SCOS && !MORT && !OPRIT && !CARD_SCOS)); then
    verifica_copiile
    [[ $VERIFICARE == da ]] && VERIFICAT=" si verificate"
elif ((${#DE_VERIFICAT[@]})); then
    ((NEVERIFICATE += ${#DE_VERIFICAT[@]}))
    jurnal "${#DE_VERIFICAT[@]} copii raman neverificate pana la importul urmator: $TINTA"
fi

# Every result is in: the end ladder (incheie) decides what they make.
CAPAT=1
exit 0
