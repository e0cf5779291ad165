#!/usr/bin/env python3
"""Draws the globe screen: the top of a small planet under a twilight sky,
with the eight cities of the campaign on islands of their own landscape.

The islands sit where the globe screen places each city (its name board at
the city point, its level buttons in a row below, all on the island); each
shows the landscape of that city's maps (hills, river valley, coast,
lakeside, farmland, forest, mountains, the capital), clear of the place of
the city's vote and bonus buttons. Each island has an outline of its own
(SHAPES), and each landmark a city's words speak of carries the id
"city<n>-<landmark>" for the content tests. Light comes from the top left, as
everywhere.

Writes (run from the repository root, then commit the result):
  content/art/override/GLOBE/IMAGES/SCREENS/1.svg
"""
import math
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
W, H = 1024, 768
# The planet: a big disc whose top shows above the bottom of the screen.
CX, CY, R = 512, 1170, 1080

# City -> (city point, first level button x, button step, button row y,
# number of levels): the places the globe screen uses.
CITIES = {
    1: ((137, 278), 85, 50, 414, 3), 2: ((387, 278), 334, 50, 414, 3),
    3: ((637, 278), 561, 50, 414, 4), 4: ((887, 278), 798, 45, 414, 5),
    5: ((137, 561), 41, 45, 697, 5), 6: ((387, 561), 296, 45, 697, 5),
    7: ((637, 560), 551, 45, 697, 5), 8: ((887, 563), 805, 45, 697, 5),
}
# The top of the Menu and Play buttons along the foot of the screen (the
# globe screen centres them on y 746, 120 x 40, at x 412 and 612, or Menu
# alone at 512). The islands of the lower row end above it, their shore a
# flat line just under their row of level buttons, so that the buttons
# stand on the open sea below.
FOOT_BUTTONS_TOP = 726
LAND = {  # city -> (grass light, grass dark)
    1: ("#94CF6A", "#5FA843"), 2: ("#8CCB66", "#5FA843"), 3: ("#9AD474", "#6FB64E"),
    4: ("#8CCB66", "#5AA246"), 5: ("#B5D66E", "#8DBB4E"), 6: ("#76B85A", "#4A8F34"),
    7: ("#8FC878", "#5A9E4A"), 8: ("#8CCB66", "#62AD47"),
}


