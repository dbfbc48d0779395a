#!/usr/bin/python3
"""Draws the town's pictures (data/art/*.png): ground tiles, roads and their markings, the
buildings' roofs and signs, trees and hedges, the bus stops, the cars (a white body that the
game tints with each car's colour, and its windows and lights drawn over it), the people, and
the bus that crosses the travel panel. Everything is drawn here from shapes; the only outside
thing used is the game's own font for the sign lettering.

The town is seen from straight above, north up, lit from the upper left. Ground tiles are 12
pixels per metre, as the on-foot camera shows the town at 720 lines, so they are copied one
to one there. The sizes of the buildings come from scripts/gen_cars.py.

Needs Python 3 with Pillow (Debian: python3-pil). Run: /usr/bin/python3 scripts/draw_art.py
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_cars  # noqa: E402  (the town's layout: building sizes and colours)

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art")
PPU = 12  # pixels per metre
SS = 4  # supersampling of the drawn (not tiled) pictures
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1, towards white) of a colour."""
    if f <= 1:
        return tuple(int(v * f) for v in c[:3])
    t = f - 1
    return tuple(int(v + (255 - v) * t) for v in c[:3])


def save(img, name):
    os.makedirs(ART, exist_ok=True)
    img.save(os.path.join(ART, name + ".png"), optimize=True)


# --- Drawn pictures, in metres from the top-left corner ----------------------------------

