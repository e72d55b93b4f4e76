#!/usr/bin/env python3
"""Expands a stage source (Stages/<Name>.stage) into the files the game loads:

    Assets/Records/<folder>/<Name>.json          the stage record
    Assets/Templates/<folder>/<Name>.json        the map: lands, ropes, boards, gates, pickups, plants,
                                                 markers, triggers, end
    Assets/Templates/<folder>/<Name>Theme.json   the background: parallax layers sized to the course

The format is described in docs/stages.md. Usage:

    tools/stages/make_stage.py Stages/Meadow.stage ...     write the files
    tools/stages/make_stage.py --check Stages/*.stage      exit 1 if a committed file differs
    tools/stages/make_stage.py --print FILE Stages/X.stage print one expanded file (for tests)
    tools/stages/make_stage.py --root DIR Stages/X.stage   write under DIR instead of the repository
    tools/stages/make_stage.py --themes                    list the themes a `theme` line may name

Only the standard library is used, and the output depends on nothing but the source, so the committed
files can be compared with a fresh expansion.
"""
import functools
import io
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
WATER_DEPTH = 1.08  # the drawn water of a land that mirrors (Terrain/PuddleTop)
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
PLANTS = {"pea": "Plants/PeaShooter", "spreader": "Plants/Spreader", "lobber": "Plants/Lobber",
          "watcher": "Plants/Watcher", "charger": "Chasers/Charger", "turner": "Chasers/Turner",
          "fleer": "Chasers/Fleer", "runner": "Chasers/Runner", "follower": "Chasers/Follower"}
# Plants that do not stand on the ground: the seed hovers where the hero's body passes.
PLANT_HEIGHTS = {"follower": 0.9}
# Seconds from the stage's start until a head rolls, at its animation's own speed.
HEAD_WAKE = 2.1
# Props, with the height each stands at by default.
PROPS = {"spin": ("Props/ThornWheel", 0.5), "float": ("Props/FloatingSkull", 1.6),
         "bounce": ("Props/BouncingPumpkin", 3.0), "drop": ("Props/CrumbleSlab", 2.2),
         "fade": ("Props/FadingCross", 0)}
DECOR = {"grass": "Decor/SwayingGrass", "leaves": "Decor/LeafBush"}
STRIPS = {"fence": "Backdrops/FenceStrip"}
STRIP_MOVES = {"fence": (0.6, 0.5)}  # the GroundLayer moveScale of each strip's template


