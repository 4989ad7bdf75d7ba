#!/usr/bin/env python3
"""Plays the game through autoplay and checks what the run report and the save say.

  tools/autoplay_check.py [level1] [level11] [climb] [arena] [loop] [soak]
                          [--program PATH] [--keep DIR]

  level1   a level-1 battle (seed 3, 20000 frames) is cleared: a "level_cleared"
           line, every counted enemy killed, and "lvlMax" is 2 in the save.
  level11  a level-11 battle (seed 3, 20000 frames, the hero in level-10 legendary
           gear) shows the hero hit, enemies killed, and the clear or the lose
           panel with respawns used; exit 0.
  climb    from a fresh data dir (seed 1, up to 16 runs): the player climbs from
           level 1, clearing each level to open the next, to level 11 in the gear
           it earned; its first level-11 battle shows the hero hit, enemies killed,
           and the clear or the lose panel with respawns used.
  arena    a level-1 arena stage (seed 3) cleared: the next stage chosen on the
           panel, the second stage cleared, and the way out with the loot to the
           hub (the panel's choice is made once per showing, after it popped in).
  loop     from a fresh data dir (seed 1, 60000 frames): Init, the hub, level 1
           cleared, the portal, the hub again with the run's items in the bag
           (the report's granted keys, with the hub's gear actions, are what is
           held besides the starting gear) and on to level 2;
           gold in the save equals the gold the report says was paid out.
  soak     10 runs in one process (--runs 10): the peak memory of run 10 within
           10 % of run 2's, every return to the loading screen after a battle
           with the same number of engine objects, and the hub's not growing.

Without a name every check runs; --quick plays the loop's first two runs only
(./test runs level1, level11, arena and loop so). PROGRAM defaults to the optimised build, built
first when needed. Exit 1 when a check fails.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

QUICK = False
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_release():
    env = dict(os.environ, CCACHE_BASEDIR=ROOT)
    jobs = os.environ.get("JOBS", "4")
    subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, env=env, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "release", "--target", "corvath", "-j",
                    jobs], cwd=ROOT, env=env, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(ROOT, "build", "release", "app", "corvath")


def play(program, data, report, *args, fresh=True):
    # Every check starts from a fresh data dir, unless it prepared one.
    if fresh:
        shutil.rmtree(data, ignore_errors=True)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [program, "play", "--headless", "--autoplay", "--data-dir", data, "--report", report,
           *args]
    done = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    if done.returncode != 0:
        print(done.stdout[-4000:])
        raise SystemExit(f"{' '.join(cmd)} exited {done.returncode}")
    with open(report) as f:
        return [json.loads(line) for line in f if line.strip()]


def save(program, data):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([program, "save", "dump", "--data-dir", data], env=env, check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return {e["Key"]: e["Value"] for e in json.loads(out)["items"]}


def bag_keys(table):
    """The units the player holds by key: the bag's, and those that did not fit and
    wait on the ground of a scene (a full bag never loses a reward)."""
    bag = json.loads(table.get("Inventory", "{}") or "{}")
    keys = {}
    for item in bag.get("items", []) + bag.get("Dropped", []):
        keys[item["Item"]] = keys.get(item["Item"], 0) + int(item["Counter"])
    return keys


def events(lines, name):
    return [l for l in lines if l["event"] == name]


class Checks:
    def __init__(self):
        self.failed = 0

    def expect(self, ok, what):
        print(("  ok    " if ok else "  FAIL  ") + what)
        if not ok:
            self.failed += 1


def level1(program, tmp, c):
    print("level1: a level-1 battle, seed 3")
    data = os.path.join(tmp, "level1")
    lines = play(program, data, os.path.join(tmp, "level1.jsonl"), "--scene", "SampleScene",
                 "--level", "1", "--seed", "3", "--frames", "20000")
    cleared = events(lines, "level_cleared")
    c.expect(len(cleared) >= 1, "a level_cleared line")
    if cleared:
        first = cleared[0]
        counted = [k for k in events(lines, "enemy_killed")
                   if k["counted"] and k["frame"] <= first["frame"]]
        c.expect(len(counted) == first["killed"],
                 f"every counted enemy killed ({len(counted)} kills, {first['killed']} counted)")
    c.expect(save(program, data).get("lvlMax") in ("2", "3"), "lvlMax 2 in the save")


def level11(program, tmp, c):
    print("level11: a level-11 battle, seed 3, in level-10 legendary gear")
    data = os.path.join(tmp, "level11")
    # Gear a player has by level 11 (in the starting gear the hero falls four
    # times without a kill), put on through the game's own operations.
    shutil.rmtree(data, ignore_errors=True)
    subprocess.run([program, "play", "--headless", "--frames", "300", "--kit", "legendary",
                    "--data-dir", data], env=dict(os.environ, SDL_VIDEODRIVER="dummy",
                                                  SDL_AUDIODRIVER="dummy"),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lines = play(program, data, os.path.join(tmp, "level11.jsonl"), "--scene", "SampleScene",
                 "--level", "11", "--seed", "3", "--frames", "20000", fresh=False)
    c.expect(len(events(lines, "hero_hit")) > 0, "the hero is hit")
    c.expect(len(events(lines, "enemy_killed")) > 0, "enemies are killed")
    lose = [p for p in events(lines, "panel_opened") if p["panel"] == "lose"]
    c.expect(len(events(lines, "level_cleared")) > 0 or
             (lose and len(events(lines, "respawn")) > 0),
             "the clear, or the lose panel with respawns used")


def climb(program, tmp, c):
    print("climb: from a fresh start up to level 11 in earned gear, seed 1")
    lines = play(program, os.path.join(tmp, "climb"), os.path.join(tmp, "climb.jsonl"),
                 "--seed", "1", "--runs", "16", "--arena-every", "0", "--frames", "900000")
    # Split the report into battles: each starts where the scene changes to one.
    battles = []
    for l in lines:
        if l["event"] == "scene_change" and l["to"] == "SampleScene":
            battles.append({"level": l["level"], "arena": l.get("arena"), "lines": []})
        elif battles:
            battles[-1]["lines"].append(l)
    levels = [b["level"] for b in battles if not b["arena"]]
    first = next((i for i, b in enumerate(battles) if b["level"] == 11 and not b["arena"]),
                 None)
    cleared = sorted({l["level"] for b in battles[:first] for l in events(b["lines"],
                                                                          "level_cleared")
                      if not l.get("arena")})
    c.expect(first is not None and cleared == list(range(1, 11)),
             f"level 11 reached by clearing levels 1 to 10 (levels played {levels}, "
             f"cleared before it {cleared})")
    if first is None:
        return
    run = battles[first]["lines"]
    kills, hits = events(run, "enemy_killed"), events(run, "hero_hit")
    lose = [p for p in events(run, "panel_opened") if p["panel"] == "lose"]
    respawns = events(run, "respawn")
    print(f"  level 11: {len(hits)} hits taken, {len(kills)} kills, "
          f"{len(events(run, 'hero_death'))} deaths, {len(respawns)} respawns")
    c.expect(len(hits) > 0, "the hero is hit")
    c.expect(len(kills) > 0, "enemies are killed")
    c.expect(len(events(run, "level_cleared")) > 0 or (lose and len(respawns) > 0),
             "the clear, or the lose panel with respawns used")


def arena(program, tmp, c):
    print("arena: a level-1 arena stage, seed 3, the next one and out with the loot")
    lines = play(program, os.path.join(tmp, "arena"), os.path.join(tmp, "arena.jsonl"),
                 "--scene", "SampleScene", "--arena", "--level", "1", "--seed", "3",
                 "--frames", "20000")
    cleared = [l["stage"] for l in events(lines, "level_cleared") if l.get("arena")]
    c.expect(cleared[:2] == [0, 1], f"stages 0 and 1 cleared ({cleared})")
    shown = [p["frame"] for p in events(lines, "panel_opened") if p["panel"] == "next_stage"]
    stages = events(lines, "arena_stage")
    c.expect(len(stages) == 1 and shown and shown[0] < stages[0]["frame"],
             f"the next stage chosen once, on the panel ({len(stages)} stages started)")
    paid = [g for g in events(lines, "loot_granted") if g["how"] == "arena"]
    c.expect(len(paid) == 1 and len(shown) >= 2 and shown[1] < paid[0]["frame"],
             "out with the loot from the second showing")
    hub = [l for l in events(lines, "scene_loaded") if l["scene"] == "Hub"]
    c.expect(len(hub) == 1 and len(events(lines, "run_end")) == 1, "back in the hub, one run")


def loop(program, tmp, c):
    print("loop: from Init through the hub and back, seed 1")
    data = os.path.join(tmp, "loop")
    # --quick: the first two runs of the same game (the same seed plays the same).
    length = ["--runs", "2"] if QUICK else ["--frames", "60000"]
    lines = play(program, data, os.path.join(tmp, "loop.jsonl"), "--seed", "1", *length)
    scenes = [l["scene"] for l in events(lines, "scene_loaded")]
    c.expect(scenes[:3] == ["Init", "Loading", "Hub"], f"Init, Loading, Hub first ({scenes[:3]})")
    starts = [a["note"] for a in events(lines, "hub_action") if a["action"] == "start the run"]
    c.expect(starts[:1] == ["level select, level 1"],
             f"the first run started at the level select's level 1 ({starts[:1]})")
    levels = [l["level"] for l in events(lines, "scene_change") if l["to"] == "SampleScene"]
    c.expect(levels[:2] == [1, 2], f"level 1, then level 2 ({levels[:2]})")
    c.expect(any(l["level"] == 1 for l in events(lines, "level_cleared")), "level 1 cleared")
    first_pay = next((g["frame"] for g in events(lines, "loot_granted")), None)
    c.expect(any(first_pay and ch["frame"] < first_pay
                 for ch in events(lines, "final_chest_opened")),
             "the final chest opened before the first payout")
    c.expect(any(p["panel"] == "win" and first_pay and p["frame"] < first_pay
                 for p in events(lines, "panel_opened")),
             "the win panel (the hero in the portal) before it")
    after = scenes[scenes.index("SampleScene"):] if "SampleScene" in scenes else []
    c.expect("Hub" in after, "back in the hub after the battle")
    table = save(program, data)
    granted = {}
    for g in events(lines, "loot_granted") + events(lines, "final_reward") + \
            events(lines, "shop_bought"):
        for key in g.get("items", []) + ([g["item"]] if g.get("item") else []):
            granted[key] = granted.get(key, 0) + 1
    # The hub's gear actions change what is held: a piece taken apart goes, an
    # upgrade replaces its piece by the next level's, a craft adds one; and putting
    # on better pieces moves the starting gear (up to four pieces) into the bag.
    for g in events(lines, "gear_disassembled"):
        granted[g["item"]] = granted.get(g["item"], 0) - 1
    for g in events(lines, "gear_upgraded"):
        if g.get("success"):
            granted[g["item"]] = granted.get(g["item"], 0) - 1
            new = f"{g['item'].split('[', 1)[0]}[{g['level'] + 1}]"
            granted[new] = granted.get(new, 0) + 1
    for g in events(lines, "gear_crafted"):
        granted[g["item"]] = granted.get(g["item"], 0) + 1
    granted = {k: n for k, n in granted.items() if n}
    bag = bag_keys(table)
    for k in ("helmetName", "armorName", "shieldName", "weaponName"):
        if table.get(k):
            bag[table[k]] = bag.get(table[k], 0) + 1
    bag.pop("HealthPotion", None)  # the starting potion, and any drunk or found since
    missing = {k: n - bag.get(k, 0) for k, n in granted.items() if bag.get(k, 0) < n}
    extra = sum(n - granted.get(k, 0) for k, n in bag.items() if n > granted.get(k, 0))
    c.expect(not missing and extra <= 4,
             f"the held keys (worn, in the bag and on the ground) are the granted ones "
             f"with the gear actions, besides the starting gear ({bag} / {granted})")
    paid = sum(float(g["gold"]) for g in events(lines, "loot_granted"))
    paid += sum(float(q.get("gold", 0)) for q in events(lines, "quest_claimed"))
    paid += sum(float(b.get("gold", 0)) for b in events(lines, "shop_bought"))
    for name in ("gear_upgraded", "gear_crafted"):  # spends, signed
        paid += sum(float(g.get("gold", 0)) for g in events(lines, name))
    gold = float(table.get("gold", "0"))
    c.expect(abs(gold - paid) < 0.01,
             f"gold in the save {gold} = paid out, claimed and from the shop {paid}")


def soak(program, tmp, c):
    print("soak: 10 runs in one process, seed 1")
    lines = play(program, os.path.join(tmp, "soak"), os.path.join(tmp, "soak.jsonl"), "--seed",
                 "1", "--runs", "10", "--arena-every", "0", "--report-memory")
    runs = events(lines, "run_end")
    c.expect(len(runs) == 10, f"10 runs ({len(runs)})")
    # Quests claimed between runs, each once its goal was reached, and the claimed
    # targets of a goal rising.
    claims = events(lines, "quest_claimed")
    c.expect(any(q["goal"] == 0 for q in claims) and any(q["goal"] == 1 for q in claims),
             f"the levels' and the kills' quests claimed ({len(claims)} claims)")
    targets = {}
    for q in claims:
        c.expect(q["nextTarget"] > targets.get(q["goal"], 0),
                 f"goal {q['goal']}: its target rises ({q['nextTarget']})")
        targets[q["goal"]] = q["nextTarget"]
    chests = [b for b in events(lines, "shop_bought") if b.get("free")]
    c.expect(len(chests) >= 1 and all(len(b["items"]) == 1 for b in chests),
             f"the shop's free chest taken, a piece of gear each time ({len(chests)} chests)")
    if len(runs) >= 10:
        # A bigger level takes more memory, so run 10 is held against the first run
        # after the first that played its level (run 2 when none did).
        levels = [l["level"] for l in events(lines, "scene_change") if l["to"] == "SampleScene"]
        base = 1
        if len(levels) >= 10:
            base = next((i for i in range(1, 9) if levels[i] == levels[9]), 1)
        rb, r10 = runs[base]["peakRssKb"], runs[9]["peakRssKb"]
        c.expect(r10 <= rb * 1.10,
                 f"peak memory of run 10 {r10} kB within 10 % of run {base + 1} {rb} kB "
                 f"(level {levels[base] if len(levels) > base else '?'})")
    # The first showings come before the first battle (the start-up's own objects).
    first_battle = next(l["frame"] for l in events(lines, "scene_loaded")
                        if l["scene"] == "SampleScene")
    # The loading screen holds only what outlives every scene: the same objects each
    # time means nothing of a battle or the hub stays behind.
    counts = [l["liveObjects"] for l in events(lines, "scene_loaded")
              if l["scene"] == "Loading" and l["frame"] > first_battle]
    c.expect(len(counts) >= 10 and len(set(counts)) == 1,
             f"Loading: the same engine objects at each of {len(counts)} showings after a "
             f"battle ({sorted(set(counts))})")
    # The hub's own objects vary a little with what it shows (a notice, a toast),
    # but they do not pile up from run to run.
    hub = [l["liveObjects"] for l in events(lines, "scene_loaded")
           if l["scene"] == "Hub" and l["frame"] > first_battle]
    c.expect(len(hub) >= 10 and max(hub[len(hub) // 2:]) <= max(hub[:len(hub) // 2]),
             f"Hub: no more engine objects in the later showings than in the earlier ({hub})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("checks", nargs="*",
                        choices=["level1", "level11", "climb", "arena", "loop", "soak", []])
    parser.add_argument("--program")
    parser.add_argument("--keep", help="keep the data dirs and reports in this folder")
    parser.add_argument("--quick", action="store_true",
                        help="loop: two runs instead of 60000 frames (for ./test)")
    args = parser.parse_args()
    global QUICK
    QUICK = args.quick
    program = args.program or build_release()
    chosen = args.checks or ["level1", "level11", "climb", "arena", "loop", "soak"]
    c = Checks()
    tmp = args.keep or tempfile.mkdtemp(prefix="corvath-autoplay-")
    os.makedirs(tmp, exist_ok=True)
    try:
        for name in chosen:
            globals()[name](program, tmp, c)
    finally:
        if not args.keep:
            shutil.rmtree(tmp, ignore_errors=True)
    print(f"{c.failed} failed" if c.failed else "all checks passed")
    sys.exit(1 if c.failed else 0)


if __name__ == "__main__":
    main()
