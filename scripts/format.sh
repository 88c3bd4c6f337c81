#!/bin/bash
# The C++ sources and the one formatting they keep (.clang-format at the root).
#
#   bash scripts/format.sh verifica   fails, naming the files, when one differs
#   bash scripts/format.sh aplica     formats them in place
set -euo pipefail

radacina=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$radacina"

mapfile -d '' fisiere < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

case ${1:-} in
    verifica) clang-format --style=file --dry-run -Werror "${fisiere[@]}" ;;
    aplica) clang-format --style=file -i "${fisiere[@]}" ;;
    *)
        echo "folosire: $0 verifica | aplica" >&2
        exit 2
        ;;
esac
