#!/usr/bin/env python3
"""Plays autoplay runs from a fresh data dir and checks the economy against the save.

  tools/economy_check.py [--runs 30] [--seed 1] [--program PATH] [--keep DIR]

Only the lines that change a balance count, each carrying its change, signed, in
the fields below: the run's payout "loot_granted", the gear screens'
"gear_upgraded", "gear_crafted", "gear_disassembled", "rune_put_in",
"rune_taken_out", a chest's "rune_found", "quest_claimed", "shop_bought" and the
logged-out player's "gems_cleared". The lines of what a battle's objects gave
(a chest, a barrel, a coin, the final chest) say the same gold, rune upgrades and
spare parts again that the payout pays at the exit, so they are left out. The
check adds the changes up per balance and compares the sums with `corvath save
dump` of the same data dir; a fresh player starts with nothing, so they must
agree. A new line that changes a balance belongs in BALANCE_EVENTS.

It then says what the save holds of the hub's progression: upgraded gear (a piece
an upgrade made, still held), crafted gear (a crafted piece still held), claimed
quests ("lvlQuest0" .. "lvlQuest5") and spent runes (runes put into a run), and
how many frames the runs took. Exit 1 when a balance does not add up or one of
the four is missing.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

from autoplay_check import build_release  # the same release build of the game


# Report field -> save key. A line's "rune" names which of the three runes its
# "runes" field counts.
FIELDS = {"gold": "gold", "runeUpgrades": "runeUpgrade", "spareParts": "spareParts",
          "legEssence": "legEssence", "gems": "gems"}
# The lines that change a balance: the only ones added up.
BALANCE_EVENTS = {"loot_granted", "gear_upgraded", "gear_crafted", "gear_disassembled",
                  "rune_put_in", "rune_taken_out", "rune_found", "quest_claimed",
                  "shop_bought", "gems_cleared", "web_payment_credited"}
WORN = ("helmetName", "armorName", "shieldName", "weaponName")


# Frames a run may take at most on average (early runs take about 6000, runs at level 12
# up to 77,000): a game that stalls ends at runs times this, and the check says how
# many runs were completed.
FRAMES_PER_RUN = 100000


def run(program, data, report, runs, seed):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [program, "play", "--headless", "--autoplay", "--runs", str(runs), "--seed",
           str(seed), "--frames", str(runs * FRAMES_PER_RUN), "--data-dir", data,
           "--report", report]
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        print(done.stdout[-4000:])
        raise SystemExit(f"{' '.join(cmd)} exited {done.returncode}")
    with open(report) as f:
        return [json.loads(line) for line in f if line.strip()], done.stdout


def dump(program, data):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([program, "save", "dump", "--data-dir", data], env=env, check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return {e["Key"]: e["Value"] for e in json.loads(out)["items"]}


def held(table):
    """The item keys the player holds: worn, in the bag, or waiting on the ground."""
    keys = {table[k] for k in WORN if table.get(k)}
    bag = json.loads(table.get("Inventory", "{}") or "{}")
    for item in bag.get("items", []) + bag.get("Dropped", []):
        keys.add(item["Item"])
    return keys


def base_of(key):
    return key.split("[", 1)[0]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--runs", type=int, default=30)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--program")
    ap.add_argument("--keep", help="play in this data dir (emptied first) and keep it")
    a = ap.parse_args()
    if a.runs < 1:
        ap.error("--runs must be 1 or more")
    program = a.program or build_release()
    work = a.keep or tempfile.mkdtemp(prefix="corvath-economy-")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data, report = os.path.join(work, "data"), os.path.join(work, "report.jsonl")
    try:
        lines, log = run(program, data, report, a.runs, a.seed)
        table = dump(program, data)
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)

    failed = False
    sums = {k: 0.0 for k in FIELDS.values()}
    runes = [0, 0, 0]
    by_event = {}
    for line in lines:
        if line["event"] not in BALANCE_EVENTS:
            continue
        for field, key in FIELDS.items():
            if isinstance(line.get(field), (int, float)) and not isinstance(line[field], bool):
                sums[key] += line[field]
                by_event.setdefault(line["event"], {}).setdefault(key, 0.0)
                by_event[line["event"]][key] += line[field]
        if isinstance(line.get("rune"), int) and isinstance(line.get("runes"), int):
            runes[line["rune"]] += line["runes"]
    done = sum(1 for l in lines if l["event"] == "run_end")
    print(f"{done} of {a.runs} runs completed, {lines[-1]['frame']} frames, "
          f"{len(lines)} report lines")
    if done < a.runs:
        failed = True
        print(f"FAIL runs         {done} completed of the {a.runs} asked")
    for event, amounts in sorted(by_event.items()):
        print(f"  {event:20} " + ", ".join(f"{k} {v:+.2f}" for k, v in amounts.items()))
    for key, total in sums.items():
        saved = float(table.get(key, "0") or 0)
        ok = abs(saved - total) < 0.01  # gold is a 32-bit float in the game
        failed |= not ok
        print(f"{'ok  ' if ok else 'FAIL'} {key:12} save {saved:.2f}  report {total:.2f}")
    for i in range(3):
        saved = int(table.get(f"Rune{i}", "0") or 0)
        ok = saved == runes[i]
        failed |= not ok
        print(f"{'ok  ' if ok else 'FAIL'} Rune{i}        save {saved}  report {runes[i]}")

    keys = held(table)
    upgraded = [l for l in lines if l["event"] == "gear_upgraded" and l.get("success")]
    made = {f"{base_of(l['item'])}[{l['level'] + 1}]" for l in upgraded}
    crafted = {l["item"] for l in lines if l["event"] == "gear_crafted"}
    claims = sum(int(table.get(f"lvlQuest{i}", "0") or 0) for i in range(6))
    put_in = sum(1 for l in lines if l["event"] == "rune_put_in") - \
        sum(1 for l in lines if l["event"] == "rune_taken_out")
    checks = [
        ("upgraded gear", len(made & keys), f"{len(upgraded)} upgrades succeeded, "
         f"{len(made & keys)} of their pieces held"),
        ("crafted gear", len(crafted & keys), f"{len(crafted)} crafted, "
         f"{len(crafted & keys)} held"),
        ("claimed quests", claims, f"{claims} claims in the save"),
        ("spent runes", put_in, f"{put_in} runes put into runs"),
    ]
    for name, n, what in checks:
        failed |= n == 0
        print(f"{'ok  ' if n else 'FAIL'} {name:14} {what}")
    given_up = [l for l in log.splitlines() if "given up" in l]
    if given_up:
        print(f"note: {len(given_up)} hub actions given up, the first: {given_up[0]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
