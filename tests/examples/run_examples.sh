#!/usr/bin/env bash
# Runs every vexa-cli example a user can copy from the README and the manual pages, so
# that none of them goes stale when the tool or the boards change.
#
#   run_examples.sh VEXA_CLI SOURCE_DIR [--no-render]
#
# Examples are found in two places:
# - README.md and doc/cli.md: every line beginning with "vexa-cli " inside a fenced ```sh
#   block (a line ending in "\" goes on with the next). A command meant only to be read is
#   shown in a ```text block or indented instead.
# - data/vexa-cli.h2m and data/vexa.h2m (help2man include files), when they exist: every
#   line beginning with "vexa-cli " in their [EXAMPLES] or [BEISPIELE] section, with the
#   troff escapes undone.
# Each runs through bash in one scratch folder holding Fields/ with copies of the example
# boards, with VEXA_CLI first on PATH, so files an example writes land there. The test
# fails naming every example that exits with anything but 0 or writes to stderr (an
# example shows the tool working, not a warning). --no-render leaves out the
# render examples (a build without the window has no renderer).
set -uo pipefail
cli="$1" source="$2" skip_render="${3:-}"
per_example_seconds=60

# Prints "FILE:LINE<TAB>COMMAND" for each example of a Markdown file.
markdown_examples() {
  awk -v file="$(basename "$1")" '
    /^```/ { if (fence) fence = in_sh = 0; else { fence = 1; in_sh = ($0 ~ /^```sh[ \t]*$/) }; next }
    !in_sh { next }
    pending != "" { pending = pending " " $0; if (!sub(/\\$/, "", pending)) { print file ":" at "\t" pending; pending = "" }; next }
    /^vexa-cli / { at = NR; line = $0; if (sub(/\\$/, "", line)) pending = line; else print file ":" NR "\t" line }
  ' "$1"
}

# Prints "FILE:LINE<TAB>COMMAND" for each example of a help2man include file.
manual_examples() {
  awk -v file="$(basename "$1")" '
    /^\[/ { in_examples = ($0 ~ /^\[(EXAMPLES|BEISPIELE)\]/); next }
    in_examples && /^vexa-cli / {
      line = $0
      gsub(/\\-/, "-", line); gsub(/\\\(aq/, "\047", line); gsub(/\\\(dq/, "\"", line)
      gsub(/\\&/, "", line); gsub(/\\e/, "\\", line); gsub(/\\\\/, "\\", line)
      print file ":" NR "\t" line
    }
  ' "$1"
}

examples="$(mktemp)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch" "$examples"' EXIT
markdown_examples "$source/README.md" >"$examples"
if ! grep -q '^README.md:' "$examples"; then
  echo "FAIL: no example found in README.md (a \`\`\`sh block with lines beginning 'vexa-cli ')" >&2
  exit 1
fi
[ -f "$source/doc/cli.md" ] && markdown_examples "$source/doc/cli.md" >>"$examples"
for page in "$source/data/vexa-cli.h2m" "$source/data/vexa.h2m"; do
  [ -f "$page" ] && manual_examples "$page" >>"$examples"
done

mkdir -p "$scratch/Fields" "$scratch/bin"
cp "$source"/data/boards/*.VEXA "$scratch/Fields/"
ln -s "$(realpath "$cli")" "$scratch/bin/vexa-cli"

failed=0 ran=0
while IFS=$'\t' read -r where command; do
  if [ "$skip_render" = --no-render ] && [[ "$command" == "vexa-cli render "* ]]; then continue; fi
  ran=$((ran + 1))
  output="$(cd "$scratch" && PATH="$scratch/bin:$PATH" timeout "$per_example_seconds" \
    bash -o pipefail -c "$command" </dev/null 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 0 ] || [ -n "$output" ]; then
    failed=$((failed + 1))
    echo "FAIL: $where: $command" >&2
    echo "  exit code $status$([ -n "$output" ] && echo ", and stderr not empty")" >&2
    [ -n "$output" ] && head -n 5 <<<"$output" | sed 's/^/  /' >&2
  fi
done <"$examples"

echo "$ran examples run, $failed failed"
[ "$failed" -eq 0 ]
