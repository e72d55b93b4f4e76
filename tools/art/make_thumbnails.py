#!/usr/bin/python3
"""Draws every story stage's thumbnail from the stage itself: its theme and its map, with the sprites the
game draws, placed, tiled, sliced, tinted and sorted as the game's renderer does, seen by a camera at the
busiest stretch of the course, with the hero running there.

  Assets/Sprites/Thumbnails/Stages/<Name>.png (+ .json)   for each story stage record Records/Stages/<Name>

The game finds a stage's picture there by the record's name (StageAsset::Thumbnail). The pictures
are committed and compared with a fresh run like the other art; run this again after changing a stage.
Cairo's software renderer makes them, through Debian's python3-cairo (/usr/bin/python3).

Usage: tools/art/make_thumbnails.py
"""
import json
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "Assets")

import cairo  # noqa: E402
from artlib import rgba  # noqa: E402

# The picture: 16:9 at the preview panel's size in canvas units, so a 1080-line window shows a texel
# per pixel.
WIDTH, HEIGHT = 480, 270
VIEW_HEIGHT = 10.0  # what the stage camera shows
# The follow camera keeps the hero 4 units left of the centre and the ground 2.3 below it.
HERO_LEFT, GROUND_BELOW = 4.0, 2.3
HERO_FRAME = "Hero/Run2"
# What makes a stretch of the course worth showing (the stage tool's object names); a kind counts once per view.
FEATURES = ("Coin", "Plant", "Rope", "Board", "Gate", "Orb", "Lamp", "Head", "Spawner")


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def fail(where, message):
    sys.exit("%s: %s" % (where, message))


class Sprites:
    def __init__(self):
        self.cache = {}

    def get(self, name, colour=None):
        key = (name, tuple(colour) if colour else None)
        if key in self.cache:
            return self.cache[key]
        base = os.path.join(ASSETS, "Sprites", name)
        if not os.path.isfile(base + ".png"):
            fail("Sprites/%s.png" % name, "no such picture")
        surface = cairo.ImageSurface.create_from_png(base + ".png")
        info = load_json(base + ".json") if os.path.isfile(base + ".json") else {}
        if colour and list(colour) != [1, 1, 1, 1]:
            surface = tinted(surface, colour)
        entry = (surface, info)
        self.cache[key] = entry
        return entry


def tinted(surface, colour):
    """The picture multiplied by the colour, as the sprite shader does."""
    w, h = surface.get_width(), surface.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(out)
    ctx.set_source_surface(surface)
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_MULTIPLY)
    ctx.set_source_rgb(*colour[:3])
    ctx.paint()
    # Multiplying made the clear parts opaque: the picture's own coverage, times the colour's alpha.
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.set_source_surface(surface)
    ctx.paint_with_alpha(colour[3] if len(colour) > 3 else 1)
    return out


def colour_of(value, where):
    if value is None:
        return [1, 1, 1, 1]
    if isinstance(value, str):
        return rgba(value)
    if isinstance(value, list) and len(value) in (3, 4):
        return list(value) + ([1.0] if len(value) == 3 else [])
    fail(where, "field \"color\": expected a colour")


# ---- the object tree as the game builds it ----

def merged(instance, where):
    """A template instance: the template's object with the instance's fields and components over it."""
    name = instance["template"]
    path = os.path.join(ASSETS, "Templates", name + ".json")
    if not os.path.isfile(path):
        fail(where, "no template \"%s\"" % name)
    base = load_json(path)["object"]  # a fresh copy each time: free to change
    base = resolve(base, "Templates/%s.json" % name)
    for k in ("name", "active", "position", "rotation", "scale"):
        if k in instance:
            base[k] = instance[k]
    comps = base.setdefault("components", [])
    for c in instance.get("components", []):
        same = [e for e in comps if e["component"] == c["component"]]
        if same:
            same[0].update(c)
        else:
            comps.append(c)
    base["children"] = base.get("children", []) + [resolve(ch, where) for ch in instance.get("children", [])]
    return base


def resolve(o, where):
    if "template" in o:
        return merged(o, where)
    o = dict(o)
    o["children"] = [resolve(ch, where) for ch in o.get("children", [])]
    return o


def local_matrix(o):
    p = o.get("position", [0, 0])
    r = o.get("rotation", 0)
    if isinstance(r, list):
        r = r[2] if len(r) > 2 else 0
    s = o.get("scale", [1, 1])
    if not isinstance(s, list):
        s = [s, s]
    m = cairo.Matrix()
    m.translate(p[0], p[1])
    m.rotate(math.radians(r))
    m.scale(s[0], s[1])
    return m


def renderers(root, parent=None, out=None):
    """(matrix to world, SpriteRenderer data, object) for every drawn renderer, in creation order."""
    out = [] if out is None else out
    if not root.get("active", True):
        return out
    m = local_matrix(root)
    world = m.multiply(parent) if parent is not None else m
    root["_world"] = world
    for c in root.get("components", []):
        if c["component"] == "SpriteRenderer" and c.get("enabled", True) and c.get("sprite"):
            out.append((world, c, root))
    for ch in root.get("children", []):
        renderers(ch, world, out)
    return out


