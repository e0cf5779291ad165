#!/usr/bin/env python3
"""Designs the towns of every level and writes their content sources.

Each of the eight cities has its own landscape (hills, river valley, coast,
lakeside, farmland, forest, mountains, the capital) and a grid of lots that
the landscape leaves free. A level's map takes the lots its town needs, in
the order the town grows from its centre; the roads are drawn along the
routes the workers' truck drives to those lots, so the picture, the plot
file and the truck always agree.

The landmarks of a city's landscape that its words speak of (the sea and
the lighthouse, the hills and the windmill, the river and its bridge, the
lake, the creek and the barn, the forest, the mountains) carry their name as
their id, so that the content tests can match a city's words to its maps.

Nothing of the landscape (its buildings, trees, bushes, rocks and reeds)
stands on a lot, and no decoration on a road or the capital's palace: a
building of the landscape placed on a lot stops the design.

Where the truck's route passes a free spot, a tree beside the road spreads
its crown over it; the crown is also cut out as a cover sprite, so the truck
drives under the tree and not over it.

Writes (run from the repository root, then commit the results):
  content/tree/MAPS/PLOTS/LEVELnn.ZIF        plot files (map points, routes)
  content/tree/MAPS/IMAGES/CUTOUTS/LEVELnn.ZIF          cover cut-out lists
  content/art/override/MAPS/IMAGES/CUTOUTS/LEVELnn/n.svg  the cut-outs
  content/art/recipes/cutouts.tsv            their picture sets
  content/tree/MAPS/LAYOUTS/*.ZIF            starting towns of every level
  content/art/override/MAPS/IMAGES/BKGNDS/LEVELnn.svg   map backgrounds
  content/maps/towns.tsv                     which files each level uses
"""
import math
import os
import random
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
W, H = 1024, 768
ROWS = [115, 265, 415, 565]
COLS = [110, 270, 430, 590, 750, 910]
MAIN_Y = 612          # the main road along the bottom of the town
STREET_DY = 46        # a row's street runs this far below its map points
ROAD_W = 22
LOT_W, LOT_H = 120, 86

# City -> landscape, palette, where the truck comes in, the avenues (north-
# south streets) and the grid slots the landscape takes.
CITIES = {
    1: dict(name="hills", grass=("#86C85E", "#5FA843"), entry=510, avenues=[190, 510, 830],
            blocked={(0, 0), (0, 5)}),
    2: dict(name="river", grass=("#7CC35A", "#5FA843"), entry=190, avenues=[190, 510, 830],
            blocked={(r, 3) for r in range(4)}),
    3: dict(name="coast", grass=("#8ACB63", "#6FB64E"), entry=300, avenues=[190, 510, 670], main_end=770,
            blocked={(r, 5) for r in range(4)} | {(0, 4)}),
    4: dict(name="lake", grass=("#7CC35A", "#5AA246"), entry=830, avenues=[190, 510, 830],
            blocked={(0, 0), (0, 1), (1, 0)}),
    5: dict(name="farm", grass=("#9CCB5E", "#7DB44A"), entry=510, avenues=[190, 510, 830],
            blocked={(0, 0), (1, 0), (2, 0)}),
    6: dict(name="forest", grass=("#6DB04F", "#4A8F34"), entry=190, avenues=[190, 510, 830],
            blocked={(0, 4), (0, 5), (1, 5)}),
    7: dict(name="mountains", grass=("#7FBF68", "#5A9E4A"), entry=510, avenues=[190, 510, 830],
            blocked={(0, 0), (0, 1), (0, 4), (0, 5)}),
    8: dict(name="capital", grass=("#7CC35A", "#62AD47"), entry=510, avenues=[190, 510, 830],
            blocked=set()),
}

# Map picture -> (city, number of plots, centre of growth). Levels of one city
# grow: each later map of the city has more lots, around a shifted centre.
MAPS = {
    1: (1, 6, (350, 500)), 2: (1, 8, (430, 470)), 3: (1, 12, (400, 420)),
    4: (2, 10, (300, 480)), 5: (2, 12, (700, 450)), 6: (2, 15, (450, 400)),
    7: (3, 12, (510, 480)), 8: (3, 14, (400, 420)), 9: (3, 15, (620, 400)), 10: (3, 18, (510, 380)),
    11: (4, 14, (700, 480)), 12: (4, 15, (560, 420)), 13: (4, 16, (800, 400)),
    14: (4, 17, (500, 400)), 15: (4, 19, (600, 380)),
    16: (5, 15, (600, 480)), 17: (5, 16, (480, 430)), 18: (5, 17, (700, 400)),
    19: (5, 18, (560, 380)), 20: (5, 20, (600, 360)),
    21: (6, 16, (400, 460)), 22: (6, 17, (300, 420)), 23: (6, 18, (500, 420)),
    24: (6, 19, (450, 380)), 25: (6, 21, (500, 360)),
    26: (7, 16, (510, 470)), 27: (7, 17, (400, 430)), 28: (7, 18, (620, 420)),
    29: (7, 19, (510, 380)), 30: (7, 20, (510, 360)),
    31: (8, 20, (510, 450)), 32: (8, 24, (480, 400)), 33: (8, 22, (560, 400)),
    34: (8, 24, (510, 380)), 35: (8, 24, (510, 360)),
}

# Starting towns: (name, map, player models, town models, explicit placements).
# Counts are per model: {model: count}; explicit placements are
# {plot number (1-based): (model, owner)} on a designed spot of the map.
LAYOUTS = [
    # City 1: the tutorial hills.
    ("LEVEL01", 1, {0: 2, 1: 1}, {1: 2}, {}),
    ("LEVEL02", 2, {2: 2}, {1: 4, 2: 1}, {}),
    ("LEVEL03", 3, {0: 2, 1: 2}, {1: 4, 2: 2}, {}),
    # City 2: the river valley.
    ("LEVEL04", 4, {1: 2, 0: 2}, {1: 3, 2: 2}, {}),
    ("LEVEL05", 5, {1: 1, 2: 1, 0: 2}, {1: 3, 2: 3}, {}),
    ("LEVEL06", 6, {2: 2, 0: 2}, {1: 3, 2: 3, 3: 1, 23: 1}, {}),
    # City 3: the coast.
    ("LEVEL07", 7, {2: 2, 3: 1, 0: 3}, {1: 2, 2: 2, 3: 1}, {}),
    ("LEVEL08", 8, {2: 2, 3: 1, 0: 3}, {1: 2, 2: 2, 3: 2, 23: 1}, {}),
    ("LEVEL09", 9, {3: 2, 0: 3}, {1: 2, 2: 3, 3: 2, 24: 1}, {}),
    ("LEVEL10", 10, {3: 2, 2: 1, 0: 3}, {1: 2, 2: 3, 3: 3, 4: 1, 23: 1}, {}),
    # City 4: the lakeside.
    ("LEVEL11", 11, {3: 2, 0: 4}, {2: 3, 3: 2, 4: 1, 24: 1}, {}),
    ("LEVEL12", 12, {3: 2, 4: 1, 0: 3}, {2: 3, 3: 3, 4: 1, 23: 1}, {}),
    ("LEVEL13", 13, {3: 4, 0: 3}, {2: 3, 3: 2, 4: 2, 24: 1}, {}),
    ("LEVEL14", 14, {3: 2, 4: 1, 0: 4}, {2: 2, 3: 3, 4: 2, 8: 1, 24: 1}, {}),
    ("LEVEL15", 15, {4: 2, 3: 1, 0: 3}, {2: 2, 3: 4, 4: 3, 7: 1, 25: 1}, {}),
    # City 5: the farmland.
    ("LEVEL16", 16, {4: 2, 3: 1, 0: 3}, {2: 3, 3: 3, 4: 1, 9: 1, 24: 1}, {}),
    ("LEVEL17", 17, {4: 2, 0: 4}, {2: 2, 3: 3, 4: 2, 5: 1, 24: 1}, {}),
    ("LEVEL18", 18, {4: 2, 5: 1, 0: 4}, {3: 3, 4: 3, 5: 1, 9: 1, 25: 1}, {}),
    ("LEVEL19", 19, {4: 2, 5: 1, 0: 4}, {3: 3, 4: 3, 5: 2, 8: 1, 25: 1}, {}),
    ("LEVEL20", 20, {4: 2, 5: 1, 0: 6}, {3: 3, 4: 3, 5: 2, 20: 1, 25: 1}, {}),
    # City 6: the forest.
    ("LEVEL21", 21, {4: 4, 0: 3}, {3: 2, 4: 2, 5: 2, 9: 1, 27: 1}, {}),
    ("LEVEL22", 22, {4: 2, 5: 1, 0: 3}, {3: 2, 4: 3, 5: 2, 8: 1, 25: 1}, {}),
    ("LEVEL23", 23, {4: 2, 5: 2, 0: 3}, {3: 2, 4: 3, 5: 2, 20: 1, 26: 1}, {}),
    ("LEVEL24", 24, {5: 2, 4: 1, 0: 3}, {3: 2, 4: 3, 5: 3, 7: 1, 28: 1}, {}),
    ("LEVEL25", 25, {5: 2, 4: 1, 0: 4}, {3: 2, 4: 4, 5: 3, 8: 1, 26: 1}, {}),
    # City 7: the mountains.
    ("LEVEL26", 26, {5: 2, 4: 1, 0: 3}, {3: 2, 4: 3, 5: 2, 8: 1, 25: 1}, {}),
    ("LEVEL27", 27, {5: 2, 6: 1, 0: 3}, {4: 3, 5: 3, 6: 1, 9: 1, 26: 1}, {}),
    ("LEVEL28", 28, {5: 2, 0: 5}, {4: 3, 5: 3, 6: 2, 8: 1, 26: 1}, {}),
    ("LEVEL29", 29, {5: 2, 6: 1, 0: 3}, {4: 3, 5: 4, 6: 2, 7: 1, 26: 1}, {}),
    ("LEVEL30", 30, {5: 2, 6: 1, 0: 5}, {4: 3, 5: 4, 6: 2, 20: 1, 26: 1}, {}),
    # City 8: the capital.
    ("LEVEL31", 31, {5: 4, 0: 4}, {4: 3, 5: 3, 6: 2, 8: 1, 9: 1, 26: 1}, {}),
    ("LEVEL32", 32, {5: 2, 6: 1, 0: 8}, {4: 3, 5: 3, 6: 2, 7: 1, 26: 1}, {}),
    ("LEVEL33", 33, {5: 2, 6: 2, 0: 4}, {4: 3, 5: 4, 6: 3, 8: 1, 20: 1, 26: 1}, {}),
    ("LEVEL34", 34, {6: 2, 5: 2, 0: 4}, {4: 3, 5: 5, 6: 3, 7: 1, 22: 1, 26: 1}, {}),
    ("LEVEL35", 35, {6: 2, 5: 2, 0: 4}, {4: 3, 5: 5, 6: 3, 7: 1, 8: 1, 26: 1}, {}),
    # Bonus levels: the last map of each city and a small start of the
    # player's own in a grown town; each asks for what its city is proud of.
    ("LEVEL36", 3, {1: 2, 0: 3}, {1: 3, 2: 2, 3: 1}, {}),
    ("LEVEL37", 6, {2: 2, 1: 1, 0: 3}, {1: 2, 2: 2, 3: 2, 23: 1}, {}),
    ("LEVEL38", 10, {3: 1, 2: 1, 0: 4}, {2: 3, 3: 3, 4: 1, 23: 1}, {}),
    ("LEVEL39", 15, {4: 1, 3: 1, 0: 4}, {2: 2, 3: 4, 4: 2, 24: 1}, {}),
    ("LEVEL40", 20, {4: 1, 0: 8}, {3: 2, 4: 4, 5: 1, 25: 1}, {}),
    ("LEVEL41", 25, {4: 1, 0: 4}, {3: 2, 4: 5, 5: 2, 26: 1}, {}),
    ("LEVEL42", 30, {5: 1, 4: 1, 0: 4}, {4: 4, 5: 3, 6: 1, 26: 1}, {}),
    ("LEVEL43", 34, {5: 2, 0: 4}, {4: 4, 5: 5, 6: 3, 26: 1}, {}),
    # Casual maps: a small start and plenty of room to grow; the later maps'
    # money asks for a town of the player's own Palaces (on the last, the
    # capital's park in the middle of its rows). Each map asks for more time
    # than the one before, from a fresh start of the game.
    ("ENDLESS1", 7, {0: 3, 4: 6}, {1: 1, 2: 2}, {}),
    ("ENDLESS2", 11, {0: 5, 4: 1, 5: 3}, {2: 2, 3: 3}, {}),
    ("ENDLESS3", 17, {0: 4, 4: 1, 5: 4, 24: 1}, {2: 2, 3: 2, 4: 2}, {}),
    ("ENDLESS4", 24, {0: 8, 6: 3, 25: 1}, {3: 3, 4: 2, 5: 2}, {}),
    ("ENDLESS5", 28, {0: 7, 6: 7, 26: 1}, {4: 1, 5: 1, 6: 1}, {}),
    ("ENDLESS6", 32, {6: 23}, {}, {9: (26, 1)}),
]

