#!/usr/bin/python3
"""Draws the cross promotion's pictures: for each of the studio's other games an icon, a
promotional picture and a short moving clip (an animated GIF), plus the dialog's and the rating
prompt's small pictures. Everything is drawn here from shapes; run it again after a change:

    /usr/bin/python3 scripts/draw_promos.py      (Debian's python3-pil)
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "resources")
ART = os.path.join(ROOT, "Cross Promotions", "Art")
CLIPS = os.path.join(ROOT, "Cross Promotions", "Clips")
RATE = os.path.join(ROOT, "Rate Menu")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# slug, title, sky, ground, accent, car colour
GAMES = [
    ("tow_truck_rescue", "TOW TRUCK RESCUE", (255, 170, 90), (70, 74, 86), (250, 210, 60), (220, 60, 50)),
    ("parking_master", "PARKING MASTER", (120, 190, 240), (90, 96, 108), (255, 255, 255), (60, 120, 220)),
    ("car_wash_tycoon", "CAR WASH TYCOON", (150, 220, 230), (60, 150, 170), (255, 120, 200), (250, 200, 40)),
    ("highway_racer", "HIGHWAY RACER", (40, 30, 80), (50, 50, 60), (255, 80, 60), (90, 230, 120)),
]


def font(size):
    return ImageFont.truetype(FONT, size)


def car(d, x, y, w, colour, wheel_turn=0.0):
    """A car seen from the side, its body's left edge at x and its wheels standing on y."""
    h = w * 0.28
    dark = tuple(int(c * 0.6) for c in colour)
    d.rounded_rectangle([x, y - h - w * 0.1, x + w, y - w * 0.1], radius=w * 0.06, fill=colour)
    d.polygon([(x + w * 0.22, y - h - w * 0.1), (x + w * 0.34, y - h - w * 0.28),
               (x + w * 0.70, y - h - w * 0.28), (x + w * 0.82, y - h - w * 0.1)], fill=colour)
    d.polygon([(x + w * 0.27, y - h - w * 0.11), (x + w * 0.36, y - h - w * 0.24),
               (x + w * 0.50, y - h - w * 0.24), (x + w * 0.50, y - h - w * 0.11)], fill=(170, 220, 250))
    d.polygon([(x + w * 0.53, y - h - w * 0.11), (x + w * 0.53, y - h - w * 0.24),
               (x + w * 0.68, y - h - w * 0.24), (x + w * 0.77, y - h - w * 0.11)], fill=(170, 220, 250))
    d.line([(x + w * 0.05, y - h * 0.75), (x + w * 0.95, y - h * 0.75)], fill=dark, width=max(2, int(w * 0.02)))
    for cx in (x + w * 0.2, x + w * 0.8):
        r = w * 0.11
        d.ellipse([cx - r, y - w * 0.1 - r, cx + r, y - w * 0.1 + r], fill=(25, 25, 30))
        d.ellipse([cx - r * 0.5, y - w * 0.1 - r * 0.5, cx + r * 0.5, y - w * 0.1 + r * 0.5], fill=(190, 190, 200))
        a = wheel_turn
        d.line([(cx + math.cos(a) * r * 0.45, y - w * 0.1 + math.sin(a) * r * 0.45),
                (cx - math.cos(a) * r * 0.45, y - w * 0.1 - math.sin(a) * r * 0.45)], fill=(60, 60, 70), width=3)