def f(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


# City -> the outline of its island: the roundness of its top and bottom
# (2 an ellipse, larger squarer), how rough its coast is, and its capes
# (amount > 0) and bays (amount < 0) as (angle, width, amount): angle 0
# points right, pi/2 down. Bays bite only where the island has land to
# spare (the corners beside the level buttons), capes reach into the sea
# between the islands.
SHAPES = {
    # hills: two round hills rise over the top, a little bay at the foot
    1: dict(top=2.6, bottom=3.6, rough=0.4, bumps=[(-2.15, 0.26, 0.22), (-1.05, 0.28, 0.19), (2.55, 0.22, -0.12)]),
    # river valley: the river's mouth cuts in at the top right
    2: dict(top=3.0, bottom=4.2, rough=0.6, bumps=[(-0.5, 0.12, -0.2), (2.35, 0.35, 0.06), (-2.5, 0.35, 0.14)]),
    # coast: the headland of the lighthouse and the bay beside it
    3: dict(top=2.4, bottom=4.0, rough=0.9, bumps=[(-1.45, 0.18, 0.2), (-0.55, 0.22, -0.12), (0.25, 0.2, -0.12)]),
    # lakeside: a round island
    4: dict(top=2.6, bottom=4.0, rough=0.5, bumps=[(-1.6, 0.7, 0.1)]),
    # farmland: square fields to the shore
    5: dict(top=7.0, bottom=8.0, rough=0.1, bumps=[(-0.45, 0.12, -0.07), (2.7, 0.12, -0.07)]),
    # forest: a ragged coast, a cove at the top right
    6: dict(top=3.2, bottom=4.5, rough=2.6, bumps=[(-0.55, 0.18, -0.12), (2.9, 0.25, 0.05)]),
    # mountains: rocky, the peaks' ridge narrowing the top
    7: dict(top=2.6, bottom=4.0, rough=2.2, bumps=[(-2.5, 0.2, -0.08), (0.0, 0.2, 0.04)]),
    # the capital: a tidy island with a quay either side
    8: dict(top=4.0, bottom=5.0, rough=0.15, bumps=[(-0.2, 0.1, 0.07), (-2.94, 0.1, 0.07), (0.9, 0.2, -0.06),
                                                   (2.24, 0.2, -0.06)]),
}


def island(cx, top, row, bottom, a, phase, shape, inset=0.0):
    """A smooth island outline: widest a little above its row of level
    buttons (so that the whole row stands on the island, with a margin), a
    round bottom under the row and a long round top over the name board
    and the landmark, in the city's own shape: its roundness, its rough or
    smooth coast, its capes and bays."""
    y0 = row - 8
    bt, bb = y0 - top - inset, bottom - y0 - inset
    a -= inset
    pts = []
    k = 120
    for i in range(k):
        t = 2 * math.pi * i / k
        c, s = math.cos(t), math.sin(t)
        n = shape["bottom"] if s > 0 else shape["top"]
        b = bb if s > 0 else bt
        x = math.copysign(abs(c) ** (2 / n), c)
        y = math.copysign(abs(s) ** (2 / n), s)
        amp = min(1.0, max(0.15, (0.5 - s) / 0.8)) * shape["rough"]
        w = 1 + amp * (0.018 * math.sin(3 * t + phase) + 0.010 * math.sin(7 * t + 2 * phase) +
                       0.008 * math.sin(13 * t + 3 * phase))
        for (angle, width, amount) in shape["bumps"]:
            d = math.atan2(math.sin(t - angle), math.cos(t - angle))
            w += amount * math.exp(-(d / width) ** 2)
        pts.append((cx + a * x * w, y0 + b * y * w))
    # Catmull-Rom through the points, as cubic Bezier segments
    d = ["M%s %s" % (f(pts[0][0]), f(pts[0][1]))]
    for i in range(k):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % k], pts[(i + 2) % k]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    return " ".join(d) + " Z", (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts),
                                max(p[1] for p in pts))


def house(x, y, s, wall, roof):
    return ('<g transform="translate(%s %s) scale(%s)" filter="url(#soft)">'
            '<rect x="-7" y="-8" width="14" height="9" rx="1" fill="%s" stroke="#6E5A3A" stroke-width="1"/>'
            '<path d="M-9 -7 L0 -15 L9 -7 Z" fill="%s" stroke="#5A3A22" stroke-width="1" stroke-linejoin="round"/>'
            '<rect x="-2" y="-4" width="4" height="5" fill="#8C5A3C"/></g>' % (f(x), f(y), f(s), wall, roof))


def tree(x, y, s=1.0, pine=False):
    if pine:
        return ('<g transform="translate(%s %s) scale(%s)"><rect x="-1.5" y="-3" width="3" height="5" fill="#6E4A28"/>'
                '<path d="M0 -22 L8 -3 L-8 -3 Z" fill="#2F7A45" stroke="#1F5530" stroke-width="1"/>'
                '<path d="M0 -22 L-8 -3 L-3 -3 Z" fill="#3E9A58" opacity="0.8"/></g>' % (f(x), f(y), f(s)))
    return ('<g transform="translate(%s %s) scale(%s)"><rect x="-1.5" y="-4" width="3" height="6" fill="#7A4E2C"/>'
            '<circle cy="-10" r="7.5" fill="#4E9A5B" stroke="#2F5C37" stroke-width="1"/>'
            '<circle cx="-2.5" cy="-12.5" r="3" fill="#7CC38A" opacity="0.8"/></g>' % (f(x), f(y), f(s)))


WALLS = ["#F4E7C5", "#F6DF8E", "#FAF7F0", "#E8C4A0", "#F2D6C9"]
ROOFS = ["#C9503C", "#4C74B9", "#4E9A5B", "#8C5A3C", "#B85C9E", "#6B7280"]


