# SPDX-License-Identifier: MIT
"""A model of the built-in story: the scripts of data/scripts run the way the message
interpreter runs them, with the place table deciding which objects and people stand in
each place, so that every state the player can reach can be listed and walked.

A state is what the game keeps between two actions in action mode: the place, the story
number, the 50 flags and the items held (as a sorted tuple; the order of the list changes
nothing in the scripts). From a state, every object or person standing in the place can be
given each of the four actions with nothing in hand, and action 3 with each item held
(the "use" of item-use mode). A run ends back in action mode, in "gameover" (END), or in a
fault (a run that reaches an "end" line, an empty line or a missing script).
"""
import os
import re
from collections import deque

SCRIPT_DIR = os.environ.get("QM_SCRIPT_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "scripts")
FALLBACK = "ここで使っても意味が無いようだ。end"
END = "END"

# The place table: (place, slot, condition on the flags under which the player can act on
# the slot). The slot name and the place make the script name, as the action commands
# build it. ナギ on the platform stands beyond the right bound of the walk until the man
# has left (flag 2 = 5), so she is out of reach before that; every other slot can be
# reached whenever it is shown.
PLACE_TABLE = [
    (1, "ppl1", lambda f: f[2] < 5), (1, "ppl2", lambda f: f[2] >= 5), (1, "ppl3", None), (1, "ppl4", None),
    (1, "obj1", lambda f: f[2] < 3 or f[2] == 5),
    (2, "ppl1", None), (2, "ppl2", None), (2, "ppl3", None),
    (2, "ppl4", lambda f: f[31] == 1 and f[10] != 2),
    (2, "obj1", None), (2, "obj2", lambda f: f[6] == 0), (2, "obj3", None), (2, "obj5", None),
    (3, "ppl1", None), (3, "ppl2", None), (3, "obj1", None), (3, "obj2", lambda f: f[6] == 0),
    (3, "obj3", None), (3, "obj4", None), (3, "obj5", None),
    (4, "obj1", None), (4, "obj2", None), (4, "obj3", None), (4, "obj4", None), (4, "obj5", None),
    (4, "obj6", None), (4, "ppl1", None), (4, "ppl2", None),
    (5, "obj1", None), (5, "obj2", None), (5, "ppl1", None), (5, "ppl2", None),
    (6, "ppl1", None), (6, "ppl3", lambda f: f[28] == 1), (6, "ppl2", lambda f: f[28] != 1),
]


# The flags the place table tests, with the place that tests them.
TABLE_FLAGS = [(1, 2), (2, 31), (2, 10), (2, 6), (3, 6), (3, 21), (6, 28)]


def script_name(place, slot):
    return f"{slot[:3]}{place}_{slot[3:]}"


def place_scripts(place):
    return [script_name(p, s) for p, s, _ in PLACE_TABLE if p == place]


def load_script(name):
    with open(os.path.join(SCRIPT_DIR, name + ".txt"), encoding="utf-8") as f:
        return f.read().replace("\r\n", "\n").split("\n")[:-1]


class Scripts:
    def __init__(self):
        self.cache = {}

    def __getitem__(self, name):
        if name not in self.cache:
            self.cache[name] = load_script(name)
        return self.cache[name]


def compare(a, op, b):
    return {"=": a == b, "<": a < b, ">": a > b}[op]


def choose_start(lines, com, story, flags, equip):
    """The page that wins (the line number of its header or page line) and whether a
    "page_item=" line was seen, as the scan at the start of an object script finds them."""
    mesno, seen_item, op = 0, False, None
    for n, line in enumerate(lines, 1):
        if line.startswith("/com"):
            k = int(line[4]) if line[4:5].isdigit() else 0
            if k == com:
                mesno = n
            elif k > com:
                break
        elif line.startswith("page_story"):
            if line[10:11] in ("=", "<", ">"):
                op = line[10]
            if op and compare(story, op, int(line[11:])):
                mesno = n
        elif line.startswith("page_flag"):
            m = re.match(r"page_flag(\d+)([=<>])(-?\d+)$", line)
            op = m.group(2)
            k, v = int(m.group(1)), int(m.group(3))
            if 1 <= k <= 50 and compare(flags[k], op, v):
                mesno = n
        elif line.startswith("page_item="):
            seen_item = True
            if equip == int(line[10:]):
                mesno = n
    return mesno, seen_item


def pages_of(lines):
    """Every answer page of an object script: (action, line of its header or page line, kind)."""
    pages, com = [], 0
    for n, line in enumerate(lines, 1):
        if line.startswith("/com"):
            com = int(line[4])
            pages.append((com, n, "default"))
        elif com and line.startswith("page_"):
            pages.append((com, n, "item" if line.startswith("page_item=") else "page"))
    return pages


# Inline commands in the order the interpreter looks for them, with what they cut.
COMMANDS = [
    ("winx", r"winx-?\d+\."), ("winy", r"winy-?\d+\."), ("font_w", r"font_w"), ("font_b", r"font_b"),
    ("clearplace", r"clearplace"), ("bg", r"bg..."), ("eg", r"eg..."), ("ch", r"ch..."),
    ("balloon", r"balloon."), ("midi", r"midi.."), ("fadein", r"fadein"), ("fadeout", r"fadeout"),
    ("atk", r"atk"), ("dmg", r"dmg"), ("goto", r"goto(\d+)\."), ("place", r"place(\d+)\."),
    ("actorx", r"actorx-?\d+\."), ("actor_r", r"actor_r"), ("actor_l", r"actor_l"),
    ("actor_graphic=", r"actor_graphic=[^.]*\."), ("getitem", r"getitem(\d+)\."),
    ("lostitem", r"lostitem(\d+)\."), ("story=", r"story=(\d+)\."), ("flag", r"flag(\d+)([=+-])(\d+)\."),
    ("showstage", r"showstage"),
]


class Fault(Exception):
    pass


class Run:
    """One run of a script from an action, to its end; branches at choices."""

    def __init__(self, scripts, state):
        self.scripts = scripts
        place, story, flags, items = state
        self.place, self.story, self.flags, self.items = place, story, list(flags), list(items)
        self.text = []  # every display line shown, in order

    def state(self):
        return (self.place, self.story, tuple(self.flags), tuple(sorted(self.items)))

    def copy(self):
        r = Run.__new__(Run)
        r.scripts, r.place, r.story = self.scripts, self.place, self.story
        r.flags, r.items, r.text = list(self.flags), list(self.items), list(self.text)
        return r

    def command(self, key, m):
        if key == "place":
            self.place = int(m.group(1))
        elif key == "getitem":
            self.items.append(int(m.group(1)))
        elif key == "lostitem":
            n = int(m.group(1))
            if n in self.items:
                self.items.remove(n)
        elif key == "story=":
            self.story = int(m.group(1))
        elif key == "flag":
            k, op, v = int(m.group(1)), m.group(2), int(m.group(3))
            self.flags[k] = v if op == "=" else self.flags[k] + (v if op == "+" else -v)

    def go(self, name, lines, mesno, caption, equip, seen=frozenset()):
        """Runs from line mesno + 1; returns a list of (run, outcome), outcome being "action",
        END, or a Fault text. `seen` holds the choices already offered on the way with the
        state they were offered in: a choice that comes back unchanged adds nothing new."""
        goto = None
        for _ in range(10000):
            if goto is not None:
                mesno, goto = goto - 1, None
            mesno += 1
            if mesno > len(lines):
                return [(self, Fault(f"{name}: the run reads past the last line"))]
            line = lines[mesno - 1]
            if line.startswith("//"):
                continue
            if "messagemode" in line:
                line = line.replace("messagemode", "", 1)
                caption = False
            jump = self.jump(line, equip)
            if jump is not None:
                if jump:
                    mesno = jump - 1
                continue
            if line.startswith("slct"):
                here = (name, mesno, self.state())
                if here in seen:
                    return []
                return self.choice(name, lines, mesno, line, equip, seen | {here})
            for key, pattern in COMMANDS:
                m = re.search(pattern, line)
                if m:
                    self.command(key, m)
                    if key == "goto":
                        goto = int(m.group(1))
                    line = line[:m.start()] + line[m.end():]
            demo = re.search(r"demo([^.]*)\.", line)
            if demo:
                line = line[:demo.start()] + line[demo.end():]
            endcl = line.startswith("endcl")
            if endcl:
                line = ""
            endmes = "endmes" in line
            line = line.replace("endmes", "", 1)
            gameover = "gameover" in line
            line = line.replace("gameover", "")
            shown = [t for t in line.split("kg0") if t]
            if line == "end" or (caption and not shown):
                return [(self, Fault(f"{name} line {mesno}: the run reaches \"{lines[mesno - 1]}\""))]
            if caption:  # only the first display line becomes the caption, and the run ends
                self.text.append(shown[0])
                return [(self, "action")]
            self.text += shown
            if gameover:
                return [(self, END)]
            if endcl or endmes:
                return [(self, "action")]
            if demo:
                nxt = "demo" + demo.group(1)
                try:
                    return self.go(nxt, self.scripts[nxt], 0, False, equip, seen)
                except FileNotFoundError:
                    return [(self, Fault(f"{name} line {mesno}: no script {nxt}"))]
            if not shown:
                return [(self, Fault(f"{name} line {mesno}: a line that shows nothing and ends nothing"))]
        return [(self, Fault(f"{name}: the run does not end"))]

    def jump(self, line, equip):
        """None when the line is no jump line; else the target line when taken, 0 when not."""
        m = re.match(r"if_story([=<>])(-?\d+)/(\d+)$", line)
        if m:
            return int(m.group(3)) if compare(self.story, m.group(1), int(m.group(2))) else 0
        m = re.match(r"if_flag(\d+)([=<>])(-?\d+)/(\d+)$", line)
        if m:
            return int(m.group(4)) if compare(self.flags[int(m.group(1))], m.group(2), int(m.group(3))) else 0
        m = re.match(r"if_item=(\d+)/(\d+)$", line)
        if m:
            return int(m.group(2)) if equip == int(m.group(1)) else 0
        if line.startswith("if_"):
            raise Fault(f"malformed jump line {line}")
        return None

    def choice(self, name, lines, mesno, line, equip, seen):
        parts = line[4:].split("/")
        targets = [mesno + 1] + [int(p.split(".", 1)[0]) for p in parts[1:]]
        captions = [parts[0]] + [p.split(".", 1)[1] for p in parts[1:]]
        out = []
        for t, c in zip(targets, captions):
            r = self.copy()
            r.text.append(c)
            out += r.go(name, lines, t - 1, False, equip, seen)
        return out


class Story:
    """Every reachable state and every action from it."""

    def __init__(self):
        self.scripts = Scripts()
        self._live = {}
        self.faults = []
        self.edges = {}        # state -> list of Edge
        self.shown_pages = {}  # (script, line of the page) -> first (state, action, item) showing it
        self.pairs = {}        # (item, script) -> "own" (a page for that item), "other" or "fallback"
        start = Run(self.scripts, (0, 1, (0,) * 51, ()))
        runs = start.go("demo1", self.scripts["demo1"], 0, False, 0)
        self.start_edges = [Edge("demo1", 0, 0, r, o, self.canonical) for r, o in runs]
        self.explore()

    def live_flags(self, place):
        """The flags that something still ahead can test once the story is in `place`: the
        object scripts of this place and the later ones, the place table there, and the
        demo scripts after this place's own. Places only ever follow each other in order,
        so two states that differ in other flags behave alike and are kept as one."""
        if place not in self._live:
            live = set()
            names = [n for p in range(place, 7) for n in place_scripts(p)]
            names += [f"demo{d}" for d in range(place + 1, 8)]
            for n in names:
                for line in self.scripts[n]:
                    for m in re.finditer(r"(?:page_flag|if_flag)(\d+)", line):
                        live.add(int(m.group(1)))
            live |= {k for p, k in TABLE_FLAGS if p >= place}
            self._live[place] = live
        return self._live[place]

    def canonical(self, state):
        place, story, flags, items = state
        live = self.live_flags(place)
        return (place, story, tuple(v if k in live else 0 for k, v in enumerate(flags)), items)

    def actions(self, state):
        place, story, flags, items = state
        for p, slot, shown in PLACE_TABLE:
            if p == place and (shown is None or shown(flags)):
                name = script_name(p, slot)
                for com in (1, 2, 3, 4):
                    yield name, com, 0
                for item in sorted(set(items)):
                    yield name, 3, item

    def act(self, state, name, com, item):
        lines = self.scripts[name]
        mesno, seen_item = choose_start(lines, com, state[1], state[2], item)
        if item and not seen_item:
            self.pairs[(item, name)] = "fallback"
            return [Edge(name, com, item, Run(self.scripts, state), "action", self.canonical, fallback=True)]
        kind = dict(((n, k) for _, n, k in pages_of(lines))).get(mesno)
        if item:
            own = kind == "item" and lines[mesno - 1] == f"page_item={item}"
            if self.pairs.get((item, name)) != "own":
                self.pairs[(item, name)] = "own" if own else "other"
        self.shown_pages.setdefault((name, mesno), (state, com, item))
        run = Run(self.scripts, state)
        try:
            results = run.go(name, lines, mesno, True, item)
        except Fault as e:
            results = [(run, e)]
        return [Edge(name, com, item, r, o, self.canonical) for r, o in results]

    def explore(self):
        queue = deque()
        for e in self.start_edges:
            self.note(e, queue, "start")
        while queue:
            state = queue.popleft()
            edges = []
            for name, com, item in self.actions(state):
                for e in self.act(state, name, com, item):
                    edges.append(e)
                    self.note(e, queue, state)
            self.edges[state] = edges

    def note(self, edge, queue, source):
        if isinstance(edge.outcome, Fault):
            self.faults.append(f"from {describe(source)}: {edge.outcome}")
            return
        if edge.target != END and edge.target not in self.edges and edge.target not in queue:
            self.edges[edge.target] = None
            queue.append(edge.target)

    def states(self):
        return list(self.edges)

    def reaching_end(self):
        """The states from which some sequence of actions reaches "gameover"."""
        back = {}
        for s, edges in self.edges.items():
            for e in edges or []:
                back.setdefault(e.target, set()).add(s)
        done, queue = set(), deque([END])
        while queue:
            t = queue.popleft()
            for s in back.get(t, ()):
                if s not in done:
                    done.add(s)
                    queue.append(s)
        return done

    def shortest_route(self):
        """The fewest actions from the first line to "gameover", and among those the least
        text: (actions, characters, list of edges)."""
        import heapq
        heap, best, count = [], {}, 0
        for e in self.start_edges:
            if e.target != END:
                heapq.heappush(heap, (0, e.chars, count, e.target, [e]))
                count += 1
        while heap:
            n, chars, _, s, path = heapq.heappop(heap)
            if s == END:
                return n, chars, path
            if best.get(s, (1 << 30, 0)) <= (n, chars):
                continue
            best[s] = (n, chars)
            for e in self.edges[s]:
                if e.target != s:
                    count += 1
                    heapq.heappush(heap, (n + 1, chars + e.chars, count, e.target, path + [e]))
        return None


class Edge:
    def __init__(self, script, com, item, run, outcome, canonical, fallback=False):
        self.script, self.com, self.item, self.outcome = script, com, item, outcome
        self.target = END if outcome == END or isinstance(outcome, Fault) else canonical(run.state())
        self.text = [FALLBACK.replace("end", "")] if fallback else run.text
        self.chars = sum(len(t) for t in self.text)


def describe(state):
    if not isinstance(state, tuple):
        return str(state)
    place, story, flags, items = state
    set_flags = ",".join(f"{k}={v}" for k, v in enumerate(flags) if v)
    return f"place {place} story {story} flags [{set_flags}] items {list(items)}"


def script_text(lines):
    """The characters a script can show: its story text without commands and markers."""
    total = 0
    for line in lines:
        if line.startswith(("//", "/com", "page_", "if_")) or line in ("", "end"):
            continue
        if line.startswith("slct"):
            total += sum(len(p.split(".", 1)[-1]) for p in line[4:].split("/"))
            continue
        line = line.replace("messagemode", "")
        for _, pattern in COMMANDS:
            line = re.sub(pattern, "", line)
        line = re.sub(r"demo[^.]*\.", "", line)
        for marker in ("endcl", "endmes", "gameover", "kg0"):
            line = line.replace(marker, "")
        total += len(line)
    return total