# The tutorial's towns are dealt out by the game when the level starts (its
# lessons point at whatever lots the player gets); every other town is set
# down plot by plot, so that a level plays the same whenever it is played.
DEALT = {"LEVEL01", "LEVEL02", "LEVEL03"}

# Level -> layout name, for the contact sheet (campaign then casual).
CAMPAIGN_MAPS = {l: (l if l <= 35 else {36: 3, 37: 6, 38: 10, 39: 15, 40: 20, 41: 25, 42: 30, 43: 34}[l])
                 for l in range(1, 44)}
CASUAL_MAPS = {1: 7, 2: 11, 3: 17, 4: 24, 5: 28, 6: 32}


def slots_for(city):
    c = CITIES[city]
    return [(r, k) for r in range(len(ROWS)) for k in range(len(COLS)) if (r, k) not in c["blocked"]]


def choose_lots(city, count, centre):
    """The lots of one map: the free slots nearest the town's centre, the
    rows near the main road weighted closer, in reading order."""
    cx, cy = centre
    slots = slots_for(city)
    if count > len(slots):
        sys.exit("map wants %d lots, city %d has %d" % (count, city, len(slots)))
    scored = sorted(slots, key=lambda rk: (math.hypot(COLS[rk[1]] - cx, (ROWS[rk[0]] - cy) * 1.3), rk))
    return sorted(scored[:count])


def avenue_for(city, x):
    return min(CITIES[city]["avenues"], key=lambda a: (abs(a - x), a))


def route(city, x, y):
    """The truck's route from where it comes into town to the lot's street."""
    entry = CITIES[city]["entry"]
    pts = [(entry, 700), (entry, MAIN_Y)]
    if y == ROWS[-1]:
        pts.append((x, MAIN_Y))
    else:
        a = avenue_for(city, x)
        street = y + STREET_DY
        pts += [(a, MAIN_Y), (a, street), (x, street)]
    out = []
    for p in pts:
        if out and out[-1] == p:
            continue
        out.append(p)
    return out


# --- the plot and layout files -------------------------------------------

def plot_file(city, lots):
    lines = ["# Map points and the workers' routes of the town's lots.", "[Plots]", "NumPlots=%d" % len(lots)]
    for i, (r, k) in enumerate(lots):
        x, y = COLS[k], ROWS[r]
        lines += ["[Plot %d]" % (i + 1), "xMap=%d" % x, "yMap=%d" % y, "Prime=0"]
        for n, (px, py) in enumerate(route(city, x, y)):
            lines += ["xPath%d=%d" % (n + 1, px), "yPath%d=%d" % (n + 1, py)]
    return "\n".join(lines) + "\n"


def place(mapno, lots, player, town, explicit):
    """Sets a town's buildings down plot by plot: the player's in the heart
    of the town (the lots nearest the centre it grows from), the larger
    first and the empty lots after them, then the town's around them; the
    lots left are the town's empty lots. Every lot is named, so the game's
    own shuffle of the free lots has nothing to deal. Answers {plot number:
    (model, owner)}, the designed spots kept."""
    cx, cy = MAPS[mapno][2]
    order = sorted(range(len(lots)), key=lambda i: (math.hypot(COLS[lots[i][1]] - cx, (ROWS[lots[i][0]] - cy) * 1.3), i))
    free = [i for i in order if i + 1 not in explicit]
    out = dict(explicit)
    for owner, counts in ((1, player), (0, town)):
        for m in sorted(counts, key=lambda m: (m == 0, -m)):
            for _ in range(counts[m]):
                if not free:
                    sys.exit("map %d has no lot left for model %d" % (mapno, m))
                out[free.pop(0) + 1] = (m, owner)
    for i in free:
        out[i + 1] = (0, 0)
    return out


def layout_file(name, nplots, player, town, explicit):
    used = sum(player.values()) + sum(town.values()) + len(explicit)
    if used > nplots:
        sys.exit("%s places %d buildings on %d lots" % (name, used, nplots))
    if name in DEALT:
        lines = ["# The starting town: the player's and the town's buildings."]
    else:
        lines = ["# The starting town, set down plot by plot: the player's and the town's buildings."]
    if name.startswith("ENDLESS"):
        lines.append("# Parks are the player's, so that the player can clean them.")
    for n in sorted(explicit):
        if n > nplots:
            sys.exit("%s places on plot %d of %d" % (name, n, nplots))
        m, o = explicit[n]
        lines += ["[Plot %d]" % n, "Model=%d" % m, "Owner=%d" % o]
    for section, counts in (("Player Plots", player), ("Game Plots", town)):
        lines.append("[%s]" % section)
        for m in sorted(counts):
            lines.append("HouseModel%d=%d" % (m, counts[m]))
    return "\n".join(lines) + "\n"


# --- the cover cut-outs ----------------------------------------------------

COVER_MAPS = range(1, 36)  # every map picture (bonus and casual levels reuse them)
COVER_SIZE = 80            # every cut-out picture is this square
COVER_MAX = 3              # trees over the road per map


def seg_dist(px, py, a, b):
    (x0, y0), (x1, y1) = a, b
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / ll))
    return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy))


def circle_hits_rect(cx, cy, r, rect):
    x0, y0, x1, y1 = rect
    nx, ny = min(max(cx, x0), x1), min(max(cy, y0), y1)
    return math.hypot(cx - nx, cy - ny) < r


def crown_svg(cx, cy, r, colour):
    """A clustered crown: the blobs' outlines first, their fills over them,
    then the light from the top left."""
    dark, light = lighten(colour, -0.4), lighten(colour, 0.28)
    blobs = [(-0.42, 0.12, 0.62), (0.42, 0.16, 0.6), (0.0, -0.3, 0.66), (0.02, 0.22, 0.68)]
    out = ['<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="4"/>'
           % (cx + dx * r, cy + dy * r, k * r, dark, dark) for (dx, dy, k) in blobs]
    out += ['<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx + dx * r, cy + dy * r, k * r - 1, colour)
            for (dx, dy, k) in blobs]
    out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.75"/>'
               % (cx - 0.32 * r, cy - 0.42 * r, 0.3 * r, light))
    out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.55"/>'
               % (cx - 0.55 * r, cy + 0.02 * r, 0.18 * r, light))
    return "".join(out)