class Canvas:
    def __init__(self, w, h, ppu=PPU):
        self.W, self.H = round(w * ppu), round(h * ppu)
        self.s = self.W * SS / w
        self.img = Image.new("RGBA", (self.W * SS, self.H * SS), (0, 0, 0, 0))

    def pt(self, x, y):
        return (x * self.s, y * self.s)

    def box(self, x0, y0, x1, y1):
        return [x0 * self.s, y0 * self.s, x1 * self.s - 1, y1 * self.s - 1]

    def layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def put(self, layer, mask=None):
        if mask is not None:
            clear = self.layer()
            layer = Image.composite(layer, clear, mask)
        self.img = Image.alpha_composite(self.img, layer)

    def draw(self, fn, mask=None):
        """Draws fn(ImageDraw) on a layer of its own and blends it in."""
        layer = self.layer()
        fn(ImageDraw.Draw(layer))
        self.put(layer, mask)

    def mask(self, fn):
        m = Image.new("L", self.img.size, 0)
        fn(ImageDraw.Draw(m))
        return m

    def shadow(self, fn, dx, dy, blur=0.35, alpha=110):
        m = self.mask(fn)
        m = m.filter(ImageFilter.GaussianBlur(blur * self.s))
        m = m.point(lambda v: v * alpha // 255)
        layer = Image.new("RGBA", self.img.size, (10, 20, 10, 255))
        layer.putalpha(m)
        layer = layer.transform(layer.size, Image.AFFINE, (1, 0, -dx * self.s, 0, 1, -dy * self.s))
        self.img = Image.alpha_composite(self.img, layer)

    def text(self, cx, cy, words, height, colour, max_w=None):
        size = max(4, int(height * self.s))
        font = ImageFont.truetype(FONT, size)
        while max_w and font.getlength(words) > max_w * self.s and size > 4:
            size -= 2
            font = ImageFont.truetype(FONT, size)
        self.draw(lambda d: d.text(self.pt(cx, cy), words, fill=colour, font=font, anchor="mm"))

    def result(self):
        return self.img.resize((self.W, self.H), Image.LANCZOS)


def rounded(c, x0, y0, x1, y1, r, **kw):
    return lambda d: d.rounded_rectangle(c.box(x0, y0, x1, y1), radius=r * c.s, **kw)


def poly(c, points, **kw):
    return lambda d: d.polygon([c.pt(x, y) for x, y in points], **kw)


# --- Ground tiles (pixel exact, seamless) -----------------------------------------------

def noise(w, h, sigma, seed, blur=0):
    """Grey noise around 128 that tiles seamlessly, smoothed by `blur` pixels."""
    random.seed(seed)
    img = Image.effect_noise((w, h), sigma)
    if blur:
        big = Image.new("L", (w * 3, h * 3))
        for i in range(3):
            for j in range(3):
                big.paste(img, (i * w, j * h))
        img = big.filter(ImageFilter.GaussianBlur(blur)).crop((w, h, 2 * w, 2 * h))
    return img


def tinted_noise(w, h, base, spread, seed, blur=0, sigma=40):
    n = noise(w, h, sigma, seed, blur)
    px = n.load()
    img = Image.new("RGB", (w, h))
    out = img.load()
    for y in range(h):
        for x in range(w):
            t = (px[x, y] - 128) / 128 * spread
            out[x, y] = tuple(max(0, min(255, int(v * (1 + t)))) for v in base)
    return img


def pavement():
    w = 16 * PPU
    img = tinted_noise(w, w, (190, 186, 178), 0.05, 1)
    d = ImageDraw.Draw(img)
    random.seed(2)
    slab = 2 * PPU
    for j in range(w // slab):
        for i in range(w // slab):
            f = 1 + random.uniform(-0.05, 0.04)
            box = [i * slab + 1, j * slab + 1, (i + 1) * slab - 1, (j + 1) * slab - 1]
            region = img.crop(box).point(lambda v, f=f: int(min(255, v * f)))
            img.paste(region, box[:2])
            d.line([i * slab, j * slab, (i + 1) * slab - 1, j * slab], fill=(150, 147, 140))
            d.line([i * slab, j * slab, i * slab, (j + 1) * slab - 1], fill=(150, 147, 140))
    save(img, "pavement")


def lawn():
    w = 16 * PPU
    img = tinted_noise(w, w, (98, 156, 72), 0.16, 3, blur=5, sigma=60)
    grain = tinted_noise(w, w, (255, 255, 255), 0.10, 4)
    img = Image.blend(img, Image.composite(img, grain, Image.new("L", (w, w), 200)), 0.0)
    px = img.load()
    g = grain.load()
    for y in range(w):
        for x in range(w):
            f = g[x, y][0] / 255
            px[x, y] = tuple(int(v * f) for v in px[x, y])
    d = ImageDraw.Draw(img)
    random.seed(5)
    for _ in range(26):  # daisies and buttercups
        x, y = random.randrange(2, w - 2), random.randrange(2, w - 2)
        colour = random.choice([(250, 250, 240), (245, 220, 70), (235, 235, 250)])
        d.point([(x, y), (x + 1, y), (x, y + 1)], fill=colour)
    save(img, "lawn")


def asphalt(name="asphalt", base=(64, 65, 70), seed=6):
    w = 16 * PPU
    img = tinted_noise(w, w, base, 0.12, seed)
    save(img, name)
    return img


def road():
    """A north-south road 12 m wide: kerbs and white edge lines; the centre line is apart."""
    w, h = 12 * PPU, 16 * PPU
    img = tinted_noise(w, h, (64, 65, 70), 0.12, 7)
    d = ImageDraw.Draw(img)
    kerb = 4
    for x0 in (0, w - kerb):
        d.rectangle([x0, 0, x0 + kerb - 1, h - 1], fill=(176, 174, 168))
    d.line([kerb, 0, kerb, h - 1], fill=(110, 110, 112))
    d.line([w - kerb - 1, 0, w - kerb - 1, h - 1], fill=(110, 110, 112))
    for x0 in (kerb + 7, w - kerb - 9):
        d.rectangle([x0, 0, x0 + 1, h - 1], fill=(226, 226, 222))
    # A drain by each kerb.
    for x0 in (kerb + 1, w - kerb - 5):
        d.rectangle([x0, 90, x0 + 3, 98], fill=(40, 40, 44))
    save(img, "road_v")
    save(img.rotate(90, expand=True), "road_h")


def centre_line():
    w, h = 5, 8 * PPU
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(img).rectangle([1, h // 4, w - 2, 3 * h // 4 - 1], fill=(240, 240, 232, 255))
    save(img, "line_v")
    save(img.rotate(90, expand=True), "line_h")


def crossing():
    """A zebra crossing over a north-south road: stripes along the traffic."""
    w, h = 12 * PPU, 3 * PPU
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    stripe = 7
    x = 10
    while x + stripe <= w - 10:
        d.rectangle([x, 2, x + stripe - 1, h - 3], fill=(242, 242, 236, 255))
        x += 2 * stripe
    save(img, "crossing_v")
    save(img.rotate(90, expand=True), "crossing_h")


def parking_bay():
    c = Canvas(2.6, 5.2)
    white = (236, 236, 230, 255)
    c.draw(lambda d: d.rectangle(c.box(0, 0, 0.16, 5.2), fill=white))
    c.draw(lambda d: d.rectangle(c.box(2.44, 0, 2.6, 5.2), fill=white))
    c.draw(lambda d: d.rectangle(c.box(0, 0, 2.6, 0.16), fill=white))
    save(c.result(), "bay")


# --- Cars and people ----------------------------------------------------------------------

CAR_SPRITE = gen_cars.CAR_SPRITE


def car():
    """Body (white, for tinting) with wheels and shadow; and its windows and lights."""
    W, H = CAR_SPRITE
    x0, y0 = (W - 2.0) / 2, (H - 4.5) / 2
    x1, y1 = x0 + 2.0, y0 + 4.5
    c = Canvas(W, H)
    c.shadow(rounded(c, x0, y0, x1, y1, 0.55, fill=255), 0.22, 0.3, blur=0.18, alpha=130)
    for wy in (y0 + 0.65, y1 - 1.45):
        for wx in (x0 - 0.1, x1 - 0.3):
            c.draw(rounded(c, wx, wy, wx + 0.4, wy + 0.8, 0.12, fill=(28, 28, 30, 255)))
    c.draw(rounded(c, x0, y0, x1, y1, 0.55, fill=(214, 214, 214, 255)))
    c.draw(rounded(c, x0 + 0.12, y0 + 0.1, x1 - 0.12, y1 - 0.1, 0.45, fill=(255, 255, 255, 255)))
    # Mirrors, creases of the bonnet and the roof's edge.
    for mx in (x0 - 0.22, x1 - 0.02):
        c.draw(rounded(c, mx, y0 + 1.45, mx + 0.24, y0 + 1.7, 0.08, fill=(200, 200, 200, 255)))
    c.draw(lambda d: d.line([c.pt(x0 + 0.55, y0 + 0.35), c.pt(x0 + 0.6, y0 + 1.2)],
                            fill=(232, 232, 232, 255), width=int(0.05 * c.s)))
    c.draw(lambda d: d.line([c.pt(x1 - 0.55, y0 + 0.35), c.pt(x1 - 0.6, y0 + 1.2)],
                            fill=(232, 232, 232, 255), width=int(0.05 * c.s)))
    c.draw(rounded(c, x0 + 0.3, y0 + 1.75, x1 - 0.3, y1 - 1.1, 0.3, outline=(220, 220, 220, 255),
                   width=int(0.06 * c.s)))
    save(c.result(), "car_body")

    g = Canvas(W, H)
    glass = (38, 52, 70, 255)
    g.draw(poly(g, [(x0 + 0.3, y0 + 1.75), (x1 - 0.3, y0 + 1.75), (x1 - 0.18, y0 + 1.25),
                    (x0 + 0.18, y0 + 1.25)], fill=glass))
    g.draw(poly(g, [(x0 + 0.35, y1 - 1.1), (x1 - 0.35, y1 - 1.1), (x1 - 0.25, y1 - 0.75),
                    (x0 + 0.25, y1 - 0.75)], fill=glass))
    for sx0, sx1 in ((x0 + 0.14, x0 + 0.3), (x1 - 0.3, x1 - 0.14)):
        g.draw(lambda d, a=sx0, b=sx1: d.rectangle(g.box(a, y0 + 1.9, b, y1 - 1.25), fill=glass))
    g.draw(poly(g, [(x0 + 0.45, y0 + 1.7), (x0 + 0.75, y0 + 1.7), (x0 + 1.05, y0 + 1.3),
                    (x0 + 0.75, y0 + 1.3)], fill=(150, 175, 200, 200)))
    for lx in (x0 + 0.15, x1 - 0.6):
        g.draw(rounded(g, lx, y0 + 0.06, lx + 0.45, y0 + 0.28, 0.1, fill=(255, 246, 200, 255)))
        g.draw(rounded(g, lx, y1 - 0.26, lx + 0.45, y1 - 0.06, 0.08, fill=(200, 30, 30, 255)))
    save(g.result(), "car_glass")


def person():
    """Someone seen from above: shoulders (white, tinted with the shirt) and a head."""
    S = 2.0
    c = Canvas(S, S, ppu=PPU * 2)
    c.shadow(lambda d: d.ellipse(c.box(0.25, 0.55, 1.75, 1.45), fill=255), 0.15, 0.2, 0.12, 120)
    c.draw(lambda d: d.ellipse(c.box(0.25, 0.55, 1.75, 1.45), fill=(200, 200, 200, 255)))
    c.draw(lambda d: d.ellipse(c.box(0.33, 0.6, 1.67, 1.38), fill=(255, 255, 255, 255)))
    for ax in (0.12, 1.6):  # arms
        c.draw(lambda d, a=ax: d.ellipse(c.box(a, 0.75, a + 0.3, 1.3), fill=(225, 225, 225, 255)))
    save(c.result(), "person_body")
    h = Canvas(S, S, ppu=PPU * 2)
    h.draw(lambda d: d.ellipse(h.box(0.62, 0.55, 1.38, 1.31), fill=(233, 190, 150, 255)))
    h.draw(lambda d: d.chord(h.box(0.6, 0.6, 1.4, 1.36), 0, 180, fill=(70, 45, 30, 255)))
    h.draw(lambda d: d.ellipse(h.box(0.92, 0.47, 1.08, 0.62), fill=(220, 175, 135, 255)))
    save(h.result(), "person_head")


# --- Trees, hedges and bus stops -----------------------------------------------------------

def tree(name, diameter, colour, seed, pine=False):
    S = diameter + 1.6
    c = Canvas(S, S)
    cx = cy = (S - 0.6) / 2
    r = diameter / 2
    random.seed(seed)
    blobs = [(cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a), r * random.uniform(0.5, 0.62))
             for a in [k * 2 * math.pi / 7 + random.uniform(-0.2, 0.2) for k in range(7)]]
    blobs.append((cx, cy, r * 0.62))

    def crown(d, grow=0.0, fill=255):
        for x, y, br in blobs:
            d.ellipse(c.box(x - br - grow, y - br - grow, x + br + grow, y + br + grow), fill=fill)

    c.shadow(lambda d: crown(d), 0.55, 0.7, blur=0.3, alpha=120)
    c.draw(lambda d: crown(d, fill=shade(colour, 0.62) + (255,)))
    for x, y, br in blobs:
        # Each clump lit from the upper left.
        c.draw(lambda d, x=x, y=y, br=br: d.ellipse(
            c.box(x - br * 0.9, y - br * 0.9, x + br * 0.75, y + br * 0.75), fill=colour + (255,)))
        c.draw(lambda d, x=x, y=y, br=br: d.ellipse(
            c.box(x - br * 0.7, y - br * 0.7, x + br * 0.1, y + br * 0.1),
            fill=shade(colour, 1.25) + (200,)))
    if pine:
        for k in range(8):
            a = k * math.pi / 4
            c.draw(lambda d, a=a: d.line([c.pt(cx, cy), c.pt(cx + r * 0.9 * math.cos(a),
                                                              cy + r * 0.9 * math.sin(a))],
                                         fill=shade(colour, 0.7) + (255,), width=int(0.1 * c.s)))
    save(c.result(), name)


def hedge():
    L, T = 4.0, 1.6
    c = Canvas(L, T)
    green = (58, 112, 50)
    random.seed(9)

    def body(d, fill):
        d.rounded_rectangle(c.box(-0.3, 0.15, L + 0.3, T - 0.35), radius=0.5 * c.s, fill=fill)

    c.shadow(lambda d: body(d, 255), 0.0, 0.3, blur=0.12, alpha=120)
    c.draw(lambda d: body(d, shade(green, 0.8) + (255,)))
    for k in range(14):
        x = (k + 0.5) * L / 14
        y = random.uniform(0.45, 0.85)
        rr = random.uniform(0.3, 0.42)
        c.draw(lambda d, x=x, y=y, rr=rr: d.ellipse(c.box(x - rr, y - rr, x + rr, y + rr),
                                                    fill=shade(green, random.uniform(0.95, 1.25)) + (255,)))
    img = c.result()
    save(img, "hedge_h")
    save(img.rotate(90, expand=True), "hedge_v")


def bus_shelter():
    W, H = 5.2, 2.0
    c = Canvas(W, H)
    c.shadow(rounded(c, 0.35, 0.3, 4.85, 1.5, 0.15, fill=255), 0.25, 0.35, blur=0.15)
    c.draw(rounded(c, 0.35, 0.3, 4.85, 1.5, 0.15, fill=(40, 70, 120, 255)))
    c.draw(rounded(c, 0.5, 0.42, 4.7, 1.38, 0.1, fill=(150, 195, 230, 230)))
    for k in range(1, 4):
        x = 0.5 + k * 4.2 / 4
        c.draw(lambda d, x=x: d.line([c.pt(x, 0.42), c.pt(x, 1.38)], fill=(40, 70, 120, 255),
                                     width=int(0.07 * c.s)))
    # The stop's sign: a roundel on its post.
    c.draw(lambda d: d.ellipse(c.box(4.35, 0.85, 5.15, 1.65), fill=(200, 30, 40, 255)))
    c.draw(lambda d: d.ellipse(c.box(4.5, 1.0, 5.0, 1.5), fill=(255, 255, 255, 255)))
    c.draw(lambda d: d.rectangle(c.box(4.38, 1.18, 5.12, 1.32), fill=(30, 50, 130, 255)))
    save(c.result(), "bus_shelter")


def bay_marking(name, fill, line, words):
    """A painted bay over a trigger zone (6 m or 10 m square), see-through."""
    S = 6.0
    c = Canvas(S, S)
    c.draw(lambda d: d.rectangle(c.box(0, 0, S, S), fill=fill))
    dash, w = 0.7, 0.18
    for k in range(int(S / dash)):
        if k % 2:
            continue
        a, b = k * dash, min(S, (k + 1) * dash)
        c.draw(lambda d, a=a, b=b: (d.rectangle(c.box(a, 0, b, w), fill=line),
                                    d.rectangle(c.box(a, S - w, b, S), fill=line),
                                    d.rectangle(c.box(0, a, w, b), fill=line),
                                    d.rectangle(c.box(S - w, a, S, b), fill=line)))
    c.text(S / 2, S / 2 + 1.1, words, 1.1, line, max_w=S - 1.2)
    save(c.result(), name)


# --- Buildings ------------------------------------------------------------------------------

MARGIN = gen_cars.ART_MARGIN  # around each building, for its shadow, awnings and signs


def facet_lines(c, points, colour, step, vertical):
    """Rows of tiles on a roof face: lines across it every `step` metres."""
    m = c.mask(poly(c, points, fill=255))
    xs, ys = [p[0] for p in points], [p[1] for p in points]

    def lines(d):
        if vertical:
            x = min(xs)
            while x < max(xs):
                d.line([c.pt(x, min(ys)), c.pt(x, max(ys))], fill=colour, width=max(1, int(0.06 * c.s)))
                x += step
        else:
            y = min(ys)
            while y < max(ys):
                d.line([c.pt(min(xs), y), c.pt(max(xs), y)], fill=colour, width=max(1, int(0.06 * c.s)))
                y += step

    c.draw(lines, mask=m)


def hip_roof(c, x0, y0, x1, y1, colour, ridge_axis=None):
    w, h = x1 - x0, y1 - y0
    horizontal = ridge_axis == "x" if ridge_axis else w >= h
    lit, dark = shade(colour, 1.18) + (255,), shade(colour, 0.72) + (255,)
    mid_lit, mid_dark = shade(colour, 1.05) + (255,), shade(colour, 0.85) + (255,)
    if horizontal:
        r = h / 2
        yc = y0 + r
        top = [(x0, y0), (x1, y0), (x1 - r, yc), (x0 + r, yc)]
        bottom = [(x0, y1), (x1, y1), (x1 - r, yc), (x0 + r, yc)]
        left = [(x0, y0), (x0 + r, yc), (x0, y1)]
        right = [(x1, y0), (x1 - r, yc), (x1, y1)]
        faces = [(top, lit, False), (bottom, dark, False), (left, mid_lit, True), (right, mid_dark, True)]
        ridge = [(x0 + r, yc), (x1 - r, yc)]
    else:
        r = w / 2
        xc = x0 + r
        left = [(x0, y0), (xc, y0 + r), (xc, y1 - r), (x0, y1)]
        right = [(x1, y0), (xc, y0 + r), (xc, y1 - r), (x1, y1)]
        top = [(x0, y0), (x1, y0), (xc, y0 + r)]
        bottom = [(x0, y1), (x1, y1), (xc, y1 - r)]
        faces = [(left, lit, True), (right, dark, True), (top, mid_lit, False), (bottom, mid_dark, False)]
        ridge = [(xc, y0 + r), (xc, y1 - r)]
    for pts, fill, vertical in faces:
        c.draw(poly(c, pts, fill=fill))
        facet_lines(c, pts, shade(fill, 0.86) + (255,), 0.55, vertical)
    c.draw(lambda d: d.line([c.pt(*ridge[0]), c.pt(*ridge[1])], fill=shade(colour, 0.55) + (255,),
                            width=int(0.16 * c.s)))
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), outline=shade(colour, 0.5) + (255,),
                                 width=int(0.1 * c.s)))


def gable_roof(c, x0, y0, x1, y1, colour, along_x=True, step=0.55):
    if along_x:
        ym = (y0 + y1) / 2
        a, b = [(x0, y0), (x1, y0), (x1, ym), (x0, ym)], [(x0, ym), (x1, ym), (x1, y1), (x0, y1)]
        ridge = [(x0, ym), (x1, ym)]
    else:
        xm = (x0 + x1) / 2
        a, b = [(x0, y0), (xm, y0), (xm, y1), (x0, y1)], [(xm, y0), (x1, y0), (x1, y1), (xm, y1)]
        ridge = [(xm, y0), (xm, y1)]
    for pts, f in ((a, 1.15), (b, 0.75)):
        fill = shade(colour, f) + (255,)
        c.draw(poly(c, pts, fill=fill))
        facet_lines(c, pts, shade(fill, 0.86) + (255,), step, vertical=not along_x)
    c.draw(lambda d: d.line([c.pt(*ridge[0]), c.pt(*ridge[1])], fill=shade(colour, 0.55) + (255,),
                            width=int(0.18 * c.s)))
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), outline=shade(colour, 0.5) + (255,),
                                 width=int(0.1 * c.s)))


