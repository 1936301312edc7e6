#!/bin/sh
# The inward-levels program's command line, exit codes and temporary folder.
#   InwardLevelsCli.sh PROGRAM CASE      (run from a scratch folder; CASE names one behaviour below)
prog=$1
case_name=$2
work=levels-cli-$case_name
rm -rf "$work" && mkdir -p "$work" || exit 1
cd "$work" || exit 1

fail() {
  echo "FAIL: $*" >&2
  [ -f err.txt ] && sed 's/^/  stderr: /' err.txt >&2
  exit 1
}

# expect CODE TEXT ARGS...: the program ends with CODE and its stderr holds TEXT.
expect() {
  code=$1
  text=$2
  shift 2
  "$prog" "$@" >out.txt 2>err.txt
  got=$?
  [ "$got" -eq "$code" ] || fail "$* ended with $got, not $code"
  grep -qF -- "$text" err.txt || fail "$* did not say: $text"
}

case $case_name in
help)
  "$prog" --help >out.txt 2>err.txt || fail "--help ended with $?"
  grep -qF -- "--seed N" out.txt || fail "--help printed no usage on stdout"
  [ -s err.txt ] && fail "--help wrote to stderr"
  ;;
bad-values)
  # Each refused value names itself and the option before the usage.
  expect 2 "bad value 'abc' for --seed" --seed abc
  expect 2 "bad value '-1' for --seed" --seed -1
  expect 2 "bad value '4294967296' for --seed" --seed 4294967296
  expect 2 "bad value 'fast' for --mode" --mode fast
  expect 2 "bad value '5001' for --to" --to 5001
  expect 2 "--seed needs a value" --seed
  expect 2 "unknown option '--bogus'" --bogus
  expect 2 "--from 3 is past --to 2" --from 3 --to 2
  grep -qF -- "--png FILE" err.txt || fail "no usage after the reason"
  ;;
seed-range)
  # The whole 32-bit range, as the game takes it; each end plays.
  for seed in 0 100001 4294967295; do
    "$prog" --seed $seed --to 1 >out.txt 2>err.txt || fail "--seed $seed ended with $?"
    [ "$(grep -c '^ *[0-9]' out.txt)" -eq 2 ] || fail "--seed $seed did not print two levels"
  done
  ;;
tmpdir)
  # An unusable TMPDIR ends the run with a reason, not an abort.
  : >not-a-folder
  for dir in "$PWD/missing" "$PWD/not-a-folder"; do
    TMPDIR=$dir "$prog" --to 0 >out.txt 2>err.txt
    got=$?
    [ "$got" -eq 1 ] || fail "TMPDIR=$dir ended with $got, not 1"
    grep -qF "temporary folder" err.txt || fail "TMPDIR=$dir: no reason given"
  done
  ;;
cleanup)
  # The temporary save folder goes on every way out: after a run, and when the content fails to load.
  mkdir tmp
  TMPDIR=$PWD/tmp "$prog" --to 2 >out.txt 2>err.txt || fail "the run ended with $?"
  [ -z "$(ls -A tmp)" ] || fail "a run left $(ls tmp)"
  TMPDIR=$PWD/tmp INWARD_ASSETS_DIR=$PWD/no-assets "$prog" --to 0 >out.txt 2>err.txt
  got=$?
  [ "$got" -eq 1 ] || fail "missing content ended with $got, not 1"
  grep -qF "did not load" err.txt || fail "missing content: no reason given"
  [ -z "$(ls -A tmp)" ] || fail "missing content left $(ls tmp)"
  ;;
*)
  fail "no case $case_name"
  ;;
esac
cd .. && rm -rf "$work"
