# How the rounds of a disk benchmark run, sourced by those benchmarks: the
# order of the contenders in each round. Over a full set of rounds every contender runs right after
# every other one equally often (a balanced Latin square): on these virtual
# disks a run is slowed by what the one before it left to write, and a plain
# turn by one would put the same contender after cp + sync in every round.

# ordine_set N: how many rounds make a full set for N contenders.
ordine_set() { echo $(($1 % 2 ? 2 * $1 : $1)); }

# ordine_runde N: the default number of rounds, whole sets and at least three.
ordine_runde() {
    local s
    s=$(ordine_set "$1")
    echo $(((3 + s - 1) / s * s))
}

# ordine N R: the contenders 0..N-1 in the order of round R (from 1).
ordine() {
    local n=$1 r j a
    local -a rand=()
    r=$((($2 - 1) % $(ordine_set "$n")))
    for ((j = 0; j < n; j++)); do
        if ((j == 0)); then
            a=0
        elif ((j % 2)); then
            a=$(((j + 1) / 2))
        else
            a=$((n - j / 2))
        fi
        rand+=($(((a + r) % n)))
    done
    if ((r >= n)); then # the second half of an odd set: the first half reversed
        for ((j = n - 1; j >= 0; j--)); do printf '%s ' "${rand[j]}"; done
    else
        printf '%s ' "${rand[@]}"
    fi
    echo
}

