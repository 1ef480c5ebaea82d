#!/usr/bin/env bash
# Installs the build into a fresh prefix and imports the installed package from there, with no
# library path set: the module finds the installed library by its own run path.
set -euo pipefail
build=$1
python=$2
site=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
test -f "$work/prefix/$site/tessaro/__init__.py"
unset LD_LIBRARY_PATH
cd "$work"
PYTHONPATH="$work/prefix/$site" "$python" - <<'PY'
import numpy as np
import tessaro

frame = np.zeros((8, 16, 4), np.uint8)
frame[..., 3] = 255
with tessaro.Engine() as eng:
    out = eng.apply("invert", frame)
assert (out[..., :3] == 255).all() and (out[..., 3] == 255).all(), out[0, 0]
print("installed tessaro:", tessaro.__file__)
PY
