#!/usr/bin/env python3
"""Designs the little town behind the title screen and writes its sources.

The title town is the first town a player sees: a village on a sunny plain
below the game's logo, with three rows of lots along three streets, an
avenue up from the bottom of the screen where the workers' truck comes in,
a pond, orchards and flower beds. The plot file's routes follow the roads
drawn in the picture. Everything of the town stays above y 632 (the
buttons' strip); the truck's last stop is 40 px below each lot's point.

Writes (run from the repository root, then commit the results):
  content/tree/MAPS/PLOTS/TITLE.ZIF                 lots and truck routes
  content/tree/MAPS/LAYOUTS/TITLE.ZIF               the player's and the town's houses
  content/art/override/TITLE/IMAGES/SCREENS/2.svg   the clean background the town is drawn on
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_towns import SHADOW_DEF, WATER_DEF, Picture, layers, lighten, paint_roads, road_path, write  # noqa: E402

W, H = 1024, 768
HORIZON = 262
# Rows of lots (map points) from the back to the front; the index order of
# the plots is the drawing order, so the back row comes first.
ROWS = [
    (352, [150, 318, 700, 870]),
    (458, [86, 246, 406, 618, 778, 938]),
    (560, [172, 338, 684, 852]),
]
STREET_DY = 46
AVENUE_X = 512
ENTRY_Y = 790
ROAD_W = 22
LOT_W, LOT_H = 118, 80

# The houses: the player's (owner 1) include empty lots, so that building
# starts soon after the title opens; the town's are the finer buildings.
PLAYER = {0: 2, 2: 1, 3: 1, 4: 1, 5: 1, 6: 1}
TOWN = {1: 1, 19: 1, 20: 1, 22: 1, 24: 1, 27: 1, 29: 1}


def lots():
    return [(x, y) for (y, xs) in ROWS for x in xs]


def route(x, y):
    street = y + STREET_DY
    pts = [(AVENUE_X, 700), (AVENUE_X, street), (x, street)]
    return [p for i, p in enumerate(pts) if i == 0 or p != pts[i - 1]]


def plot_file():
    out = ["# The title town: map points and the workers' routes.", "[Plots]", "NumPlots=%d" % len(lots())]
    for i, (x, y) in enumerate(lots()):
        out += ["[Plot %d]" % (i + 1), "xMap=%d" % x, "yMap=%d" % y, "Prime=0"]
        for n, (px, py) in enumerate(route(x, y)):
            out += ["xPath%d=%d" % (n + 1, px), "yPath%d=%d" % (n + 1, py)]
    return "\n".join(out) + "\n"


def layout_file():
    if sum(PLAYER.values()) + sum(TOWN.values()) > len(lots()):
        sys.exit("the title town places more houses than it has lots")
    out = ["# The title town's houses: the player's and the town's."]
    for section, counts in (("Player Plots", PLAYER), ("Game Plots", TOWN)):
        out.append("[%s]" % section)
        out += ["HouseModel%d=%d" % (m, counts[m]) for m in sorted(counts)]
    return "\n".join(out) + "\n"


def sky():
    """The sky, the sun at the top left (where the light comes from), soft
    clouds and the far hills on the horizon."""
    s = []
    s.append('<rect width="1024" height="%d" fill="url(#sky)"/>' % (HORIZON + 80))
    s.append('<circle cx="96" cy="84" r="150" fill="url(#sunglow)"/>')
    for k in range(12):
        import math
        a = math.radians(k * 30 + 8)
        s.append('<path d="M%.0f %.0f L%.0f %.0f" stroke="#FFF2B0" stroke-width="6" stroke-linecap="round" '
                 'opacity="0.45"/>' % (96 + 62 * math.cos(a), 84 + 62 * math.sin(a),
                                       96 + 88 * math.cos(a), 84 + 88 * math.sin(a)))
    s.append('<circle cx="96" cy="84" r="48" fill="url(#sun)" stroke="#F2B13C" stroke-width="2"/>')
    for (cx, cy, k) in ((300, 70, 1.0), (760, 52, 1.25), (930, 150, 0.8), (560, 190, 0.7)):
        s.append('<g filter="url(#soft)" opacity="0.95">'
                 '<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="#FFFFFF"/>'
                 '<circle cx="%.0f" cy="%.0f" r="%.0f" fill="#FFFFFF"/>'
                 '<circle cx="%.0f" cy="%.0f" r="%.0f" fill="#FFFFFF"/>'
                 '<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="#DCEFFA"/></g>'
                 % (cx, cy, 62 * k, 20 * k, cx - 22 * k, cy - 14 * k, 24 * k, cx + 16 * k, cy - 20 * k, 30 * k,
                    cx + 8 * k, cy + 12 * k, 50 * k, 8 * k))
    # Far blue-green hills, then the nearer ridge with its woods.
    s.append('<path d="M0 %d C120 200 260 210 380 238 C520 270 640 196 780 214 C880 226 960 200 1024 212 L1024 %d '
             'L0 %d Z" fill="#9CC9A8" opacity="0.9"/>' % (HORIZON - 22, HORIZON + 40, HORIZON + 40))
    s.append('<path d="M0 %d C140 236 300 250 470 262 C640 274 800 240 1024 252 L1024 %d L0 %d Z" '
             'fill="url(#ridge)" stroke="#5FA843" stroke-width="2"/>' % (HORIZON, HORIZON + 60, HORIZON + 60))
    # A windmill and a little chapel on the ridge, catching the light.
    s.append('<g filter="url(#sh)"><path d="M884 246 L894 196 L906 196 L916 246 Z" fill="#FAF7F0" stroke="#A9794F" '
             'stroke-width="2"/><path d="M886 198 L900 184 L914 198 Z" fill="#C9503C" stroke="#7A2E22" '
             'stroke-width="1.5"/>'
             '<g stroke="#8C5A3C" stroke-width="3" stroke-linecap="round"><path d="M900 196 L876 172"/>'
             '<path d="M900 196 L924 220"/><path d="M900 196 L924 172"/><path d="M900 196 L876 220"/></g>'
             '<circle cx="900" cy="196" r="3" fill="#5A3A26"/></g>')
    s.append('<g filter="url(#sh)"><rect x="154" y="232" width="34" height="24" fill="#FAF7F0" stroke="#A9794F" '
             'stroke-width="1.5"/><path d="M150 234 L171 216 L192 234 Z" fill="#4C74B9" stroke="#2E4A7A" '
             'stroke-width="1.5"/><rect x="164" y="202" width="10" height="20" fill="#FAF7F0" stroke="#A9794F" '
             'stroke-width="1.5"/><path d="M162 204 L169 192 L176 204 Z" fill="#4C74B9"/></g>')
    return s


def draw_roads(pic):
    edge, face = "#BFAE86", "#D9C9A3"
    segs = [[(AVENUE_X, ENTRY_Y), (AVENUE_X, ROWS[0][0] + STREET_DY)]]
    ends = []
    for (y, xs) in ROWS:
        street = y + STREET_DY
        left, right = min(xs) - 40, max(xs) + 40
        segs.append([(max(left, -20), street), (min(right, W + 20), street)])
        for end in (left, right):
            if 0 < end < W:
                ends.append((end, street))
    body = paint_roads(pic, segs, ends, edge, face, ROAD_W, 4)
    # Light on the top-left edges of the roads.
    for s in segs:
        body.append('<path d="%s" fill="none" stroke="#F0E6CC" stroke-width="3" opacity="0.7" '
                    'transform="translate(-4 -5)" stroke-linecap="round"/>' % road_path(s))
    # A round green where the avenue meets the middle street, with a fountain.
    fx, fy = AVENUE_X, ROWS[1][0] + STREET_DY
    body.append('<circle cx="%d" cy="%d" r="28" fill="#D9C9A3" stroke="#BFAE86" stroke-width="3"/>' % (fx, fy))
    body.append('<g filter="url(#sh)"><circle cx="%d" cy="%d" r="18" fill="#D8D0BC" stroke="#A89C84" '
                'stroke-width="3"/><circle cx="%d" cy="%d" r="12" fill="url(#water)" stroke="#3C8FC9" '
                'stroke-width="1.5"/><circle cx="%d" cy="%d" r="4" fill="#FFFFFF" opacity="0.9"/></g>'
                % (fx, fy, fx, fy, fx - 3, fy - 3))
    pic.keepout.append((fx - 34, fy - 34, fx + 34, fy + 34))
    pic.roads = body


def draw_lots(pic):
    for (x, y) in lots():
        pic.keepout.append((x - LOT_W / 2 - 8, y - LOT_H / 2 - 40, x + LOT_W / 2 + 8, y + LOT_H / 2 + 8))
        street = y + STREET_DY
        pic.lots.append('<rect x="%d" y="%d" width="16" height="%d" fill="#E6D9B4" stroke="#BFAE86" '
                        'stroke-width="1.5"/>' % (x - 8, y + LOT_H // 2 - 6, street - (y + LOT_H // 2) - 4))
        pic.lots.append('<g filter="url(#sh)"><rect x="%d" y="%d" width="%d" height="%d" rx="12" fill="url(#lot)" '
                        'stroke="#A8B870" stroke-width="2"/></g>' % (x - LOT_W // 2, y - LOT_H // 2, LOT_W, LOT_H))
        # A low picket fence along the back of the lot.
        pic.lots.append('<path d="M%d %d H%d" stroke="#FAF7F0" stroke-width="2.5"/>'
                        % (x - LOT_W // 2 + 8, y - LOT_H // 2 + 6, x + LOT_W // 2 - 8))
        for px in range(x - LOT_W // 2 + 10, x + LOT_W // 2 - 6, 9):
            pic.lots.append('<path d="M%d %d v-9" stroke="#FAF7F0" stroke-width="2.5" stroke-linecap="round"/>'
                            % (px, y - LOT_H // 2 + 9))


def garden(pic):
    """The pond, the orchard rows, flower beds and the trees around town."""
    g = pic.ground
    # The pond on the right of the avenue, behind the front row.
    g.append('<g filter="url(#sh)"><ellipse cx="520" cy="352" rx="64" ry="26" fill="#EBD9A6" stroke="#D9C9A3" '
             'stroke-width="3"/><ellipse cx="520" cy="352" rx="56" ry="20" fill="url(#water)"/></g>')
    g.append('<path d="M488 348 q8 -5 16 0 q8 5 16 0" fill="none" stroke="#FFFFFF" stroke-width="2" opacity="0.7"/>')
    g.append('<ellipse cx="548" cy="356" rx="7" ry="3" fill="#7CC35A"/>')
    pic.keepout.append((452, 320, 590, 384))
    # Flower beds along the front of the town.
    for (x, y) in ((40, 628), (262, 628), (770, 628), (990, 628), (420, 600), (600, 600)):
        g.append('<ellipse cx="%d" cy="%d" rx="26" ry="9" fill="#8C5A3C" opacity="0.55"/>' % (x, y))
        for k in range(7):
            pic.flowers(x - 18 + k * 6, y - 2)
        pic.keepout.append((x - 28, y - 12, x + 28, y + 10))
    # Orchard rows at the far sides of the back street.
    for x0 in (14, 968):
        for y in range(302, 420, 26):
            if pic.free(x0 + 20, y, 10):
                pic.tree(x0 + 20, y, 0.7, "#7CC35A")
    pic.scatter(26, (8, HORIZON + 30, W - 8, 640),
                lambda x, y: pic.tree(x, y, pic.rnd.uniform(0.75, 1.15),
                                      pic.rnd.choice(["#5FA843", "#4A8F34", "#7CC35A"])), r=18)
    pic.scatter(22, (8, HORIZON + 30, W - 8, 640), lambda x, y: pic.bush(x, y, pic.rnd.choice(["#4A8F34", "#5FA843"])),
                r=10)
    pic.scatter(20, (8, HORIZON + 30, W - 8, 640), pic.flowers, r=10)


def background_svg():
    pic = Picture("title-town")
    draw_roads(pic)
    draw_lots(pic)
    garden(pic)
    grain = "".join('<ellipse cx="%.0f" cy="%.0f" rx="%.0f" ry="%.0f" fill="#FFFFFF" opacity="0.05"/>'
                    % (pic.rnd.uniform(0, W), pic.rnd.uniform(HORIZON, H), pic.rnd.uniform(40, 110),
                       pic.rnd.uniform(10, 30)) for _ in range(36))
    return """<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="768" viewBox="0 0 1024 768">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#6CB8E6"/><stop offset="1" stop-color="#CDEBFA"/>
    </linearGradient>
    <radialGradient id="sunglow" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="#FFF6DC" stop-opacity="0.95"/><stop offset="0.45" stop-color="#FFE9A0" stop-opacity="0.45"/>
      <stop offset="1" stop-color="#FFE9A0" stop-opacity="0"/>
    </radialGradient>
    <radialGradient id="sun" cx="0.38" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#FFF8D0"/><stop offset="1" stop-color="#FFD36B"/>
    </radialGradient>
    <linearGradient id="ridge" x1="0" y1="0" x2="0.2" y2="1">
      <stop offset="0" stop-color="#A6DC82"/><stop offset="1" stop-color="#7CC35A"/>
    </linearGradient>
    <linearGradient id="grass" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="#8FD06B"/><stop offset="0.6" stop-color="#6FB64E"/><stop offset="1" stop-color="#4A8F34"/>
    </linearGradient>
    {water}
    <linearGradient id="lot" x1="0" y1="0" x2="0.3" y2="1">
      <stop offset="0" stop-color="#B9E08E"/><stop offset="1" stop-color="#92C66A"/>
    </linearGradient>
    {shadow}
    <filter id="soft" x="-20%" y="-40%" width="140%" height="180%">
      <feGaussianBlur stdDeviation="1.2"/>
    </filter>
  </defs>
  {sky}
  <path d="M0 {h0} C200 {h1} 420 {h2} 620 {h1} C800 {h3} 920 {h2} 1024 {h1} L1024 768 L0 768 Z" fill="url(#grass)"/>
  {grain}
  {layers}
</svg>
""".format(sky="\n  ".join(sky()), h0=HORIZON + 36, h1=HORIZON + 30, h2=HORIZON + 42, h3=HORIZON + 26,
           grain=grain, water=WATER_DEF, shadow=SHADOW_DEF, layers=layers(pic))


def main():
    write("content/tree/MAPS/PLOTS/TITLE.ZIF", plot_file())
    write("content/tree/MAPS/LAYOUTS/TITLE.ZIF", layout_file())
    write("content/art/override/TITLE/IMAGES/SCREENS/2.svg", background_svg())


if __name__ == "__main__":
    main()
