#!/usr/bin/env bash
# Runs a scripted session of the windows under valgrind's memcheck and fails on any definite or
# indirect leak whose allocation passes through the program's own code. Leaks wholly inside Qt,
# fontconfig and the other libraries are theirs to mend, and are only counted.
#   leak_check.sh SCRIPTED_RUN_TEST
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT

QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite,indirect --num-callers=40 --log-file="$log" "$1" -silent

ours='Muunin::|Tiedot::|form::|look::|calc::|\(main\.cpp|muunin\.cpp|tiedot\.cpp'
# One record per loss: the header line and the stack under it.
records=$(awk '
  /are (definitely|indirectly) lost/ { if (r != "") print r; r = $0; next }
  r != "" && /^==[0-9]+== *$/ { print r; r = ""; next }
  r != "" { r = r " | " $0 }
  END { if (r != "") print r }' "$log")
total=$(grep -c . <<<"$records" || true)
mine=$(grep -E "$ours" <<<"$records" || true)
grep -E 'definitely lost:|indirectly lost:' "$log" | sed 's/^==[0-9]*== *//'
if [ -n "$mine" ]; then
  echo "leak_check: leaks through the program's own code:"
  tr '|' '\n' <<<"$mine"
  exit 1
fi
echo "leak_check: no definite or indirect leak through the program's own code ($total loss records in libraries)"
