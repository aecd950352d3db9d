#!/usr/bin/env python3
"""Drafting aid for the shipped content (not part of the build).

Writes assets/res/scenetex.cfg, monsters.bin, players.bin, map.txt, tips.txt
and the 60 level pairs (map/mapNNNN.tmx, res/map/mapNNNN.sce) from the
catalogue tables in catalogue.py and the hand-drawn layouts in levels.py.
The committed files under assets/ are the levels; run this only to redraw a
level from its layout, then check the result with build/levelcheck.

  python3 tools/levelcheck/draft/draft.py [--only 1101,1102] [ASSET_ROOT]

--only redraws just those levels' two files; without it every file is redrawn.
"""
import json
import os
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import catalogue  # noqa: E402
import levels  # noqa: E402

THEME_CELLS = {
    "cl": {"#": "cl-石墙", "O": "cl-大树", "x": "cl-石块", "b": "cl-木箱", "D": "cl-出口", ",": "cl-草地",
           "~": "cl-水塘", "h": "cl-地洞", "p": "cl-食人花-右", "q": "cl-食人花-左",
           "<": "cl-豌豆射手-左", ">": "cl-豌豆射手-右", "A": "cl-豌豆射手-上", "V": "cl-豌豆射手-下",
           "{": "cl-喷火口-左", "}": "cl-喷火口-右", "n": "cl-喷火口-上", "u": "cl-喷火口-下",
           "M": "cl-树屋",
           "1": "蘑菇怪", "2": "猪怪", "3": "猴怪", "4": "蘑菇怪-bt", "5": "猪怪-bt", "6": "猴怪-bt",
           "B": "猿人王", "W": "猿人王-bt"},
    "md": {"#": "md-墓墙", "O": "md-墓碑", "x": "md-土堆", "b": "md-棺材", "D": "md-出口", ",": "md-石板",
           "h": "md-坟洞", "^": "md-地刺", "a": "md-鬼手-1", "c": "md-鬼手-2", "e": "md-鬼手-3",
           "g": "md-鬼手-4", "k": "md-鬼手-5",
           "(": "md-虫子-左", ")": "md-虫子-右", "i": "md-虫子-上", "j": "md-虫子-下",
           "F": "md-火墙", "M": "md-陵墓",
           "1": "木偶", "2": "骷髅兵", "3": "幽灵", "4": "木偶-bt", "5": "骷髅兵-bt", "6": "幽灵-bt",
           "B": "骷髅王", "W": "骷髅王-bt"},
    "bc": {"#": "bc-冰墙", "O": "bc-冰柱", "x": "bc-雪块", "b": "bc-木箱", "D": "bc-出口", ",": "bc-冰面",
           "H": "bc-冰窟", "^": "bc-冰刺", "<": "bc-雪球人-左", ">": "bc-雪球人-右",
           "s": "bc-雪球-左", "t": "bc-雪球-右", "y": "bc-雪球-上", "v": "bc-雪球-下",
           "S": "bc-雪球-左-长", "T": "bc-雪球-右-长", "Y": "bc-雪球-上-长", "G": "bc-雪球-下-长",
           "M": "bc-冰屋",
           "1": "企鹅怪", "2": "小章鱼(怪)", "3": "雪怪", "4": "企鹅怪-bt", "5": "小章鱼(怪)-bt",
           "6": "雪怪-bt", "f": "飞鱼(怪)", "B": "章鱼怪", "W": "章鱼怪-bt"},
}
COMMON = {"P": "玩家"}
FLOOR = {".", "m"}
# Element order in the placement file: ground first, then scenery, traps, door, monsters, player.
ORDER = {12: 0, 1: 1, 2: 1, 3: 1, 5: 2, 9: 2, 51: 3, 44: 4, 11: 4, 40: 4, 38: 4, 7: 4, 42: 4,
         15: 4, 55: 4, 59: 4, 16: 5, 36: 6, 100: 7, 88: 8}


