#!/usr/bin/env python3
"""Writes assets/levels/bosses.json: the ability of the boss of every dungeon
level, entry L for level L (entry 0 stands for no level).

  id     0 magic, 1 physical, 2 poison damage resistance, -1 none
  value  the resistance in percent

The first levels' bosses have no ability, so a new player learns to fight first.
From level 5 on every boss resists one kind of damage, in a turn that changes
from page to page of the level select (five levels a page), so no kind of hero
is favoured for long; the resistance grows by 5 points every ten levels up to
60, and the last boss of a page resists 10 points more. Levels beyond the table
repeat its last `repeat` entries (the game never reads past the end).

Run it after changing this script; the file is checked in.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = 250
REPEAT = 30  # a multiple of 3 and of 5: the repeated block keeps its turn and pages
FIRST_ABILITY = 5


def boss(level):
    if level < FIRST_ABILITY:
        return {"id": -1, "value": 0}
    page = (level - 1) // 5
    slot = (level - 1) % 5
    kind = (slot + page) % 3
    value = min(60, 10 + 5 * ((level - FIRST_ABILITY) // 10))
    if slot == 4:
        value += 10
    return {"id": kind, "value": value}


def main():
    items = [{"id": -1, "value": 0}] + [boss(level) for level in range(1, LEVELS + 1)]
    data = {"repeat": REPEAT, "item": items}
    path = os.path.join(ROOT, "assets", "levels", "bosses.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("{\n  \"repeat\": %d,\n  \"item\": [\n" % REPEAT)
        f.write(",\n".join("    " + json.dumps(i) for i in items))
        f.write("\n  ]\n}\n")


if __name__ == "__main__":
    main()