def cover_trees(pic, city, lots, mapno):
    """Trees whose crowns hang over the truck's route: (trunk x, trunk y,
    crown x, crown y, radius, colour), at most COVER_MAX, apart from the lots
    (the buildings stand in front of everything on the map)."""
    rnd = random.Random("cover-%d" % mapno)
    segs = set()
    for (r, k) in lots:
        pts = route(city, COLS[k], ROWS[r])
        segs.update(zip(pts, pts[1:]))
    segs = sorted(segs)
    lot_rects = [(COLS[k] - LOT_W / 2 - 4, ROWS[r] - LOT_H / 2 - 14, COLS[k] + LOT_W / 2 + 4, ROWS[r] + LOT_H / 2 + 4)
                 for (r, k) in lots]
    cands = []
    for radius in (30, 26):
        for tx in range(40, 990, 8):
            for ty in range(100, 636, 6):
                if not pic.free(tx, ty, 4):
                    continue
                for lean in (-10, 0, 10):
                    cx, cy = tx + lean, int(round(ty - radius * 0.95))
                    if cy - radius < 48 or cy + radius > 630:
                        continue
                    if any(circle_hits_rect(cx, cy, radius + 2, rc) for rc in lot_rects):
                        continue
                    # Over the road the crown may hang, never over a palace
                    # or a building of the landscape.
                    if any(circle_hits_rect(cx, cy, radius + 4, p) for p in pic.palaces + pic.landmarks):
                        continue
                    if min(seg_dist(cx, cy, a, b) for (a, b) in segs) > radius - 10:
                        continue
                    cands.append((rnd.random(), tx, ty, cx, cy, radius))
    cands.sort()
    colours = {"farm": ["#7CC35A", "#5FA843"], "lake": ["#5FA843", "#4A8F34"], "forest": ["#3F7F2C", "#4A8F34"],
               "mountains": ["#4A8F34", "#5A9E4A"], "capital": ["#4A8F34", "#5FA843"]}.get(
        CITIES[city]["name"], ["#5FA843", "#4A8F34", "#6DB04F"])
    chosen = []
    for (_, tx, ty, cx, cy, radius) in cands:
        if len(chosen) == COVER_MAX:
            break
        if all(math.hypot(cx - o[2], cy - o[3]) > 120 for o in chosen):
            chosen.append((tx, ty, cx, cy, radius, rnd.choice(colours)))
    chosen.sort(key=lambda t: (t[1], t[0]))
    for (tx, ty, cx, cy, radius, colour) in chosen:
        trunk = ('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="#8C5A3C" stroke="#5A3A26" '
                 'stroke-width="2" stroke-linejoin="round"/>'
                 % (tx - 4, ty + 2, cx - 3, cy + 0.2 * radius, cx + 3, cy + 0.2 * radius, tx + 4, ty + 2))
        pic.sprites.append((ty, '<g filter="url(#sh)">%s%s</g>' % (trunk, crown_svg(cx, cy, radius, colour))))
        pic.keepout.append((cx - radius - 4, cy - radius - 4, cx + radius + 4, ty + 6))
    return chosen


# The area around a lot's map point that its building can fill, as the
# map redraws it: 73 pixels either side, 74 above and 75 below.
PLOT_AREA = (73, 74, 73, 75)


def plot_area(x, y):
    left, up, right, down = PLOT_AREA
    return (x - left, y - up, x + right, y + down)


def cutout_svg(cx, cy, radius, colour, lots):
    """The crown as a sprite over the map: only where no building of the
    map's lots can stand (the sprites are drawn over the buildings; there
    the building hides the crown, which the background holds whole)."""
    h = COVER_SIZE // 2
    x0, y0 = cx - h, cy - h
    holes = ""
    for (r, k) in lots:
        a = plot_area(COLS[k], ROWS[r])
        if a[2] < x0 or a[0] > x0 + COVER_SIZE or a[3] < y0 or a[1] > y0 + COVER_SIZE:
            continue
        # One pixel more all round: the picture's edge pixels blend.
        holes += '<rect x="%d" y="%d" width="%d" height="%d" fill="#000"/>' % (
            a[0] - 1, a[1] - 1, a[2] - a[0] + 3, a[3] - a[1] + 3)
    crown = crown_svg(cx, cy, radius, colour)
    if holes:
        crown = ('<mask id="free" maskUnits="userSpaceOnUse" x="%d" y="%d" width="%d" height="%d">'
                 '<rect x="%d" y="%d" width="%d" height="%d" fill="#FFF"/>%s</mask><g mask="url(#free)">%s</g>'
                 % (x0, y0, COVER_SIZE, COVER_SIZE, x0, y0, COVER_SIZE, COVER_SIZE, holes, crown))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">\n'
            '  <!-- The crown of the tree at (%d, %d), cut out of the map so that the truck drives under it,\n'
            '       less the areas of the lots, where the buildings stand in front of it. -->\n'
            '  %s\n</svg>\n' % (COVER_SIZE, COVER_SIZE, x0, y0, COVER_SIZE, COVER_SIZE, cx, cy, crown))


def cutout_list(trees):
    lines = ["# The map's cover cut-outs: tree crowns over the road, drawn over the truck."]
    for n, (tx, ty, cx, cy, radius, colour) in enumerate(trees):
        lines += ["[SPRITE]", "imagenum=%d" % (n + 1), "xstart=%d" % cx, "ystart=%d" % cy]
    return "\n".join(lines) + "\n"


# --- the background picture ------------------------------------------------

def lighten(hexc, f):
    r, g, b = (int(hexc[i:i + 2], 16) for i in (1, 3, 5))
    if f >= 0:
        r, g, b = (int(v + (255 - v) * f) for v in (r, g, b))
    else:
        r, g, b = (int(v * (1 + f)) for v in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def ring(cx, cy, rx, ry, n=32):
    """Points around an ellipse."""
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]


def outline(pts, closed=True, step=2.0):
    """Points every step pixels along a polygon (or an open line)."""
    out = []
    pairs = list(zip(pts, pts[1:] + pts[:1])) if closed else list(zip(pts, pts[1:]))
    for (x0, y0), (x1, y1) in pairs:
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        out += [(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n) for i in range(n + 1)]
    return out


def tree_outline(x, y, s=1.0, kind="round"):
    """The outline of a tree as Picture.tree draws it, its stroke included:
    a pine's triangle over its trunk, or a round crown over its trunk."""
    if kind == "pine":
        h = 34 * s
        return (outline([(x, y - h - 1.5), (x - 13 * s - 1.5, y - 2 * s + 1), (x + 13 * s + 1.5, y - 2 * s + 1)]) +
                outline([(x - 2.5 * s, y - 4 * s), (x + 2.5 * s, y - 4 * s), (x + 2.5 * s, y + 4 * s),
                         (x - 2.5 * s, y + 4 * s)]))
    r = 13 * s
    return ring(x, y - r, r + 1, r + 1) + outline([(x - 2.5 * s, y - 4 * s), (x + 2.5 * s, y - 4 * s),
                                                   (x + 2.5 * s, y + 6 * s), (x - 2.5 * s, y + 6 * s)])


class Picture:
    def __init__(self, seed):
        self.name = seed
        self.rnd = random.Random(seed)
        self.ground = []    # under everything: water, fields, hills
        self.roads = []
        self.lots = []
        self.things = []    # boats, barns and rocks of the landscape
        self.sprites = []   # (y, svg): trees and bushes, drawn from the back to the front
        self.keepout = []   # rectangles decorations avoid (x0, y0, x1, y1)
        # What no decoration is drawn over, whatever the keepout lets
        # through: the roads (segments with their half width, and round
        # ends), the palace with its paving, and the lots.
        self.road_segs = []  # (a, b, half width)
        self.road_ends = []  # (x, y, radius)
        self.palaces = []    # (x0, y0, x1, y1)
        self.lot_rects = []  # (x0, y0, x1, y1)
        self.landmarks = []  # (x0, y0, x1, y1)

    def free(self, x, y, r):
        for (x0, y0, x1, y1) in self.keepout:
            if x0 - r < x < x1 + r and y0 - r < y < y1 + r:
                return False
        return True

    def stands_clear(self, outline):
        """Whether a decoration with these points on its outline (its stroke
        included) is drawn over no road, no palace and no lot, a pixel or two
        apart."""
        for (px, py) in outline:
            if any(seg_dist(px, py, a, b) < hw + 1 for (a, b, hw) in self.road_segs):
                return False
            if any(math.hypot(px - x, py - y) < r + 1 for (x, y, r) in self.road_ends):
                return False
            if any(x0 - 2 < px < x1 + 2 and y0 - 2 < py < y1 + 2
                   for (x0, y0, x1, y1) in self.palaces + self.lot_rects):
                return False
        return True

    def landmark(self, svg, *boxes):
        """Adds a building or a thing of the landscape drawn within the boxes
        (x0, y0, x1, y1, its stroke and shadow included), which decorations
        keep away from; a map whose lot it would stand on is refused."""
        for box in boxes:
            x0, y0, x1, y1 = box
            for (lx0, ly0, lx1, ly1) in self.lot_rects:
                if x0 < lx1 + 2 and lx0 - 2 < x1 and y0 < ly1 + 2 and ly0 - 2 < y1:
                    raise SystemExit("%s: a landmark at %s would stand on the lot at %s" % (self.name, box, (lx0, ly0)))
        self.things.append(svg)
        self.keepout += boxes
        self.landmarks += boxes

    def tree(self, x, y, s=1.0, crown="#5FA843", kind="round"):
        """Adds a tree standing at (x, y), unless it would be drawn over a
        road, a palace or a lot; answers whether it stands."""
        if not self.stands_clear(tree_outline(x, y, s, kind)):
            return False
        dark = lighten(crown, -0.4)
        light = lighten(crown, 0.25)
        if kind == "pine":
            h = 34 * s
            self.sprites.append((y,
                '<g filter="url(#sh)"><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#8C5A3C"/>'
                '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" stroke="%s" stroke-width="2" '
                'stroke-linejoin="round"/></g>'
                % (x - 2.5 * s, y - 4 * s, 5 * s, 8 * s, x, y - h, x - 13 * s, y - 2 * s, x + 13 * s, y - 2 * s,
                   crown, dark)))
            return True
        r = 13 * s
        self.sprites.append((y,
            '<g filter="url(#sh)"><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="2" fill="#8C5A3C"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="%s" stroke-width="2"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" opacity="0.7"/></g>'
            % (x - 2.5 * s, y - 4 * s, 5 * s, 10 * s, x, y - r, r, crown, dark,
               x - r * 0.35, y - r * 1.35, r * 0.4, light)))
        return True

    def bush(self, x, y, colour="#4A8F34"):
        if not self.stands_clear(ring(x, y, 9.75, 6.75)):
            return False
        self.sprites.append((y, '<ellipse cx="%.1f" cy="%.1f" rx="9" ry="6" fill="%s" stroke="%s" '
                             'stroke-width="1.5" filter="url(#sh)"/>' % (x, y, colour, lighten(colour, -0.4))))
        return True

    def flowers(self, x, y):
        cols = ["#F5B8C8", "#FFF6DC", "#F6DF8E", "#E8A39A"]
        for i in range(5):
            dx, dy = self.rnd.uniform(-10, 10), self.rnd.uniform(-5, 5)
            self.ground.append('<circle cx="%.1f" cy="%.1f" r="2.2" fill="%s"/>'
                               % (x + dx, y + dy, cols[self.rnd.randrange(len(cols))]))

    def scatter(self, n, area, make, r=16):
        x0, y0, x1, y1 = area
        tries = 0
        while n > 0 and tries < n * 60:
            tries += 1
            x, y = self.rnd.uniform(x0, x1), self.rnd.uniform(y0, y1)
            if self.free(x, y, r):
                make(x, y)
                self.keepout.append((x - 6, y - 6, x + 6, y + 6))
                n -= 1