def theme_of(mapno):
    return {1: "cl", 2: "md", 3: "bc"}[(mapno // 100) % 10]


def write_catalogue(root, save=True):
    cells = catalogue.build_cells()
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!--" + catalogue.HEADER + "-->", "<MapCells>"]
    group = None
    for c in cells:
        if c.group != group:
            group = c.group
            out.append("")
        if c.note:
            out.append("  <!-- %s: %s -->" % (c.name, c.note))
        out.append('  <MapCellSprite Name=%s FileName=%s GroupID=%s Type="%d" AnchorX="%g" AnchorY="%g">'
                   % (quoteattr(c.name), quoteattr(c.file), quoteattr(c.group), c.type, c.ax, c.ay))
        out.append("    <Animations>")
        for (aid, w, h, n, t, ox, oy) in c.anims:
            out.append('      <Animation ID="%s" Width="%d" Height="%d" FrameNum="%d" FrameTime="%g" '
                       'OffsetX="%d" OffsetY="%d"/>' % (aid, w, h, n, t, ox, oy))
        out.append("    </Animations>")
        if c.args:
            out.append("    <Args>")
            for i, v in enumerate(c.args):
                out.append('      <Arg Type=%s DefaultValue=%s/>' % (quoteattr(arg_label(c, i)), quoteattr(v)))
            out.append("    </Args>")
        else:
            out.append("    <Args/>")
        out.append("  </MapCellSprite>")
    out.append("</MapCells>")
    if save:
        write(root, "res/scenetex.cfg", "\n".join(out) + "\n")
    return {c.name: c for c in cells}


def arg_label(c, i):
    labels = {100: ["monster"], 7: ["bite", "interval"], 38: ["unused", "unused", "delay"],
              42: ["unused", "pause", "direction,length"], 15: ["direction", "unused", "length"],
              55: ["direction", "unused", "length"], 59: ["direction", "unused", "length"],
              51: ["width", "height", "columns"], 8: ["direction"]}
    return labels.get(c.type, ["value"] * 8)[i]


def write_tables(root):
    rows = []
    for (mid, name, hp, wudi, atk, shiye, zz, speed, skills, w, h, foot, reward) in catalogue.MONSTERS:
        rows.append('    {"id": %d, "name": %s, "hp": %d, "wudi": %d, "attack": %d, "shiye": %d, '
                    '"zhuizong": %d, "speed": %d, "skills": %s, "width": %d, "height": %d, '
                    '"foot_pos": %d, "reward": %d}'
                    % (mid, json.dumps(name, ensure_ascii=False), hp, wudi, atk, shiye, zz, speed,
                       json.dumps(skills), w, h, foot, reward))
    write(root, "res/monsters.bin", '{\n  "monsters": [\n' + ",\n".join(rows) + "\n  ]\n}\n")
    roles = []
    for name, (w, h, speed, foot) in catalogue.PLAYERS.items():
        roles.append('  "%s": {"width": %d, "height": %d, "speed": %d, "foot_pos": %d}' % (name, w, h, speed, foot))
    write(root, "res/players.bin", "{\n" + ",\n".join(roles) + "\n}\n")


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def parse_layout(lv, cells):
    rows = [r for r in lv["map"].strip("\n").split("\n")]
    rows = [r.strip() for r in rows]
    h, w = len(rows), len(rows[0])
    for y, r in enumerate(rows):
        if len(r) != w:
            raise SystemExit("%d: row %d has %d columns, expected %d" % (lv["no"], y, len(r), w))
    theme = theme_of(lv["no"])
    legend = dict(THEME_CELLS[theme])
    legend.update(COMMON)
    legend.update(lv.get("legend", {}))
    placed = []
    for y, r in enumerate(rows):
        for x, ch in enumerate(r):
            ring = x == 0 or y == 0 or x == w - 1 or y == h - 1
            if ring:
                if ch == "F":
                    placed.append((legend["F"], 0, y))
                elif ch != "#":
                    raise SystemExit("%d: ring cell (%d,%d) is %r" % (lv["no"], x, y, ch))
                continue
            if ch in FLOOR:
                continue
            if ch not in legend:
                raise SystemExit("%d: unknown layout character %r at (%d,%d)" % (lv["no"], ch, x, y))
            placed.append((legend[ch], x, y))
    for name, x, y in lv.get("extra", []):
        placed.append((name, x, y))
    for name, _, _ in placed:
        if name not in cells:
            raise SystemExit("%d: no catalogue cell %s" % (lv["no"], name))
    placed.sort(key=lambda p: (ORDER.get(cells[p[0]].type, 4), p[2], p[1]))
    return rows, w, h, placed


def deco_layer(lv, rows, w, h):
    # Sparse decoration on open floor, repeatable per map: a small linear congruential walk.
    seed = lv["no"] * 7919
    gids = []
    for y in range(h):
        for x in range(w):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            ch = rows[y][x]
            ring = x == 0 or y == 0 or x == w - 1 or y == h - 1
            if ring or ch not in (".", ","):
                gids.append(0)
                continue
            r = seed % 100
            gids.append(1 + (seed // 100) % 16 if r < lv.get("deco", 9) else 0)
    return gids


def write_level(root, lv, cells):
    rows, w, h, placed = parse_layout(lv, cells)
    no = lv["no"]
    theme = theme_of(no)
    gids = deco_layer(lv, rows, w, h)
    csv = ",\n".join(",".join(str(g) for g in gids[y * w:(y + 1) * w]) for y in range(h))
    tmx = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
           'width="%d" height="%d" tilewidth="40" tileheight="40" infinite="0" nextlayerid="2" nextobjectid="1">\n'
           ' <tileset firstgid="1" name="%s_deco" tilewidth="40" tileheight="40" tilecount="16" columns="4">\n'
           '  <image source="%s_deco.png" width="160" height="160"/>\n'
           ' </tileset>\n'
           ' <layer id="1" name="decoration" width="%d" height="%d">\n'
           '  <data encoding="csv">\n%s\n</data>\n'
           ' </layer>\n'
           '</map>\n') % (w, h, theme, theme, w, h, csv)
    write(root, "map/map%d.tmx" % no, tmx)
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- %d %s: %s -->" % (no, lv["name"], lv["about"]),
           '<Scene map="%d" width="%d" height="%d">' % (no, w, h)]
    for name, x, y in placed:
        out.append('  <Cell Name=%s X="%d" Y="%d"/>' % (quoteattr(name), x, y))
    out.append("</Scene>")
    write(root, "res/map/map%d.sce" % no, "\n".join(out) + "\n")
    return rows, w, h, placed


def level_number(no):
    return no % 100


def thresholds(lv, cells, placed):
    rewards = {m[0]: m[12] for m in catalogue.MONSTERS}
    no = lv["no"]
    escape = level_number(no) == 4 and theme_of(no) in ("md", "bc")
    r = 0
    if not escape:
        for name, _, _ in placed:
            c = cells[name]
            if c.type == 100:
                r += rewards[int(c.args[0])]
    d = sum(1 for name, _, _ in placed if cells[name].type in (5, 9))
    items = 13.0 * d / 30.0
    allowance = 20 * level_number(no) + 20
    par = lv["par"]

    def bonus(t):
        return max(0, (allowance - t) * 15)
    clear = lv["clear"]
    a = clear + r + 2 * 66 + 20 * round(items * 0.4) + bonus(par * 1.5)
    b = clear + r + 2 * 99 + 20 * round(items * 0.7) + bonus(par)
    a = int(round(a / 10.0) * 10)
    b = int(round(b / 10.0) * 10)
    return clear, a, b


def main(argv):
    only = None
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == "--only":
            only = {int(x) for x in argv[i + 1].split(",")}
            i += 2
            continue
        args.append(argv[i])
        i += 1
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
    # --only redraws those levels and leaves every shared file as it is.
    cells = write_catalogue(root, save=not only)
    if not only:
        write_tables(root)
    rows_txt = []
    tips = []
    for lv in levels.LEVELS:
        if only and lv["no"] not in only:
            _, _, _, placed = parse_layout(lv, cells)
        else:
            _, _, _, placed = write_level(root, lv, cells)
        clear, a, b = thresholds(lv, cells, placed)
        rows_txt.append("%d\t%s\t%s\t%s\t%d\t%d;%d" % (lv["no"], lv["name"], theme_of(lv["no"]),
                                                      lv["about"], clear, a, b))
        if lv.get("tip"):
            tips.append("%d\t%s" % (lv["no"], lv["tip"]))
    if not only:
        write(root, "res/map.txt", "\n".join(rows_txt) + "\n")
        write(root, "res/tips.txt", "\n".join(tips) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
