#!/bin/sh
# A table that does not fit in the memory left to the tool: the tool reports
# the failure and ends with code 1 instead of aborting.
# Usage: TesteMemoria.sh TOOL DIR. Exit 77 (skipped) where the memory limit
# cannot be applied (a build under AddressSanitizer, or too little to start).
set -u
ferramenta=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/fontes/tabelas" || exit 1
printf 'NUM_ANO:i4\tNUM_PERI:i4\tIDN_TIPO:string(1)\tNUM_VERS_META:i4\tVERSAO:string(25)\tDAT_VERS_META:dateTime\n2020\t1\tM\t3\t2.0.25\t20200302T09:00:00000\n' \
  > "$dir/fontes/tabelas/Parametro.tsv"
awk 'BEGIN { h = "C0:i4"; for (i = 1; i < 10; i++) h = h "\tC" i ":i4"; print h;
             l = "1"; for (i = 1; i < 10; i++) l = l "\t1"; for (r = 0; r < 450000; r++) print l }' \
  > "$dir/fontes/tabelas/Grande.tsv"
"$ferramenta" build "$dir/fontes" "$dir/loja" > /dev/null || exit 1
if "$ferramenta" checksum /dev/null 2>&1 | grep -q AddressSanitizer; then exit 77; fi
( ulimit -v 140000 && exec "$ferramenta" dump "$dir/loja" Grande ) > /dev/null 2> "$dir/erro.txt"
codigo=$?
cat "$dir/erro.txt"
if grep -q "error while loading shared libraries\|AddressSanitizer" "$dir/erro.txt"; then exit 77; fi
[ "$codigo" -eq 0 ] && exit 77  # enough memory after all: nothing to check
[ "$codigo" -eq 1 ] && grep -q "^orvak-store dump: " "$dir/erro.txt" && ! grep -q "terminate called" "$dir/erro.txt"
