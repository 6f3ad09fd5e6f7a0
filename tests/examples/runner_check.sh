#!/usr/bin/env bash
# Checks that run_examples.sh finds what it should and fails where it should, on a small
# made-up source tree: a README with a failing example, one that writes to stderr, a
# continued line and a block only to be read, and a manual page include file with troff escapes.
#   runner_check.sh VEXA_CLI SOURCE_DIR
set -uo pipefail
cli="$1" source="$2"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tree/data/boards"
cp "$source"/data/boards/Ring.VEXA "$tree/data/boards/"
cat >"$tree/README.md" <<'EOF'
```text
vexa-cli show 99x99
```

```sh
./tools/play
vexa-cli show Fields/Ring.VEXA --moves \
    "2,2,f"
vexa-cli show 10x10 --moves "0,0,h"
vexa-cli show 4x4 && echo "a warning" >&2
```
EOF
cat >"$tree/data/vexa-cli.h2m" <<'EOF'
[DESCRIPTION]
vexa-cli show 98x98
[EXAMPLES]
.nf
vexa-cli show 10x10 \-\-moves "4,4,h" \-\-json
vexa-cli analyse 10x10 \-\-moves "9,9,h"
.fi
[SEE ALSO]
vexa-cli show 97x97
EOF

output="$("$source/tests/examples/run_examples.sh" "$cli" "$tree" 2>&1)" && fail "the runner passed a failing example: $output"
expected=(
  'FAIL: README.md:9: vexa-cli show 10x10 --moves "0,0,h"'
  'FAIL: README.md:10: vexa-cli show 4x4 && echo "a warning" >&2'
  'FAIL: vexa-cli.h2m:6: vexa-cli analyse 10x10 --moves "9,9,h"'
  '5 examples run, 3 failed'
)
for line in "${expected[@]}"; do
  grep -qxF -- "$line" <<<"$output" || fail "expected the line '$line' in: $output"
done
for size in 99x99 98x98 97x97; do
  grep -q "$size" <<<"$output" && fail "an example outside the runnable places was run ($size): $output"
done

: >"$tree/README.md"
"$source/tests/examples/run_examples.sh" "$cli" "$tree" >/dev/null 2>&1 && fail "a README without examples passed"
echo "run_examples.sh finds and judges examples as documented"
