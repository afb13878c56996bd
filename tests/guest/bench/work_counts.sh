#!/usr/bin/env bash
# Counts the work one round of a phase of the stream benchmark does, in
# figures that do not move with the load of a shared machine: the
# translated blocks qemu-i386 runs (each ends at a branch or call, so this
# counts the jumps the emulator pays for) and, where valgrind is installed,
# the instructions a native run executes. Each figure is a run of two
# rounds less a run of one, so program start and loading are not counted.
# Prints each program's figures and their ratio to the last program's (the
# toolchain's library, by convention). Arguments after "--" come before the
# phase in every run (the file benchmark's folder and size); a run with the
# phase "none" must run no phase, as it tells whether the kernel runs the
# programs natively.
# Usage: work_counts.sh EMULATOR PHASE[,PHASE...] PROGRAM... (two or more) [-- ARGUMENT...]
set -euo pipefail
emulator=$1 phases=$2
shift 2
programs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  programs+=("$1")
  shift
done
[ $# -gt 0 ] && shift
arguments=("$@")
[ ${#programs[@]} -ge 2 ] || { echo "usage: $0 EMULATOR PHASE[,PHASE...] PROGRAM PROGRAM... [-- ARGUMENT...]" >&2; exit 2; }
reference=${programs[-1]}

# one_round COUNTER PROGRAM: the counter's figure for two rounds less one.
one_round() {
  local one two
  one=$(TORVEL_BENCH_ROUNDS=1 "$1" "$2")
  two=$(TORVEL_BENCH_ROUNDS=2 "$1" "$2")
  echo $((two - one))
}

count_blocks() {
  "$emulator" -d exec,nochain -D /dev/stderr "$1" "${arguments[@]}" "$phase" 2>&1 >/dev/null | grep -c '^Trace'
}

count_instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "${arguments[@]}" "$phase" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }'
}

blocks() { one_round count_blocks "$1"; }
instructions() { one_round count_instructions "$1"; }

have_valgrind=false
if command -v valgrind >/dev/null && "$reference" "${arguments[@]}" none >/dev/null 2>&1; then have_valgrind=true; fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%6.3f", a / b }'; }

for phase in ${phases//,/ }; do
  reference_blocks=$(blocks "$reference")
  reference_instructions=
  $have_valgrind && reference_instructions=$(instructions "$reference")
  echo "== $phase"
  printf '%-28s %14s %6s %14s %6s\n' program "qemu blocks" ratio instructions ratio
  for program in "${programs[@]}"; do
    b=$reference_blocks
    [ "$program" = "$reference" ] || b=$(blocks "$program")
    line=$(printf '%-28s %14d %s' "$(basename "$program")" "$b" "$(ratio "$b" "$reference_blocks")")
    if $have_valgrind; then
      i=$reference_instructions
      [ "$program" = "$reference" ] || i=$(instructions "$program")
      line+=$(printf ' %14d %s' "$i" "$(ratio "$i" "$reference_instructions")")
    else
      line+="   (no native count: valgrind missing, or the kernel runs no 32-bit programs)"
    fi
    echo "$line"
  done
done
