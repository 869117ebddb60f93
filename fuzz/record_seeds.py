#!/usr/bin/env python3
"""record_seeds.py OUT RECORD...: fuzz_records seeds from saved records (JSON objects of key -> text) and
built-in texts (a file named build_info*: its whole text is the value of "build_info").

One seed per reader and record: the reader's byte, then its keys' values joined by NUL bytes. The key
lists follow the readers of fuzz_records.cpp, in its order."""
import json
import os
import sys

READERS = [
    ["mgrChallengeGame", "mgrChallengeGameCurShowStageId", "mgrChallengeGameBulletId",
     "mgrChallengeGameBaseAtkNum", "mgrChallengeGameBaseHpNum", "mgrChallengeGameEnergyInfiniteTime",
     "mgrChallengeGameAlertedAddDesk", "mgrChallengeGameGuideFirstStage", "mgrChallengeGameSaveInfo"],
    ["mgrEquip"],
    ["mgrChallengeVedIdovGame", "mgrChallengeVedIdovGameCurShowStageId", "mgrChallengeVedIdovGameBulletId",
     "mgrChallengeVedIdovGameBaseAtkNum", "mgrChallengeVedIdovGameBaseHpNum", "mgrChallengeVedIdovGameSaveInfo"],
    ["mgrChallengeEasterEggGameSaveInfo"],
    ["mgrChallengeShop"],
    ["mgrChallengeSign"],
    ["build_info"],
]

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
n = 0
for path in sys.argv[2:]:
    try:
        if os.path.basename(path).startswith("build_info"):
            record = {"build_info": open(path, encoding="utf-8").read()}
        else:
            record = json.load(open(path, encoding="utf-8"))
    except (OSError, ValueError):
        continue
    if not isinstance(record, dict):
        continue
    for i, keys in enumerate(READERS):
        values = [record.get(k, "") for k in keys]
        if not any(values):
            continue
        data = bytes([i]) + b"\0".join(str(v).encode("utf-8") for v in values)
        with open(os.path.join(out, f"r{i}_{n}"), "wb") as f:
            f.write(data)
        n += 1
print(f"record_seeds: {n} seeds")
