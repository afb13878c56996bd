#!/usr/bin/env bash
# Checks that a dylib's own calls to its weak members go through their
# names: each listed caller must reach each listed callee through a symbol
# stub (bound by name), not through a direct call or an inlined copy. The
# call may also be made by one of the library's internal helpers (namespace
# torvel_ios) that the caller calls or jumps to directly, as a member moves
# its rare paths out of line; the search follows those, and nothing else.
# Usage: check_calls_by_name.sh DYLIB EDGE_LIST
# EDGE_LIST: "caller callee" per line, names as in the ELF export lists
# (without the Mach-O leading underscore; {z} is size_t's letter, m on
# Darwin), '#' comments.
set -euo pipefail
dylib=$1 edges=$2
objdump=${LLVM_OBJDUMP:-llvm-objdump}

listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
"$objdump" --macho -d --no-show-raw-insn "$dylib" >"$listing"

failures=0 checked=0
while read -r caller callee; do
  checked=$((checked + 1))
  if ! awk -v start="_$caller" -v stub="symbol stub for: _$callee" '
      # Every function body of the listing, by its label.
      /^[^ \t].*:$/ { name = substr($0, 1, length($0) - 1); next }
      name != "" { body[name] = body[name] "\n" $0 }
      END {
        queue[0] = start; seen[start] = 1; count = 1
        for (i = 0; i < count; ++i) {
          text = body[queue[i]]
          if (index(text, stub)) exit 0
          # Direct calls and jumps into the library'"'"'s internal helpers.
          while (match(text, /(calll?|jmpl?)[ \t]+__ZN10torvel_ios[^ \t\n]*/)) {
            target = substr(text, RSTART, RLENGTH)
            sub(/^(calll?|jmpl?)[ \t]+/, "", target)
            if (!(target in seen)) { seen[target] = 1; queue[count++] = target }
            text = substr(text, RSTART + RLENGTH)
          }
        }
        exit 1
      }' "$listing"; then
    echo "FAIL: $(echo "$caller" | c++filt) does not call $(echo "$callee" | c++filt) by name"
    failures=$((failures + 1))
  fi
done < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' -e 's/{z}/m/g' "$edges")

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "$dylib: $checked calls go through their names"
