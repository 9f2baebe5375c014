#!/usr/bin/env bash
# Makes the Ghostscript references of TextRenderModes_test.cpp: the test leaves the files it prints
# in a folder; gs draws each at the test's 300 dpi without anti-aliasing, once inking every pixel an
# edge touches (its default) and once only the pixels whose centres lie inside (fill adjust 0); the
# red, blue and green pixels of each drawing are counted: the numbers of the test's table.
#   bash tools/ocelctl/testdata/make-text-mode-references.sh [BUILD-FOLDER] [GS]
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$top/build}
gs=${2:-gs}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
OCEL_TEXT_MODE_PDFS=$folder "$build/bin/ocelctl_tests" --gtest_filter='TextRenderModesTest.*' >/dev/null || true
count() {
  python3 - "$1" <<'COUNT'
import re, sys
data = open(sys.argv[1], 'rb').read()
# The header's four fields (P6, width, height, largest value), comments between them.
fields, at = [], 0
while len(fields) < 4:
    match = re.compile(rb'(?:\s|#[^\n]*\n)*(\S+)').match(data, at)
    fields.append(match.group(1))
    at = match.end()
pixels = data[at + 1:]
counts = {b'\xff\x00\x00': 0, b'\x00\x00\xff': 0, b'\x00\xff\x00': 0}
for i in range(0, len(pixels), 3):
    pixel = pixels[i:i + 3]
    if pixel in counts:
        counts[pixel] += 1
print('{%d, %d, %d}' % tuple(counts.values()), end='')
COUNT
}
for pdf in "$folder"/*.pdf; do
  gsdraw=(-q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r300)
  "$gs" "${gsdraw[@]}" -sOutputFile="$folder/touched.ppm" "$pdf"
  "$gs" "${gsdraw[@]}" -sOutputFile="$folder/centres.ppm" -c "0 0 .setfilladjust2" -f "$pdf"
  printf '%-32s touched %s, centres %s\n' "$(basename "$pdf" .pdf)" "$(count "$folder/touched.ppm")" \
    "$(count "$folder/centres.ppm")"
done
