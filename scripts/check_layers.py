#!/usr/bin/env python3
"""Checks the include graph of src/ against the layering rules.

Each file under src/ belongs to a unit (engine, sdk, framework, ui/base, ui/common, modes/<name>,
meta/<name>, debug, app). A quoted include names its target unit by its first path parts. The rules
say which units a unit may include; a few single includes are listed as exceptions, each with why.
The challenge family runs one way: its run modes take the lobby's managers (meta/challenge/mgr*),
never its screens. A run manager's class-wide fields are written only in its own folder; everyone
else calls its operations (its open* hooks are set at start-up, so they are no state).
Prints every include or write that breaks a rule and exits 1 if there is one.
Usage: check_layers.py [src-dir] | --self-test
"""
import os
import posixpath
import re
import sys

CHALLENGE_FAMILY = {"modes/challenge", "modes/vedidov", "modes/easteregg", "meta/challenge"}
CHALLENGE_RUNS = {"modes/challenge", "modes/vedidov", "modes/easteregg"}

# The run managers and the folder that owns each one's class-wide state.
RUN_MANAGERS = {
    "mgrChallengeGame": "modes/challenge",
    "mgrChallengeVedIdovGame": "modes/vedidov",
    "mgrChallengeEasterEggGame": "modes/easteregg",
}

