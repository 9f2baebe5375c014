#!/usr/bin/env bash
# scripts/main-job runs the demo in a root the caller exported without removing it or what it
# holds, and removes only the root it makes itself under the build folder.
#   MainJobScript_test.sh MAIN-JOB-SCRIPT OCELCTL
set -euo pipefail
script=$1
ocelctl=$2
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A build folder of the test's own whose bin/ocelctl is the built tool (a link: the tool finds
# its libraries and the driver package beside the file it links to).
mkdir -p "$work/build/bin"
ln -s "$ocelctl" "$work/build/bin/ocelctl"
export OCEL_BUILD_DIR=$work/build

# The caller's root, with something of the caller's in it.
users=$work/users-root
mkdir -p "$users/drives/c/Users"
echo "the user's own file" > "$users/drives/c/Users/keep.txt"
(
  export OCEL_SYSTEM_ROOT=$users
  # shellcheck source=/dev/null
  source "$script"
  main_job_run > "$work/users.out"
) || fail "the main job failed in the user's root: $(tail -5 "$work/users.out")"
grep -q "== done: all steps passed" "$work/users.out" || fail "the demo did not pass in the user's root"
# The sample jobs printed to files: each stream opens with the job-language header (after the
# zero padding a printer skips, and a printer reset for the raster language).
for sample in cad-roll poster text-page; do
  prn=$users/drives/c/out/$sample.prn
  [ -s "$prn" ] || fail "the demo printed no $sample.prn"
  # (tr stops early when head has its bytes.)
  head=$( (tr -d '\000' < "$prn" || true) | head -c 16 | od -An -c | tr -d ' \n')
  case "$head" in
    '033%-12345X@PJL'* | '033E033%-12345X@PJL'*) ;;
    *) fail "$sample.prn does not start with the job-language header: $head" ;;
  esac
done
[ "$(cat "$users/drives/c/Users/keep.txt" 2>/dev/null)" = "the user's own file" ] \
  || fail "the user's root lost its files"
[ ! -e "$work/build/main-job" ] || fail "a root of its own was made although the user exported one"

# Without an exported root: the job's own root under the build folder, made anew each run.
mkdir -p "$work/build/main-job"
echo stale > "$work/build/main-job/stale.txt"
(
  unset OCEL_SYSTEM_ROOT
  # shellcheck source=/dev/null
  source "$script"
  main_job_run > "$work/own.out"
) || fail "the main job failed in its own root: $(tail -5 "$work/own.out")"
grep -q "== done: all steps passed" "$work/own.out" || fail "the demo did not pass in its own root"
[ ! -e "$work/build/main-job/stale.txt" ] || fail "the job's own root was not made anew"
[ -d "$work/build/main-job/drives/c/Windows" ] || fail "the demo did not run in the job's own root"
echo "main-job keeps an exported root and renews its own"