def scene(size, game, t):
    """The game's picture at time t (0..1 of a loop): sky, ground, road, the moving car."""
    slug, title, sky, ground, accent, colour = game
    w, h = size
    img = Image.new("RGB", size, sky)
    d = ImageDraw.Draw(img)
    for i in range(h // 2):  # the sky darkens towards the top
        k = 0.75 + 0.25 * i / (h / 2)
        d.line([(0, i), (w, i)], fill=tuple(int(c * k) for c in sky))
    if slug == "highway_racer":
        for i in range(40):
            sx = (i * 97) % w
            sy = (i * 53) % (h // 2)
            d.ellipse([sx, sy, sx + 3, sy + 3], fill=(255, 255, 230))
    else:
        sun = (w * 0.8, h * 0.22)
        d.ellipse([sun[0] - h * 0.1, sun[1] - h * 0.1, sun[0] + h * 0.1, sun[1] + h * 0.1], fill=(255, 240, 170))
    # hills behind, moving slowly
    for k, shade in ((0.3, 0.8), (0.6, 0.65)):
        pts = [(0, h * 0.62)]
        for x in range(0, w + 20, 20):
            pts.append((x, h * (0.52 + 0.05 * k) - math.sin((x / w + t * k) * math.pi * 4) * h * 0.05))
        pts.append((w, h * 0.62))
        d.polygon(pts, fill=tuple(int(c * shade) for c in ground))
    road_top = h * 0.62
    d.rectangle([0, road_top, w, h], fill=ground)
    d.rectangle([0, road_top, w, road_top + h * 0.03], fill=tuple(min(255, c + 60) for c in ground))
    dash = w / 6
    for i in range(8):
        x = (i * dash - t * dash * 3) % (w + dash) - dash
        d.rectangle([x, h * 0.82, x + dash * 0.5, h * 0.84], fill=accent)
    car_w = w * 0.36
    bob = math.sin(t * math.pi * 12) * h * 0.004
    cx = w * 0.1 + (w * 0.5) * (0.5 - 0.5 * math.cos(t * math.pi * 2))
    if slug == "tow_truck_rescue":
        # the truck tows a broken car
        car(d, cx - car_w * 0.9, h * 0.92 + bob, car_w * 0.8, (150, 150, 160), t * 40)
        d.line([(cx - car_w * 0.1, h * 0.8), (cx + car_w * 0.05, h * 0.75)], fill=(40, 40, 40), width=4)
    if slug == "car_wash_tycoon":
        for i in range(14):
            bx = (i * 71 + t * 300) % w
            by = h * 0.3 + (i * 37) % int(h * 0.3)
            r = 6 + (i % 4) * 4
            d.ellipse([bx - r, by - r, bx + r, by + r], outline=(255, 255, 255), width=3)
    car(d, cx, h * 0.92 + bob, car_w, colour, t * 40)
    if slug == "parking_master":
        px = w * 0.78
        d.rectangle([px, road_top + h * 0.06, px + w * 0.18, h * 0.95], outline=accent, width=5)
        d.text((px + w * 0.09, road_top + h * 0.16), "P", font=font(int(h * 0.12)), fill=accent, anchor="mm")
    return img


def title_banner(img, game):
    d = ImageDraw.Draw(img)
    w, h = img.size
    f = font(int(h * 0.11))
    d.text((w * 0.05 + 3, h * 0.06 + 3), game[1], font=f, fill=(0, 0, 0))
    d.text((w * 0.05, h * 0.06), game[1], font=f, fill=game[4])


def icon(game):
    slug, title, sky, ground, accent, colour = game
    img = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, 255, 255], radius=48, fill=sky + (255,))
    d.rounded_rectangle([0, 150, 255, 255], radius=48, fill=ground + (255,))
    d.rectangle([0, 150, 255, 200], fill=ground + (255,))
    car(d, 28, 215, 200, colour)
    initials = "".join(word[0] for word in title.split()[:2])
    d.text((128, 62), initials, font=font(76), fill=accent + (255,), anchor="mm", stroke_width=4,
           stroke_fill=(20, 20, 30))
    return img


def star(active):
    img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pts = []
    for i in range(10):
        r = 60 if i % 2 == 0 else 25
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((64 + math.cos(a) * r, 66 + math.sin(a) * r))
    if active:
        d.polygon(pts, fill=(255, 196, 40), outline=(190, 120, 10))
    else:
        d.polygon(pts, fill=(70, 76, 90), outline=(140, 146, 160))
    return img


def gift():
    img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rectangle([16, 50, 112, 118], fill=(230, 60, 80))
    d.rectangle([10, 36, 118, 56], fill=(250, 90, 110))
    d.rectangle([56, 36, 72, 118], fill=(255, 210, 60))
    d.ellipse([34, 12, 64, 40], outline=(255, 210, 60), width=7)
    d.ellipse([64, 12, 94, 40], outline=(255, 210, 60), width=7)
    return img


def cross():
    img = Image.new("RGBA", (96, 96), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([2, 2, 94, 94], fill=(30, 30, 36))
    d.line([(30, 30), (66, 66)], fill=(255, 255, 255), width=10)
    d.line([(66, 30), (30, 66)], fill=(255, 255, 255), width=10)
    return img


def ad_logo():
    img = Image.new("RGBA", (96, 48), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, 95, 47], radius=10, fill=(250, 200, 40))
    d.text((48, 24), "AD", font=font(30), fill=(30, 30, 36), anchor="mm")
    return img


def download():
    img = Image.new("RGBA", (240, 72), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, 239, 71], radius=20, fill=(40, 170, 90))
    d.text((120, 36), "INSTALL", font=font(32), fill=(255, 255, 255), anchor="mm")
    return img


def main():
    for folder in (ART, CLIPS, RATE):
        os.makedirs(folder, exist_ok=True)
    for game in GAMES:
        slug = game[0]
        icon(game).save(os.path.join(ART, slug + "_icon.png"))
        promo = scene((960, 540), game, 0.3)
        title_banner(promo, game)
        promo.save(os.path.join(ART, slug + "_promo.png"))
        frames = []
        for i in range(30):
            frame = scene((320, 180), game, i / 30)
            title_banner(frame, game)
            frames.append(frame.convert("P", palette=Image.ADAPTIVE, colors=64))
        frames[0].save(os.path.join(CLIPS, slug + ".gif"), save_all=True, append_images=frames[1:],
                       duration=100, loop=0, optimize=True)
    gift().save(os.path.join(ART, "gift.png"))
    cross().save(os.path.join(ART, "close.png"))
    ad_logo().save(os.path.join(ART, "ad_logo.png"))
    download().save(os.path.join(ART, "install.png"))
    star(True).save(os.path.join(RATE, "star_active.png"))
    star(False).save(os.path.join(RATE, "star_passive.png"))


if __name__ == "__main__":
    main()
