#!/usr/bin/env bash
# Checks a program's --version and --help as help2man and packagers rely on them:
# both exit 0, print on stdout only, and need no display.
#   program_options_check.sh PROGRAM NAME VERSION
set -uo pipefail
program="$1" name="$2" version="$3"
fail() { echo "FAIL: $name $*" >&2; exit 1; }
export QT_QPA_PLATFORM=no-such-platform DISPLAY= WAYLAND_DISPLAY=

check() {  # option; runs it and leaves its stdout in $out
  local err
  err="$(mktemp)"
  out="$("$program" "$1" 2>"$err")" || fail "$1: exit code $?"
  [ -s "$err" ] && fail "$1 wrote to stderr: $(cat "$err")"
  rm -f "$err"
}

check --version
build_line="$(printf '%s\n' "$out" | sed -n 2p)"
[ "$(printf '%s\n' "$out" | sed -n 1p)" = "$name $version" ] || fail "--version first line: $out"
[[ "$build_line" =~ ^Build\ [0-9]{4}-[0-9]{2}-[0-9]{2}(-[0-9]{2})*$ ]] || fail "--version build line: $out"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "--version: more than two lines: $out"

check --help
[[ "$out" =~ ^[Uu]sage:\ $name\  ]] || fail "--help: no usage line first: $out"
for option in --help --version; do
  grep -Eq -- "^ *(-[a-z], )?$option " <<<"$out" || fail "--help does not list $option"
done
grep -q " /.*/share/vexa/boards" <<<"$out" || fail "--help does not name the folder of the example boards"
echo "$name: --version and --help fine"