def picture_height(sprite):
    """A picture's height in units: its PNG's rows over its pixels per unit (the layers tile sideways
    only, so each is as tall as its picture, whose clear sky the art tools cut off)."""
    path = os.path.join(ROOT, "Assets", "Sprites", sprite)
    with open(path + ".png", "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise SystemExit("make_stage: Assets/Sprites/%s.png is no PNG" % sprite)
    with open(path + ".json", encoding="utf-8") as f:
        ppu = json.load(f).get("pixelsPerUnit", 100)
    return int.from_bytes(head[20:24], "big") / ppu


def theme_look(folder, deep, layers, sky_lift=2.6, light=(9, 2.6)):
    """A chapter theme drawn by tools/art/make_theme_art.py: its ground pieces under Terrain/<folder>/, its
    backdrop under Backgrounds/<folder>/ (a sky, a light in it, three tiled layers from far to near) and
    the deep colour its pits and earth fade into. Each layer: (name, move factors, its bottom below the
    ground, the colour of its solid lower part, which fills on below it)."""
    t, b = "Terrain/%s/" % folder, "Backgrounds/%s/" % folder
    return {"top": t + "Top", "body": t + "Body", "cap": t + "Cap", "wall": t + "PitWall",
            "shade": t + "PitShade", "board": t + "Board", "post": t + "Post", "rope": t + "Rope",
            "knot": t + "RopeKnot", "gate": (t + "BounceGateIdle", "BounceGate" + folder), "deep": deep,
            "sky": b + "Sky", "sky_lift": sky_lift, "light": ("Light", b + "Light", light),
            "layers": [(name, b + name, move, below, colour) for name, move, below, colour in layers]}


# The chapters' looks, by the word a stage's `theme` line names. The graveyard is the first drawing
# (tools/art/stage.py) and keeps its own sprite names. A look's "light" is (the backdrop layer's name, its
# sprite, where it hangs: units right of the start and above the camera).
THEMES = {
    "graveyard": {"top": "Terrain/GrassTop", "body": "Terrain/EarthBody", "cap": "Terrain/GrassCap",
                  "wall": "Terrain/PitWall", "shade": "Terrain/PitShade", "board": "Terrain/Board",
                  "post": "Terrain/RopePost", "rope": "Terrain/Rope", "knot": "Terrain/RopeKnot",
                  "gate": ("Terrain/BounceGateIdle", "BounceGate"), "deep": DEEP_COLOR,
                  "sky": "Backgrounds/Graveyard/Sky",
                  "sky_lift": 2.6, "light": ("Moon", "Backgrounds/Graveyard/Moon", (9, 2.6)),
                  "layers": [("FarHills", "Backgrounds/Graveyard/FarHills", (0.15, 0.15), 0.7, "#4a3a66"),
                             ("Graves", "Backgrounds/Graveyard/Graves", (0.4, 0.25), 1.5, "#2a2038"),
                             ("Near", "Backgrounds/Graveyard/Near", (0.55, 0.32), 1.0, "#1f1729")]},
    "garden": theme_look("Garden", "#2a1d16", [("Far", (0.1, 0.1), 0.4, "#9cc3c9"),
                                               ("Mid", (0.25, 0.2), 0.9, "#6f9c6a"),
                                               ("Near", (0.45, 0.3), 0.5, "#3f6b44")], light=(10, 3.0)),
    "rooftops": theme_look("Rooftops", "#0e0d1c", [("Far", (0.08, 0.08), 0.2, "#232a4a"),
                                                   ("Mid", (0.22, 0.18), 0.8, "#1a1d36"),
                                                   ("Near", (0.45, 0.3), 1.0, "#121327")], light=(8, 3.0)),
    "greenhouse": theme_look("Greenhouse", "#141f1a", [("Far", (0.1, 0.1), 0.4, "#7fae9a"),
                                                       ("Mid", (0.25, 0.2), 0.9, "#4f7f63"),
                                                       ("Near", (0.45, 0.3), 1.5, "#2e5440")], light=(6, 3.2)),
    "temple": theme_look("Temple", "#22151a", [("Far", (0.08, 0.08), 0.3, "#c9a3a8"),
                                               ("Mid", (0.22, 0.18), 0.9, "#8a5f6e"),
                                               ("Near", (0.45, 0.3), 1.5, "#4f3645")], light=(11, 2.4)),
}
# Decoration each theme brings, beside the grass and leaves any stage may use: static pieces standing on
# the running surface, their foot sunk under the surface strip.
THEME_DECOR = {"tombstone": "Graveyard", "candles": "Graveyard", "gnome": "Garden", "flowerpot": "Garden",
               "chimney": "Rooftops", "antenna": "Rooftops", "fern": "Greenhouse", "cactus": "Greenhouse",
               "lantern": "Temple", "bamboo": "Temple"}
DECOR.update({k: "Decor/%s/%s" % (v, k.capitalize()) for k, v in THEME_DECOR.items()})

# Largest size of any number in a source: the game's world reaches 10000 units each way, and counts
# beyond this are mistakes.
MAX_NUMBER = 100000.0

# Words each kind of line accepts after its leading numbers, with the number of values each takes.
KEYS = {"at", "height", "rise", "drop", "spacing", "length", "angle", "speed", "lock", "arc", "wait", "count"}

# Triggers: the piece's word, the component and its fields with the kind of value each takes. The fields
# keep the component's own names, so a line reads like the data it makes.
#   bool: true or false; number; int; vec2, vec3: two or three numbers; text: a word, or "words in
#   quotes"; a tuple: one of its names; object, land, rope, body, animator, clip-player: the name of a
#   thing of this stage (Land03, Plant01, a marker); the lists (THING_LISTS): names joined by commas;
#   template: a template under Assets/Templates; record: a record under Assets/Records (a weapon's
#   skill, Skills/BoneToss); sound: a sound under Assets/Sounds; calls: NAME.Method
#   or NAME.Method=ARG, joined by commas.
DIRECTIONS = ("Both", "Left", "Right")
MOVES = ("Run", "RunDown", "Jump", "Flip", "Drop", "Balance", "Dive", "Slide", "FlipDown", "FlipUp", "Bounce",
         "Roll", "Idle", "Ride", "Death", "Pull", "IdleHolding", "GetUp")
TRIGGER_BASE = (("triggerManyTimes", "bool"), ("delay", "number"), ("triggerDirection", DIRECTIONS),
                ("disableColliderAfterTrigger", "bool"), ("autoTrigger", "bool"))
TRIGGERS = {
    "ability-lock": ("AbilityLockTrigger", (("lockJump", "bool"), ("lockDive", "bool"),
                                            ("lockWeaponSkill", "bool"), ("lockUltimateSkill", "bool"))),
    "character-action": ("CharacterActionTrigger", (("actionType", ("Jump", "Dive", "WeaponSkill",
                                                                    "UltimateSkill")),)),
    "character-animation": ("CharacterAnimationTrigger", (("animation", MOVES), ("refreshSpeed", "bool"))),
    "character-die": ("CharacterDieTrigger", ()),
    "character-resource": ("CharacterResourceTrigger", (
        ("changeHealth", "bool"), ("health", "number"), ("changeMana", "bool"), ("mana", "number"),
        ("minMana", "number"), ("changeRage", "bool"), ("rage", "number"), ("useRatio", "bool"))),
    "flip-up-if-down": ("FlipUpIfDownTrigger", ()),
    "hide-weapon": ("HideWeaponTrigger", ()),
    "obtain-weapon": ("ObtainWeaponTrigger", (("weaponSkill", "record"),)),
    "other-character-jump-leave": ("OtherCharacterJumpLeaveTrigger", (("otherCharacters", "characters"),)),
    "ride": ("RideTrigger", (("ride", "bool"), ("ridePoint", "object"))),
    "run-speed": ("RunSpeedTrigger", (("runSpeed", "number"),)),
    "gravity": ("GravityTrigger", (("gravityMultiply", "number"),)),
    "run-reverse": ("RunReverseTrigger", (("runReverse", "bool"),)),
    "ultimate-skill": ("UltimateSkillTrigger", (("skill", "record"),)),
    "transform": ("TransformTrigger", (
        ("targetIsCharacter", "bool"), ("target", "object"), ("duration", "number"),
        ("transformPosition", "bool"), ("position", "vec3"), ("transformRotation", "bool"),
        ("rotation", "vec3"), ("transformScale", "bool"), ("scale", "vec3"),
        ("destroyTargetAfterTransform", "bool"))),
    "velocity": ("VelocityTrigger", (("target", "body"), ("targets", "bodies"), ("targetContainer", "object"),
                                     ("velocity", "vec2"))),
    "animation": ("AnimationTrigger", (
        ("animateCharacter", "bool"), ("target", "animator"), ("targets", "animators"), ("_target", "clip-player"),
        ("_targets", "clip-players"), ("animation", "text"), ("speed", "number"), ("layer", "int"))),
    "bgm": ("BGMTrigger", (("bgm", "sound"), ("mute", "bool"))),
    "callback": ("CallbackTrigger", (("callback", "calls"),)),
    "camera-focus-character": ("CameraFocusCharacterTrigger", ()),
    "camera-focus-land": ("CameraFocusLandTrigger", (("targetLand", "land"), ("targetRope", "rope"))),
    "camera-focus-lock": ("CameraFocusLockTrigger", (("lockFocus", "bool"), ("focusLockY", "number"))),
    "camera-freeze": ("CameraFreezeTrigger", (("freeze", "bool"),)),
    "camera-offset": ("CameraOffsetTrigger", (("offsetToDefault", "bool"), ("offset", "vec2"),
                                              ("offsetImmediately", "bool"), ("time", "number"))),
    "camera-scale": ("CameraScaleTrigger", (("scale", "number"), ("scaleImmediately", "bool"),
                                            ("time", "number"))),
    "count-down": ("CountDownTrigger", (("time", "number"), ("resetRecorderTime", "bool"),
                                        ("moveTimeBoxToCenter", "bool"))),
    "enable-component": ("EnableComponentTrigger", (("target", "object"), ("enableAnimator", "bool"),
                                                    ("enableAudioSource", "bool"))),
    "object-active": ("ObjectActiveTrigger", (("target", "object"), ("targets", "objects"),
                                              ("active", "bool"))),
    "sound": ("SoundTrigger", (("sound", "sound"),)),
    "spawn-object": ("SpawnObjectTrigger", (
        ("spawnObject", "template"),
        ("spawnPositionType", ("Character", "Self", "CharacterX", "CharacterY", "Transform")),
        ("targetTransform", "object"), ("spawnToCharacter", "bool"), ("offset", "vec2"))),
    "start-spawn-attack-ball": ("StartSpawnAttackBallTrigger", (
        ("changeSpawnYRange", "bool"), ("spawnYRangeMin", "number"), ("spawnYRangeMax", "number"))),
    "transition": ("TransitionTrigger", (("text", "text"), ("useBlackMask", "bool"))),
    "warning": ("WarningTrigger", ()),
    "guide": ("GuideTrigger", (
        ("guideType", ("TextOnly", "Dive", "Jump", "WeaponSkill", "UltimateSkill", "Swipe")),
        ("guideTextPC", "text"), ("guideTextMobile", "text"), ("slowTime", "bool"), ("keepTimeSlowing", "bool"))),
}
# Settings of one number, and flags, with what each sets on the stage.
NUMBER_SETTINGS = {"end-delay": "end_delay", "countdown": "countdown", "freeze-camera": "freeze_camera",
                   "spawn": "spawn"}
FLAG_SETTINGS = {"boss": "boss", "dark": "dark"}
THING_LISTS = ("objects", "bodies", "animators", "clip-players", "characters")
# How many words each kind of value takes.
VALUE_WORDS = {"vec2": 2, "vec3": 3}
# The trigger's area by default: 1 wide and 6 high, standing on the running surface.
TRIGGER_BOX = (1.0, 6.0)


@functools.lru_cache(maxsize=None)
def music_loops():
    """The music loops the build renders into Sounds/Music/, read once, when a stage first names one."""
    with open(os.path.join(ROOT, "tools", "sfx", "music.json"), encoding="utf-8") as f:
        return json.load(f).get("music", {})


def sound_exists(name):
    """A committed sound, or one of the music loops the build renders."""
    if any(os.path.exists(os.path.join(ROOT, "Assets", "Sounds", name + ext)) for ext in (".wav", ".ogg")):
        return True
    folder, _, loop = name.rpartition("/")
    return folder == "Music" and loop in music_loops()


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
            nums.append(self.value(words.pop(0)))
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
            keys[w] = self.value(words.pop(0))
        return out_names, nums, keys

    def value(self, word):
        v = float(word)
        if not math.isfinite(v) or abs(v) > MAX_NUMBER:
            self.fail("the number %s is out of range (-%g to %g)" % (word, MAX_NUMBER, MAX_NUMBER))
        return v


def is_number(w):
    try:
        float(w)
        return True
    except ValueError:
        return False


def take_place(line, word, words, place):
    """Reads `at D` or `height H` into `place` when `word` is one of them (words of the line follow)."""
    if word not in place:
        return False
    if not words or not is_number(words[0]):
        line.fail("'%s' needs a number" % word)
    place[word] = line.value(words.pop(0))
    return True


def read_lines(path):
    lines = []
    with open(path, "rb") as f:
        data = f.read()
    try:
        source = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise StageError("%s: not UTF-8 text (byte %d)" % (path, e.start))
    # Line ends as a text file reads them (\n, \r\n or \r), so line numbers match an editor's.
    for number, raw in enumerate(io.StringIO(source, newline=None), 1):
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
        self.water = False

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
        self.dark = False
        self.boss = False
        self.freeze_camera = None
        self.spawn = 2.0
        self.start = (0.0, 0.0)
        self.segments = []
        self.placements = []  # (segment, line)
        self.children = []
        self.counts = {}
        self.end_x = None
        self.triggers = []  # (segment, line), built once every other thing has its name
        self.map_changes = []  # (segment, line), likewise
        self.prop_sets = []  # (line, prop, template components, [(field path, value)]), likewise
        self.named = set()  # names given by the stage's own lines

    # --- reading -------------------------------------------------------------------------------------

    @property
    def look(self):
        """The sprites and colours of the stage's theme."""
        return THEMES[self.theme]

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
            if not sound_exists(self.music):
                line.fail("'music': no sound Assets/Sounds/%s.wav or .ogg, and no loop '%s' in "
                          "tools/sfx/music.json" % (self.music, self.music.split("/")[-1]))
        elif k in NUMBER_SETTINGS:
            _, nums, _ = line.parse(numbers=1)
            setattr(self, NUMBER_SETTINGS[k], nums[0])
        elif k in FLAG_SETTINGS:
            if w:
                line.fail("'%s' takes nothing after it" % k)
            setattr(self, FLAG_SETTINGS[k], True)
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
            goal = {"type": GOALS[w[0]], "number": int(line.value(w[1]))}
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
            # "flat L water": still water that mirrors the hero.
            water = bool(line.words) and line.words[-1] == "water"
            if water:
                line.words = line.words[:-1]
            _, nums, _ = line.parse(numbers=1)
            self.add_segment("land", x, y, x + nums[0], y, line).water = water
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
        for seg, line in self.triggers:
            self.trigger(seg, line)
        for seg, line in self.map_changes:
            self.map_change(seg, line)
        for line, obj, components, sets in self.prop_sets:
            self.set_fields(line, obj, components, sets)
        if self.dark:
            # Night over the whole stage, with a circle of light round the hero that lamps burst open.
            self.add_child({"name": "Darkness", "template": "Effects/Darkness"})
        seen = set()
        for c in self.children:
            if c["name"] in seen:
                raise StageError("%s: two things are named '%s' (a marker takes a name of its own)" % (
                    self.path, c["name"]))
            seen.add(c["name"])
        if self.end_x is None and not self.boss:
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
             "components": [{"component": "SpriteRenderer", "sprite": "Demo/White", "color": self.look["deep"],
                             "sortingLayerName": "Ground", "sortingOrder": -2}]},
            {"name": "Body", "position": vec(-blpad, 0), "components": [{
                "component": "SpriteRenderer", "sprite": self.look["body"], "drawMode": "Tiled",
                "size": vec(length + blpad + brpad, BODY_DEPTH), "sortingLayerName": "Ground"}]},
            {"name": "Top", "position": vec(-lpad, 0), "components": [{
                "component": "SpriteRenderer", "sprite": "Terrain/PuddleTop" if s.water else self.look["top"],
                "drawMode": "Tiled", "size": vec(length + lpad + rpad, WATER_DEPTH if s.water else 0.48),
                "sortingLayerName": "Ground", "sortingOrder": 1}]},
        ]
        if s.water:
            # Water casts back the hero's picture instead of taking its shadow.
            land["receivesReflection"] = True
            land["receivesShadow"] = False
        # Where the ground turns upwards the two rotated bodies leave a wedge between them; this body goes
        # on under the next one and fills it.
        if right and self.angle_of(right) - angle > 0.5:
            turn = math.radians(self.angle_of(right) - angle)
            under = BODY_DEPTH * math.tan(turn) + 0.3
            children.append({"name": "Under", "position": vec(length, 0), "components": [{
                "component": "SpriteRenderer", "sprite": self.look["body"], "drawMode": "Tiled",
                "size": vec(under, BODY_DEPTH), "sortingLayerName": "Ground", "sortingOrder": -1}]})
        # Caps on the open ends and where the slope turns.
        for at, joined, other in ((0.0, left, left), (length, right, right)):
            turns = joined is not None and abs(self.angle_of(other) - angle) > 0.5
            if joined is None or (turns and at > 0):
                children.append({"name": "CapLeft" if at == 0 else "CapRight", "position": vec(at, 0),
                                 "components": [{"component": "SpriteRenderer", "sprite": self.look["cap"],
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
                 "components": [{"component": "SpriteRenderer", "sprite": self.look["shade"],
                                 "sortingLayerName": "Ground", "sortingOrder": -2}]},
                {"name": "Deep", "position": vec(width / 2 - PIT_OVERLAP, -PIT_FADE - DEEP / 2 + 0.01),
                 "scale": vec(width / 0.16, DEEP / 0.16),
                 "components": [{"component": "SpriteRenderer", "sprite": "Demo/White", "color": self.look["deep"],
                                 "sortingLayerName": "Ground", "sortingOrder": -2}]},
            ]
            # The faces hang from the lands' ends into the hole; the left one is the mirrored picture.
            for side, at, y, sx in (("Left", 0.0, left_y, 1), ("Right", x1 - x0, right_y, -1)):
                if y is None:
                    continue
                children.append({"name": "Wall" + side, "position": vec(at, y - top), "scale": vec(sx, 1),
                                 "components": [{"component": "SpriteRenderer", "sprite": self.look["wall"],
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
        elif k == "prop" and line.words and "/" in line.words[0]:
            # A template's path: a copy of any template, named for the triggers that act on it.
            self.prop(seg, line)
        elif k in ("prop", "decor"):
            table = PROPS if k == "prop" else DECOR
            (kind,), _, keys = line.parse(names=["its kind (%s)" % ", ".join(table)])
            if kind not in table:
                line.fail("'%s' is one of: %s%s" % (k, ", ".join(table), ", or a template's path" if k == "prop" else ""))
            template, height = table[kind] if k == "prop" else (table[kind], 0)
            count = int(keys.get("count", 1))
            if count < 1:
                line.fail("'count' must be at least 1")
            for i in range(count):
                x = seg.x0 + keys.get("at", 0) + i * keys.get("spacing", 1.5)
                self.add_child({"name": self.next_name(k.capitalize()), "template": template,
                                "position": vec(x, seg.surface(x) + keys.get("height", height))})
        elif k == "head":
            _, _, keys = line.parse()
            x = seg.x0 + keys.get("at", 0)
            head = {"name": self.next_name("Head"), "template": "Hazards/DaveHead",
                    "position": vec(x, seg.surface(x) + keys.get("height", 0))}
            # It sleeps and wakes for HEAD_WAKE seconds of its animation; a wait plays that slower.
            wait = keys.get("wait", HEAD_WAKE)
            if wait <= 0:
                line.fail("'wait' must be more than 0 seconds")
            if wait != HEAD_WAKE:
                head["components"] = [{"component": "Animator", "speed": r(HEAD_WAKE / wait)}]
            self.add_child(head)
        elif k == "lamp":
            _, _, keys = line.parse()
            x = seg.x0 + keys.get("at", 0)
            self.add_child({"name": self.next_name("Lamp"), "template": "Items/ZombieLamp",
                            "position": vec(x, seg.surface(x) + keys.get("height", 0))})
        elif k == "spawner":
            (kind,), _, keys = line.parse(names=["its kind (attackball)"])
            if kind != "attackball":
                line.fail("'spawner' is: attackball")
            self.add_child({"name": self.next_name("Spawner"), "template": "Items/AttackBallSpawner"})
        elif k == "gate":
            (kind,), _, keys = line.parse(names=["its kind (bounce)"])
            if kind != "bounce":
                line.fail("'gate' is: bounce")
            x = seg.x0 + keys.get("at", 0)
            self.gate(x, seg.surface(x), keys.get("angle", 40), keys.get("speed", 20), keys.get("lock", 0.5))
        elif k == "trigger":
            self.triggers.append((seg, line))
        elif k == "map-change":
            self.map_changes.append((seg, line))
        elif k == "marker":
            (name,), _, keys = line.parse(names=["its name"])
            x = seg.x0 + keys.get("at", 0)
            if name in self.named:
                line.fail("there is already a thing named '%s'" % name)
            self.named.add(name)
            self.add_child({"name": name, "position": vec(x, seg.surface(x) + keys.get("height", 0))})
        else:
            line.fail("unknown thing '%s' to place" % k)

    def rope(self, x, y, length):
        name = self.next_name("Rope")
        children = [
            {"name": "Line", "components": [{"component": "SpriteRenderer", "sprite": self.look["rope"],
                                             "drawMode": "Tiled", "size": vec(length, 0.2),
                                             "sortingLayerName": "Ground", "sortingOrder": 4}]},
        ]
        for i, at in enumerate((0.0, length)):
            side = "Left" if i == 0 else "Right"
            children.append({"name": "Knot" + side, "position": vec(at, 0),
                             "components": [{"component": "SpriteRenderer", "sprite": self.look["knot"],
                                             "sortingLayerName": "Ground", "sortingOrder": 5}]})
            ground, solid = self.ground_at(x + at)
            height = y - ground
            if solid and height > 0.5:
                # The post's picture is 2.14 units to its pivot near the top; stretched to the ground.
                children.append({"name": "Post" + side, "position": vec(at, 0), "scale": vec(1, height / 2.04),
                                 "components": [{"component": "SpriteRenderer", "sprite": self.look["post"],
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
                {"component": "SpriteRenderer", "sprite": self.look["board"], "drawMode": "Sliced",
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
                {"component": "SpriteRenderer", "sprite": self.look["gate"][0], "sortingLayerName": "Items"},
                {"component": "Animator", "controller": self.look["gate"][1]}]}],
        })

    def prop(self, seg, line):
        """prop TEMPLATE NAME [at D] [height H] [hidden] [off COMPONENT]... [set COMPONENT.FIELD VALUE]...: a
        copy of any template, named for triggers to act on; `hidden` starts it inactive, `off` switches one of
        its components off, `set` gives one of its fields this stage's value (see set_fields)."""
        words = list(line.words)
        if len(words) < 2:
            line.fail("'prop' needs a template and a name")
        template, name = words.pop(0).lstrip("@"), words.pop(0)
        path = os.path.join(ROOT, "Assets", "Templates", template + ".json")
        if not os.path.exists(path):
            line.fail("'prop': no template Assets/Templates/%s.json" % template)
        with open(path, encoding="utf-8") as f:
            components = json.load(f)["object"].get("components", [])
        has = {c.get("component") for c in components}
        place = {"at": 0.0, "height": 0.0}
        hidden, off, sets = False, [], []
        while words:
            w = words.pop(0)
            if take_place(line, w, words, place):
                pass
            elif w == "hidden":
                hidden = True
            elif w == "off":
                if not words or words[0] not in has:
                    line.fail("'off' needs a component of %s: %s" % (template, ", ".join(sorted(has))))
                off.append(words.pop(0))
            elif w == "set":
                if len(words) < 2:
                    line.fail("'set' needs COMPONENT.FIELD and a value")
                sets.append((words.pop(0), words.pop(0)))
            else:
                line.fail("unknown word '%s' (a prop takes at, height, hidden, off, set)" % w)
        x = seg.x0 + place["at"]
        obj = {"name": name, "template": template, "position": vec(x, seg.surface(x) + place["height"])}
        if hidden:
            obj["active"] = False
        if off:
            obj["components"] = [{"component": c, "enabled": False} for c in off]
        if sets:
            self.prop_sets.append((line, obj, components, sets))
        self.add_child(obj)

    def set_fields(self, line, obj, components, sets):
        """Writes `set` values into a prop: COMPONENT.FIELD, or COMPONENT.FIELD.SUBFIELD for a field of a
        struct (a boss's phase). The kind of value is the template's own: a number, true or false, a text, or
        a list of the stage's things (`Minion1,Minion2`); the template must give the field a value. A struct
        is written whole, the template's fields with this stage's changes, so nothing else of it moves."""
        out = {c["component"]: c for c in obj.get("components", [])}
        for field_path, word in sets:
            parts = field_path.split(".")
            base = next((c for c in components if c.get("component") == parts[0]), None)
            if base is None or len(parts) < 2:
                line.fail("'set %s': needs COMPONENT.FIELD of a component of %s" % (field_path, obj["template"]))
            held = base
            for key in parts[1:-1]:
                if not isinstance(held.get(key), dict):
                    line.fail("'set %s': %s has no struct field '%s'" % (field_path, parts[0], key))
                held = held[key]
            last = parts[-1]
            if last not in held:
                line.fail("'set %s': the template gives no value to '%s', so its kind is unknown" % (field_path, last))
            old = held[last]
            if isinstance(old, dict):
                line.fail("'set %s': '%s' is a struct: set one of its fields (%s.FIELD)" % (field_path, last, field_path))
            if isinstance(old, bool):
                new = self.trigger_value(line, field_path, "bool", [word])
            elif isinstance(old, (int, float)):
                new = self.trigger_value(line, field_path, "number", [word])
            elif isinstance(old, list):
                new = self.trigger_value(line, field_path, "objects", [word])
            else:
                new = word
            comp = out.setdefault(parts[0], {"component": parts[0]})
            if len(parts) == 2:
                comp[last] = new
            else:
                top = comp.setdefault(parts[1], json.loads(json.dumps(base[parts[1]])))
                node = top
                for key in parts[2:-1]:
                    node = node[key]
                node[last] = new
        obj["components"] = list(out.values())

    def trigger(self, seg, line):
        words = list(line.words)
        if not words or words[0] not in TRIGGERS:
            line.fail("'trigger' is one of: %s" % ", ".join(sorted(TRIGGERS)))
        kind = words.pop(0)
        component, fields = TRIGGERS[kind]
        types = dict(TRIGGER_BASE + fields)
        place = {"at": 0.0, "height": 0.0}
        box = TRIGGER_BOX
        values = {}
        while words:
            w = words.pop(0)
            if take_place(line, w, words, place):
                pass
            elif w == "box":
                if len(words) < 2 or not (is_number(words[0]) and is_number(words[1])):
                    line.fail("'box' needs a width and a height")
                box = (line.value(words.pop(0)), line.value(words.pop(0)))
                if box[0] <= 0 or box[1] <= 0:
                    line.fail("a trigger's box needs a width and a height above 0")
            elif w in types:
                if w in values:
                    line.fail("'%s' is given twice" % w)
                values[w] = self.trigger_value(line, w, types[w], words)
            else:
                line.fail("'trigger %s' has no field '%s' (it has: %s)" % (
                    kind, w, ", ".join(["at", "height", "box"] + [n for n, _ in TRIGGER_BASE + fields])))
        x = seg.x0 + place["at"]
        comp = {"component": component}
        for name, _ in TRIGGER_BASE + fields:
            if name in values:
                comp[name] = values[name]
        self.add_child({
            "name": self.next_name(component[:-len("Trigger")]),
            "position": vec(x, seg.surface(x) + place["height"]),
            "components": [
                {"component": "Rigidbody2D", "bodyType": "Kinematic"},
                {"component": "BoxCollider2D", "size": vec(*box), "offset": vec(0, box[1] / 2), "isTrigger": True},
                comp,
            ],
        })

    def map_change(self, seg, line):
        """map-change boss NAME rope NAME land NAME [delay S] [bgm SOUND]: once the boss has died the music
        becomes `bgm`, and `delay` seconds later the rope reaches 25 units past the hero with the land moved
        to its new end (Features::ChangeMapAfterKillBoss). The rope must start behind the place of the kill,
        so that the hero is under it and is lifted onto it."""
        if not self.boss:
            line.fail("'map-change' is for boss stages (add 'boss')")
        kinds = (("boss", "Boss"), ("rope", "Rope"), ("land", "Land"))
        types = dict(kinds + (("delay", "number"), ("bgm", "sound")))
        words = list(line.words)
        values = {}
        while words:
            w = words.pop(0)
            if w not in types:
                line.fail("'map-change' has no field '%s' (it has: %s)" % (w, ", ".join(types)))
            if w in values:
                line.fail("'%s' is given twice" % w)
            if types[w] in ("number", "sound"):
                values[w] = self.trigger_value(line, w, types[w], words)
                continue
            if not words:
                line.fail("'%s' needs a value" % w)
            name = words.pop(0)
            path = self.thing(line, w, name)
            if types[w] not in self.components_of(name):
                line.fail("'%s': '%s' is no %s" % (w, name, types[w]))
            values[w] = path
        for field, _ in kinds:
            if field not in values:
                line.fail("'map-change' needs '%s NAME'" % field)
        if values.get("delay", 0) < 0:
            line.fail("'delay' must be 0 seconds or more")
        comp = {"component": "ChangeMapAfterKillBoss"}
        for field in types:
            if field in values:
                comp[field] = values[field]
        self.add_child({"name": self.next_name("MapChange"), "position": vec(seg.x0, seg.surface(seg.x0)),
                        "components": [comp]})

    def components_of(self, name):
        """The components a thing of this stage carries: its own, and its template's for a copy."""
        obj = next((c for c in self.children if c["name"] == name), {})
        has = {c.get("component") for c in obj.get("components", [])}
        if "template" in obj:
            with open(os.path.join(ROOT, "Assets", "Templates", obj["template"] + ".json"), encoding="utf-8") as f:
                has |= {c.get("component") for c in json.load(f)["object"].get("components", [])}
        return has

    def thing(self, line, field, name):
        """The path of a thing of this stage, checked."""
        if name.split("/")[0] not in self.names():
            line.fail("'%s' names no thing of this stage: '%s' (things are named Land01, Coin01, Plant01, "
                      "Rope01, Board01, Gate01, Orb01, EndPoint, markers by their own name)" % (field, name))
        return self.ref(name)

    def names(self):
        return {c["name"] for c in self.children}

    def trigger_value(self, line, field, kind, words):
        count = VALUE_WORDS.get(kind, 1)
        if len(words) < count:
            line.fail("'%s' needs %s" % (field, "%d numbers" % count if count > 1 else "a value"))
        if kind in ("vec2", "vec3"):
            if not all(is_number(w) for w in words[:count]):
                line.fail("'%s' needs %d numbers" % (field, count))
            return vec(*[line.value(words.pop(0)) for _ in range(count)])
        w = words.pop(0)
        if kind == "text" and w.startswith('"'):
            parts = [w]
            while not (parts[-1].endswith('"') and len(" ".join(parts)) > 1) and words:
                parts.append(words.pop(0))
            text = " ".join(parts)
            if len(text) < 2 or not text.endswith('"'):
                line.fail("'%s': the quoted text has no closing quote" % field)
            return text[1:-1]
        if kind == "text":
            return w
        if kind == "bool":
            if w not in ("true", "false"):
                line.fail("'%s' is true or false" % field)
            return w == "true"
        if kind in ("number", "int"):
            if not is_number(w):
                line.fail("'%s' needs %s" % (field, "a whole number" if kind == "int" else "a number"))
            v = line.value(w)  # refuses infinities, NaN and numbers out of range, naming the line
            if kind == "int" and v != int(v):
                line.fail("'%s' needs a whole number" % field)
            return int(v) if kind == "int" else r(v)
        if isinstance(kind, tuple):
            if w not in kind:
                line.fail("'%s' is one of: %s" % (field, ", ".join(kind)))
            return w
        if kind == "template":
            name = w.lstrip("@")
            if not os.path.exists(os.path.join(ROOT, "Assets", "Templates", name + ".json")):
                line.fail("'%s': no template Assets/Templates/%s.json" % (field, name))
            return "@" + name
        if kind == "record":
            if not os.path.exists(os.path.join(ROOT, "Assets", "Records", w + ".json")):
                line.fail("'%s': no record Assets/Records/%s.json" % (field, w))
            return w
        if kind == "sound":
            if not sound_exists(w):
                line.fail("'%s': no sound Assets/Sounds/%s.wav or .ogg" % (field, w))
            return w
        if kind == "calls":
            calls = []
            for call in w.split(","):
                target, dot, method = call.partition(".")
                method, eq, arg = method.partition("=")
                if not dot or not method:
                    line.fail("'%s' calls are NAME.Method or NAME.Method=ARG: '%s'" % (field, call))
                c = {"target": self.thing(line, field, target), "method": method}
                if eq:
                    c["arg"] = True if arg == "true" else False if arg == "false" else (
                        r(arg) if is_number(arg) else arg)
                calls.append(c)
            return calls
        if kind in THING_LISTS:
            names = w.split(",")
            if not all(names):
                line.fail("'%s': an empty name in '%s'" % (field, w))
            return [self.thing(line, field, n) for n in names]
        return self.thing(line, field, w)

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
        # A boss stage is won by the kill, and a run that turns back (its end point left of the spawn)
        # covers the course before it turns: their backdrop reaches to the course's end instead.
        turns_back = self.end_x is not None and self.end_x < self.start[0] + self.spawn
        last = self.end_x if self.end_x is not None and not turns_back else self.segments[-1].x1
        length = (last - self.start[0]) + 2 * VIEW_WIDTH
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
        look = self.look
        lift = look["sky_lift"]
        layer("Sky", look["sky"], (0, 0), (0, -CAMERA_ABOVE_GROUND - lift), {}, 0, keep_size=True,
              picture_scale=(VIEW_WIDTH * 1.25 / 0.25, 1.8))
        # The moon or sun hangs almost still in the sky, `light` units right of the start and above the
        # camera.
        light_name, light_sprite, (lx, ly) = look["light"]
        moon = (0.02, 0.02)
        mx = (self.start[0] + lx - (self.start[0] + 4) * (1 - moon[0])) / moon[0]
        my = (cam_y + ly - cam_y * (1 - moon[1]) + CAMERA_ABOVE_GROUND) / moon[1]
        layer(light_name, light_sprite, moon, (0, 0), {}, 1, start=(mx, my))
        # The layers' colours are those of the pictures' solid lower parts (tools/art).
        for order, (name, sprite, move, below, colour) in enumerate(look["layers"], 2):
            width = VIEW_WIDTH * 2 + length * move[0] + 16
            tiles = {"drawMode": "Tiled", "size": vec(width, picture_height(sprite))}
            layer(name, sprite, move, (0, 0), tiles, order, start=start_for(move, ground - below),
                  fill=(colour, width))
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
        if self.boss:
            record["isBossStage"] = True
        if self.freeze_camera is not None:
            if not self.boss:
                raise StageError("%s: 'freeze-camera' is for boss stages (add 'boss')" % self.path)
            record["freezeCameraAfterKillBoss"] = True
            record["cameraFreezeDelay"] = r(self.freeze_camera)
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
    root = ROOT
    args = argv[1:]
    if len(args) >= 2 and args[0] == "--root":
        root, args = os.path.abspath(args[1]), args[2:]
    if args == ["--themes"]:
        sys.stdout.write("".join(t + "\n" for t in THEMES))
        return 0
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
            target = os.path.join(root, rel)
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