def road_path(pts):
    return "M" + " L".join("%d %d" % p for p in pts)


def paint_roads(pic, segs, ends, edge, face, road_w, cap):
    """Keeps the trees off the roads (segment lists of points) and paints
    them: the edge colour, then the face, with a round end of radius half
    the width plus cap at each dead end. Answers the SVG elements."""
    for s in segs:
        for (x0, y0), (x1, y1) in zip(s, s[1:]):
            pic.keepout.append((min(x0, x1) - road_w, min(y0, y1) - road_w, max(x0, x1) + road_w,
                                max(y0, y1) + road_w))
            pic.road_segs.append(((x0, y0), (x1, y1), (road_w + 4) / 2))
    pic.road_ends += [(x, y, (road_w + 4) // 2 + cap) for (x, y) in ends]
    body = []
    for width, colour in ((road_w + 4, edge), (road_w, face)):
        for s in segs:
            body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linecap="round" '
                        'stroke-linejoin="round"/>' % (road_path(s), colour, width))
        for (x, y) in ends:
            body.append('<circle cx="%d" cy="%d" r="%d" fill="%s"/>' % (x, y, width // 2 + cap, colour))
    return body


def draw_roads(pic, city, lots, capital):
    """Main road, the entry, the avenues and streets the routes use, and a
    driveway into every lot."""
    c = CITIES[city]
    edge, face = ("#A89C84", "#D8D0BC") if capital else ("#BFAE86", "#D9C9A3")
    segs = [[(-20, MAIN_Y), (c.get("main_end", W + 20), MAIN_Y)], [(c["entry"], MAIN_Y), (c["entry"], 780)]]
    for (r, k) in lots:
        pts = route(city, COLS[k], ROWS[r])
        for a, b in zip(pts[1:], pts[2:]):
            segs.append([a, b])
    # Streets reach a little past their last lot so they end in a turning circle.
    ends = []
    for (r, k) in lots:
        if r == len(ROWS) - 1:
            continue
        x, street = COLS[k], ROWS[r] + STREET_DY
        a = avenue_for(city, x)
        end = x + (30 if x > a else -30)
        segs.append([(x, street), (end, street)])
        ends.append((end, street))
    body = paint_roads(pic, segs, ends, edge, face, ROAD_W, 3)
    # The centre line of the main road.
    body.append('<path d="M0 %d H%d" stroke="#FFF6DC" stroke-width="2" stroke-dasharray="14 12" opacity="0.8"/>'
                % (MAIN_Y, c.get("main_end", W) - 12))
    if capital:
        # Fountains where the avenues meet the main road, lamps along it.
        for a in c["avenues"]:
            pic.road_ends.append((a, MAIN_Y, 21.5))
            body.append('<circle cx="%d" cy="%d" r="20" fill="#D8D0BC" stroke="#A89C84" stroke-width="3"/>'
                        '<circle cx="%d" cy="%d" r="12" fill="#6CB8E6" stroke="#3C8FC9" stroke-width="2"/>'
                        '<circle cx="%d" cy="%d" r="4" fill="#FFFFFF" opacity="0.8"/>'
                        % (a, MAIN_Y, a, MAIN_Y, a - 3, MAIN_Y - 3))
    pic.roads = body


def draw_lots(pic, lots, city, capital):
    for (r, k) in lots:
        x, y = COLS[k], ROWS[r]
        pic.keepout.append((x - LOT_W / 2 - 6, y - LOT_H / 2 - 16, x + LOT_W / 2 + 6, y + LOT_H / 2 + 6))
        pic.lot_rects.append((x - LOT_W / 2, y - LOT_H / 2, x + LOT_W / 2, y + LOT_H / 2))
        # The driveway from the street up to the lot.
        street = MAIN_Y if r == len(ROWS) - 1 else y + STREET_DY
        pic.lots.append('<rect x="%d" y="%d" width="16" height="%d" fill="#E6D9B4" stroke="#BFAE86" '
                        'stroke-width="1.5"/>' % (x - 8, y + LOT_H // 2 - 4, street - (y + LOT_H // 2) - 4))
        fill, edge = ("#E9E0C6", "#A89C84") if capital else ("#E6D6A6", "#B8A67C")
        pic.lots.append('<g filter="url(#sh)"><rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="url(#lot)" '
                        'stroke="%s" stroke-width="2"/></g>'
                        % (x - LOT_W // 2, y - LOT_H // 2, LOT_W, LOT_H, edge))
        # Hedge corners: the lot reads as a plot of land waiting for a building.
        for sx in (-1, 1):
            pic.lots.append('<path d="M%d %d h%d M%d %d v%d" stroke="%s" stroke-width="3" stroke-linecap="round"/>'
                            % (x + sx * (LOT_W // 2 - 4), y - LOT_H // 2 + 5, -sx * 14,
                               x + sx * (LOT_W // 2 - 4), y - LOT_H // 2 + 5, 12, lighten(fill, -0.45)))


def windmill_svg(cx, base):
    """A white windmill with a red cap, its foot at (cx, base), and its four
    sails."""
    return ('<g id="windmill" filter="url(#sh)" stroke-linejoin="round" transform="translate(%d %d)">'
            '<path d="M-14 0 L-10 -52 H10 L14 0 Z" fill="#FAF7F0" stroke="#7A6A50" stroke-width="2.5"/>'
            '<rect x="-5" y="-16" width="10" height="16" rx="4" fill="#8C5A3C"/>'
            '<rect x="-4" y="-38" width="8" height="8" fill="#CFE9F7" stroke="#7A6A50" stroke-width="1.5"/>'
            '<path d="M-13 -52 L0 -66 L13 -52 Z" fill="#C9503C" stroke="#7A2F22" stroke-width="2"/>'
            '<g stroke="#8C5A3C" stroke-width="2" fill="#FFF6DC">'
            '<path d="M0 -56 L-8 -96 L4 -96 Z"/><path d="M0 -56 L40 -64 L40 -52 Z"/>'
            '<path d="M0 -56 L8 -16 L-4 -16 Z"/><path d="M0 -56 L-40 -48 L-40 -60 Z"/></g>'
            '<circle cy="-56" r="4" fill="#8C5A3C"/></g>' % (cx, base))


def barn_svg(x, base):
    """The red barn under its brown roof, its doors braced in white, and the
    silo beside it: the barn's left wall at x, both standing at base."""
    return ('<g id="barn" filter="url(#sh)" stroke-linejoin="round" transform="translate(%d %d)">'
            '<rect x="0" y="-42" width="60" height="42" fill="#B85C45" stroke="#7A3A2B" stroke-width="2"/>'
            '<path d="M-5 -40 L30 -66 L65 -40 Z" fill="#8C5A3C" stroke="#5A3A26" stroke-width="2"/>'
            '<rect x="25" y="-56" width="10" height="9" fill="#FAF7F0" stroke="#7A3A2B" stroke-width="1.5"/>'
            '<rect x="18" y="-27" width="24" height="27" fill="#FAF7F0" stroke="#7A3A2B" stroke-width="1.5"/>'
            '<path d="M20 -25 L40 -2 M40 -25 L20 -2" stroke="#B85C45" stroke-width="3"/>'
            '<rect x="68" y="-60" width="20" height="60" rx="3" fill="#D9D9D9" stroke="#6B7280" stroke-width="2"/>'
            '<path d="M68 -59 A10 9 0 0 1 88 -59 Z" fill="#C8C2B8" stroke="#6B7280" stroke-width="2"/>'
            '<path d="M71 -40 H85 M71 -20 H85" stroke="#9CA3AF" stroke-width="2"/></g>' % (x, base))


def willow_svg(x, y):
    """A weeping willow by the water: its trunk and the long green strands
    hanging from its crown."""
    strands = "".join('<path d="M%.1f %.1f q%.1f 14 %.1f 30" fill="none" stroke="#6DB04F" stroke-width="3" '
                      'stroke-linecap="round"/>' % (x + dx, y - 40, dx * 0.3, dx * 0.2) for dx in range(-18, 20, 6))
    return ('<g filter="url(#sh)"><path d="M%d %d L%d %d L%d %d L%d %d Z" fill="#8C5A3C" stroke="#5A3A26" '
            'stroke-width="1.5"/><ellipse cx="%d" cy="%d" rx="22" ry="14" fill="#7CC35A" stroke="#4A8F34" '
            'stroke-width="2"/>%s</g>' % (x - 3, y, x - 2, y - 34, x + 2, y - 34, x + 3, y, x, y - 42, strands))


def willow_outline(x, y):
    """The outline of a willow as willow_svg draws it: its crown with the
    strands hanging from it, over its trunk."""
    return outline([(x - 23, y - 57), (x + 23, y - 57), (x + 23, y - 8), (x - 23, y - 8)]) + \
        outline([(x - 4, y + 1), (x + 4, y + 1), (x + 3, y - 34), (x - 3, y - 34)])


def palace_svg(cx, base, s):
    """The capital's palace, its foot at (cx, base), s times 260 x 140: a
    white front under blue roofs, a golden dome on its drum, two towers with
    their flags, and broad steps."""
    def p(x, y):
        return cx + x * s, base + y * s
    out = ['<g id="palace" filter="url(#sh)" stroke-linejoin="round" transform="translate(%.1f %.1f) scale(%.3f)">'
           % (cx, base, s)]
    out.append('<rect x="-104" y="-6" width="208" height="6" fill="#D8D0BC" stroke="#A89C84" stroke-width="2"/>')
    out.append('<rect x="-92" y="-58" width="184" height="52" fill="#FAF7F0" stroke="#A09A8C" stroke-width="3"/>')
    out.append('<path d="M-100 -58 L-86 -74 H86 L100 -58 Z" fill="#4C74B9" stroke="#2D466F" stroke-width="3"/>')
    for x in (-72, -48, -24, 24, 48, 72):
        out.append('<rect x="%d" y="-48" width="12" height="18" rx="6" fill="#CFE9F7" stroke="#A09A8C" '
                   'stroke-width="2"/>' % (x - 6))
    out.append('<path d="M-34 -6 V-58 L0 -80 L34 -58 V-6 Z" fill="#FAF7F0" stroke="#A09A8C" stroke-width="3"/>')
    for x in (-26, -13, 0, 13, 26):
        out.append('<rect x="%d" y="-52" width="5" height="46" fill="#FFFFFF" stroke="#A09A8C" stroke-width="1.5"/>'
                   % (x - 2))
    out.append('<path d="M-10 -6 V-26 A10 10 0 0 1 10 -26 V-6 Z" fill="#8C5A3C" stroke="#5A3A22" stroke-width="2"/>')
    out.append('<rect x="-22" y="-98" width="44" height="20" fill="#FAF7F0" stroke="#A09A8C" stroke-width="3"/>')
    out.append('<path d="M-24 -98 A24 24 0 0 1 24 -98 Z" fill="#F2B13C" stroke="#91691F" stroke-width="3"/>')
    out.append('<path d="M-12 -108 Q0 -118 12 -108" fill="none" stroke="#FFD36B" stroke-width="3"/>')
    out.append('<path d="M0 -122 V-138" stroke="#6E4A28" stroke-width="3"/><path d="M0 -138 L16 -133 L0 -128 Z" '
               'fill="#D9534F"/>')
    for sx in (-1, 1):
        x = sx * 112
        out.append('<rect x="%d" y="-92" width="28" height="92" fill="#FAF7F0" stroke="#A09A8C" stroke-width="3"/>'
                   % (x - 14))
        out.append('<path d="M%d -92 L%d -122 L%d -92 Z" fill="#4C74B9" stroke="#2D466F" stroke-width="3"/>'
                   % (x - 18, x, x + 18))
        out.append('<rect x="%d" y="-76" width="10" height="16" rx="5" fill="#CFE9F7" stroke="#A09A8C" '
                   'stroke-width="2"/>' % (x - 5))
        out.append('<path d="M%d -122 V-134" stroke="#6E4A28" stroke-width="2.5"/><path d="M%d -134 L%d -130 L%d -126 Z" '
                   'fill="#F2B13C"/>' % (x, x, x + 12, x))
    out.append('</g>')
    return "".join(out)


# Where a map has no lot to spare for the palace, it stands along the top,
# in the band between the top bar (its foot at y 35) and the first row of
# lots (their tops at y 72): its long front with the pavilions over the
# canals, and at the heads of the three avenues, where the gaps between the
# first row's lots leave it in sight, its corner towers and the gate under
# its golden dome, standing down to the first row's street.
PALACE_FRONT_TOP = 36
PALACE_FRONT_FOOT = 68
PALACE_GATE_FOOT = 146
PALACE_FRONT_SPAN = (190, 830)   # the corner towers, on the side avenues
PALACE_GATE_X = 510              # the domed gate, on the middle avenue


def arch(x, y, w, h, fill, edge, width=1.5):
    """An arched window or door: its left at x, its top at y."""
    r = w / 2.0
    return ('<path d="M%.1f %.1f V%.1f A%.1f %.1f 0 0 1 %.1f %.1f V%.1f Z" fill="%s" stroke="%s" stroke-width="%.1f"/>'
            % (x, y + h, y + r, r, r, x + w, y + r, y + h, fill, edge, width))


def palace_front_svg():
    """The palace's long front in the band above the first row: a white
    wing under a blue roof with its row of arched windows, a pavilion with
    a pediment over each canal, and the central block under the drum."""
    top, foot = PALACE_FRONT_TOP, PALACE_FRONT_FOOT
    x0, x1 = PALACE_FRONT_SPAN[0] + 14, PALACE_FRONT_SPAN[1] - 14
    gx = PALACE_GATE_X
    out = ['<g id="palace" filter="url(#sh)" stroke-linejoin="round">']
    out.append('<path d="M%d %d L%d %d H%d L%d %d Z" fill="#4C74B9" stroke="#2D466F" stroke-width="2"/>'
               % (x0 - 6, foot - 15, x0 + 2, foot - 23, x1 - 2, x1 + 6, foot - 15))
    out.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#FAF7F0" stroke="#A09A8C" stroke-width="2"/>'
               % (x0, foot - 15, x1 - x0, 15))
    pavilions = (350, 670)
    for x in range(x0 + 12, x1 - 8, 22):
        if all(abs(x - p) > 30 for p in pavilions) and abs(x - gx) > 46:
            out.append(arch(x - 4, foot - 12, 8, 9, "#CFE9F7", "#A09A8C"))
    for p in pavilions:
        out.append('<rect x="%d" y="%d" width="48" height="%d" fill="#FAF7F0" stroke="#A09A8C" stroke-width="2"/>'
                   % (p - 24, foot - 21, 21))
        out.append('<path d="M%d %d L%d %d L%d %d Z" fill="#4C74B9" stroke="#2D466F" stroke-width="2"/>'
                   % (p - 28, foot - 21, p, top + 1, p + 28, foot - 21))
        out.append('<circle cx="%d" cy="%d" r="3" fill="#F2B13C" stroke="#91691F" stroke-width="1"/>' % (p, foot - 26))
        for dx in (-13, 0, 13):
            out.append(arch(p + dx - 4, foot - 17, 8, 13, "#CFE9F7", "#A09A8C"))
    # The central block the gate stands in front of, its columns either side.
    out.append('<rect x="%d" y="%d" width="80" height="%d" fill="#FAF7F0" stroke="#A09A8C" stroke-width="2"/>'
               % (gx - 40, foot - 17, 17))
    out.append('<path d="M%d %d H%d" stroke="#F2B13C" stroke-width="3"/>' % (gx - 39, foot - 15, gx + 39))
    for dx in (-34, -25, 21, 30):
        out.append('<rect x="%d" y="%d" width="4" height="%d" fill="#FFFFFF" stroke="#A09A8C" stroke-width="1"/>'
                   % (gx + dx, foot - 13, 13))
    out.append('</g>')
    return "".join(out)


def palace_gates_svg():
    """The palace's corner towers under their blue spires and its gate under
    the golden dome, at the heads of the avenues, their feet at the first
    row's street."""
    top, foot, base = PALACE_FRONT_TOP, PALACE_FRONT_FOOT, PALACE_GATE_FOOT
    gx = PALACE_GATE_X
    out = ['<g id="palace-gates" filter="url(#sh)" stroke-linejoin="round">']
    for x in PALACE_FRONT_SPAN:
        out.append('<rect x="%d" y="%d" width="28" height="%d" fill="#FAF7F0" stroke="#A09A8C" stroke-width="2"/>'
                   % (x - 14, top + 22, base - top - 22))
        out.append('<rect x="%d" y="%d" width="28" height="4" fill="#F2B13C" stroke="#91691F" stroke-width="1"/>'
                   % (x - 14, top + 22))
        out.append('<path d="M%d %d L%d %d L%d %d Z" fill="#4C74B9" stroke="#2D466F" stroke-width="2"/>'
                   % (x - 19, top + 22, x, top + 1, x + 19, top + 22))
        out.append('<circle cx="%d" cy="%d" r="2.5" fill="#F2B13C"/>' % (x, top + 2))
        for y in (top + 32, top + 60):
            out.append(arch(x - 5, y, 10, 14, "#CFE9F7", "#A09A8C"))
        out.append(arch(x - 7, base - 22, 14, 22, "#8C5A3C", "#5A3A22", 2))
    # The gate: its drum and golden dome over the central block, its front
    # of columns down to the street, its great door between them.
    out.append('<rect x="%d" y="%d" width="32" height="%d" fill="#FAF7F0" stroke="#A09A8C" stroke-width="2"/>'
               % (gx - 16, foot - 10, base - foot + 10))
    out.append('<rect x="%d" y="%d" width="40" height="10" fill="#FAF7F0" stroke="#A09A8C" stroke-width="2"/>'
               % (gx - 20, top + 20))
    for dx in (-13, -1, 11):
        out.append(arch(gx + dx - 1, top + 22, 4, 7, "#CFE9F7", "#A09A8C", 1))
    out.append('<path d="M%d %d A24 20 0 0 1 %d %d Z" fill="#F2B13C" stroke="#91691F" stroke-width="2"/>'
               % (gx - 24, top + 20, gx + 24, top + 20))
    out.append('<path d="M%d %d Q%d %d %d %d" fill="none" stroke="#FFD36B" stroke-width="3"/>'
               % (gx - 13, top + 10, gx - 4, top + 4, gx + 5, top + 5))
    out.append('<rect x="%d" y="%d" width="32" height="4" fill="#F2B13C" stroke="#91691F" stroke-width="1"/>'
               % (gx - 16, foot - 10))
    for dx in (-13, 9):
        out.append('<rect x="%d" y="%d" width="4" height="%d" fill="#FFFFFF" stroke="#A09A8C" stroke-width="1"/>'
                   % (gx + dx, foot - 4, base - foot))
    out.append(arch(gx - 4, foot + 8, 8, 14, "#CFE9F7", "#A09A8C"))
    out.append(arch(gx - 7, base - 26, 14, 26, "#8C5A3C", "#5A3A22", 2))
    out.append('<rect x="%d" y="%d" width="28" height="4" fill="#D8D0BC" stroke="#A89C84" stroke-width="1.5"/>'
               % (gx - 14, base - 4))
    out.append('</g>')
    return "".join(out)


def palace_footprint(district):
    """Where a district's palace stands on its map, (x0, y0, x1, y1): its
    towers' roofs, walls and steps with its shadow."""
    if district["palace"]:
        px, pbase, ps = district["palace"]
        return (px - 132 * ps, pbase - 142 * ps, px + 132 * ps, pbase + 4)
    return (PALACE_FRONT_SPAN[0] - 22, PALACE_FRONT_TOP - 2, PALACE_FRONT_SPAN[1] + 26, PALACE_FRONT_FOOT + 2)


def palace_gate_boxes():
    """Where the front's towers and gate stand below its foot, with their
    shadows: in the gaps between the first row's lots."""
    return [(x - 18, PALACE_FRONT_TOP - 2, x + 18, PALACE_GATE_FOOT + 2) for x in PALACE_FRONT_SPAN + (PALACE_GATE_X,)]


# Each map of the capital is its own district: where its palace stands (a
# spare corner of the grid, or its front over the first row when the town
# takes every lot), whether canals run between the lots, the trees' colours
# and whether the ground between the lots is lawn or the paving of the
# great square.
CAPITAL_DISTRICTS = {
    31: dict(palace=(190, 176, 1.0), canals=False, autumn=False, paved=False),
    32: dict(palace=None, canals=True, autumn=False, paved=False),
    33: dict(palace=(912, 172, 0.56), canals=True, autumn=True, paved=False),
    34: dict(palace=None, canals=False, autumn=True, paved=False),
    35: dict(palace=None, canals=True, autumn=False, paved=True),
}
AUTUMN = ["#D98E32", "#C9703C", "#E3B23C", "#7CA843"]


def landscape(pic, city, lots, level):
    """The city's own landscape around the town."""
    rnd = pic.rnd
    g = pic.ground
    name = CITIES[city]["name"]
    if name == "coast":
        shore = "M840 0 C800 120 880 210 820 320 C770 420 860 520 780 640 L760 %d L%d %d L%d 0 Z" % (H, W, H, W)
        beach = "M812 0 C772 120 852 210 792 320 C742 420 832 520 752 640 L732 %d L%d %d L%d 0 Z" % (H, W, H, W)
        g.append('<path d="%s" fill="#EBD9A6" stroke="#D9C9A3" stroke-width="3"/>' % beach)
        g.append('<path id="sea" d="%s" fill="url(#water)"/>' % shore)
        for i in range(14):
            x, y = rnd.uniform(880, 1000), rnd.uniform(50, 720)
            g.append('<path d="M%.0f %.0f q8 -6 16 0 q8 6 16 0" fill="none" stroke="#FFFFFF" stroke-width="2" '
                     'opacity="0.55"/>' % (x, y))
        # A jetty with a sailing boat.
        g.append('<rect x="822" y="468" width="90" height="12" fill="#A9794F" stroke="#7A5535" stroke-width="2"/>')
        pic.landmark('<g filter="url(#sh)"><path d="M930 500 h46 l-8 12 h-30 Z" fill="#FAF7F0" stroke="#6B7280" '
                     'stroke-width="2"/><path d="M952 498 v-40 l22 36 Z" fill="#FFF6DC" stroke="#B85C45" '
                     'stroke-width="2"/></g>', (926, 454, 982, 518))
        # The lighthouse stands on its rock below the corner where the
        # mayor talks, so that his bust never hides half of it.
        pic.landmark('<g id="lighthouse" filter="url(#sh)"><ellipse cx="938" cy="384" rx="24" ry="8" fill="#9CA3AF" '
                     'stroke="#6B7280" stroke-width="2"/><rect x="930" y="326" width="16" height="54" '
                     'fill="#FAF7F0" stroke="#C9503C" stroke-width="2"/><rect x="930" y="341" width="16" '
                     'height="10" fill="#C9503C"/><path d="M926 326 h24 l-12 -16 Z" fill="#C9503C"/></g>',
                     (910, 306, 968, 398))
        pic.keepout.append((730, 0, W, H))
        pic.keepout.append((700, 0, W, 80))
    elif name == "river":
        d = "M560 0 C640 110 540 200 600 300 C660 400 540 480 590 620 C610 690 580 740 590 %d" % H
        g.append('<path d="%s" fill="none" stroke="#4A8F34" stroke-width="96" stroke-linecap="round" opacity="0.5"/>' % d)
        g.append('<path id="river" d="%s" fill="none" stroke="#3C8FC9" stroke-width="74"/>' % d)
        g.append('<path d="%s" fill="none" stroke="#6CB8E6" stroke-width="54"/>' % d)
        g.append('<path d="%s" fill="none" stroke="#9ED8F5" stroke-width="6" stroke-dasharray="18 30" opacity="0.7"/>' % d)
        pic.keepout.append((500, 0, 680, H))
        # The bridge of the main road.
        pic.landmark('<g id="bridge" filter="url(#sh)"><rect x="538" y="%d" width="104" height="34" rx="6" '
                     'fill="#C8B48A" stroke="#8C5A3C" stroke-width="3"/><path d="M540 %d H640 M540 %d H640" stroke="#8C5A3C" '
                     'stroke-width="3"/></g>' % (MAIN_Y - 17, MAIN_Y - 13, MAIN_Y + 13),
                     (534, MAIN_Y - 21, 648, MAIN_Y + 24))
        for i in range(10):
            x, y = 560 + rnd.uniform(-70, 70), rnd.uniform(40, 580)
            # Tufts of reeds along the banks, none on a road.
            if pic.stands_clear(outline([(x - 2, y + 1), (x + 8, y + 1), (x + 8, y - 15), (x - 2, y - 15)])):
                pic.things.append('<path d="M%.0f %.0f v-10 M%.0f %.0f v-13 M%.0f %.0f v-9" stroke="#4A8F34" '
                                  'stroke-width="2"/>' % (x, y, x + 3, y, x + 6, y))
    elif name == "hills":
        for (cx, cy, rx, ry) in ((120, 60, 240, 110), (520, 20, 300, 70), (930, 70, 230, 120), (60, 760, 200, 80)):
            g.append('<ellipse%s cx="%d" cy="%d" rx="%d" ry="%d" fill="url(#hill)" stroke="#4A8F34" stroke-width="3" '
                     'filter="url(#sh)"/>' % ("" if cx != 120 else ' id="hills"', cx, cy, rx, ry))
            for k in (0.72, 0.45):
                g.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="none" stroke="#4A8F34" stroke-width="1.5" '
                         'opacity="0.45"/>' % (cx - rx * (1 - k) * 0.3, cy - ry * (1 - k) * 0.3, rx * k, ry * k))
        for i in range(16):
            x, y = rnd.uniform(30, 990), rnd.uniform(60, 560)
            g.append('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="#FFFFFF" opacity="0.07"/>'
                     % (x, y, rnd.uniform(60, 120), rnd.uniform(20, 40)))
        # The windmill on the hill of the top left corner, its sails turned
        # to the light (the mayor talks from the other corner).
        pic.landmark(windmill_svg(112, 132), (60, 34, 170, 150))
        # Stone walls along the hill tops.
        g.append('<path d="M0 150 C120 120 220 140 300 95" fill="none" stroke="#B8B0A0" stroke-width="5" '
                 'stroke-dasharray="8 3"/>')
        g.append('<path d="M1024 170 C930 160 860 130 790 90" fill="none" stroke="#B8B0A0" stroke-width="5" '
                 'stroke-dasharray="8 3"/>')
    elif name == "lake":
        g.append('<path d="M0 40 H330 C380 120 350 200 250 240 C200 330 120 360 0 350 Z" fill="#EBD9A6" '
                 'stroke="#D9C9A3" stroke-width="3"/>')
        g.append('<path id="lake" d="M0 40 H300 C345 115 320 185 230 222 C180 305 110 330 0 322 Z" fill="url(#water)"/>')
        for i in range(9):
            x, y = rnd.uniform(30, 250), rnd.uniform(70, 260)
            g.append('<path d="M%.0f %.0f q8 -6 16 0 q8 6 16 0" fill="none" stroke="#FFFFFF" stroke-width="2" '
                     'opacity="0.55"/>' % (x, y))
        pic.landmark('<g filter="url(#sh)"><rect x="240" y="196" width="70" height="10" fill="#A9794F" '
                     'stroke="#7A5535" stroke-width="2"/><path d="M150 150 q25 14 50 0 l-6 8 h-38 Z" '
                     'fill="#C9503C" stroke="#7A2E22" stroke-width="2"/></g>',
                     (146, 146, 206, 166), (236, 192, 316, 212))
        pic.keepout.append((0, 0, 350, 360))
    elif name == "farm":
        fields = [("#F6DF8E", "#E3C45A"), ("#A8D5A2", "#7CB874"), ("#C79A6B", "#A9794F")]
        # The farmyard in the top left corner, the fields below it.
        g.append('<rect x="12" y="108" width="100" height="18" rx="8" fill="#D9C9A3" stroke="#BFAE86" '
                 'stroke-width="2"/>')
        for i, (y0, y1) in enumerate(((134, 240), (250, 360), (370, 490))):
            fill, stripe = fields[(i + level) % 3]
            g.append('<rect x="14" y="%d" width="150" height="%d" rx="6" fill="%s" stroke="#A9794F" stroke-width="2"/>'
                     % (y0, y1 - y0, fill))
            for sx in range(24, 160, 14):
                g.append('<path d="M%d %d V%d" stroke="%s" stroke-width="4" opacity="0.8"/>' % (sx, y0 + 6, y1 - 6, stripe))
        g.append('<path d="M8 36 V496 H170" fill="none" stroke="#FFF6DC" stroke-width="2" stroke-dasharray="6 4"/>')
        # The creek the town is named for: out of the top of the map, down
        # between the fields to the willow pond at their foot, with a plank
        # bridge for the farm track and willows along its banks.
        d = "M150 30 C118 100 166 170 112 246 C70 306 126 372 86 452"
        g.append('<path d="%s" fill="none" stroke="#4A8F34" stroke-width="30" stroke-linecap="round" opacity="0.45"/>' % d)
        g.append('<path id="creek" d="%s" fill="none" stroke="#3C8FC9" stroke-width="20" stroke-linecap="round"/>' % d)
        g.append('<path d="%s" fill="none" stroke="#6CB8E6" stroke-width="13" stroke-linecap="round"/>' % d)
        g.append('<path d="%s" fill="none" stroke="#CFE9F7" stroke-width="3" stroke-dasharray="12 22" opacity="0.8"/>' % d)
        g.append('<ellipse cx="88" cy="470" rx="50" ry="22" fill="#4A8F34" opacity="0.45"/>'
                 '<ellipse cx="88" cy="470" rx="44" ry="18" fill="url(#water)" stroke="#3C8FC9" stroke-width="2"/>'
                 '<path d="M66 466 q7 -4 14 0 M94 474 q7 -4 14 0" stroke="#FFFFFF" stroke-width="2" fill="none" opacity="0.6"/>')
        pic.landmark('<g filter="url(#sh)"><rect x="100" y="300" width="44" height="14" rx="2" fill="#B5834F" '
                     'stroke="#6E4A28" stroke-width="2" transform="rotate(-8 122 307)"/>'
                     '<path d="M108 301 V313 M118 300 V312 M128 299 V311 M138 298 V310" stroke="#6E4A28" '
                     'stroke-width="1.5" transform="rotate(-8 122 307)"/></g>', (94, 290, 152, 324))
        for (wx, wy) in ((40, 200), (150, 420), (36, 410)):
            if pic.stands_clear(willow_outline(wx, wy)):
                pic.sprites.append((wy, willow_svg(wx, wy)))
        # The barn in the farmyard beside the creek's spring, where no lot
        # of any of the city's maps lies and no bar covers it.
        pic.landmark(barn_svg(20, 118), (10, 42, 114, 126))
        pic.keepout.append((0, 0, 176, 500))
    elif name == "forest":
        pic.keepout.append((0, 0, W, 34))
        # The shade of the forest floor under the pines of the top right.
        g.append('<path id="forest" d="M660 30 H%d V330 H760 V180 H660 Z" fill="#2F6B3E" opacity="0.18"/>' % W)
        for i in range(70):
            x, y = rnd.uniform(660, 1010), rnd.uniform(30, 330)
            if (x > 760 or y < 180) and pic.free(x, y, 14):
                pic.tree(x, y, rnd.uniform(0.9, 1.3), rnd.choice(["#4A8F34", "#3F7F2C", "#5FA843"]), "pine")
        pic.keepout.append((660, 0, W, 200))
        pic.keepout.append((840, 0, W, 340))
    elif name == "mountains":
        peaks = [(90, 140, 170), (250, 160, 150), (400, 120, 120), (640, 118, 130), (800, 160, 160), (950, 140, 170)]
        for (x, h, w) in peaks:
            base = 175 if x < 330 or x > 700 else 70
            g.append('<path%s d="M%d %d L%d %d L%d %d Z" fill="url(#rock)" stroke="#6B7280" stroke-width="2" '
                     'stroke-linejoin="round"/>' % ("" if x != 90 else ' id="mountains"', x - w, base + 40, x,
                                                   base + 40 - h, x + w, base + 40))
            g.append('<path d="M%d %d L%d %d L%d %d L%d %d L%d %d Z" fill="#FAF7F0" stroke="#C8C2B8" stroke-width="1.5"/>'
                     % (x - h * 0.28, base + 40 - h * 0.72, x, base + 40 - h, x + h * 0.28, base + 40 - h * 0.72,
                        x + 6, base + 40 - h * 0.62, x - 8, base + 40 - h * 0.68))
        pic.keepout.append((0, 0, 340, 220))
        pic.keepout.append((680, 0, W, 220))
        pic.keepout.append((340, 0, 680, 60))
        for i in range(12):
            x, y = rnd.uniform(20, 1000), rnd.uniform(200, 580)
            if pic.free(x, y, 20) and pic.stands_clear(ring(x, y, 11.5, 8.5)):
                pic.things.append('<ellipse cx="%.0f" cy="%.0f" rx="10" ry="7" fill="#B8B0A0" stroke="#6B7280" '
                                  'stroke-width="1.5" filter="url(#sh)"/>' % (x, y))
                pic.keepout.append((x - 10, y - 10, x + 10, y + 10))
    elif name == "capital":
        district = CAPITAL_DISTRICTS.get(level, CAPITAL_DISTRICTS[31])
        if not district["paved"]:
            # Clipped hedges along the avenues and a formal lawn pattern.
            for i in range(0, W, 64):
                g.append('<rect x="%d" y="36" width="32" height="600" fill="#FFFFFF" opacity="0.035"/>' % i)
        pic.keepout.append((0, 0, W, 34))
        # The palace: in a spare corner of the grid, or its front along the top.
        palace = palace_footprint(district)
        if district["palace"]:
            px, pbase, ps = district["palace"]
            # Only in a corner no lot of the map takes.
            for (r, k) in lots:
                if abs(COLS[k] - px) < LOT_W / 2 + 132 * ps and ROWS[r] - LOT_H / 2 - 16 < pbase + 4 and \
                        ROWS[r] + LOT_H / 2 + 6 > pbase - 142 * ps:
                    raise SystemExit("level %d: the palace would stand under the lot at %d,%d" % (level, COLS[k], ROWS[r]))
            pic.landmark(palace_svg(px, pbase, ps), palace)
            g.append('<rect id="palace-paving" x="%.0f" y="%.0f" width="%.0f" height="%.0f" rx="10" fill="#E9E0C6" '
                     'stroke="#A89C84" stroke-width="2"/>' % (px - 120 * ps, pbase - 10 * ps, 240 * ps, 24 * ps))
            # The paving reaches a little below the walls' foot.
            pic.palaces.append((palace[0], palace[1], palace[2], pbase + 15 * ps))
        else:
            pic.landmark(palace_front_svg(), palace)
            pic.landmark(palace_gates_svg(), *palace_gate_boxes())
            # What decorations keep off: the front with its towers and gate.
            pic.palaces.append((palace[0], palace[1], palace[2], PALACE_GATE_FOOT + 2))
        # Canals in the gaps between the lots' columns. Where the palace
        # stands across a canal's course the water begins at the foot of
        # its wall (its shadow left to the paving), not over its front.
        if district["canals"]:
            for x in (350, 670):
                top = 40
                if palace[0] < x + 16 and x - 16 < palace[2]:
                    top = int(palace[3]) + 8
                g.append('<rect x="%d" y="%d" width="26" height="%d" rx="6" fill="#C8C0AA" stroke="#A89C84" '
                         'stroke-width="2"/><rect x="%d" y="%d" width="18" height="%d" rx="4" fill="url(#water)"/>'
                         '<path d="M%d %d V560" stroke="#CFE9F7" stroke-width="2" stroke-dasharray="10 26" '
                         'opacity="0.8"/>' % (x - 13, top, 596 - top, x - 9, top + 4, 588 - top, x - 3, top + 40))
                pic.keepout.append((x - 16, top - 4, x + 16, 600))
        crowns = AUTUMN if district["autumn"] else ["#4A8F34", "#5FA843"]
        # Boulevard trees along the avenues and the main road (in tubs on the
        # paving of the great square).
        for a in CITIES[city]["avenues"]:
            for y in range(70, 600, 46):
                for x in (a - 36, a + 36):
                    if pic.free(x, y, 8) and pic.stands_clear(tree_outline(x, y, 0.75)):
                        if district["paved"]:
                            g.append('<rect x="%d" y="%d" width="14" height="10" rx="2" fill="#B5834F" '
                                     'stroke="#7A5535" stroke-width="1.5"/>' % (x - 7, y - 6))
                        pic.tree(x, y, 0.75, crowns[(x + y) % len(crowns)])
                        pic.keepout.append((x - 8, y - 8, x + 8, y + 8))
        for x in range(30, W, 56):
            y = MAIN_Y + 44
            if pic.free(x, y, 8):
                pic.tree(x, y, 0.8, crowns[(x // 56) % len(crowns)])
        # The square where the town is entered.
        e = CITIES[city]["entry"]
        g.append('<rect x="%d" y="%d" width="220" height="110" rx="14" fill="#E9E0C6" stroke="#A89C84" '
                 'stroke-width="3"/>' % (e - 110, MAIN_Y + 18))
        pic.landmark('<g filter="url(#sh)"><circle cx="%d" cy="%d" r="26" fill="#D8D0BC" stroke="#A89C84" '
                     'stroke-width="3"/><circle cx="%d" cy="%d" r="17" fill="#6CB8E6" stroke="#3C8FC9" '
                     'stroke-width="2"/><circle cx="%d" cy="%d" r="5" fill="#FFFFFF"/></g>'
                     % (e - 60, MAIN_Y + 72, e - 60, MAIN_Y + 72, e - 63, MAIN_Y + 69),
                     (e - 90, MAIN_Y + 42, e - 26, MAIN_Y + 106))
        pic.keepout.append((e - 110, MAIN_Y + 18, e + 110, MAIN_Y + 128))


# Definitions of the backgrounds' SVG that the maps and the title town share:
# the water's gradient and the soft shadow under lots and ponds.
WATER_DEF = """<linearGradient id="water" x1="0" y1="0" x2="0.4" y2="1">
      <stop offset="0" stop-color="#9ED8F5"/><stop offset="0.5" stop-color="#6CB8E6"/><stop offset="1" stop-color="#3C8FC9"/>
    </linearGradient>"""
SHADOW_DEF = """<filter id="sh" x="-30%" y="-30%" width="170%" height="170%">
      <feGaussianBlur in="SourceAlpha" stdDeviation="2"/>
      <feOffset dx="3" dy="3"/>
      <feComponentTransfer><feFuncA type="linear" slope="0.25"/></feComponentTransfer>
      <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
    </filter>"""

# The great square's paving, for the one map whose ground is not grass.
PAVING_DEF = """
    <pattern id="paving" width="48" height="48" patternUnits="userSpaceOnUse">
      <rect width="48" height="48" fill="#E4DCC8"/>
      <path d="M0 0.5 H48 M0 24.5 H48 M0.5 0 V24 M24.5 24 V48" stroke="#CFC5AC" stroke-width="1.5"/>
      <rect x="4" y="4" width="16" height="16" fill="#EAE3D2"/><rect x="28" y="28" width="16" height="16" fill="#DCD3BC"/>
    </pattern>"""


def layers(pic):
    """The end of a background's SVG: the picture's ground, roads, lots and
    things (the sprites last, from the back to the front), a layer a line."""
    things = pic.things + [t for _, t in sorted(pic.sprites, key=lambda p: p[0])]
    return "\n  ".join("\n  ".join(layer) for layer in (pic.ground, pic.roads, pic.lots, things))


def background_svg(city, mapno, lots):
    c = CITIES[city]
    pic = Picture("town-%d" % mapno)
    capital = c["name"] == "capital"
    draw_roads(pic, city, lots, capital)
    draw_lots(pic, lots, city, capital)
    landscape(pic, city, lots, mapno)
    pic.keepout.append((0, 0, W, 30))
    covers = cover_trees(pic, city, lots, mapno) if mapno in COVER_MAPS else []
    crowns = {"forest": ["#4A8F34", "#3F7F2C", "#5FA843"], "farm": ["#7CC35A", "#5FA843", "#9CB84A"],
              "mountains": ["#4A8F34", "#5A9E4A"], "capital": ["#4A8F34", "#5FA843"]}.get(
                  c["name"], ["#5FA843", "#4A8F34", "#7CC35A"])
    district = CAPITAL_DISTRICTS.get(mapno) if capital else None
    if district and district["autumn"]:
        crowns = AUTUMN
    paved = bool(district and district["paved"])
    kind = "pine" if c["name"] in ("forest", "mountains") else "round"
    n = {"forest": 60, "mountains": 40, "capital": 26}.get(c["name"], 44)
    pic.scatter(n, (10, 40, W - 10, 750),
                lambda x, y: pic.tree(x, y, pic.rnd.uniform(0.8, 1.2), pic.rnd.choice(crowns),
                                      kind if pic.rnd.random() < 0.7 else "round"))
    pic.scatter(24, (10, 40, W - 10, 640), lambda x, y: pic.bush(x, y, pic.rnd.choice(crowns)), r=10)
    pic.scatter(18, (10, 40, W - 10, 640), pic.flowers, r=12)
    top, bottom = c["grass"]
    grain = "".join('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="#FFFFFF" opacity="0.05"/>'
                    % (pic.rnd.uniform(0, W), pic.rnd.uniform(0, H), pic.rnd.uniform(20, 70)) for _ in range(40))
    return """<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768" viewBox="0 0 1024 768">
  <defs>
    <linearGradient id="grass" x1="0" y1="0" x2="0.35" y2="1">
      <stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    {water}
    <linearGradient id="lot" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="#EFE3BC"/><stop offset="1" stop-color="#DCCB98"/>
    </linearGradient>
    <radialGradient id="hill" cx="0.35" cy="0.3" r="0.8">
      <stop offset="0" stop-color="#A6DC82"/><stop offset="1" stop-color="#5FA843"/>
    </radialGradient>
    <linearGradient id="rock" x1="0" y1="0" x2="1" y2="0.4">
      <stop offset="0" stop-color="#B9BEC7"/><stop offset="0.55" stop-color="#8E96A3"/><stop offset="1" stop-color="#6B7280"/>
    </linearGradient>
    {shadow}{paving}
  </defs>
  <rect width="1024" height="768" fill="url(#{base})"/>
  {grain}
  {layers}
</svg>
""".format(light=lighten(top, 0.1), bottom=bottom, grain=grain, water=WATER_DEF, shadow=SHADOW_DEF,
           layers=layers(pic), base="paving" if paved else "grass", paving=PAVING_DEF if paved else ""), covers


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    counts = {}
    recipes = ["# The maps' cover cut-outs (tree crowns over the road), written by tools/towns/make_towns.py;",
               "# each picture is the hand-made override beside the map's background."]
    for mapno, (city, count, centre) in sorted(MAPS.items()):
        lots = choose_lots(city, count, centre)
        counts[mapno] = len(lots)
        write("content/tree/MAPS/PLOTS/LEVEL%02d.ZIF" % mapno, plot_file(city, lots))
        svg, covers = background_svg(city, mapno, lots)
        write("content/art/override/MAPS/IMAGES/BKGNDS/LEVEL%02d.svg" % mapno, svg)
        # A map without crowns has no cut-out list (one left from an earlier
        # design goes).
        stale = os.path.join(ROOT, "content/art/override/MAPS/IMAGES/CUTOUTS/LEVEL%02d" % mapno)
        for old in ([os.path.join(ROOT, "content/tree/MAPS/IMAGES/CUTOUTS/LEVEL%02d.ZIF" % mapno)] +
                    ([os.path.join(stale, f) for f in os.listdir(stale)] if os.path.isdir(stale) else [])):
            if os.path.exists(old):
                os.remove(old)
        if os.path.isdir(stale) and not covers:
            os.rmdir(stale)
        if covers:
            write("content/tree/MAPS/IMAGES/CUTOUTS/LEVEL%02d.ZIF" % mapno, cutout_list(covers))
            for n, (tx, ty, cx, cy, radius, colour) in enumerate(covers):
                write("content/art/override/MAPS/IMAGES/CUTOUTS/LEVEL%02d/%d.svg" % (mapno, n + 1),
                      cutout_svg(cx, cy, radius, colour, lots))
            recipes.append("MAPS/IMAGES/CUTOUTS/LEVEL%02d\tcrown\t1-%d\t%dx%d\tCROWN=%s"
                           % (mapno, len(covers), COVER_SIZE, COVER_SIZE, covers[0][5]))
    for (name, mapno, player, town, explicit) in LAYOUTS:
        if name not in DEALT:
            city, count, centre = MAPS[mapno]
            explicit, player, town = place(mapno, choose_lots(city, count, centre), player, town, explicit), {}, {}
        write("content/tree/MAPS/LAYOUTS/%s.ZIF" % name, layout_file(name, counts[mapno], player, town, explicit))
    rows = ["# Every level's town: label, background picture, plot file, layout file."]
    for level in range(1, 44):
        m = CAMPAIGN_MAPS[level]
        rows.append("Campaign %d\tLEVEL%02d\tLEVEL%02d\tLEVEL%02d" % (level, m, m, level))
    for level in range(1, 7):
        m = CASUAL_MAPS[level]
        rows.append("Casual %d\tLEVEL%02d\tLEVEL%02d\tENDLESS%d" % (level, m, m, level))
    write("content/maps/towns.tsv", "\n".join(rows) + "\n")
    write("content/art/recipes/cutouts.tsv", "\n".join(recipes) + "\n")


if __name__ == "__main__":
    main()