# ---- drawing ----

def draw_renderer(ctx, sprites, world, c, where):
    surface, info = sprites.get(c["sprite"], colour_of(c.get("color"), where))
    ppu = info.get("pixelsPerUnit", 100)
    pw, ph = surface.get_width(), surface.get_height()
    tile = (pw / ppu, ph / ppu)
    mode = c.get("drawMode", "Simple")
    full = tile if mode == "Simple" else (abs(c["size"][0]), abs(c["size"][1]))
    pivot = info.get("pivot", [0.5, 0.5])
    origin = (-pivot[0] * full[0], -pivot[1] * full[1])
    ctx.save()
    ctx.transform(world)
    ctx.scale(-1 if c.get("flipX") else 1, -1 if c.get("flipY") else 1)
    ctx.translate(*origin)

    def part(x0, y0, x1, y1, sx0, sy0, sx1, sy1, extend=cairo.EXTEND_PAD):
        if x1 <= x0 or y1 <= y0:
            return
        pattern = cairo.SurfacePattern(surface)
        pattern.set_extend(extend)
        pattern.set_filter(cairo.FILTER_GOOD)
        kx, ky = (sx1 - sx0) / (x1 - x0), (sy1 - sy0) / (y1 - y0)
        # Local units (y up) to the picture's pixels (y down).
        pattern.set_matrix(cairo.Matrix(kx, 0, 0, -ky, sx0 - x0 * kx, sy1 + y0 * ky))
        ctx.set_source(pattern)
        ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
        ctx.fill()

    if mode == "Tiled":
        # Tiles run from the bottom-left corner; the last ones are cut, as the game cuts them.
        # One row (or column) of tiles: clear margins round the picture keep the repeat's far edge from
        # bleeding into this one when the picture is scaled down.
        px = 0 if full[0] > tile[0] + 1e-3 else 2
        py = 0 if full[1] > tile[1] + 1e-3 else 2
        if px or py:
            padded = cairo.ImageSurface(cairo.FORMAT_ARGB32, pw + 2 * px, ph + 2 * py)
            pc = cairo.Context(padded)
            pc.set_source_surface(surface, px, py)
            pc.paint()
        else:
            padded = surface
        pattern = cairo.SurfacePattern(padded)
        pattern.set_extend(cairo.EXTEND_REPEAT)
        pattern.set_filter(cairo.FILTER_GOOD)
        pattern.set_matrix(cairo.Matrix(ppu, 0, 0, -ppu, px, ph + py))
        ctx.set_source(pattern)
        ctx.rectangle(0, 0, full[0], full[1])
        ctx.fill()
    elif mode == "Sliced":
        left, bottom, right, top = (info.get("border") or [0, 0, 0, 0])
        xs = axis(full[0], left / ppu, right / ppu)
        ys = axis(full[1], bottom / ppu, top / ppu)
        us = [0, left, pw - right, pw]
        vs = [ph, ph - bottom, top, 0]  # picture rows from the bottom edge up
        for j in range(3):
            for i in range(3):
                part(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j])
    else:
        part(0, 0, full[0], full[1], 0, 0, pw, ph)
    ctx.restore()


def axis(length, lo, hi):
    if lo + hi > length and lo + hi > 0:
        k = length / (lo + hi)
        lo, hi = lo * k, hi * k
    return [0, lo, length - hi, length]


# ---- the stage ----

def ground_height(lands, x):
    """The running surface under x: the top of the land whose collider spans it, or None over a pit."""
    best = None
    for world, box in lands:
        ox, oy = box.get("offset", [0, 0])
        w, h = box["size"]
        # The top edge of the box, in world space, at x.
        ax, ay = world.transform_point(ox - w / 2, oy + h / 2)
        bx, by = world.transform_point(ox + w / 2, oy + h / 2)
        if bx < ax:
            ax, ay, bx, by = bx, by, ax, ay
        if ax <= x <= bx and bx > ax:
            y = ay + (by - ay) * (x - ax) / (bx - ax)
            best = y if best is None else max(best, y)
    return best


def feature_of(o):
    name = o.get("name", "")
    for f in FEATURES:
        if name.startswith(f):
            return f
    return None