# (including file, included file): allowed although the rules say no.
EXCEPTIONS = {
    # The scene and panel director owns the panel stack, so it knows the panel base class; the two
    # are one tier (framework/core/Director + ui/base/PanelBase).
    ("framework/core/Director.h", "ui/base/PanelBase.h"),
    # The arena's role-level bar is the lobby's bar on the arena's numbers.
    ("modes/vedidov/CustomItemStageRoleLevelVedIdov.h", "meta/challenge/CustomItemStageRoleLevel.h"),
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
        if src_unit in CHALLENGE_RUNS and dst_unit == "meta/challenge":
            return posixpath.basename(dst_path).startswith("mgr")
        return src_unit in CHALLENGE_FAMILY and dst_unit in CHALLENGE_FAMILY
    if src_unit == "debug":
        return dst_unit != "app"
    if src_unit == "app":
        return True
    return False


INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl")
SRC_TOPS = ("engine", "sdk", "framework", "debug", "app", "ui", "modes", "meta")


def resolve(src, rel, delim, dst):
    """The path under src/ an include names, or (None, why) when it names none it may.

    A quoted include is looked up beside the including file, then from src/, as the compiler does; an
    angle include only from src/ (and is someone else's header when its first part is no top folder
    of src/). Paths are normalised first, so "a/../b" and "../../b" are seen for what they are.
    """
    candidates = []
    if delim == '"':
        candidates.append(posixpath.normpath(posixpath.join(posixpath.dirname(rel), dst)))
    root_rel = posixpath.normpath(dst)
    candidates.append(root_rel)
    for cand in candidates:
        if cand == ".." or cand.startswith("../") or cand.startswith("/"):
            continue
        if os.path.isfile(os.path.join(src, cand)):
            return cand, None
    if delim == "<" and root_rel.split("/")[0] not in SRC_TOPS and not root_rel.startswith(".."):
        return None, None  # a library header
    if any(c == ".." or c.startswith("../") for c in candidates):
        return None, "leaves src/"
    return None, "names no file under src/"


WRITE = r"(?:(?<![=!<>+\-*/%&|^])=(?!=)|\+=|-=|\*=|/=|\+\+|--)"


def manager_writes(text, src_unit):
    """(line, manager, field) for each class-wide field of a run manager written outside its folder."""
    names = {m: m for m, unit in RUN_MANAGERS.items() if unit != src_unit}
    for alias, target in re.findall(r"\busing\s+(\w+)\s*=\s*(\w+)\s*;", text):
        if target in names:
            names[alias] = target
    if not names:
        return []
    who = "|".join(sorted(names, key=len, reverse=True))
    field = r"\b(" + who + r")::(\w+)(?:\s*\[[^\]\n]*\])?"
    found = []
    for lineno, line in enumerate(text.split("\n"), 1):
        code = line.split("//", 1)[0]
        for m in re.finditer(field + r"\s*" + WRITE, code):
            found.append((lineno, names[m.group(1)], m.group(2)))
        for m in re.finditer(r"(?:\+\+|--)\s*" + field, code):
            found.append((lineno, names[m.group(1)], m.group(2)))
    return [f for f in found if not f[2].startswith("open")]


def check(src):
    bad = []
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_EXT):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, src).replace(os.sep, "/")
            src_unit = unit_of(rel)
            if src_unit is None:
                bad.append(f"{rel}: lies in no known unit")
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for lineno, mgr, fld in manager_writes(text, src_unit):
                bad.append(f"{rel}:{lineno}: writes {mgr}::{fld} (call one of its operations)")
            for lineno, line in enumerate(text.split("\n"), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                delim, raw = m.group(1), m.group(2)
                dst, why = resolve(src, rel, delim, raw)
                if dst is None:
                    if why:
                        bad.append(f"{rel}:{lineno}: include {raw} {why}")
                    continue
                dst_unit = unit_of(dst)
                if dst_unit is None:
                    bad.append(f"{rel}:{lineno}: include {raw} lands in no known unit ({dst})")
                    continue
                if (rel, dst) in EXCEPTIONS:
                    continue
                if not allowed(src_unit, dst_unit, dst):
                    bad.append(f"{rel}:{lineno}: {src_unit} may not include {dst}")
    return bad


# (including file, include as written, allowed[, where the included file is, None for nowhere]): the
# rules on a small made-up tree. By default the included file is made at its path from src/.
SELF_TEST = [
    ("engine/core/A.cpp", '"engine/ui/B.h"', True),
    ("engine/core/A.cpp", '"framework/core/B.h"', False),
    ("sdk/core/A.cpp", '"engine/core/B.h"', True),
    ("sdk/core/A.cpp", '"framework/services/KVSDKBridge.h"', True),
    ("sdk/core/A.cpp", '"framework/services/mgrSdk.h"', False),
    ("framework/core/A.cpp", '"sdk/core/B.h"', True),
    ("framework/core/A.cpp", '"ui/common/B.h"', False),
    ("framework/core/A.cpp", '"ui/base/PanelBase.h"', False),
    ("framework/core/Director.h", '"ui/base/PanelBase.h"', True),
    ("framework/core/A.cpp", '"debug/mgrDebug.h"', False),
    ("ui/base/A.cpp", '"ui/common/B.h"', False),
    ("ui/common/A.cpp", '"ui/base/B.h"', True),
    ("ui/common/A.cpp", '"modes/normal/mgrGame.h"', False),
    ("ui/common/A.cpp", '"debug/mgrDebug.h"', False),
    ("modes/normal/A.cpp", '"modes/shared/B.h"', True),
    ("modes/normal/A.cpp", '"debug/mgrDebug.h"', False),
    ("modes/normal/A.cpp", '"app/GameWiring.h"', False),
    ("modes/arena/A.cpp", '"modes/normal/mgrGame.h"', False),
    ("modes/arena/A.cpp", '"modes/challenge/B.h"', False),
    ("modes/challenge/A.cpp", '"modes/vedidov/B.h"', True),
    # The run modes take the lobby's managers, never its screens.
    ("modes/easteregg/A.cpp", '"meta/challenge/mgrEquip.h"', True),
    ("modes/challenge/A.cpp", '"meta/challenge/PanelChallengeMain.h"', False),
    ("modes/easteregg/A.cpp", '"meta/challenge/PanelChallengeResult.h"', False),
    ("modes/vedidov/A.cpp", '"meta/challenge/CustomItemStageRoleLevel.h"', False),
    ("modes/vedidov/CustomItemStageRoleLevelVedIdov.h", '"meta/challenge/CustomItemStageRoleLevel.h"', True),
    ("meta/challenge/A.cpp", '"modes/challenge/B.h"', True),
    ("meta/challenge/A.cpp", '"modes/normal/B.h"', False),
    ("debug/A.cpp", '"modes/normal/mgrGame.h"', False),
    ("debug/A.cpp", '"ui/common/PanelEgg.h"', True),
    ("debug/A.cpp", '"app/GameWiring.h"', False),
    ("app/A.cpp", '"modes/normal/mgrGame.h"', True),
    # Paths are normalised and looked up the way the compiler does.
    ("engine/core/A.cpp", '"../../modes/normal/mgrGame.h"', False, "modes/normal/mgrGame.h"),
    ("ui/common/A.cpp", '"framework/../modes/normal/mgrGame.h"', False),
    ("modes/challenge/A.cpp", '"../normal/mgrGame.h"', False, "modes/normal/mgrGame.h"),
    ("modes/challenge/A.cpp", '"B.h"', True, "modes/challenge/B.h"),
    ("modes/challenge/A.cpp", '"./../challenge/B.h"', True, "modes/challenge/B.h"),
    ("app/A.cpp", '"../../outside/B.h"', False, None),
    # Angle includes that land under src/ are checked too; other libraries' headers pass.
    ("engine/core/A.cpp", "<modes/normal/mgrGame.h>", False),
    ("ui/base/A.cpp", "<framework/core/B.h>", True),
    ("modes/challenge/A.cpp", "<glm/glm.hpp>", True),
    ("engine/core/A.cpp", "<../src/modes/normal/mgrGame.h>", False, "modes/normal/mgrGame.h"),
    # A file or include in no known unit is an error, not a pass.
    ("modes/A.cpp", '"engine/core/B.h"', False),
    ("ui/A.cpp", '"engine/core/B.h"', False),
    ("newtop/A.cpp", '"engine/core/B.h"', False),
    ("app/A.cpp", '"modes/B.h"', False),
    ("app/A.cpp", '"engine/core/Missing.h"', False, None),
]


# (file, a line of it, allowed): writes of a run manager's fields.
WRITE_TEST = [
    ("meta/challenge/A.cpp", "mgrChallengeGame::bPause = false;", False),
    ("meta/challenge/A.cpp", "mgrChallengeGame::pauseHolders=0;", False),
    ("meta/challenge/A.cpp", "++mgrChallengeGame::freeExchangeRewardCount;", False),
    ("meta/challenge/A.cpp", "mgrChallengeGame::rewardDict[3] = true;", False),
    ("meta/challenge/A.cpp", "using Arena = mgrChallengeVedIdovGame;\nArena::weaponId -= 1;", False),
    ("debug/A.cpp", "mgrChallengeEasterEggGame::bPause = true;", False),
    ("modes/vedidov/A.cpp", "mgrChallengeGame::bStart = true;", False),
    ("modes/challenge/A.cpp", "mgrChallengeGame::bStart = true;", True),
    ("meta/challenge/A.cpp", "if (mgrChallengeGame::bPause == false) f();", True),
    ("meta/challenge/A.cpp", "bool p = mgrChallengeGame::bPause;", True),
    ("meta/challenge/A.cpp", "mgrChallengeGame::clearPause();", True),
    ("meta/challenge/A.cpp", "// mgrChallengeGame::bPause = false;", True),
    ("app/A.cpp", "mgrChallengeGame::openEnergyOffer = [](auto) {};", True),
]


def self_test():
    import tempfile
    failed = 0
    for src_path, line, ok in WRITE_TEST:
        got = not manager_writes(line, unit_of(src_path))
        if got != ok:
            failed += 1
            print(f"{src_path}: {line!r}: expected {'allowed' if ok else 'refused'}")
    for case in SELF_TEST:
        src_path, include, ok = case[:3]
        target = case[3] if len(case) > 3 else posixpath.normpath(include[1:-1])
        with tempfile.TemporaryDirectory() as root:
            src = os.path.join(root, "src")
            full = os.path.join(src, src_path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(f"#include {include}\n")
            assert target is None or not target.startswith(".."), "a case's file stays in its tree"
            if target and not target.startswith("glm/"):
                os.makedirs(os.path.dirname(os.path.join(src, target)), exist_ok=True)
                open(os.path.join(src, target), "w").close()
            got = not check(src)
        if got != ok:
            failed += 1
            print(f"{src_path} -> {include}: expected {'allowed' if ok else 'refused'}")
    total = len(SELF_TEST) + len(WRITE_TEST)
    print(f"self-test: {total - failed} of {total} cases right")
    return 1 if failed else 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        return self_test()
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    bad = check(src)
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) or write(s) break the layering")
        return 1
    print("layering: every include and manager write keeps to the rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
