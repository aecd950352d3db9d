#!/usr/bin/env bash
# Runs the automated player on every level, one process a level, 12 at a time,
# and prints one table line a level.
#   scripts/autoplay-levels.sh BIN ROLE SEED OUTDIR
set -u
BIN=$1; ROLE=$2; SEED=$3; OUT=$4; mkdir -p $OUT
levels=""; for s in cl md bc; do for n in $(seq 1 12); do levels="$levels $s:$n"; done; done
for s in cl_battle md_battle bc_battle; do for n in $(seq 1 8); do levels="$levels $s:$n"; done; done
echo $levels | tr ' ' '\n' | xargs -P 12 -I{} sh -c "d=$OUT/\$(echo {} | tr : _); mkdir -p \$d; timeout 600 $BIN --headless --autoplay --level {} --role $ROLE --seed $SEED --data-dir \$d > \$d/out.txt 2> \$d/err.txt"
grep -h -E '^(cl|md|bc)' $OUT/*/out.txt | sort -V
