#!/usr/bin/env python3
"""Checks that includes between the top folders go one way: down the layers.

    include_direction.py SOURCE_ROOT

The layers, lowest first (a file may include its own layer and those below):

  platform      the Windows-style interfaces and the host layer
  lib, below    std, info, encrypt, framework, clicks, funcs, net, scores,
                oggvorbis, and the archive interface lib/rez/ZepRez.h
  engine        the Trov engine (its folders lean on each other)
  lib, above    font, gui, image, rez (these draw with the engine)
  game/app      the application, states, options, profiles, sound cues
  game/sim      the town
  game/hints    talk, people, signs, tips, effects, music
  game/play     the play screen and its bars
  game/screens  the screens and dialogs
  game          the program: wires the parts together

The tools stand beside the game: they may use platform, lib and engine, and
nothing of the product includes them. Tests, fuzz targets and benchmarks may
include anything. Prints each wrong-way include and exits 1 when there is one.
"""
import os
import re
import sys

LIB_BELOW = {"std", "info", "encrypt", "framework", "clicks", "funcs", "net", "scores", "oggvorbis"}
LIB_ABOVE = {"font", "gui", "image", "rez"}
# A header that lives with a higher folder but depends on nothing above its
# own layer: the interface the lower libraries read resources through.
HEADER_LAYER = {"lib/rez/ZepRez.h": "lib below"}
ORDER = ["platform", "lib below", "engine", "lib above", "game/app", "game/sim", "game/hints", "game/play",
         "game/screens", "game"]
TOOLS_MAY_USE = {"platform", "lib below", "engine", "lib above", "tools"}
CHECKED = ("platform", "lib", "engine", "game", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer(path):
    """The layer of a repository path, or None outside the checked folders."""
    if path in HEADER_LAYER:
        return HEADER_LAYER[path]
    parts = path.split("/")
    top = parts[0]
    if top == "platform":
        return "platform"
    if top == "engine":
        return "engine"
    if top == "tools":
        return "tools"
    if top == "lib" and len(parts) > 2:
        if parts[1] in LIB_BELOW:
            return "lib below"
        if parts[1] in LIB_ABOVE:
            return "lib above"
        return "lib " + parts[1]  # a new library: it must be placed above
    if top == "game":
        if len(parts) > 2 and "game/" + parts[1] in ORDER:
            return "game/" + parts[1]
        return "game"
    return None


def allowed(src, dst):
    if src == dst:
        return True
    if src == "tools":
        return dst in TOOLS_MAY_USE
    if src not in ORDER or dst not in ORDER:
        return False
    return ORDER.index(dst) <= ORDER.index(src)


def wrong_way(root):
    """(file, line, included) of every include that goes up or sideways."""
    found = []
    for top in CHECKED:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".c", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                src = layer(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    dst = layer(m.group(1))
                    if dst is None:
                        continue
                    if not allowed(src, dst):
                        line = text.count("\n", 0, m.start()) + 1
                        found.append((rel, line, m.group(1), src, dst))
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root = sys.argv[1]
    if not os.path.isdir(os.path.join(root, "game")):
        print("include_direction: %s holds no game folder" % root, file=sys.stderr)
        return 2
    found = wrong_way(root)
    for rel, line, inc, src, dst in found:
        if src != "tools" and src not in ORDER:
            print("%s:%d: %s has no layer yet: name it in LIB_BELOW or LIB_ABOVE here" % (rel, line, src))
        else:
            print("%s:%d: %s includes %s (%s)" % (rel, line, src, inc, dst))
    if found:
        print("include_direction: %d include(s) against the layers" % len(found))
        return 1
    print("include_direction: every include goes down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