def village(cx, cy, rnd, count, spread=52):
    out = []
    for i in range(count):
        x = cx + (rnd.random() * 2 - 1) * spread
        y = cy + (rnd.random() * 2 - 1) * spread * 0.35
        out.append((y, house(x, y, 0.9 + 0.3 * rnd.random(), rnd.choice(WALLS), rnd.choice(ROOFS))))
    return [s for _, s in sorted(out)]


def landscape(city, x, yb):
    """The details of one city's island, standing on the line yb above its
    name board. The landmark stands right of the name's centre (from x - 5
    to x + 62): the top left of the island, from x - 125 to x - 5 and
    yb - 41 to yb + 3, is where the globe puts the city's vote and bonus
    buttons, so only grass lies there; a few trees stand above it."""
    g = []
    if city == 3:  # coast: a lighthouse, a boat in the cove
        g.append('<g id="city3-lighthouse" transform="translate(%s %s)" filter="url(#soft)"><rect x="-5" y="-34" width="10" height="34" fill="#FFFFFF" stroke="#7A6A5A"/>'
                 '<rect x="-5" y="-26" width="10" height="6" fill="#D9534F"/><rect x="-5" y="-13" width="10" height="6" fill="#D9534F"/>'
                 '<path d="M-7 -34 L0 -42 L7 -34 Z" fill="#3B2A1A"/><circle cy="-37" r="2.5" fill="#FFE27A"/></g>' % (f(x + 13), f(yb)))
        g.append('<ellipse id="city3-sea" cx="%s" cy="%s" rx="17" ry="9" fill="#6CB8E6" stroke="#3C8FC9" stroke-width="1.5"/>' % (f(x + 45), f(yb - 11)))
        g.append('<g transform="translate(%s %s) scale(0.8)"><path d="M-10 0 H10 L7 5 H-7 Z" fill="#8C5A3C"/><path d="M0 0 V-15 L9 -3 Z" fill="#FFFFFF" stroke="#99AAAA" stroke-width="0.8"/></g>'
                 % (f(x + 45), f(yb - 12)))
        g += [tree(x - 65, yb - 45, 0.8), tree(x - 41, yb - 49, 0.8), tree(x + 77, yb - 40, 0.7)]
    elif city == 2:  # river valley: a river down to the name, a bridge
        g.append('<path id="city2-river" d="M%s %s C %s %s, %s %s, %s %s" fill="none" stroke="#5BA8DC" stroke-width="9" stroke-linecap="round"/>'
                 % (f(x + 49), f(yb - 56), f(x + 17), f(yb - 34), f(x + 69), f(yb - 20), f(x + 33), f(yb + 6)))
        g.append('<rect id="city2-bridge" x="%s" y="%s" width="24" height="6" rx="2" fill="#B5834F" stroke="#6E4A28"/>' % (f(x + 29), f(yb - 34)))
        g += [tree(x + 11, yb - 16, 0.8), tree(x + 69, yb - 38, 0.7), tree(x - 61, yb - 47, 0.8), tree(x - 35, yb - 51, 0.8)]
    elif city == 1:  # rolling hills
        for dx, dy, rx, ry in ((13, -10, 25, 13), (43, -16, 22, 14)):
            g.append('<ellipse id="city1-hills%d" cx="%s" cy="%s" rx="%s" ry="%s" fill="#A6DB7C" stroke="#6FB64E" stroke-width="1.5"/>'
                     % (dx, f(x + dx), f(yb + dy), f(rx), f(ry)))
        # the windmill on the far hill
        g.append('<g id="city1-windmill" transform="translate(%s %s) scale(0.55)" filter="url(#soft)">'
                 '<path d="M-12 0 L-9 -44 H9 L12 0 Z" fill="#FAF7F0" stroke="#7A6A50" stroke-width="2"/>'
                 '<rect x="-4" y="-14" width="8" height="14" rx="3" fill="#8C5A3C"/>'
                 '<path d="M-11 -44 L0 -56 L11 -44 Z" fill="#C9503C" stroke="#7A2F22" stroke-width="2"/>'
                 '<g stroke="#8C5A3C" stroke-width="2" fill="#FFF6DC"><path d="M0 -48 L-7 -82 L3 -82 Z"/>'
                 '<path d="M0 -48 L34 -55 L34 -45 Z"/><path d="M0 -48 L7 -14 L-3 -14 Z"/><path d="M0 -48 L-34 -41 L-34 -51 Z"/></g>'
                 '<circle cy="-48" r="3.5" fill="#8C5A3C"/></g>' % (f(x + 43), f(yb - 22)))
        g += [tree(x + 11, yb - 18, 0.6), tree(x - 63, yb - 46, 0.8), tree(x - 37, yb - 51, 0.8)]
    elif city == 4:  # lakeside
        g.append('<ellipse id="city4-lake" cx="%s" cy="%s" rx="30" ry="14" fill="#6CB8E6" stroke="#3C8FC9" stroke-width="2"/>'
                 '<ellipse cx="%s" cy="%s" rx="11" ry="2.5" fill="#FFFFFF" opacity="0.55"/>'
                 % (f(x + 30), f(yb - 20), f(x + 24), f(yb - 24)))
        g.append('<path d="M%s %s l8 0 l-3 4 h-6 Z" fill="#8C5A3C"/>' % (f(x + 37), f(yb - 19)))
        g += [tree(x + 3, yb - 2, 0.7), tree(x - 65, yb - 45, 0.8), tree(x - 39, yb - 49, 0.8)]
    elif city == 5:  # farmland: fields and a red barn
        for dx, dy, c in ((1, -43, "#E8CF6A"), (32, -43, "#C9A25A"), (1, -23, "#A9D98A")):
            g.append('<rect x="%s" y="%s" width="28" height="17" rx="2" fill="%s" stroke="#8C7A4A" stroke-width="1"/>'
                     % (f(x + dx), f(yb + dy), c))
        g.append(house(x + 47, yb - 6, 1.3, "#B84A3A", "#6E3528").replace("<g ", '<g id="city5-barn" ', 1))
        # the creek between the fields, with a willow on its bank
        g.append('<path id="city5-creek" d="M%s %s C %s %s, %s %s, %s %s" fill="none" stroke="#5BA8DC" stroke-width="5" stroke-linecap="round"/>'
                 % (f(x + 2), f(yb - 52), f(x + 10), f(yb - 34), f(x - 2), f(yb - 18), f(x + 6), f(yb + 2)))
        g.append('<g transform="translate(%s %s) scale(0.5)"><path d="M-3 0 L-2 -30 H2 L3 0 Z" fill="#8C5A3C"/>'
                 '<ellipse cy="-36" rx="20" ry="12" fill="#7CC35A" stroke="#4A8F34" stroke-width="2"/>'
                 '<path d="M-16 -34 q-2 12 -3 24 M-8 -32 q-1 12 -1 26 M0 -32 v26 M8 -32 q1 12 1 26 M16 -34 q2 12 3 24" '
                 'fill="none" stroke="#6DB04F" stroke-width="3" stroke-linecap="round"/></g>' % (f(x - 1), f(yb + 2)))
        g += [tree(x - 75, yb - 46, 0.8), tree(x - 49, yb - 50, 0.8)]
    elif city == 6:  # forest: a stand of pines
        for dx, dy, sc in ((5, -4, 0.9), (21, -18, 0.9), (37, -4, 0.9), (53, -18, 0.9), (17, 10, 0.8), (45, 10, 0.8),
                           (61, 3, 0.7)):
            g.append(tree(x + dx, yb + dy, sc, True).replace("<g ", '<g id="city6-forest%d" ' % len(g), 1))
        g += [tree(x - 69, yb - 46, 0.8), tree(x - 43, yb - 50, 0.8)]
    elif city == 7:  # mountains with snow
        for dx, h, grey in ((23, 40, "#8D94A0"), (47, 32, "#9AA1AC")):
            g.append('<path id="city7-mountains%d" d="M%s %s L%s %s L%s %s Z" fill="%s" stroke="#5A6070" stroke-width="1.5" stroke-linejoin="round"/>'
                     '<path d="M%s %s L%s %s L%s %s L%s %s L%s %s Z" fill="#FFFFFF"/>'
                     % (dx, f(x + dx - h * 0.65), f(yb), f(x + dx), f(yb - h), f(x + dx + h * 0.65), f(yb), grey,
                        f(x + dx - 8.5), f(yb - h * 0.68), f(x + dx), f(yb - h), f(x + dx + 8.5), f(yb - h * 0.68),
                        f(x + dx + 2.5), f(yb - h * 0.6), f(x + dx - 3), f(yb - h * 0.62)))
        g += [tree(x - 65, yb - 44, 0.8), tree(x - 39, yb - 48, 0.8)]
    elif city == 8:  # the capital: a domed hall between two towers
        g.append('<g transform="translate(%s %s) scale(0.5)" filter="url(#soft)">'
                 '<rect x="-30" y="-26" width="60" height="26" fill="#F4EEDC" stroke="#8A7A5A"/>'
                 '<path d="M-18 -26 A18 18 0 0 1 18 -26 Z" fill="#F2B13C" stroke="#91691F"/>'
                 '<rect x="-1" y="-52" width="2" height="10" fill="#6E4A28"/><path d="M1 -52 L10 -49 L1 -46 Z" fill="#D9534F"/>'
                 '<path d="M-26 -4 V-22 M-16 -4 V-22 M-6 -4 V-22 M6 -4 V-22 M16 -4 V-22 M26 -4 V-22" stroke="#C8BFA8" stroke-width="3"/>'
                 '<rect x="-62" y="-40" width="16" height="40" fill="#E8C4A0" stroke="#8A6A45"/><path d="M-64 -40 L-54 -54 L-44 -40 Z" fill="#4C74B9"/>'
                 '<rect x="46" y="-40" width="16" height="40" fill="#E8C4A0" stroke="#8A6A45"/><path d="M44 -40 L54 -54 L64 -40 Z" fill="#4C74B9"/>'
                 '</g>' % (f(x + 29), f(yb)))
        g += [tree(x - 61, yb - 45, 0.8), tree(x - 35, yb - 49, 0.8)]
    return g


