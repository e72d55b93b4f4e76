#!/usr/bin/env python3
"""Expands a stage source (Stages/<Name>.stage) into the files the game loads:

    Assets/Records/<folder>/<Name>.json          the stage record
    Assets/Templates/<folder>/<Name>.json        the map: lands, ropes, boards, gates, pickups, plants, end
    Assets/Templates/<folder>/<Name>Theme.json   the background: parallax layers sized to the course

The format is described in docs/stages.md. Usage:

    tools/stages/make_stage.py Stages/Meadow.stage ...     write the files
    tools/stages/make_stage.py --check Stages/*.stage      exit 1 if a committed file differs
    tools/stages/make_stage.py --print FILE Stages/X.stage print one expanded file (for tests)

Only the standard library is used, and the output depends on nothing but the source, so the committed
files can be compared with a fresh expansion.
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Heights above the running surface at which things sit by default: a coin or an orb where the hero's
# body passes, so running collects it.
COIN_HEIGHT = 0.8
ORB_HEIGHT = 0.9
LAND_THICKNESS = 1.0
BODY_DEPTH = 2.56  # the earth sprite's height
DEEP = 10.0  # dark earth under it
DEEP_COLOR = "#1d1420"
# A pit: clear for a little under the lower rim, then darkening over PIT_FADE units into the deep earth;
# it reaches a little under the lands' ends so no seam shows.
PIT_CLEAR = 0.25
PIT_FADE = 3.0
PIT_OVERLAP = 0.1
# How far the backdrop's hills reach below their pictures, in their own colour, so that no camera height
# shows the sky's horizon glow under them.
HILL_FILL = 30.0
BOARD_THICKNESS = 0.3
BOARD_SPRITE_HEIGHT = 0.46
# What the camera shows around the hero (10 units high, 16:10 at most) and where it puts the ground.
VIEW_WIDTH = 20.0
CAMERA_ABOVE_GROUND = 2.3

GOALS = {
    "coins": "CollectCoins",
    "collect": "Collect",
    "destroy": "Destroy",
    "kill": "Kill",
    "injuries": "NumberOfInjures",
    "time": "CompleteTime",
    "killtime": "KillTime",
}
ORBS = {"shield": "Items/ShieldOrb", "superrun": "Items/SuperRunOrb"}
PLANTS = {"pea": "Plants/PeaShooter", "charger": "Chasers/Charger", "turner": "Chasers/Turner",
          "fleer": "Chasers/Fleer", "runner": "Chasers/Runner", "follower": "Chasers/Follower"}
# Plants that do not stand on the ground: the seed hovers where the hero's body passes.
PLANT_HEIGHTS = {"follower": 0.9}
PROPS = {"fade": "Props/FadingCross"}
DECOR = {"grass": "Decor/SwayingGrass", "leaves": "Decor/LeafBush"}
STRIPS = {"fence": "Backdrops/FenceStrip"}
STRIP_MOVES = {"fence": (0.6, 0.5)}  # the GroundLayer moveScale of each strip's template
THEMES = ("graveyard",)

# Words each kind of line accepts after its leading numbers, with the number of values each takes.
KEYS = {"at", "height", "rise", "drop", "spacing", "length", "angle", "speed", "lock", "arc", "count"}


class StageError(Exception):
    pass


def r(v):
    """Numbers as the files store them: rounded, and whole numbers without a fraction."""
    v = round(float(v), 4)
    if v == int(v):
        return int(v)
    return v


def vec(*xs):
    return [r(x) for x in xs]


class Line:
    def __init__(self, path, number, indent, words):
        self.path, self.number, self.indent = path, number, indent
        self.kind = words[0]
        self.words = words[1:]

    def fail(self, message):
        raise StageError("%s:%d: %s" % (self.path, self.number, message))

    def parse(self, names=(), numbers=0, optional_numbers=0):
        """Splits the words into leading names, numbers and `key value` pairs."""
        words = list(self.words)
        out_names = []
        for n in names:
            if not words:
                self.fail("'%s' needs %s" % (self.kind, n))
            out_names.append(words.pop(0))
        nums = []
        while words and len(nums) < numbers + optional_numbers and is_number(words[0]):
            nums.append(float(words.pop(0)))
        if len(nums) < numbers:
            self.fail("'%s' needs %d number%s" % (self.kind, numbers, "" if numbers == 1 else "s"))
        keys = {}
        while words:
            w = words.pop(0)
            if w == "at" and words and words[0] in KEYS:
                continue  # "rope 10 at height 4" reads as "rope 10 height 4"
            if w not in KEYS:
                self.fail("unknown word '%s'" % w)
            if not words or not is_number(words[0]):
                self.fail("'%s' needs a number" % w)
            keys[w] = float(words.pop(0))
        return out_names, nums, keys


def is_number(w):
    try:
        float(w)
        return True
    except ValueError:
        return False


def read_lines(path):
    lines = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            indent = len(text) - len(text.lstrip())
            lines.append(Line(path, number, indent, text.split()))
    return lines


class Segment:
    """A stretch of the course: a land or a gap, from (x0, y0) to (x1, y1)."""

    def __init__(self, kind, x0, y0, x1, y1, line):
        self.kind, self.x0, self.y0, self.x1, self.y1, self.line = kind, x0, y0, x1, y1, line
        self.name = None

    def surface(self, x):
        if self.kind == "gap" or self.x1 == self.x0:
            return self.y0
        return self.y0 + (self.y1 - self.y0) * (x - self.x0) / (self.x1 - self.x0)


class Stage:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.folder = "Stages"
        self.record = {"id": 0, "name": self.name}
        self.goals = []
        self.strips = []
        self.theme = "graveyard"
        self.music = None
        self.end_delay = None
        self.countdown = None
        self.spawn = 2.0
        self.start = (0.0, 0.0)
        self.segments = []
        self.placements = []  # (segment, line)
        self.children = []
        self.counts = {}
        self.end_x = None

    # --- reading -------------------------------------------------------------------------------------

    def read(self):
        lines = read_lines(self.path)
        course = False
        for line in lines:
            if not course:
                if line.kind == "course":
                    course = True
                    self.cursor = self.start
                else:
                    self.header(line)
                continue
            if line.indent == 0:
                self.terrain(line)
            else:
                if not self.segments:
                    line.fail("'%s' must stand under a piece of the course" % line.kind)
                self.placements.append((self.segments[-1], line))
        if not course:
            raise StageError("%s: no 'course' line" % self.path)
        if not any(s.kind == "land" for s in self.segments):
            raise StageError("%s: the course has no land" % self.path)

    def header(self, line):
        k, w = line.kind, line.words
        if k == "id":
            _, nums, _ = line.parse(numbers=1)
            self.record["id"] = int(nums[0])
        elif k == "name":
            if not w:
                line.fail("'name' needs the stage's display name")
            self.record["name"] = " ".join(w)
        elif k == "folder":
            self.folder = w[0] if w else line.fail("'folder' needs a folder name")
        elif k == "theme":
            if not w or w[0] not in THEMES:
                line.fail("'theme' is one of: %s" % ", ".join(THEMES))
            self.theme = w[0]
        elif k == "music":
            self.music = w[0] if w else line.fail("'music' needs a sound name")
        elif k == "end-delay":
            _, nums, _ = line.parse(numbers=1)
            self.end_delay = nums[0]
        elif k == "countdown":
            _, nums, _ = line.parse(numbers=1)
            self.countdown = nums[0]
        elif k == "spawn":
            _, nums, _ = line.parse(numbers=1)
            self.spawn = nums[0]
        elif k == "start":
            _, nums, _ = line.parse(numbers=2)
            self.start = (nums[0], nums[1])
        elif k == "strip":
            if not w or w[0] not in STRIPS:
                line.fail("'strip' is one of: %s" % ", ".join(STRIPS))
            if w[0] in self.strips:
                line.fail("the strip '%s' is already there" % w[0])
            self.strips.append(w[0])
        elif k == "goal":
            if not w or w[0] not in GOALS:
                line.fail("'goal' is one of: %s" % ", ".join(GOALS))
            if len(w) < 2 or not is_number(w[1]):
                line.fail("'goal %s' needs a number" % w[0])
            goal = {"type": GOALS[w[0]], "number": int(float(w[1]))}
            if len(w) > 2:
                goal["unit"] = " ".join(w[2:])
            self.goals.append(goal)
            if len(self.goals) > 2:
                line.fail("a stage has at most two goals")
        else:
            line.fail("unknown setting '%s' (the course starts after a 'course' line)" % k)

    def terrain(self, line):
        x, y = self.cursor
        k = line.kind
        if k == "flat":
            _, nums, _ = line.parse(numbers=1)
            self.add_segment("land", x, y, x + nums[0], y, line)
        elif k == "slope":
            (direction,), nums, keys = line.parse(names=["up or down"], numbers=1)
            if direction not in ("up", "down"):
                line.fail("'slope' goes up or down")
            h = keys.get("rise" if direction == "up" else "drop")
            if h is None:
                line.fail("'slope %s' needs '%s H'" % (direction, "rise" if direction == "up" else "drop"))
            self.add_segment("land", x, y, x + nums[0], y + (h if direction == "up" else -h), line)
        elif k == "gap":
            _, nums, keys = line.parse(numbers=1)
            ny = y + keys.get("rise", 0) - keys.get("drop", 0)
            seg = self.add_segment("gap", x, y, x + nums[0], y, line)
            self.cursor = (seg.x1, ny)
        elif k == "end":
            self.end_x = x
            self.add_child(self.end_point(x, y))
        else:
            line.fail("unknown piece of course '%s' (things placed on it are indented)" % k)

    def add_segment(self, kind, x0, y0, x1, y1, line):
        if x1 <= x0 and kind == "land":
            line.fail("a piece of land needs a length above 0")
        seg = Segment(kind, x0, y0, x1, y1, line)
        self.segments.append(seg)
        self.cursor = (x1, y1)
        return seg

    # --- building ------------------------------------------------------------------------------------

    def next_name(self, base):
        self.counts[base] = self.counts.get(base, 0) + 1
        return "%s%02d" % (base, self.counts[base])

    def add_child(self, obj):
        self.children.append(obj)
        return obj

    def ref(self, child_name):
        return "%s/%s" % (self.name, child_name)

    def build(self):
        lands = [s for s in self.segments if s.kind == "land"]
        for s in lands:
            s.name = self.next_name("Land")
        for i, s in enumerate(self.segments):
            if s.kind != "land":
                continue
            prev = self.segments[i - 1] if i > 0 else None
            nxt = self.segments[i + 1] if i + 1 < len(self.segments) else None
            left = prev if prev is not None and prev.kind == "land" else None
            right = nxt if nxt is not None and nxt.kind == "land" else None
            self.add_child(self.land(s, left, right, self.approach(s) if s is lands[0] else None))
        self.pits()
        for seg, line in self.placements:
            self.place(seg, line)
        if self.end_x is None:
            raise StageError("%s: the course has no 'end'" % self.path)
        if self.countdown is not None:
            self.add_child({
                "name": "CountDown",
                "position": vec(self.start[0], self.start[1] + 1),
                "components": [
                    {"component": "Rigidbody2D", "bodyType": "Kinematic"},
                    {"component": "BoxCollider2D", "size": [1, 4], "isTrigger": True},
                    {"component": "CountDownTrigger", "autoTrigger": True, "time": r(self.countdown)},
                ],
            })

    def ground_at(self, x):
        for s in self.segments:
            if s.x0 <= x <= s.x1:
                return s.surface(x), s.kind == "land"
        last = self.segments[-1]
        return (last.y1, False)

    def land(self, s, left, right, drawn_left=None):
        """A land joined to `left` and `right` (or None); `drawn_left` is ground drawn on its left that is
        no land (the approach), joined in the picture only."""
        joins = {"left": left, "right": right}
        left = left or drawn_left
        dx, dy = s.x1 - s.x0, s.y1 - s.y0
        length = math.hypot(dx, dy)
        angle = math.degrees(math.atan2(dy, dx))
        # The drawn strip reaches a little past joined ends, so no seam shows where the slope turns.
        lpad = 0.12 if left else 0.0
        rpad = 0.12 if right else 0.0
        # The earth body needs it only where the slope turns: on a straight joint two fading bodies laid
        # over each other would show as a light seam.
        blpad = lpad if left and abs(self.angle_of(left) - angle) > 0.5 else 0.0
        brpad = rpad if right and abs(self.angle_of(right) - angle) > 0.5 else 0.0
        land = {"component": "Land"}
        if joins["left"]:
            land["leftConnectLand"] = self.ref(left.name)
        if joins["right"]:
            land["rightConnectLand"] = self.ref(right.name)
        dleft = 2.0 if left else 0.0
        dright = 2.0 if right else 0.0
        children = [
            # Dark earth below the drawn body, so the ground reaches the bottom of the view; the body's
            # fade blends into it.
            # It reaches well past joined ends: under a turn of the slope the rotated pieces leave wedges.
            {"name": "Deep", "position": vec((length + dright - dleft) / 2, -0.5 - DEEP / 2),
             "scale": vec((length + dleft + dright) / 0.16, DEEP / 0.16),
             "components": [{"component": "SpriteRenderer", "sprite": "Demo/White", "color": DEEP_COLOR,
                             "sortingLayerName": "Ground", "sortingOrder": -2}]},
            {"name": "Body", "position": vec(-blpad, 0), "components": [{
                "component": "SpriteRenderer", "sprite": "Terrain/EarthBody", "drawMode": "Tiled",
                "size": vec(length + blpad + brpad, BODY_DEPTH), "sortingLayerName": "Ground"}]},
            {"name": "Top", "position": vec(-lpad, 0), "components": [{
                "component": "SpriteRenderer", "sprite": "Terrain/GrassTop", "drawMode": "Tiled",
                "size": vec(length + lpad + rpad, 0.48), "sortingLayerName": "Ground", "sortingOrder": 1}]},
        ]
        # Where the ground turns upwards the two rotated bodies leave a wedge between them; this body goes
        # on under the next one and fills it.
        if right and self.angle_of(right) - angle > 0.5:
            turn = math.radians(self.angle_of(right) - angle)
            under = BODY_DEPTH * math.tan(turn) + 0.3
            children.append({"name": "Under", "position": vec(length, 0), "components": [{
                "component": "SpriteRenderer", "sprite": "Terrain/EarthBody", "drawMode": "Tiled",
                "size": vec(under, BODY_DEPTH), "sortingLayerName": "Ground", "sortingOrder": -1}]})
        # Caps on the open ends and where the slope turns.
        for at, joined, other in ((0.0, left, left), (length, right, right)):
            turns = joined is not None and abs(self.angle_of(other) - angle) > 0.5
            if joined is None or (turns and at > 0):
                children.append({"name": "CapLeft" if at == 0 else "CapRight", "position": vec(at, 0),
                                 "components": [{"component": "SpriteRenderer", "sprite": "Terrain/GrassCap",
                                                 "sortingLayerName": "Ground", "sortingOrder": 2}]})
        obj = {
            "name": s.name,
            "position": vec(s.x0, s.y0),
            "components": [
                {"component": "BoxCollider2D", "size": vec(length, LAND_THICKNESS),
                 "offset": vec(length / 2, -LAND_THICKNESS / 2)},
                land,
            ],
            "children": children,
        }
        if abs(angle) > 1e-6:
            obj["rotation"] = r(angle)
        return obj

    def approach(self, first):
        """Ground drawn before the first land, as far as a view reaches, so the stage does not start on
        the brink of a hole: the picture of a land without its collider."""
        seg = Segment("land", first.x0 - VIEW_WIDTH, first.y0, first.x0, first.y0, first.line)
        seg.name = "Approach"
        obj = self.land(seg, None, first)
        obj["components"] = []
        self.add_child(obj)
        return seg

    def pits(self):
        """Every gap, and the void after the course's last land, is drawn as a pit: earth faces down the
        open ends and a darkness that deepens into the deep earth, in front of the backdrop, so what shows
        between two lands is a hole in the ground and not the sky's horizon."""
        segs = self.segments
        last = next(s for s in reversed(segs) if s.kind == "land")
        holes = []
        for i, s in enumerate(segs):
            if s.kind != "gap":
                continue
            before = segs[i - 1] if i > 0 and segs[i - 1].kind == "land" else None
            after = segs[i + 1] if i + 1 < len(segs) and segs[i + 1].kind == "land" else None
            holes.append((s.x0, s.x1, before.y1 if before else None, after.y0 if after else None))
        holes.append((last.x1, last.x1 + VIEW_WIDTH, last.y1, None))
        for x0, x1, left_y, right_y in holes:
            rims = [y for y in (left_y, right_y) if y is not None]
            if x1 <= x0 or not rims:
                continue
            top = min(rims) - PIT_CLEAR
            width = x1 - x0 + 2 * PIT_OVERLAP
            children = [
                {"name": "Shade", "position": vec(-PIT_OVERLAP, 0), "scale": vec(width / 0.08, PIT_FADE / 1.28),
                 "components": [{"component": "SpriteRenderer", "sprite": "Terrain/PitShade",
                                 "sortingLayerName": "Ground", "sortingOrder": -2}]},
                {"name": "Deep", "position": vec(width / 2 - PIT_OVERLAP, -PIT_FADE - DEEP / 2 + 0.01),
                 "scale": vec(width / 0.16, DEEP / 0.16),
                 "components": [{"component": "SpriteRenderer", "sprite": "Demo/White", "color": DEEP_COLOR,
                                 "sortingLayerName": "Ground", "sortingOrder": -2}]},
            ]
            # The faces hang from the lands' ends into the hole; the left one is the mirrored picture.
            for side, at, y, sx in (("Left", 0.0, left_y, 1), ("Right", x1 - x0, right_y, -1)):
                if y is None:
                    continue
                children.append({"name": "Wall" + side, "position": vec(at, y - top), "scale": vec(sx, 1),
                                 "components": [{"component": "SpriteRenderer", "sprite": "Terrain/PitWall",
                                                 "sortingLayerName": "Ground", "sortingOrder": 1}]})
            self.add_child({"name": self.next_name("Pit"), "position": vec(x0, top), "children": children})

    @staticmethod
    def angle_of(s):
        return math.degrees(math.atan2(s.y1 - s.y0, s.x1 - s.x0))

    def place(self, seg, line):
        k = line.kind
        if k == "rope":
            _, nums, keys = line.parse(numbers=1)
            x = seg.x0 + keys.get("at", 0)
            self.rope(x, seg.surface(x) + keys.get("height", 3.5), nums[0])
        elif k == "boards":
            _, nums, keys = line.parse(numbers=1)
            count = int(nums[0])
            length = keys.get("length", 3)
            spacing = keys.get("spacing", 2)
            x = seg.x0 + keys.get("at", 0)
            rise = keys.get("rise", 0)
            for i in range(count):
                bx = x + i * (length + spacing)
                self.board(bx, seg.surface(x) + keys.get("height", 2.5) + i * rise, length)
        elif k == "coins":
            _, nums, keys = line.parse(numbers=1)
            count = int(nums[0])
            spacing = keys.get("spacing", 1)
            x = seg.x0 + keys.get("at", 0)
            arc = keys.get("arc", 0)
            for i in range(count):
                cx = x + i * spacing
                lift = i * keys.get("rise", 0)
                if arc and count > 1:
                    t = i / (count - 1)
                    lift = arc * 4 * t * (1 - t)
                base = seg.surface(cx)
                self.add_child({"name": self.next_name("Coin"), "template": "Items/Coin",
                                "position": vec(cx, base + keys.get("height", COIN_HEIGHT) + lift)})
        elif k == "orb":
            (kind,), _, keys = line.parse(names=["its kind (%s)" % ", ".join(ORBS)])
            if kind not in ORBS:
                line.fail("'orb' is one of: %s" % ", ".join(ORBS))
            x = seg.x0 + keys.get("at", 0)
            self.add_child({"name": self.next_name("Orb"), "template": ORBS[kind],
                            "position": vec(x, seg.surface(x) + keys.get("height", ORB_HEIGHT))})
        elif k == "plant":
            (kind,), _, keys = line.parse(names=["its kind (%s)" % ", ".join(PLANTS)])
            if kind not in PLANTS:
                line.fail("'plant' is one of: %s" % ", ".join(PLANTS))
            x = seg.x0 + keys.get("at", 0)
            self.add_child({"name": self.next_name("Plant"), "template": PLANTS[kind],
                            "position": vec(x, seg.surface(x) + keys.get("height", PLANT_HEIGHTS.get(kind, 0)))})
        elif k in ("prop", "decor"):
            table = PROPS if k == "prop" else DECOR
            (kind,), _, keys = line.parse(names=["its kind (%s)" % ", ".join(table)])
            if kind not in table:
                line.fail("'%s' is one of: %s" % (k, ", ".join(table)))
            count = int(keys.get("count", 1))
            if count < 1:
                line.fail("'count' must be at least 1")
            for i in range(count):
                x = seg.x0 + keys.get("at", 0) + i * keys.get("spacing", 1.5)
                self.add_child({"name": self.next_name(k.capitalize()), "template": table[kind],
                                "position": vec(x, seg.surface(x) + keys.get("height", 0))})
        elif k == "gate":
            (kind,), _, keys = line.parse(names=["its kind (bounce)"])
            if kind != "bounce":
                line.fail("'gate' is: bounce")
            x = seg.x0 + keys.get("at", 0)
            self.gate(x, seg.surface(x), keys.get("angle", 40), keys.get("speed", 20), keys.get("lock", 0.5))
        else:
            line.fail("unknown thing '%s' to place" % k)

    def rope(self, x, y, length):
        name = self.next_name("Rope")
        children = [
            {"name": "Line", "components": [{"component": "SpriteRenderer", "sprite": "Terrain/Rope",
                                             "drawMode": "Tiled", "size": vec(length, 0.2),
                                             "sortingLayerName": "Ground", "sortingOrder": 4}]},
        ]
        for i, at in enumerate((0.0, length)):
            side = "Left" if i == 0 else "Right"
            children.append({"name": "Knot" + side, "position": vec(at, 0),
                             "components": [{"component": "SpriteRenderer", "sprite": "Terrain/RopeKnot",
                                             "sortingLayerName": "Ground", "sortingOrder": 5}]})
            ground, solid = self.ground_at(x + at)
            height = y - ground
            if solid and height > 0.5:
                # The post's picture is 2.14 units to its pivot near the top; stretched to the ground.
                children.append({"name": "Post" + side, "position": vec(at, 0), "scale": vec(1, height / 2.04),
                                 "components": [{"component": "SpriteRenderer", "sprite": "Terrain/RopePost",
                                                 "sortingLayerName": "Ground", "sortingOrder": 3}]})
        self.add_child({
            "name": name,
            "position": vec(x, y),
            "components": [
                {"component": "EdgeCollider2D", "points": [[0, 0], vec(length, 0)], "isTrigger": True},
                {"component": "Rope"},
            ],
            "children": children,
        })

    def board(self, x, y, length):
        self.add_child({
            "name": self.next_name("Board"),
            "position": vec(x, y),
            "components": [
                {"component": "BoxCollider2D", "size": vec(length, BOARD_THICKNESS),
                 "offset": vec(length / 2, -BOARD_THICKNESS / 2), "isTrigger": True},
                {"component": "FloatingBoard", "receivesShadow": False},
                {"component": "SpriteRenderer", "sprite": "Terrain/Board", "drawMode": "Sliced",
                 "size": vec(length, BOARD_SPRITE_HEIGHT), "sortingLayerName": "Ground", "sortingOrder": 3},
            ],
        })

    def gate(self, x, ground, angle, speed, lock):
        # The gate's own rotation is the launch direction; the arch is drawn upright on a child standing
        # on the ground.
        cy = ground + 0.9
        a = math.radians(-angle)
        ox, oy = 0.0, -0.9
        lx, ly = ox * math.cos(a) - oy * math.sin(a), ox * math.sin(a) + oy * math.cos(a)
        self.add_child({
            "name": self.next_name("Gate"),
            "position": vec(x, cy),
            "rotation": r(angle),
            "components": [
                {"component": "BoxCollider2D", "size": [1, 1.6], "isTrigger": True},
                {"component": "BounceGate", "bounceSpeed": r(speed), "lockVelocityTime": r(lock)},
            ],
            "children": [{"name": "Arch", "position": vec(lx, ly), "rotation": r(-angle), "components": [
                {"component": "SpriteRenderer", "sprite": "Terrain/BounceGateIdle", "sortingLayerName": "Items"},
                {"component": "Animator", "controller": "BounceGate"}]}],
        })

    def end_point(self, x, y):
        return {
            "name": "EndPoint",
            "position": vec(x, y),
            "components": [
                {"component": "EndPoint"},
                {"component": "SpriteRenderer", "sprite": "Terrain/EndFlag0", "sortingLayerName": "Items"},
                {"component": "Animation", "clip": "Terrain/EndFlagWave"},
            ],
        }

    # --- output --------------------------------------------------------------------------------------

    def spawn_point(self):
        x = self.start[0] + self.spawn
        y, solid = self.ground_at(x)
        if not solid:
            raise StageError("%s: the hero would start over a gap (spawn %g)" % (self.path, self.spawn))
        return vec(x, y)

    def theme_template(self):
        x0 = self.start[0] - VIEW_WIDTH
        length = (self.end_x - self.start[0]) + 2 * VIEW_WIDTH
        ground = self.start[1]
        cam_y = ground + CAMERA_ABOVE_GROUND
        layers = []

        def layer(name, sprite, move, child_pos, renderer, order, keep_size=False, start=(0.0, 0.0),
                  picture_scale=None, fill=None):
            comp = {"component": "GroundLayer", "moveScale": vec(*move)}
            if keep_size:
                comp["keepSize"] = True
            child = {"name": "Picture", "position": vec(*child_pos), "components": [dict(
                {"component": "SpriteRenderer", "sprite": sprite, "sortingLayerName": "Background",
                 "sortingOrder": order}, **renderer)]}
            if picture_scale:
                child["scale"] = vec(*picture_scale)
            children = [child]
            if fill:
                colour, width = fill
                children.append({"name": "Fill", "position": vec(width / 2, -HILL_FILL / 2 + 0.01),
                                 "scale": vec(width / 0.16, HILL_FILL / 0.16), "components": [{
                                     "component": "SpriteRenderer", "sprite": "Demo/White", "color": colour,
                                     "sortingLayerName": "Background", "sortingOrder": order}]})
            layers.append({"name": name, "position": vec(*start), "components": [comp], "children": children})

        def start_for(move, bottom):
            # A layer's y is the camera's y × (1 − m) + m × its start y, less the camera's ground offset:
            # choose the start so the picture's bottom sits at `bottom` while the camera is at its start.
            mx, my = move
            sy = (bottom - cam_y * (1 - my) + CAMERA_ABOVE_GROUND) / my
            sx = (x0 - (self.start[0] + 4) * (1 - mx)) / mx
            return sx, sy

        # The sky fills the view and goes along with the camera.
        # Stretched rather than tiled, so the horizon glow stays once at the bottom.
        layer("Sky", "Backgrounds/Graveyard/Sky", (0, 0), (0, -CAMERA_ABOVE_GROUND - 2.6), {}, 0, keep_size=True,
              picture_scale=(VIEW_WIDTH * 1.25 / 0.25, 1.8))
        moon = (0.02, 0.02)
        mx = (self.start[0] + 9 - (self.start[0] + 4) * (1 - moon[0])) / moon[0]
        my = (cam_y + 2.6 - cam_y * (1 - moon[1]) + CAMERA_ABOVE_GROUND) / moon[1]
        layer("Moon", "Backgrounds/Graveyard/Moon", moon, (0, 0), {}, 1, start=(mx, my))
        # The hills' colours are those of the pictures' solid lower parts (tools/art/stage.py).
        for name, sprite, move, bottom, order, colour in (
                ("FarHills", "Backgrounds/Graveyard/FarHills", (0.15, 0.15), ground - 0.7, 2, "#4a3a66"),
                ("Graves", "Backgrounds/Graveyard/Graves", (0.4, 0.25), ground - 1.5, 3, "#2a2038")):
            width = VIEW_WIDTH * 2 + length * move[0] + 16
            layer(name, sprite, move, (0, 0), {"drawMode": "Tiled", "size": vec(width, 5)}, order,
                  start=start_for(move, bottom), fill=(colour, width))
        # Recycling strips lay their pieces again ahead of the hero themselves: the layer starts a little left
        # of the first view, so the first pieces cover it, and its move factors are the template's own.
        for kind in self.strips:
            move = STRIP_MOVES[kind]
            sy = start_for(move, ground - 0.4)[1]
            layers.append({"name": STRIPS[kind].split("/")[-1], "template": STRIPS[kind],
                           "position": vec(self.start[0] + 4 - 20, sy)})
        return {"object": {"name": self.name + "Theme", "children": layers}}

    def outputs(self):
        self.read()
        self.build()
        record = {"record": "StageAsset", "id": self.record["id"], "name": self.record["name"],
                  "map": "@%s/%s" % (self.folder, self.name),
                  "theme": "@%s/%sTheme" % (self.folder, self.name),
                  "characterSpawnPosition": self.spawn_point()}
        if self.goals:
            record["goals"] = self.goals
        if self.end_delay is not None:
            record["endGameTime"] = r(self.end_delay)
        if self.music:
            record["bgm"] = self.music
        mapt = {"object": {"name": self.name, "children": self.children}}
        return {
            "Assets/Records/%s/%s.json" % (self.folder, self.name): record,
            "Assets/Templates/%s/%s.json" % (self.folder, self.name): mapt,
            "Assets/Templates/%s/%sTheme.json" % (self.folder, self.name): self.theme_template(),
        }


def text_of(data):
    return json.dumps(data, indent=1, ensure_ascii=False) + "\n"


def expand(path):
    return {k: text_of(v) for k, v in Stage(path).outputs().items()}


def main(argv):
    check = False
    print_file = None
    args = argv[1:]
    if args and args[0] == "--check":
        check, args = True, args[1:]
    elif len(args) >= 2 and args[0] == "--print":
        print_file, args = args[1], args[2:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    stale = []
    for src in args:
        try:
            files = expand(src)
        except StageError as e:
            sys.stderr.write("make_stage: %s\n" % e)
            return 1
        for rel, text in sorted(files.items()):
            target = os.path.join(ROOT, rel)
            if print_file is not None:
                if rel == print_file:
                    sys.stdout.write(text)
                continue
            if check:
                old = open(target, encoding="utf-8").read() if os.path.exists(target) else None
                if old != text:
                    stale.append(rel)
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
            print("wrote %s" % rel)
    if stale:
        for rel in stale:
            sys.stderr.write("make_stage: %s differs from its source; run tools/stages/make_stage.py\n" % rel)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
