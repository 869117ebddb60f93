#!/usr/bin/env python3
"""Checks the include graph of src/ against the layering rules.

Each file under src/ belongs to a unit (engine, sdk, framework, ui/base, ui/common, modes/<name>,
meta/<name>, debug, app). A quoted include names its target unit by its first path parts. The rules
say which units a unit may include; a few single includes are listed as exceptions, each with why.
Prints every include that breaks a rule and exits 1 if there is one.
Usage: check_layers.py [src-dir]
"""
import os
import re
import sys

CHALLENGE_FAMILY = {"modes/challenge", "modes/vedidov", "modes/easteregg", "meta/challenge"}

# (including file, included file): allowed although the rules say no.
EXCEPTIONS = {
    # The scene and panel director owns the panel stack, so it knows the panel base class; the two
    # are one tier (framework/core/Director + ui/base/PanelBase).
    ("framework/core/Director.h", "ui/base/PanelBase.h"),
}


def unit_of(path):
    """The unit of a path relative to src/ (or None for a path outside the known units)."""
    parts = path.split("/")
    top = parts[0]
    if top in ("engine", "sdk", "framework", "debug", "app"):
        return top
    if top in ("ui", "modes", "meta") and len(parts) > 2:
        return top + "/" + parts[1]
    return None


def allowed(src_unit, dst_unit, dst_path):
    if src_unit == dst_unit:
        return True
    if dst_unit == "modes/normal":
        return src_unit == "app"
    if src_unit == "engine":
        return False
    if src_unit == "sdk":
        return dst_unit == "engine" or dst_path == "framework/services/KVSDKBridge.h"
    if src_unit == "framework":
        return dst_unit in ("engine", "sdk")
    if src_unit == "ui/base":
        return dst_unit in ("engine", "sdk", "framework")
    if src_unit == "ui/common":
        return dst_unit in ("engine", "sdk", "framework", "ui/base")
    if src_unit.startswith("modes/") or src_unit.startswith("meta/"):
        if dst_unit in ("engine", "sdk", "framework", "modes/shared") or dst_unit.startswith("ui/"):
            return True
        return src_unit in CHALLENGE_FAMILY and dst_unit in CHALLENGE_FAMILY
    if src_unit == "debug":
        return dst_unit != "app"
    if src_unit == "app":
        return True
    return False


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def check(src):
    bad = []
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            src_unit = unit_of(rel)
            if src_unit is None:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    dst = m.group(1)
                    dst_unit = unit_of(dst)
                    if dst_unit is None:
                        continue  # a sibling include or a generated header
                    if (rel, dst) in EXCEPTIONS:
                        continue
                    if not allowed(src_unit, dst_unit, dst):
                        bad.append(f"{rel}:{lineno}: {src_unit} may not include {dst}")
    return bad


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    bad = check(src)
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) break the layering")
        return 1
    print("layering: every include keeps to the rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