def choose_view(mapt, spawn, aspect):
    """The hero's place and the camera: the stretch from the spawn on with the most kinds of things in
    view (then the most things), the hero on ground; the first such stretch."""
    lands, things, end = [], [], None
    for ch in mapt.get("children", []):
        world = ch.get("_world")
        if world is None:
            continue
        for c in ch.get("components", []):
            if c["component"] == "Land":
                for b in ch["components"]:
                    if b["component"] == "BoxCollider2D":
                        lands.append((world, b))
            if c["component"] == "EndPoint":
                end = world.transform_point(0, 0)[0]
        f = feature_of(ch)
        if f:
            things.append((f, world.transform_point(0, 0)))
    half_w = VIEW_HEIGHT * aspect / 2
    last = (end if end is not None else spawn[0] + 40) - half_w
    best = None
    x = spawn[0]
    while x <= max(last, spawn[0]):
        g = ground_height(lands, x)
        if g is not None and ground_height(lands, x - 0.6) is not None and ground_height(lands, x + 0.6) is not None:
            cx, cy = x + HERO_LEFT, g + GROUND_BELOW
            seen = [f for f, (tx, ty) in things
                    if abs(tx - cx) < half_w - 0.5 and abs(ty - cy) < VIEW_HEIGHT / 2 - 0.5]
            score = (len(set(seen)), len(seen))
            if best is None or score > best[0]:
                best = (score, (x, g), (cx, cy))
        x += 0.5
    if best is None:
        return (spawn[0], spawn[1]), (spawn[0] + HERO_LEFT, spawn[1] + GROUND_BELOW)
    return best[1], best[2]


def place_layers(theme, camera):
    """The parallax layers where the game puts them for this camera (GroundLayer)."""
    for ch in theme.get("children", []):
        for c in ch.get("components", []):
            if c["component"] != "GroundLayer":
                continue
            mx, my = c.get("moveScale", [0, 0])
            px, py = ch.get("position", [0, 0])[:2]
            x = camera[0] * (1 - mx) + mx * px
            y = py if c.get("ignoreY") else camera[1] * (1 - my) + my * py
            if mx != 0 or my != 0:
                y -= GROUND_BELOW
            ch["position"] = [x, y]


def hero(ground):
    # The hero's body faces left in its pictures; the game turns it round with a negative scale.
    return {"name": "Hero", "position": [ground[0], ground[1]], "children": [
        {"name": "Shadow", "position": [0, 0.02], "components": [
            {"component": "SpriteRenderer", "sprite": "Effects/Shadow", "sortingLayerName": "Hero", "sortingOrder": -10}]},
        {"name": "Body", "scale": [-1, 1], "components": [
            {"component": "SpriteRenderer", "sprite": HERO_FRAME, "sortingLayerName": "Hero"}]}]}


def render_stage(record_path, record, layers, sprites):
    where = os.path.relpath(record_path, ASSETS)
    parts = []
    for field in ("theme", "map"):
        ref = record.get(field, "")
        if not isinstance(ref, str) or not ref.startswith("@"):
            fail(where, "field \"%s\": expected a template (\"@Name\")" % field)
        path = os.path.join(ASSETS, "Templates", ref[1:] + ".json")
        if not os.path.isfile(path):
            fail(where, "field \"%s\": no template \"%s\"" % (field, ref[1:]))
        parts.append(resolve(load_json(path)["object"], "Templates/%s.json" % ref[1:]))
    theme, mapt = parts
    renderers(mapt)  # places the map's objects
    spawn = record.get("characterSpawnPosition", [0, 0])
    ground, camera = choose_view(mapt, spawn, WIDTH / HEIGHT)
    place_layers(theme, camera)
    drawn = []
    for tree in (theme, mapt, hero(ground)):
        drawn += renderers(tree)
    order = {n: i for i, n in enumerate(layers)}
    keyed = [(order.get(c.get("sortingLayerName", "Default"), order["Default"]), c.get("sortingOrder", 0), i, w, c)
             for i, (w, c, _) in enumerate(drawn)]
    keyed.sort(key=lambda e: e[:3])

    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0x1b / 255, 0x15 / 255, 0x26 / 255)
    ctx.paint()
    ppu = HEIGHT / VIEW_HEIGHT
    ctx.translate(WIDTH / 2, HEIGHT / 2)
    ctx.scale(ppu, -ppu)
    ctx.translate(-camera[0], -camera[1])
    half_w = WIDTH / ppu / 2 + 1
    for _, _, _, world, c in keyed:
        # Far off the view: skip the work (a pattern fill of a long strip is cheap, a picture's is not).
        x = world.transform_point(0, 0)[0]
        if c.get("drawMode", "Simple") == "Simple" and abs(x - camera[0]) > half_w + 8:
            continue
        draw_renderer(ctx, sprites, world, c, where)
    return surface


def stage_records():
    """The story's stage records: (path, record name, record)."""
    folder = os.path.join(ASSETS, "Records", "Stages")
    for f in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not f.endswith(".json"):
            continue
        path = os.path.join(folder, f)
        data = load_json(path)
        if data.get("record") == "StageAsset":
            yield path, "Stages/" + f[:-5], data


def main():
    layers = load_json(os.path.join(ASSETS, "Render", "SortingLayers.json"))["layers"]
    sprites = Sprites()
    for path, name, record in stage_records():
        surface = render_stage(path, record, layers, sprites)
        out = os.path.join(ASSETS, "Sprites", "Thumbnails", name)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        surface.write_to_png(out + ".png")
        with open(out + ".json", "w") as f:
            json.dump({"pivot": [0.5, 0.5], "pixelsPerUnit": 100}, f)
            f.write("\n")


if __name__ == "__main__":
    main()
