#!/usr/bin/env python3
"""Writes the town: the 32 car templates (data/resources/Cars/Car 01.json .. Car 032.json),
the environment (data/resources/Assets/Environment.json) and the world objects of the
gameplay scene (data/scenes/GamePlay.json). Checks the layout rules before writing:
for-sale spots keep clear of each other, of the start, the boss car, every zone and drop
point, the roads and the buildings; parking spots lie in the lot and outside every zone.
Each drawn thing names its picture (data/art, drawn by scripts/draw_art.py); the trees and
hedges are placed here, clear of every spot, zone, drop point, building and road.

Run from anywhere: python3 scripts/gen_cars.py
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

TOWN = 160.0
ROADS = (-100.0, 0.0, 100.0)
ROAD_WIDTH = 12.0
CAR_SIZE = (2.0, 4.5)

PLAYER_START = (0.0, 30.0)
BOSS_CAR = (8.0, 30.0)

# Trigger zones (centre, size) and drop points of the gameplay scene.
# The sell zone lies beside the office, clear of its walls, open on its other three sides.
OFFICE_ZONE = ((10.0, 10.0), (10.0, 10.0))
BUS_STOPS = [  # name, zone centre, drop point
    ("Office", (-12.0, 12.0), (-12.0, 22.0)),
    ("Auction", (-112.0, 112.0), (-112.0, 122.0)),
    ("Junkyard", (112.0, 112.0), (112.0, 122.0)),
    ("Neighbour01", (-112.0, -88.0), (-112.0, -78.0)),
    ("Neighbour02", (-12.0, -88.0), (-12.0, -78.0)),
    ("Neighbour03", (112.0, -88.0), (112.0, -78.0)),
    ("Market", (88.0, -12.0), (88.0, -22.0)),
]
ZONES = [OFFICE_ZONE] + [(c, (6.0, 6.0)) for _, c, _ in BUS_STOPS]
DROPS = [d for _, _, d in BUS_STOPS]

OFFICE = ((24.0, 24.0), (20.0, 16.0))
LOT = ((65.0, 24.0), (50.0, 32.0))  # x 40..90, y 8..40

# Buildings of the districts: name, centre, size, colour.
BUILDINGS = [  # name, caption, centre, size, colour
    ("Auction House", "Auction House", (-130.0, 135.0), (36.0, 22.0), "#8a6d3b"),
    ("Junkyard Yard", "Junkyard", (135.0, 140.0), (30.0, 24.0), "#6b5d52"),
    ("Market Hall", "Market Hall", (135.0, -35.0), (30.0, 26.0), "#b5651d"),
    ("Corner Shop", "Corner Shop", (-60.0, 30.0), (18.0, 14.0), "#a0522d"),
    ("Flats", "Flats", (-60.0, 70.0), (20.0, 24.0), "#7d7d9c"),
    ("Garage", "Garage", (50.0, 70.0), (22.0, 16.0), "#6e7f80"),
    ("House 1", "House", (-135.0, -130.0), (14.0, 12.0), "#c49a6c"),
    ("House 2", "House", (-125.0, -70.0), (12.0, 10.0), "#b07d62"),
    ("House 3", "House", (-50.0, -135.0), (14.0, 12.0), "#c49a6c"),
    ("House 4", "House", (40.0, -60.0), (14.0, 12.0), "#b07d62"),
    ("House 5", "House", (140.0, -140.0), (14.0, 12.0), "#c49a6c"),
    ("School", "School", (-50.0, -50.0), (26.0, 18.0), "#9c7a54"),
    ("Warehouse", "Warehouse", (50.0, 130.0), (26.0, 18.0), "#707070"),
    ("Church", "Church", (-40.0, 130.0), (16.0, 22.0), "#bba58a"),
]

# The pictures: a building's covers it and a margin for its shadow, awning and sign.
ART_MARGIN = 1.5
CAR_SPRITE = (3.0, 5.5)
# Shirts of the cars' sellers, by car.
SELLER_SHIRTS = ["#3f7cc0", "#c0503f", "#4f9a55", "#8a5fb0", "#d09a30", "#3a8a8a"]


def building_art(name):
    return "building_" + name.lower().replace(" ", "_")


# Catalogue, cheapest first: brand, model, trim, year, top speed (km/h), price, dirt %,
# damage %, colour. A new player (3000, or 4000 after the first-menu bonus) can afford only
# the two cheapest; the dearest take many office sales (each pays price + 2500).
CATALOGUE = [
    ("Tamura", "Breeze", "Classic", 2004, 150, 1500, 72, 55, "#c8b560"),
    ("Kestrel", "Pony", "Hatch", 2006, 160, 2400, 64, 48, "#6f9fd8"),
    ("Arden", "Civet", "Sport", 2008, 175, 4800, 58, 40, "#d35f5f"),
    ("Valmont", "Ruby", "LX", 2009, 180, 5600, 55, 38, "#b03a48"),
    ("Northway", "Trekker", "4x4", 2007, 170, 6500, 66, 35, "#5f7f4f"),
    ("Sorrento", "Vela", "Estate", 2010, 190, 7400, 50, 33, "#8fa3b8"),
    ("Halden", "Bolt", "GTi", 2011, 195, 8300, 47, 30, "#f0c030"),
    ("Corvan", "Ridge", "Pickup", 2009, 165, 9200, 70, 42, "#8b5a2b"),
    ("Tamura", "Sierra", "SE", 2012, 200, 10500, 44, 28, "#4a6fa5"),
    ("Kestrel", "Falcon", "Coupe", 2013, 210, 11800, 40, 26, "#2e8b57"),
    ("Marlin", "Coast", "Cabrio", 2012, 205, 13000, 38, 25, "#40b0c0"),
    ("Arden", "Lynx", "Turbo", 2014, 215, 14500, 36, 22, "#e07b39"),
    ("Valmont", "Opal", "Touring", 2015, 220, 16000, 33, 20, "#d8d8e8"),
    ("Brisk", "Zephyr", "S", 2014, 225, 17500, 35, 21, "#9370db"),
    ("Northway", "Summit", "Limited", 2016, 210, 19000, 30, 18, "#556b2f"),
    ("Halden", "Arrow", "RS", 2016, 235, 21000, 28, 17, "#c0392b"),
    ("Sorrento", "Aurora", "GT", 2017, 240, 23000, 26, 15, "#f4a460"),
    ("Corvan", "Titan", "HD", 2017, 200, 25000, 34, 19, "#2f4f4f"),
    ("Tamura", "Kaze", "GT", 2018, 250, 27000, 24, 14, "#1e90ff"),
    ("Kestrel", "Hawk", "V6", 2018, 255, 29500, 22, 12, "#708090"),
    ("Marlin", "Tide", "Hybrid", 2019, 245, 32000, 20, 11, "#20b2aa"),
    ("Arden", "Panther", "V8", 2019, 265, 34500, 19, 10, "#222222"),
    ("Valmont", "Sapphire", "Grand", 2020, 270, 37000, 17, 9, "#0f52ba"),
    ("Brisk", "Tempest", "R", 2020, 280, 39500, 15, 8, "#ff6347"),
    ("Halden", "Javelin", "Sport", 2021, 290, 42000, 13, 7, "#ffd700"),
    ("Sorrento", "Stella", "Veloce", 2021, 300, 44500, 12, 6, "#dc143c"),
    ("Northway", "Everest", "Platinum", 2022, 260, 47000, 10, 5, "#f5f5f5"),
    ("Corvan", "Vortex", "Turbo", 2022, 320, 50000, 9, 4, "#ff8c00"),
    ("Tamura", "Raijin", "Type R", 2023, 340, 52500, 7, 3, "#e6e6fa"),
    ("Kestrel", "Peregrine", "GTS", 2023, 360, 55000, 6, 2, "#32cd32"),
    ("Marlin", "Riptide", "R", 2024, 390, 57500, 4, 1, "#00ced1"),
    ("Arden", "Phantom", "RS", 2024, 420, 60000, 2, 0, "#8b0000"),
]

# For-sale spots [x, y, rotation], car i on spot i: the two cheapest stand near the start,
# the rest are spread over the seven districts beside the roads.
FOR_SALE = [
    (-10, 40, 0), (12, 46, 180),                                   # start / office
    (-91, 130, 0), (91, 130, 180), (-91, -120, 0), (9, -120, 180),  # one per district ...
    (91, -120, 180), (109, -30, 0), (-10, 62, 0), (-30, 9, 90),
    (-130, 91, 90), (130, 91, -90), (-130, -109, 90), (-9, -140, 0),
    (130, -109, -90), (70, -9, 90), (-45, -9, -90), (-91, 145, 0),
    (91, 145, 180), (-145, -109, 90), (22, -109, 90), (145, -109, -90),
    (109, -55, 0), (-145, 91, 90), (145, 91, -90), (-125, -140, 0),
    (-40, -109, 90), (125, -140, 0), (52, -9, 90), (-120, 120, 0),
    (125, 122, 0), (135, -9, 90),
]

# Parking spots in the lot east of the office: 8 bays by 4 rows.
PARKING = [(43 + 6.4 * c, 12 + 8 * r, 0) for r in range(4) for c in range(8)]


def rect_distance(p, rect):
    (cx, cy), (w, h) = rect
    dx = max(abs(p[0] - cx) - w / 2, 0.0)
    dy = max(abs(p[1] - cy) - h / 2, 0.0)
    return math.hypot(dx, dy)


def on_road(p, half_width):
    return any(abs(p[0] - r) < ROAD_WIDTH / 2 + half_width or
               abs(p[1] - r) < ROAD_WIDTH / 2 + half_width for r in ROADS)


def check_layout():
    errors = []
    assert len(CATALOGUE) == 32 and len(FOR_SALE) == 32 and len(PARKING) == 32
    names = [f"{m} {t} {y}" for _, m, t, y, *_ in CATALOGUE]
    if len(set(names)) != 32:
        errors.append("car names are not unique")
    prices = [c[5] for c in CATALOGUE]
    if prices != sorted(prices) or not (prices[1] <= 4000 < prices[2] and prices[0] + prices[1] <= 4000):
        errors.append("prices: only the two cheapest may be affordable to a new player")
    for i, s in enumerate(FOR_SALE):
        p = s[:2]
        for j, o in enumerate(FOR_SALE[:i]):
            if math.dist(p, o[:2]) < 7:
                errors.append(f"spot {i} is within 7 m of spot {j}")
        for what, q in (("the start", PLAYER_START), ("the boss car", BOSS_CAR)):
            if math.dist(p, q) < 7:
                errors.append(f"spot {i} is within 7 m of {what}")
        for z in ZONES:
            if rect_distance(p, z) < 7:
                errors.append(f"spot {i} is within 7 m of the zone at {z[0]}")
        for d in DROPS:
            if math.dist(p, d) < 7:
                errors.append(f"spot {i} is within 7 m of the drop point {d}")
        if on_road(p, CAR_SIZE[0] / 2 - 0.5):
            errors.append(f"spot {i} stands on a road")
        for n, c, size in [(b[0], b[2], b[3]) for b in BUILDINGS] + [("the office", *OFFICE), ("the lot", *LOT)]:
            if rect_distance(p, (c, size)) < 3:
                errors.append(f"spot {i} is inside or next to {n}")
        if max(abs(p[0]), abs(p[1])) > TOWN - 5:
            errors.append(f"spot {i} is outside the town")
    (lx, ly), (lw, lh) = LOT
    for i, s in enumerate(PARKING):
        if not (lx - lw / 2 + 1 <= s[0] <= lx + lw / 2 - 1 and ly - lh / 2 + 2.25 <= s[1] <= ly + lh / 2 - 2.25):
            errors.append(f"parking spot {i} is outside the lot")
        for z in ZONES:
            if rect_distance(s[:2], z) < 1:
                errors.append(f"parking spot {i} is in a zone")
    for n, _, c, size, _ in BUILDINGS:
        for what, q in [("the start", PLAYER_START)] + [("a drop point", d) for d in DROPS]:
            if rect_distance(q, (c, size)) < 2:
                errors.append(f"{n} covers {what}")
        for z in ZONES:
            if rect_distance(z[0], (c, size)) < z[1][0] / 2 + 2:
                errors.append(f"{n} covers the zone at {z[0]}")
        if on_road(c, 0) or any(abs(c[k] - r) < size[k] / 2 + ROAD_WIDTH / 2 for r in ROADS for k in (0, 1)):
            errors.append(f"{n} stands on a road")
    return errors


def shape(kind, size, colour, order, caption=None):
    s = {"type": "Shape", "shape": kind, "size": list(size), "color": colour, "order": order}
    if caption:
        s["caption"] = caption
    return s


def sprite(image, size=None, tile=None, **extra):
    s = {"type": "Sprite", "image": image}
    if size:
        s["size"] = [round(v, 2) for v in size]
    if tile:
        s["tile"] = list(tile)
    s.update(extra)
    return s


def car_sprite():
    return sprite("car_body", CAR_SPRITE, overlay="car_glass", tintFromShape=True)


def car_template(i, entry):
    brand, model, trim, year, speed, price, dirt, damage, colour = entry
    root = f"Car 0{i + 1}"
    marker, owner = f"{root} Marker", f"{root} Owner"
    return {"objects": [{
        "name": root,
        "components": [
            {"type": "Car", "carIndex": i, "carName": f"{model} {trim} {year}", "brand": brand,
             "year": year, "topSpeed": speed, "priceInCash": price, "DirtValue": dirt,
             "DamageValue": damage, "HUDElement": marker, "CarOwnerHolder": owner},
            {"type": "VehicleController", "acceleration": round((40 + speed / 6) * 0.6),
             "steerRate": 120},
            shape("box", CAR_SIZE, colour, 5, model),
            car_sprite(),
        ],
        "children": [
            {"name": "DriverProbe", "tag": "PlayerVehicle", "active": False,
             "components": [{"type": "Collider", "shape": "box", "size": list(CAR_SIZE)}]},
            {"name": marker, "components": [{"type": "HudNavigationElement", "color": colour}]},
            {"name": owner, "position": [-2.0, 0.5],
             "components": [shape("circle", (0.8, 0.8), "#f2d2a9", 6, "Seller"),
                            sprite("person_body", (1.3, 1.3), overlay="person_head",
                                   tint=SELLER_SHIRTS[i % len(SELLER_SHIRTS)])]},
        ],
    }]}


def clear_of_town(rect, gap):
    """Whether a rectangle (centre, size) keeps `gap` metres from every spot, zone, drop point,
    building, the lot, the start and the boss car."""
    (cx, cy), (w, h) = rect

    def apart(q, margin):
        return rect_distance(q, rect) >= margin

    points = [s[:2] for s in FOR_SALE] + DROPS + [PLAYER_START, BOSS_CAR]
    if not all(apart(q, gap + 2.5) for q in points):
        return False
    for (zc, zs) in ZONES + [b[2:4] for b in BUILDINGS] + [OFFICE, LOT]:
        dx = abs(cx - zc[0]) - (w + zs[0]) / 2
        dy = abs(cy - zc[1]) - (h + zs[1]) / 2
        if max(dx, dy) < gap:
            return False
    return True


def blocks():
    """The lawns between the roads: (x0, x1, y0, y1) of each."""
    edges = [-TOWN] + [v for r in ROADS for v in (r - ROAD_WIDTH / 2, r + ROAD_WIDTH / 2)] + [TOWN]
    spans = [(edges[k] + 3, edges[k + 1] - 3) for k in range(0, len(edges), 2)]
    return [(x0, x1, y0, y1) for (x0, x1) in spans for (y0, y1) in spans]


def trees():
    import random
    rng = random.Random(14)
    kinds = [("tree_oak", 6.6), ("tree_birch", 5.2), ("tree_pine", 5.8)]
    placed = []
    for (x0, x1, y0, y1) in blocks():
        y = y0 + 4
        while y < y1 - 3:
            x = x0 + 4
            while x < x1 - 3:
                p = (x + rng.uniform(-2, 2), y + rng.uniform(-2, 2))
                image, size = kinds[rng.randrange(len(kinds))]
                inside = x0 + 3 <= p[0] <= x1 - 3 and y0 + 3 <= p[1] <= y1 - 3
                spaced = all(math.dist(p, q) >= 7 for q, _, _ in placed)
                if inside and spaced and rng.random() < 0.45 and clear_of_town((p, (4, 4)), 2.0):
                    placed.append((p, image, size))
                x += 9
            y += 9
    return placed


def hedges():
    """Runs of hedge along the inside of each lawn's edges, broken where anything stands."""
    runs = []
    seg = 4.0
    for (x0, x1, y0, y1) in blocks():
        for horizontal, fixed, a, b in ((True, y0 + 1, x0, x1), (True, y1 - 1, x0, x1),
                                        (False, x0 + 1, y0, y1), (False, x1 - 1, y0, y1)):
            n = int((b - a) // seg)
            start = a + ((b - a) - n * seg) / 2
            run = []
            for k in range(n + 1):
                ok = False
                if k < n:
                    c = start + (k + 0.5) * seg
                    centre = (c, fixed) if horizontal else (fixed, c)
                    size = (seg, 1.6) if horizontal else (1.6, seg)
                    ok = clear_of_town((centre, size), 1.5)
                if ok:
                    run.append(k)
                    continue
                if len(run) >= 2:
                    c = start + (run[0] + run[-1] + 1) * seg / 2
                    length = len(run) * seg
                    runs.append((horizontal, (c, fixed) if horizontal else (fixed, c), length))
                run = []
    return runs


def environment():
    # Pavements: a strip along each side of each road and round the town's edge, between
    # the roads and the lawns.
    kids = []
    strips = [r + side * (ROAD_WIDTH / 2 + 1.5) for r in ROADS for side in (-1, 1)]
    strips += [-TOWN + 1.5, TOWN - 1.5]
    for v in strips:
        kids.append({"name": f"Pavement x{v:g}", "position": [v, 0], "components": [
            shape("box", (3, 2 * TOWN), "#bdb9b1", -30), sprite("pavement", tile=(16, 16))]})
        kids.append({"name": f"Pavement y{v:g}", "position": [0, v], "components": [
            shape("box", (2 * TOWN, 3), "#bdb9b1", -30), sprite("pavement", tile=(16, 16))]})
    for r in ROADS:
        kids.append({"name": f"Road x{int(r)}", "position": [r, 0],
                     "components": [shape("box", (ROAD_WIDTH, 2 * TOWN), "#3b3b3f", -20),
                                    sprite("road_v", tile=(ROAD_WIDTH, 16))]})
        kids.append({"name": f"Road y{int(r)}", "position": [0, r],
                     "components": [shape("box", (2 * TOWN, ROAD_WIDTH), "#3b3b3f", -20),
                                    sprite("road_h", tile=(16, ROAD_WIDTH))]})
        kids.append({"name": f"Line x{int(r)}", "position": [r, 0],
                     "components": [shape("box", (0.3, 2 * TOWN), "#e8d36a", -19),
                                    sprite("line_v", (0.4, 2 * TOWN), (0.4, 8))]})
        kids.append({"name": f"Line y{int(r)}", "position": [0, r],
                     "components": [shape("box", (2 * TOWN, 0.3), "#e8d36a", -19),
                                    sprite("line_h", (2 * TOWN, 0.4), (8, 0.4))]})
    # Junctions (plain asphalt over the lines) and a zebra crossing on each of their arms.
    for rx in ROADS:
        for ry in ROADS:
            kids.append({"name": f"Junction {int(rx)} {int(ry)}", "position": [rx, ry],
                         "components": [shape("box", (ROAD_WIDTH, ROAD_WIDTH), "#3b3b3f", -18),
                                        sprite("asphalt", tile=(16, 16))]})
            arm = ROAD_WIDTH / 2 + 2
            for dx, dy, image, size in ((0, arm, "crossing_v", (ROAD_WIDTH, 3)),
                                        (0, -arm, "crossing_v", (ROAD_WIDTH, 3)),
                                        (arm, 0, "crossing_h", (3, ROAD_WIDTH)),
                                        (-arm, 0, "crossing_h", (3, ROAD_WIDTH))):
                kids.append({"name": f"Crossing {int(rx + dx)} {int(ry + dy)}",
                             "position": [rx + dx, ry + dy],
                             "components": [shape("box", size, "#e6e6e0", -17),
                                            sprite(image)]})
    # Lawns between the roads.
    for k, (x0, x1, y0, y1) in enumerate(blocks()):
        kids.append({"name": f"Block {k // 4}{k % 4}", "position": [(x0 + x1) / 2, (y0 + y1) / 2],
                     "components": [shape("box", (x1 - x0, y1 - y0), "#5d9a48", -25),
                                    sprite("lawn", tile=(16, 16))]})
    (lc, ls) = LOT
    kids.append({"name": "Parking Lot", "position": list(lc),
                 "components": [shape("box", ls, "#55555b", -15, "Parking"),
                                sprite("lot", tile=(16, 16))]})
    for k, (x, y, _) in enumerate(PARKING):
        kids.append({"name": f"Bay {k}", "position": [x, y],
                     "components": [shape("box", (2.6, 5.2), "#6a6a70", -14), sprite("bay")]})
    (oc, osz) = OFFICE
    grown = lambda size: (size[0] + 2 * ART_MARGIN, size[1] + 2 * ART_MARGIN)
    kids.append({"name": "Office Building", "position": list(oc),
                 "components": [shape("box", osz, "#3f6fa0", -5, "Dealer Office"),
                                sprite(building_art("Office Building"), grown(osz)),
                                walls(osz)]})
    for n, caption, c, size, colour in BUILDINGS:
        kids.append({"name": n, "position": list(c),
                     "components": [shape("box", size, colour, -5, caption),
                                    sprite(building_art(n), grown(size)), walls(size)]})
    for k, (horizontal, c, length) in enumerate(hedges()):
        size = (length, 1.6) if horizontal else (1.6, length)
        kids.append({"name": f"Hedge {k}", "position": [round(c[0], 2), round(c[1], 2)],
                     "components": [shape("box", size, "#3a7032", 3),
                                    sprite("hedge_h" if horizontal else "hedge_v",
                                           tile=(4, 1.6) if horizontal else (1.6, 4))]})
    for k, (p, image, size) in enumerate(trees()):
        kids.append({"name": f"Tree {k}", "position": [round(p[0], 2), round(p[1], 2)],
                     "components": [shape("circle", (4, 4), "#46823a", 4),
                                    sprite(image, (size, size))]})
    return {"objects": [{"name": "Environment", "children": kids}]}


def walls(size):
    # A building is solid where it is drawn (its footprint, not the picture's margin).
    return {"type": "Collider", "shape": "box", "size": list(size), "isSolid": True}


def placement(p):
    return [round(p[0], 2), round(p[1], 2), p[2]]


def gameplay_scene():
    boss = {
        "name": "BossCar", "tag": "Boss", "position": list(BOSS_CAR),
        "components": [
            {"type": "VehicleController", "topSpeed": 220, "acceleration": 48, "steerRate": 120},
            shape("box", CAR_SIZE, "#101010", 5, "Boss"),
            car_sprite(),
        ],
        "children": [
            {"name": "DriverProbe", "tag": "PlayerVehicle", "active": False,
             "components": [{"type": "Collider", "shape": "box", "size": list(CAR_SIZE)}]},
        ],
    }
    objects = [
        {"name": "CarManager", "components": [
            {"type": "CarManager", "carSpawnPoint": [placement(s) for s in FOR_SALE],
             "PurchasedCarsSpawnPoints": [placement(s) for s in PARKING]}]},
        boss,
        {"name": "PlayerCharacter", "tag": "Player", "position": list(PLAYER_START),
         "components": [
             {"type": "Collider", "shape": "circle", "radius": 0.4},
             {"type": "WalkingCharacter", "walkSpeed": 6.0, "viewCamera": "CharacterCamera"},
             {"type": "CharacterEnterExit", "manager": "VehicleEnterExitManager"},
             shape("circle", (1.5, 1.5), "#ff3fb4", 10, "You"),
             sprite("person_body", (2.0, 2.0), overlay="person_head", tintFromShape=True),
         ]},
        {"name": "CharacterCamera", "position": list(PLAYER_START), "components": [
            {"type": "Camera", "pixelsPerUnit": 12.0, "referenceHeight": 720},
            {"type": "ThirdPersonCamera", "target": "PlayerCharacter", "camera": "CharacterCamera"}]},
        {"name": "VehicleCamera", "position": list(PLAYER_START), "components": [
            {"type": "Camera", "pixelsPerUnit": 8.0, "referenceHeight": 720}]},
        {"name": "VehicleEnterExitManager", "components": [
            {"type": "VehicleEnterExitManager", "reachDistance": 4.0, "exitSpeedLimit": 10.0,
             "character": "PlayerCharacter", "onFootControls": "OnFootControls",
             "drivingControls": "DrivingControls", "infoLabel": "VehicleInfo",
             "vehicleCamera": "VehicleCamera", "characterCamera": "CharacterCamera"}]},
        {"name": "HudNavigationSystem", "components": [
            {"type": "HudNavigationSystem", "trackedPlayer": "PlayerCharacter",
             "trackedCamera": "CharacterCamera"}]},
    ]
    return {"objects": objects, "include": ["GamePlay.ui.json", "GamePlay.stops.json"]}


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")


def main():
    errors = check_layout()
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    for i, entry in enumerate(CATALOGUE):
        write(f"resources/Cars/Car 0{i + 1}.json", car_template(i, entry))
    write("resources/Assets/Environment.json", environment())
    write("scenes/GamePlay.json", gameplay_scene())
    return 0


if __name__ == "__main__":
    sys.exit(main())