def main():
    rnd = random.Random(8)
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H)]
    s.append('''<defs>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
 <stop offset="0" stop-color="#1E3F7A"/><stop offset="0.55" stop-color="#3C7FC0"/><stop offset="1" stop-color="#8FCBEA"/>
</linearGradient>
<radialGradient id="sea" cx="0.34" cy="0.06" r="0.75">
 <stop offset="0" stop-color="#7CC7EE"/><stop offset="0.35" stop-color="#3C8FC9"/><stop offset="1" stop-color="#1F5F96"/>
</radialGradient>
<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">
 <stop offset="0.9" stop-color="#BFE6FF" stop-opacity="0.55"/><stop offset="1" stop-color="#BFE6FF" stop-opacity="0"/>
</radialGradient>
<radialGradient id="sun" cx="0.5" cy="0.5" r="0.5">
 <stop offset="0" stop-color="#FFF6C8"/><stop offset="0.35" stop-color="#FFE58A" stop-opacity="0.85"/><stop offset="1" stop-color="#FFE58A" stop-opacity="0"/>
</radialGradient>
<filter id="shadow" x="-10%" y="-10%" width="130%" height="140%">
 <feGaussianBlur in="SourceAlpha" stdDeviation="3"/><feOffset dx="3" dy="3"/>
 <feComponentTransfer><feFuncA type="linear" slope="0.25"/></feComponentTransfer>
 <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<filter id="soft" x="-20%" y="-20%" width="150%" height="150%">
 <feGaussianBlur in="SourceAlpha" stdDeviation="1"/><feOffset dx="1.5" dy="1.5"/>
 <feComponentTransfer><feFuncA type="linear" slope="0.3"/></feComponentTransfer>
 <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
<clipPath id="planet"><circle cx="CX" cy="CY" r="RR"/></clipPath>
</defs>'''.replace("CX", str(CX)).replace("CY", str(CY)).replace("RR", str(R)))
    s.append('<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H))
    # stars in the upper sky, fewer near the sun
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 230)
        if math.hypot(x - 90, y - 70) < 200:
            continue
        s.append('<circle cx="%s" cy="%s" r="%s" fill="#FFFFFF" opacity="%s"/>'
                 % (f(x), f(y), f(rnd.uniform(0.6, 1.8)), f(rnd.uniform(0.35, 0.9))))
    s.append('<circle cx="90" cy="70" r="170" fill="url(#sun)"/><circle cx="90" cy="70" r="40" fill="#FFE27A"/>')
    # the planet: its glow, the sea, the grid of the globe
    s.append('<circle cx="%d" cy="%d" r="%d" fill="url(#glow)"/>' % (CX, CY, R + 26))
    s.append('<circle cx="%d" cy="%d" r="%d" fill="url(#sea)"/>' % (CX, CY, R))
    s.append('<g clip-path="url(#planet)" fill="none" stroke="#FFFFFF" stroke-opacity="0.13" stroke-width="2">')
    for k in range(1, 7):
        s.append('<circle cx="%d" cy="%d" r="%d"/>' % (CX, CY, R - k * 110))
    for k in range(-5, 6):
        s.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d"/>' % (CX, CY, abs(k) * 190 + 1, R))
    s.append('</g>')
    # little waves on the sea
    s.append('<g stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="2" fill="none" stroke-linecap="round">')
    for _ in range(40):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(170, H - 10)
        if math.hypot(x - CX, y - CY) > R - 20:
            continue
        s.append('<path d="M%s %s q5 -4 10 0 q5 4 10 0"/>' % (f(x), f(y)))
    s.append('</g>')
    # the islands of the cities
    for city, ((x, y), bx, step, by, count) in CITIES.items():
        light, dark = LAND[city]
        # Centred on the row of level buttons, wide enough for its 40 px
        # buttons and the 200 px name board with a margin.
        icx = (bx + bx + step * (count - 1)) / 2.0
        a = max(116, (step * (count - 1)) / 2.0 + 32)
        top, bottom = y - 96, by + 40
        shape = SHAPES[city]
        if bottom > FOOT_BUTTONS_TOP:
            bottom = by + 28
            shape = dict(shape, bottom=12)
        # A headland under the city's Vote and Bonus buttons (left of its
        # name board), its grass shaded as the island's.
        hx, hy = x - 135, y - 75
        s.append('<!-- A headland under the city\'s Vote and Bonus buttons. -->')
        s.append('<g filter="url(#shadow)"><rect x="%d" y="%d" width="118" height="60" rx="24" fill="#F1DFA4" '
                 'stroke="#C9B074" stroke-width="2"/></g>' % (hx, hy))
        s.append('<g filter="url(#shadow)">')
        s.append('<path d="%s" fill="#F1DFA4" stroke="#C9B074" stroke-width="2" transform="translate(0 0)"/>'
                 % island(icx, top, by, bottom, a, city * 1.3, shape)[0])
        s.append('<radialGradient id="land%d" cx="0.35" cy="0.25" r="0.8"><stop offset="0" stop-color="%s"/>'
                 '<stop offset="1" stop-color="%s"/></radialGradient>' % (city, light, dark))
        land, (l, t, r, b) = island(icx, top, by, bottom, a, city * 2.1 + 0.7, shape, 9)
        s.append('<path d="%s" fill="url(#land%d)"/>' % (land, city))
        s.append('</g>')
        s.append('<radialGradient id="land%dh" gradientUnits="userSpaceOnUse" cx="0.35" cy="0.25" r="0.8" '
                 'gradientTransform="translate(%s %s) scale(%s %s)"><stop offset="0" stop-color="%s"/>'
                 '<stop offset="1" stop-color="%s"/></radialGradient>' % (city, f(l), f(t), f(r - l), f(b - t), light, dark))
        s.append('<rect x="%d" y="%d" width="121" height="42" rx="15" fill="url(#land%dh)"/>' % (hx + 9, hy + 9, city))
        # landscape above the name board, houses beside it, trees scattered
        s.extend(landscape(city, x, y - 26))
        s.extend(village(x, y + 58, rnd, 6 if city == 8 else 5, spread=70))
    s.append('</svg>')
    out = os.path.join(ROOT, "content/art/override/GLOBE/IMAGES/SCREENS/1.svg")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as fh:
        fh.write("\n".join(s) + "\n")


if __name__ == "__main__":
    main()
