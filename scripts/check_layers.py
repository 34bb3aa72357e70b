#!/usr/bin/env python3
"""The layer check: no folder includes a folder above it, apart from the allowance.

The layers, from the bottom (docs/architecture.md): engine, platform, core, missions/definitions,
services, missions/runtime, combat/ by subsystem (player, enemies, effects, special_enemies,
vehicles), ui, meta/ by subsystem (cards, economy, store, tournaments), app, devtools, apps. A
file may include its own layer and the layers below it. Tests (any tests/ folder), bench/ and
fuzz/ may include anything.

The allowance (scripts/layer_allowance.txt) lists today's exceptions, one a line:

    FROM -> TO: REASON

FROM and TO are two folders (every include from the one into the other is allowed) or two files
(that one include). Every entry needs its reason, and every entry must still be used: the check
fails on an entry that allows nothing, so the list only shrinks as the code is mended.

Usage: check_layers.py [--root DIR] [--allowance FILE]. Exits 0 when the tree keeps the layers,
1 with one line per fault otherwise.
"""

import argparse
import os
import re
import sys

LAYERS = [
    "engine",
    "platform",
    "core",
    "missions/definitions",
    "services",
    "missions/runtime",
    "combat/player",
    "combat/enemies",
    "combat/effects",
    "combat/special_enemies",
    "combat/vehicles",
    "ui",
    "meta/cards",
    "meta/economy",
    "meta/store",
    "meta/tournaments",
    "app",
    "devtools",
    "apps",
]
RANK = {folder: i for i, folder in enumerate(LAYERS)}
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """The layer folder holding `path` (a path from the root), or None."""
    best = None
    for folder in LAYERS:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def exempt(path):
    parts = path.split("/")
    return "tests" in parts or parts[0] in ("bench", "fuzz", "build")


def upward_includes(root):
    """Every include from a layer into one above it: (file, line, target, from, to)."""
    found = []
    for top in sorted({f.split("/")[0] for f in LAYERS}):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                if not name.endswith(SOURCE):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                if exempt(path):
                    continue
                source = layer_of(path)
                if source is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        target = m.group(1)
                        dest = layer_of(target)
                        if dest is not None and RANK[dest] > RANK[source]:
                            found.append((path, number, target, source, dest))
    return found


ENTRY = re.compile(r"^(\S+)\s*->\s*(\S+?):\s*(.*)$")


def read_allowance(path):
    """The entries [(line, from, to, reason)] and the faults of the file itself."""
    entries, faults = [], []
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            m = ENTRY.match(text)
            if not m:
                faults.append(f"{path}:{number}: not 'FROM -> TO: REASON': {text}")
                continue
            source, dest, reason = m.groups()
            if not reason.strip():
                faults.append(f"{path}:{number}: {source} -> {dest} gives no reason")
                continue
            entries.append((number, source, dest, reason))
    return entries, faults


def allows(entry, include):
    _, source, dest, _ = entry
    path, _, target, from_layer, to_layer = include
    if source in LAYERS and dest in LAYERS:
        return source == from_layer and dest == to_layer
    return source == path and dest == target


def check(root, allowance):
    entries, faults = read_allowance(allowance)
    pairs = {(e[1], e[2]): e[0] for e in entries if e[1] in LAYERS and e[2] in LAYERS}
    for number, source, dest, _ in entries:
        if (source, dest) in pairs:
            continue
        pair = (layer_of(source), layer_of(dest))
        if pair in pairs:
            faults.append(f"{allowance}:{number}: {source} -> {dest} is allowed already by the "
                          f"folder entry of line {pairs[pair]}")
    used = set()
    for include in upward_includes(root):
        matching = [e for e in entries if allows(e, include)]
        if matching:
            used.update(e[0] for e in matching)
            continue
        path, number, target, from_layer, to_layer = include
        faults.append(f"{path}:{number}: includes {target}: {from_layer} may not include "
                      f"{to_layer}, which is above it")
    for number, source, dest, _ in entries:
        if number not in used:
            faults.append(f"{allowance}:{number}: {source} -> {dest} allows no include any more; "
                          "remove the entry")
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(here))
    parser.add_argument("--allowance", default=os.path.join(here, "layer_allowance.txt"))
    args = parser.parse_args()
    faults = check(args.root, args.allowance)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} fault(s); the layers are in docs/architecture.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
