#!/usr/bin/env python3
"""The include-direction check on small trees of its own, then on the source
tree named by the first argument."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_direction  # noqa: E402

SOURCE_ROOT = None


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


class Layers(unittest.TestCase):
    def test_each_folder_has_its_layer(self):
        cases = [
            ("platform/WinTypes.h", "platform"),
            ("platform/host/HostGL.h", "platform"),
            ("lib/std/ZepRand.h", "lib below"),
            ("lib/framework/ZepGameApp.h", "lib below"),
            ("lib/rez/ZepRez.h", "lib below"),
            ("lib/rez/ZepRezWrapRezMgr.h", "lib above"),
            ("lib/gui/ZepGuiMgr.h", "lib above"),
            ("lib/newlib/X.h", "lib newlib"),
            ("engine/core/Trov.h", "engine"),
            ("game/app/Sounds.h", "game/app"),
            ("game/sim/MapMgr.h", "game/sim"),
            ("game/GameLinks.h", "game"),
            ("tools/rezwriter/RezWriter.h", "tools"),
            ("tests/support/TestEnv.h", None),
            ("X11/Xlib.h", None),
        ]
        for path, expected in cases:
            self.assertEqual(include_direction.layer(path), expected, path)

    def test_includes_up_or_sideways_are_found_and_down_are_not(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {
                "game/sim/Ok.cpp": '#include "game/app/Sounds.h"\n#include "engine/core/Trov.h"\n',
                "game/sim/Up.cpp": '\n#include "game/sim/Ok.h"\n  #  include "game/hints/Talk.h"\n',
                "lib/std/Up.cpp": '#include "lib/gui/ZepGuiMgr.h"\n#include "lib/rez/ZepRez.h"\n',
                "engine/core/Up.h": '#include "game/app/GameGlobals.h"\n',
                "platform/Up.cpp": '#include "lib/std/ZepRand.h"\n#include <SDL.h>\n',
                "lib/newlib/New.cpp": '#include "platform/WinTypes.h"\n',
                "game/app/Tool.cpp": '#include "tools/rezwriter/RezWriter.h"\n',
                "tools/x/Ok.cpp": '#include "engine/rezmgr/RezMgr.h"\n#include "lib/gui/ZepGuiMgr.h"\n',
                "tools/x/Up.cpp": '#include "game/app/GameMgr.h"\n',
                "tests/game/Any.cpp": '#include "game/screens/TitleState.h"\n',
            })
            found = sorted((f, line, inc) for f, line, inc, _, _ in include_direction.wrong_way(root))
        self.assertEqual(found, [
            ("engine/core/Up.h", 1, "game/app/GameGlobals.h"),
            ("game/app/Tool.cpp", 1, "tools/rezwriter/RezWriter.h"),
            ("game/sim/Up.cpp", 3, "game/hints/Talk.h"),
            ("lib/newlib/New.cpp", 1, "platform/WinTypes.h"),
            ("lib/std/Up.cpp", 1, "lib/gui/ZepGuiMgr.h"),
            ("platform/Up.cpp", 1, "lib/std/ZepRand.h"),
            ("tools/x/Up.cpp", 1, "game/app/GameMgr.h"),
        ])


class SourceTree(unittest.TestCase):
    def test_every_include_goes_down_the_layers(self):
        found = include_direction.wrong_way(SOURCE_ROOT)
        self.assertEqual([], ["%s:%d includes %s" % (f, line, inc) for f, line, inc, _, _ in found])


if __name__ == "__main__":
    SOURCE_ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
