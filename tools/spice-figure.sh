#!/usr/bin/env bash
# docs/spice-rolloff.png from a real run: the DC-BIAS page designs the
# README's choke (ETD 34 in KX3, 0.5 mH at 3 A, dµrev 10 %) and exports its
# SPICE model ("Export SPICE model…"), ngspice finds its small-signal L at DC
# bias steps, and the page draws that beside its own curve.
#   tools/spice-figure.sh [BIN_DIR [OUT.png]]     (defaults: build/bin, docs/spice-rolloff.png)
set -euo pipefail
bin=${1:-build/bin}
out=${2:-docs/spice-rolloff.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

"$bin/gaussbench-spice-figure" --export "$work/etd34-kx3.lib"

# The bench of the README: 1 A of AC on the DC bias, L = Im(V)/ω, 0 … 5 A.
cat > "$work/rolloff.cir" <<'BENCH'
* L over the DC current: small-signal AC analysis at DC bias steps
.include etd34-kx3.lib
IB 0 a DC 0 AC 1
X1 a 0 ETD_34_KX3
.control
let ib = 0
while ib < 5.01
  alter IB dc = $&ib
  ac lin 1 1e3 1e3
  let lmh = imag(v(a))/(2*pi*1e3)*1e3
  echo "$&ib $&lmh"
  destroy all
  let ib = ib + 0.05
end
quit 0
.endc
.end
BENCH
(cd "$work" && ngspice -b rolloff.cir) | grep -E '^[0-9.]+ [0-9.e+-]+$' > "$work/rolloff.txt"

"$bin/gaussbench-spice-figure" --figure "$out" "$work/rolloff.txt"