def flat_roof(c, x0, y0, x1, y1, colour):
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), fill=shade(colour, 1.12) + (255,)))
    c.draw(lambda d: d.rectangle(c.box(x0 + 0.45, y0 + 0.45, x1 - 0.45, y1 - 0.45),
                                 fill=shade(colour, 0.9) + (255,)))
    # The parapet's inner shadow, cast from the upper left.
    c.draw(lambda d: d.rectangle(c.box(x0 + 0.45, y0 + 0.45, x1 - 0.45, y0 + 0.75),
                                 fill=(0, 0, 0, 45)))
    c.draw(lambda d: d.rectangle(c.box(x0 + 0.45, y0 + 0.75, x0 + 0.75, y1 - 0.45),
                                 fill=(0, 0, 0, 45)))
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), outline=shade(colour, 0.55) + (255,),
                                 width=int(0.1 * c.s)))


def ac_unit(c, x, y):
    c.shadow(lambda d: d.rectangle(c.box(x, y, x + 1.6, y + 1.2), fill=255), 0.25, 0.3, 0.1, 120)
    c.draw(lambda d: d.rectangle(c.box(x, y, x + 1.6, y + 1.2), fill=(205, 208, 210, 255),
                                 outline=(120, 120, 125, 255), width=int(0.06 * c.s)))
    c.draw(lambda d: d.ellipse(c.box(x + 0.35, y + 0.15, x + 1.25, y + 1.05), fill=(90, 92, 96, 255)))


