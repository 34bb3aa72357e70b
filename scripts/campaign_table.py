#!/usr/bin/env python3
"""Prints the campaign test's table from the results its cases left.

Each case of tests/campaign/ writes one JSON object per mission into the results folder
(build/test/campaign-results by default): its place in the campaign, the mission id, the result,
stars, kills and game time. This prints them as a Markdown table in campaign order, with a last
line counting the missions won; a mission whose case did not run to its end is missing from it.

Usage: campaign_table.py [RESULTS_DIR]. Prints nothing when the folder holds no results.
"""

import json
import os
import sys


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/test/campaign-results"
    if not os.path.isdir(folder):
        return 0
    rows = []
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            try:
                rows.append(json.load(f))
            except json.JSONDecodeError:
                print(f"campaign table: {name} does not read", file=sys.stderr)
    if not rows:
        return 0
    rows.sort(key=lambda r: r.get("order", 0))
    print("| mission | result | stars | kills | game time |")
    print("|---|---|---|---|---|")
    for r in rows:
        result = r["result"] if r.get("ended") else "not ended"
        print(f"| {r['mission']} | {result} | {r['stars']} | {r['kills']} | {r['time']:.2f} |")
    won = sum(1 for r in rows if r.get("ended") and r["result"] == "won")
    print(f"\n{won} of {len(rows)} missions won")
    return 0


if __name__ == "__main__":
    sys.exit(main())
