#!/usr/bin/env python3
"""The layer check on small trees: what passes, an upward include, and the allowance's faults."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_layers  # noqa: E402

# A tree that keeps the layers: core includes the engine, the runtime includes core, a combat
# folder includes a lower combat folder, and tests and benchmarks include anything.
BASE = {
    "engine/core/object.h": "#pragma once\n",
    "core/state.h": '#include "engine/core/object.h"\n',
    "missions/runtime/mission.h": '#include "core/state.h"\n',
    "combat/enemies/soldier.cpp": '#include "combat/player/player.h"\n',
    "combat/player/player.h": '#include "missions/runtime/mission.h"\n',
    "combat/player/tests/player_test.cpp": '#include "devtools/bot.h"\n',
    "bench/frame_bench.cpp": '#include "apps/coverline/main.h"\n',
    "devtools/bot.h": '#include "ui/hud.h"\n',
    "ui/hud.h": "// no includes\n",
}


class LayerCheckTest(unittest.TestCase):
    def run_check(self, extra_files, allowance):
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**BASE, **extra_files}.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
            allow = os.path.join(root, "allowance.txt")
            with open(allow, "w") as f:
                f.write(allowance)
            return [fault.replace(allow, "ALLOW") for fault in check_layers.check(root, allow)]

    def test_cases(self):
        upward = {"core/saves.cpp": '#include "core/state.h"\n#include "ui/hud.h"\n'}
        inside_combat = {"combat/player/aim.cpp": '#include "combat/vehicles/jeep.h"\n',
                         "combat/vehicles/jeep.h": ""}
        cases = [
            # (name, extra files, allowance, faults expected: parts of each, in order)
            ("ATreeThatKeepsTheLayersPasses", {}, "# nothing allowed\n", []),
            ("AnIncludeOfAHigherFolderFailsNamingFileAndLine", upward, "",
             [["core/saves.cpp:2", "ui/hud.h", "core may not include ui"]]),
            ("AnIncludeAgainstTheCombatNumbersFails", inside_combat, "",
             [["combat/player/aim.cpp:1", "combat/player may not include combat/vehicles"]]),
            ("AFolderEntryAllowsTheInclude", upward, "core -> ui: the saves show the HUD\n", []),
            ("AFileEntryAllowsTheInclude", upward,
             "core/saves.cpp -> ui/hud.h: the saves show the HUD\n", []),
            ("AFileEntryAllowsThatIncludeOnly",
             {**upward, "core/other.cpp": '#include "ui/hud.h"\n'},
             "core/saves.cpp -> ui/hud.h: the saves show the HUD\n",
             [["core/other.cpp:1", "core may not include ui"]]),
            ("AnEntryThatAllowsNothingFails", {}, "core -> ui: the saves show the HUD\n",
             [["ALLOW:1", "core -> ui", "allows no include"]]),
            ("AnEntryForADownwardIncludeAllowsNothingAndFails", {},
             "missions/runtime -> core: the runtime reads the state\n",
             [["ALLOW:1", "allows no include"]]),
            ("AnEntryWithoutAReasonFails", upward, "core -> ui:\n",
             [["ALLOW:1", "gives no reason"], ["core/saves.cpp:2", "core may not include ui"]]),
            ("AFileEntryUnderAFolderEntryFails", upward,
             "core -> ui: the saves show the HUD\ncore/saves.cpp -> ui/hud.h: the same\n",
             [["ALLOW:2", "allowed already by the folder entry of line 1"]]),
            ("AMalformedLineFails", {}, "core to ui because\n", [["ALLOW:1", "FROM -> TO"]]),
        ]
        for name, files, allowance, expected in cases:
            with self.subTest(name):
                faults = self.run_check(files, allowance)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, parts in zip(faults, expected):
                    for part in parts:
                        self.assertIn(part, fault)

    def test_the_repository_keeps_its_layers(self):
        here = os.path.dirname(os.path.abspath(__file__))
        scripts = os.path.dirname(here)
        faults = check_layers.check(os.path.dirname(scripts),
                                    os.path.join(scripts, "layer_allowance.txt"))
        self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