def skylight(c, x0, y0, x1, y1):
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), fill=(120, 170, 210, 255),
                                 outline=(60, 70, 80, 255), width=int(0.08 * c.s)))
    c.draw(poly(c, [(x0 + 0.2, y1 - 0.2), (x0 + (x1 - x0) * 0.4, y0 + 0.2),
                    (x0 + (x1 - x0) * 0.55, y0 + 0.2), (x0 + 0.45, y1 - 0.2)],
                fill=(200, 225, 245, 160)))


def chimney(c, x, y):
    c.shadow(lambda d: d.rectangle(c.box(x, y, x + 0.9, y + 0.9), fill=255), 0.35, 0.45, 0.1, 130)
    c.draw(lambda d: d.rectangle(c.box(x, y, x + 0.9, y + 0.9), fill=(150, 80, 60, 255),
                                 outline=(90, 50, 40, 255), width=int(0.06 * c.s)))
    c.draw(lambda d: d.rectangle(c.box(x + 0.25, y + 0.25, x + 0.65, y + 0.65), fill=(40, 30, 30, 255)))


def sign(c, cx, cy, words, board, ink, height=1.2):
    font = ImageFont.truetype(FONT, int(height * 0.75 * c.s))
    width = font.getlength(words) / c.s + 1.0
    x0, x1 = cx - width / 2, cx + width / 2
    y0, y1 = cy - height / 2, cy + height / 2
    c.shadow(lambda d: d.rectangle(c.box(x0, y0, x1, y1), fill=255), 0.2, 0.3, 0.1, 140)
    c.draw(lambda d: d.rounded_rectangle(c.box(x0, y0, x1, y1), radius=0.15 * c.s, fill=board + (255,),
                                         outline=shade(board, 0.5) + (255,), width=int(0.08 * c.s)))
    c.draw(lambda d: d.text(c.pt(cx, cy), words, fill=ink + (255,), font=font, anchor="mm"))


def awning(c, x0, x1, y, depth, a, b):
    """A striped awning hanging from the front (south) wall at y."""
    n = max(2, int((x1 - x0) / 0.8))
    step = (x1 - x0) / n
    c.shadow(lambda d: d.rectangle(c.box(x0, y, x1, y + depth), fill=255), 0.2, 0.4, 0.12, 130)
    for k in range(n):
        colour = (a if k % 2 == 0 else b) + (255,)
        xa = x0 + k * step
        c.draw(lambda d, xa=xa, colour=colour: (
            d.rectangle(c.box(xa, y, xa + step, y + depth), fill=colour),
            d.pieslice(c.box(xa, y + depth - step / 2, xa + step, y + depth + step / 2), 0, 180,
                       fill=colour)))


def scrap_yard(c, x0, y0, x1, y1):
    random.seed(11)
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), fill=(128, 112, 92, 255)))
    for _ in range(300):
        x, y = random.uniform(x0, x1), random.uniform(y0, y1)
        g = random.randint(90, 150)
        c.draw(lambda d, x=x, y=y, g=g: d.ellipse(c.box(x, y, x + 0.15, y + 0.15), fill=(g, g - 10, g - 25, 255)))
    rust = [(150, 70, 40), (110, 100, 90), (90, 110, 120), (160, 140, 60), (120, 60, 60), (80, 90, 70)]
    for k in range(9):  # wrecks in rows
        x = x0 + 2.0 + (k % 3) * 6.5 + random.uniform(-0.5, 0.5)
        y = y0 + 2.5 + (k // 3) * 6.0 + random.uniform(-0.4, 0.4)
        col = random.choice(rust)
        c.shadow(rounded(c, x, y, x + 4.2, y + 1.9, 0.4, fill=255), 0.2, 0.3, 0.12, 120)
        c.draw(rounded(c, x, y, x + 4.2, y + 1.9, 0.4, fill=col + (255,)))
        c.draw(rounded(c, x + 1.3, y + 0.3, x + 2.9, y + 1.6, 0.2, fill=(45, 50, 55, 255)))
    for k in range(5):  # stacks of tyres
        x, y = x1 - 3.2, y0 + 2 + k * 3.6
        c.draw(lambda d, x=x, y=y: d.ellipse(c.box(x, y, x + 2.2, y + 2.2), fill=(25, 25, 28, 255)))
        c.draw(lambda d, x=x, y=y: d.ellipse(c.box(x + 0.7, y + 0.7, x + 1.5, y + 1.5), fill=(95, 95, 98, 255)))
    c.draw(lambda d: d.rectangle(c.box(x0, y0, x1, y1), outline=(170, 170, 175, 255), width=int(0.14 * c.s)))
    for k in range(int((x1 - x0) / 2) + 1):
        for yy in (y0, y1):
            x = x0 + k * 2
            c.draw(lambda d, x=x, yy=yy: d.rectangle(c.box(x - 0.12, yy - 0.12, x + 0.12, yy + 0.12),
                                                       fill=(90, 90, 95, 255)))


def church(c, x0, y0, x1, y1, colour):
    tower = 6.0
    gable_roof(c, x0 + 1.5, y0, x1 - 1.5, y1 - tower + 0.5, (150, 80, 65), along_x=False)
    tx0, ty0 = (x0 + x1) / 2 - tower / 2, y1 - tower
    tx1, ty1 = tx0 + tower, y1
    c.shadow(lambda d: d.rectangle(c.box(tx0, ty0, tx1, ty1), fill=255), 1.0, 1.3, 0.3, 130)
    cx, cy = (tx0 + tx1) / 2, (ty0 + ty1) / 2
    for pts, f in (([(tx0, ty0), (tx1, ty0), (cx, cy)], 1.15), ([(tx0, ty0), (cx, cy), (tx0, ty1)], 1.0),
                   ([(tx1, ty0), (tx1, ty1), (cx, cy)], 0.7), ([(tx0, ty1), (tx1, ty1), (cx, cy)], 0.8)):
        c.draw(poly(c, pts, fill=shade(colour, f) + (255,)))
    c.draw(lambda d: d.rectangle(c.box(tx0, ty0, tx1, ty1), outline=shade(colour, 0.5) + (255,),
                                 width=int(0.1 * c.s)))
    gold = (230, 190, 60, 255)
    c.draw(lambda d: d.rectangle(c.box(cx - 0.12, cy - 0.7, cx + 0.12, cy + 0.7), fill=gold))
    c.draw(lambda d: d.rectangle(c.box(cx - 0.45, cy - 0.35, cx + 0.45, cy - 0.12), fill=gold))


def building(name, size, colour_hex):
    w, h = size
    colour = rgb(colour_hex)
    c = Canvas(w + 2 * MARGIN, h + 2 * MARGIN)
    x0, y0, x1, y1 = MARGIN, MARGIN, MARGIN + w, MARGIN + h
    yard = name == "Junkyard Yard"
    if not yard:
        c.shadow(lambda d: d.rectangle(c.box(x0, y0, x1, y1), fill=255), 0.9, 1.2, blur=0.35, alpha=120)
    if name == "Office Building":
        flat_roof(c, x0, y0, x1, y1, (150, 160, 172))
        skylight(c, x0 + 2, y0 + 2, x1 - 2, y0 + 5)
        for k in range(3):
            ac_unit(c, x0 + 2.5 + k * 2.6, y1 - 6)
        c.draw(lambda d: d.rectangle(c.box(x0, y1 - 1.4, x1, y1), fill=(40, 90, 160, 255)))
        for k in range(8):
            xa = x0 + 0.6 + k * (w - 1.2) / 8
            c.draw(lambda d, xa=xa: d.rectangle(c.box(xa + 0.1, y1 - 1.2, xa + (w - 1.2) / 8 - 0.1, y1 - 0.2),
                                                 fill=(140, 190, 235, 255)))
        sign(c, x0 + w / 2, y1 + 0.1, "CAR DEALER", (200, 35, 40), (255, 255, 255), 1.5)
    elif name == "Auction House":
        hip_roof(c, x0, y0, x1, y1, colour)
        sign(c, x0 + w / 2, y1 + 0.1, "AUCTION", (110, 25, 30), (240, 200, 90), 1.5)
    elif yard:
        scrap_yard(c, x0, y0, x1, y1)
        sign(c, x0 + w / 2, y1 + 0.1, "SCRAP YARD", (240, 200, 40), (30, 30, 30), 1.4)
    elif name == "Market Hall":
        gable_roof(c, x0, y0, x1, y1 - 3, colour)
        skylight(c, x0 + 3, y0 + (h - 3) / 2 - 0.5, x1 - 3, y0 + (h - 3) / 2 + 0.5)
        awning(c, x0, x1, y1 - 3, 2.6, (40, 140, 70), (245, 245, 235))
        sign(c, x0 + w / 2, y1 - 4.2, "MARKET", (40, 120, 60), (255, 255, 255), 1.5)
    elif name == "Corner Shop":
        flat_roof(c, x0, y0, x1, y1 - 2, colour)
        ac_unit(c, x0 + 2, y0 + 2)
        awning(c, x0 + 0.5, x1 - 0.5, y1 - 2, 2.2, (30, 120, 60), (245, 245, 235))
        sign(c, x0 + w / 2, y1 - 3.2, "SHOP", (30, 110, 55), (255, 255, 255), 1.3)
    elif name == "Flats":
        flat_roof(c, x0, y0, x1, y1, colour)
        for j in range(3):
            for i in range(2):
                skylight(c, x0 + 2.5 + i * 9, y0 + 3 + j * 7, x0 + 6.5 + i * 9, y0 + 5 + j * 7)
        c.shadow(lambda d: d.rectangle(c.box(x0 + 8, y0 + 9, x0 + 12, y0 + 14), fill=255), 0.6, 0.8, 0.2, 130)
        flat_roof(c, x0 + 8, y0 + 9, x0 + 12, y0 + 14, shade(colour, 0.9))
    elif name == "Garage":
        gable_roof(c, x0, y0, x1, y1, colour, along_x=True, step=0.35)
        sign(c, x0 + w / 2, y0 - 0.1, "GARAGE", (30, 70, 150), (255, 255, 255), 1.4)
    elif name.startswith("House"):
        hip_roof(c, x0, y0, x1, y1, colour)
        chimney(c, x0 + w * 0.68, y0 + h * 0.2)
    elif name == "School":
        hip_roof(c, x0, y0, x1, y1, colour)
        skylight(c, x0 + w / 2 - 1.2, y0 + 1, x0 + w / 2 + 1.2, y0 + 2.6)
        sign(c, x0 + w / 2, y0 - 0.1, "SCHOOL", (30, 40, 100), (250, 210, 60), 1.4)
    elif name == "Warehouse":
        gable_roof(c, x0, y0, x1, y1, colour, along_x=True, step=0.3)
        for k in range(3):
            skylight(c, x0 + 3 + k * 7.5, y0 + 2, x0 + 6 + k * 7.5, y0 + 3.4)
    elif name == "Church":
        church(c, x0, y0, x1, y1, colour)
    else:
        flat_roof(c, x0, y0, x1, y1, colour)
    save(c.result(), gen_cars.building_art(name))


# --- The travel panel's bus -------------------------------------------------------------------

def bus_side():
    """A bus seen from its side, driving to the right."""
    W, H = 12.0, 4.6
    c = Canvas(W, H, ppu=40)
    body = (235, 185, 40)
    c.shadow(lambda d: d.ellipse(c.box(0.4, 3.95, 11.6, 4.5), fill=255), 0, 0, 0.15, 110)
    c.draw(rounded(c, 0.3, 0.4, 11.7, 3.6, 0.45, fill=body + (255,)))
    c.draw(lambda d: d.rectangle(c.box(0.3, 2.65, 11.7, 3.0), fill=(40, 90, 160, 255)))
    c.draw(rounded(c, 0.3, 0.4, 11.7, 0.75, 0.3, fill=shade(body, 1.25) + (255,)))
    for k in range(5):  # windows
        x = 1.0 + k * 1.65
        c.draw(rounded(c, x, 1.0, x + 1.3, 2.2, 0.12, fill=(60, 90, 120, 255)))
        c.draw(poly(c, [(x + 0.15, 2.1), (x + 0.55, 1.1), (x + 0.8, 1.1), (x + 0.4, 2.1)],
                    fill=(180, 210, 235, 150)))
    c.draw(rounded(c, 10.35, 1.0, 11.45, 2.3, 0.15, fill=(60, 90, 120, 255)))  # windscreen
    c.draw(rounded(c, 9.5, 1.0, 10.2, 3.3, 0.08, fill=(70, 95, 120, 255), outline=(40, 40, 40, 255),
                   width=int(0.05 * c.s)))  # door
    c.draw(lambda d: d.ellipse(c.box(11.35, 2.7, 11.68, 3.1), fill=(255, 245, 190, 255)))
    c.draw(lambda d: d.rectangle(c.box(0.32, 2.7, 0.55, 3.1), fill=(200, 40, 40, 255)))
    for x in (2.4, 9.0):
        c.draw(lambda d, x=x: d.ellipse(c.box(x - 0.75, 2.9, x + 0.75, 4.4), fill=(30, 30, 32, 255)))
        c.draw(lambda d, x=x: d.ellipse(c.box(x - 0.35, 3.3, x + 0.35, 4.0), fill=(170, 170, 175, 255)))
    c.text(5.0, 3.3, "TOWN BUS", 0.42, (255, 255, 255, 255))
    save(c.result(), "bus_side")


def panel_road():
    img = Image.new("RGBA", (640, 24), (70, 72, 78, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 639, 2], fill=(150, 150, 150, 255))
    for x in range(0, 640, 40):
        d.rectangle([x + 6, 11, x + 26, 13], fill=(235, 235, 230, 255))
    save(img, "panel_road")


def main():
    pavement()
    lawn()
    asphalt()
    asphalt("lot", (80, 81, 86), 8)
    road()
    centre_line()
    crossing()
    parking_bay()
    car()
    person()
    tree("tree_oak", 5.0, (70, 130, 55), 21)
    tree("tree_birch", 3.6, (110, 160, 70), 22)
    tree("tree_pine", 4.2, (45, 100, 60), 23, pine=True)
    hedge()
    bus_shelter()
    bay_marking("bus_bay", (60, 120, 215, 50), (245, 205, 50, 255), "BUS")
    bay_marking("sale_bay", (46, 158, 91, 60), (255, 255, 255, 235), "")
    oc, osz = gen_cars.OFFICE
    building("Office Building", osz, "#3f6fa0")
    for name, _, _, size, colour in gen_cars.BUILDINGS:
        building(name, size, colour)
    bus_side()
    panel_road()
    return 0


if __name__ == "__main__":
    sys.exit(main())
