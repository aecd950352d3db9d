"""Cell catalogue, monster table and role table of the shipped content.

Drafting aid: `draft.py` writes these into assets/res. The committed files
under assets/ are what the game reads and what reviewers edit; this module
only keeps the first draft regular (every strip 4 frames, strip k at
OffsetY = k x Height, OffsetX 0).
"""

# Frame sizes in half units (the atlas picture is twice as large).
CELL = (40, 40)      # 80 x 80 pixel frames: one grid cell
BIG = (80, 80)       # 160 x 160 pixel frames: bosses, man-eating plants
FRAMES = 4

HEADER = """
  Fuselark cell catalogue. Every cell the levels place, every cell the code
  looks up by name ("蘑菇怪", "飞鱼(怪)", "猪怪", "猴怪", "小章鱼(怪)",
  "木偶-bt", "小章鱼(怪)-bt", "bc-雪球-左") and every cell kind of the game.

  Conventions the asset generator follows when it draws the pictures:
  - FileName is the sprite-frame name of the cell's picture. Its pixel size is
    twice the half-unit numbers below: Width="40" is an 80-pixel frame (one
    80-point cell), Width="80" a 160-pixel frame.
  - A picture is a grid of frames. Each Animation is one horizontal strip of
    FrameNum frames starting at (2 x OffsetX, 2 x OffsetY); every strip here
    has 4 frames, OffsetX 0 and OffsetY = strip x Height, so the picture is
    4 frames wide and (last OffsetY + Height) x 2 pixels high. Rows that no
    Animation names stay transparent.
  - Cells that share a FileName share one picture: their strips sit at the
    offsets they name (launchers keep one block of three strips per
    direction, worms one crawl strip per direction).
  - Animation IDs with a fixed meaning: "2" destruction (played once, then
    the object leaves; cells without it cannot be destroyed), "4" the open
    exit door. The animation at index 0 is the idle loop; its first frame is
    the still picture. Holes, dens, spikes and hands: index 0 rest,
    index 1 action (stir / spikes up / grab). Man-eating plants: 0 idle,
    1 bite, 2 mouth closing, 3 ("2") withering. Launchers: 0 idle, 1 glow or
    destruction, 2 ("3") throw. Worms: 0 emerge, 1 burrow, 2 crawl.
  - Anchors are measured from the picture's top-left corner: AnchorX 0.5,
    AnchorY 1 stands the picture's bottom centre on the cell's bottom centre.
    Man-eating plants are two cells wide: facing right (AnchorX 0) they stand
    on their left cell and bite the right one, facing left (AnchorX 1) the
    other way round. Buildings are Width/40 cells wide and Height/40 high,
    standing on the cell of their bottom centre. The fire wall is two cells
    wide and one high, anchored at its bottom-right corner by the code: it
    hurts in its right cell, so the flames go there and the left cell is a
    fading trail.
  - Monsters (Type 100): strips "up", "right", "left", "down", then for the
    three bosses "attack" and "dead" ("prepare_attack" for cl_MB_yuanren.png,
    whose death strip is the first strip of cl_MB_yuanren_siwang.png, same
    frame size, 4 frames). Ordinary monsters have 80-pixel frames, bosses
    160-pixel frames; every strip 4 frames wide.
  - Pictures the code names outside this file, with the frame layout it
    expects: bullets "penhuokou_zidan.png" and "wandoujia_zidan.png" (4 x 4
    grid of 80-pixel frames; rows left, right, up, down), boss skill effects
    "cl_MBJ_huo.png" (7 frames of 80 pixels side by side) and
    "md_MBJ-guzhua.png" (9 frames), building blockers "cl_shui13.png" (the
    jungle pond picture below).
  - Naming: cell names start with the theme ("cl-" jungle, "md-" graveyard,
    "bc-" glacier) except the monsters, whose names the code fixes; file
    names start with the theme and an underscore. GroupID is the theme
    ("common" for the player).
  - Level tile maps ("map/mapNNNN.tmx") use 40-point tiles of the tileset
    "<theme>_deco.png", 4 x 4 tiles; the game loads "map/<theme>_deco-hd.png"
    (320 x 320 pixels, 80-pixel tiles). Tiles 1-4 small ground details,
    5-8 plants or bones or crystals, 9-12 pebbles, 13-16 larger patches.
  - Tip pictures: res/tips.txt holds one short sentence per map that shows a
    tip ("map<TAB>text").
"""


def anim(aid, strip, size=CELL, time=0.15, frames=FRAMES):
    w, h = size
    return (str(aid), w, h, frames, time, 0, strip * h)


def idle_only(size=CELL, time=0.2):
    return [anim(0, 0, size, time)]


def destructible(size=CELL):
    return [anim(0, 0, size, 0.2), anim(2, 1, size, 0.1)]


class Cell:
    def __init__(self, name, file, group, ctype, anims, args=(), ax=0.5, ay=1.0, note=None):
        self.name, self.file, self.group, self.type = name, file, group, ctype
        self.anims, self.args, self.ax, self.ay, self.note = anims, list(args), ax, ay, note


DIRS = {"上": 0, "下": 1, "左": 2, "右": 3}


def monster_anims(size, boss=None):
    names = ["up", "right", "left", "down"]
    if boss:
        names += ["attack", boss]
    return [anim(n, i, size, 0.12) for i, n in enumerate(names)]


def build_cells():
    cells = []
    add = cells.append
    add(Cell("玩家", "player_start.png", "common", 88, idle_only(), note="player start"))

    themes = {
        "cl": dict(ground=("cl-草地", "cl_caodi.png"), wall=("cl-石墙", "cl_shiqiang.png"),
                   pillar=("cl-大树", "cl_dashu.png"), block=("cl-石块", "cl_shikuai.png"),
                   box=("cl-木箱", "cl_muxiang.png"), door=("cl-出口", "cl_chukou.png"),
                   building=("cl-树屋", "cl_shuwu.png")),
        "md": dict(ground=("md-石板", "md_shiban.png"), wall=("md-墓墙", "md_muqiang.png"),
                   pillar=("md-墓碑", "md_mubei.png"), block=("md-土堆", "md_tudui.png"),
                   box=("md-棺材", "md_guancai.png"), door=("md-出口", "md_chukou.png"),
                   building=("md-陵墓", "md_lingmu.png")),
        "bc": dict(ground=("bc-冰面", "bc_bingmian.png"), wall=("bc-冰墙", "bc_bingqiang.png"),
                   pillar=("bc-冰柱", "bc_bingzhu.png"), block=("bc-雪块", "bc_xuekuai.png"),
                   box=("bc-木箱", "bc_muxiang.png"), door=("bc-出口", "bc_chukou.png"),
                   building=("bc-冰屋", "bc_bingwu.png")),
    }
    for t, d in themes.items():
        add(Cell(*d["ground"], t, 12, idle_only(time=0.25), note="walkable ground"))
        add(Cell(*d["wall"], t, 1, idle_only(time=0.25), note="wall, indestructible"))
        add(Cell(*d["pillar"], t, 2, idle_only(time=0.25), note="pillar, indestructible"))
        add(Cell(*d["block"], t, 5, destructible(), note="destructible block, may drop an item"))
        add(Cell(*d["box"], t, 9, destructible(), note="wooden box: pushed one cell, destroyed by flames"))
        add(Cell(*d["door"], t, 36, [anim(0, 0, time=0.2), anim(4, 1, time=0.12)], note="exit door"))
        add(Cell(*d["building"], t, 51, [anim(0, 0, (120, 80), 0.25)], ["3", "2", "0,2"],
                 note="building, 3 cells wide and 2 high"))
        if t == "cl":
            add(Cell("cl-水塘", "cl_shui13.png", t, 3, idle_only(time=0.3), note="pond, indestructible"))
            add(Cell("cl-地洞", "cl_didong.png", t, 44, [anim(0, 0, time=0.2), anim(1, 1, time=0.12)],
                     note="hole: a mushroom monster may climb out after the player passes"))
            for side, ax, arg0 in (("右", 0.0, "3"), ("左", 1.0, "2")):
                base = 0 if side == "右" else 4
                add(Cell("cl-食人花-" + side, "cl_shirenhua.png", t, 7,
                         [anim(0, base, BIG, 0.2), anim(1, base + 1, BIG, 0.1),
                          anim(3, base + 2, BIG, 0.12), anim(2, base + 3, BIG, 0.1)],
                         [arg0, "3"], ax=ax, note="man-eating plant biting the cell to its " + side))
            for side, dcode in DIRS.items():
                s = dcode * 3
                add(Cell("cl-豌豆射手-" + side, "cl_wandou.png", t, 55,
                         [anim(0, s, time=0.15), anim(2, s + 1, time=0.1), anim(3, s + 2, time=0.15)],
                         [str(dcode), "0", "5"], note="pea shooter, destructible"))
            for side, dcode in DIRS.items():
                s = dcode * 3
                add(Cell("cl-喷火口-" + side, "cl_penhuokou.png", t, 15,
                         [anim(0, s, time=0.15), anim(1, s + 1, time=0.15), anim(3, s + 2, time=0.15)],
                         [str(dcode), "0", "4"], note="fire vent, indestructible"))
        if t == "md":
            add(Cell("md-坟洞", "md_fendong.png", t, 44, [anim(0, 0, time=0.2), anim(1, 1, time=0.12)],
                     note="open grave: a mushroom monster may climb out after the player passes"))
            add(Cell("md-地刺", "md_dici.png", t, 40, [anim(0, 0, time=0.1), anim(1, 1, time=0.15)],
                     note="spikes"))
            for delay in range(1, 6):
                add(Cell("md-鬼手-%d" % delay, "md_guishou.png", t, 38,
                         [anim(0, 0, time=0.1), anim(1, 1, time=0.15)], ["0", "0", str(delay)],
                         note="grabbing hand, first grab after %d s, then every 5 s" % delay))
            for side, dcode in DIRS.items():
                length = 4 if dcode >= 2 else 3
                add(Cell("md-虫子-" + side, "md_chongzi.png", t, 42,
                         [anim(0, 0, time=0.12), anim(1, 1, time=0.12), anim(2, 2 + dcode, time=0.12)],
                         ["0", "3", "%d,%d" % (dcode, length)], note="worm"))
            add(Cell("md-火墙", "md_huoqiang.png", t, 16, [anim(0, 0, (80, 40), 0.1)],
                     note="wall of fire sweeping rows 1 to Y from the left; it burns in the right half "
                          "of its two-cell picture, the left half is its trail", ax=1.0))
            add(Cell("md-鬼火", "md_guihuo.png", t, 4, [anim(0, 0, time=0.15)],
                     note="ghost fire, never placed on a map"))
        if t == "bc":
            add(Cell("bc-冰窟", "bc_bingku.png", t, 11, [anim(0, 0, time=0.2), anim(1, 1, time=0.12)],
                     note="ice den: flying fish jump out above and below after the player passes"))
            add(Cell("bc-冰刺", "bc_bingci.png", t, 40, [anim(0, 0, time=0.1), anim(1, 1, time=0.15)],
                     note="ice spikes"))
            for side, dcode, length in (("左", 2, 4), ("右", 3, 4), ("上", 0, 3), ("下", 1, 3),
                                        ("左-长", 2, 7), ("右-长", 3, 7), ("上-长", 0, 5), ("下-长", 1, 5)):
                add(Cell("bc-雪球-" + side, "bc_xueqiu.png", t, 42, [anim(0, 0, time=0.1)],
                         ["0", "2", "%d,%d" % (dcode, length)], note="rolling snowball"))
            for i, (side, dcode) in enumerate((("左", 2), ("右", 3))):
                s = i * 3
                add(Cell("bc-雪球人-" + side, "bc_xueqiuren.png", t, 59,
                         [anim(0, s, time=0.15), anim(2, s + 1, time=0.1), anim(3, s + 2, time=0.15)],
                         [str(dcode), "0", "6"], note="snowball thrower, destructible"))
            for side, dcode in DIRS.items():
                add(Cell("bc-传送带-" + side, "bc_chuansongdai.png", t, 8, [anim(0, dcode, time=0.1)],
                         [str(dcode)], note="conveyor (kept for later; not placed)"))

    # Monsters: (cell name, file, group, table id, boss strip or None)
    for name, file, group, mid, boss in MONSTER_CELLS:
        size = BIG if boss else CELL
        add(Cell(name, file, group, 100, monster_anims(size, boss), [str(mid)], note="monster"))
    return cells


MONSTER_CELLS = [
    ("蘑菇怪", "cl_mogu.png", "cl", 1, None),
    ("猪怪", "cl_zhu.png", "cl", 2, None),
    ("猴怪", "cl_hou.png", "cl", 3, None),
    ("蘑菇怪-bt", "cl_mogu_bt.png", "cl", 4, None),
    ("猪怪-bt", "cl_zhu_bt.png", "cl", 5, None),
    ("猴怪-bt", "cl_hou_bt.png", "cl", 6, None),
    ("木偶", "md_muou.png", "md", 7, None),
    ("骷髅兵", "md_kulou.png", "md", 8, None),
    ("幽灵", "md_youling.png", "md", 9, None),
    ("木偶-bt", "md_muou_bt.png", "md", 10, None),
    ("骷髅兵-bt", "md_kulou_bt.png", "md", 11, None),
    ("幽灵-bt", "md_youling_bt.png", "md", 12, None),
    ("企鹅怪", "bc_qie.png", "bc", 13, None),
    ("小章鱼(怪)", "bc_zhangyu.png", "bc", 14, None),
    ("雪怪", "bc_xueguai.png", "bc", 15, None),
    ("企鹅怪-bt", "bc_qie_bt.png", "bc", 16, None),
    ("小章鱼(怪)-bt", "bc_zhangyu_bt.png", "bc", 17, None),
    ("雪怪-bt", "bc_xueguai_bt.png", "bc", 18, None),
    ("飞鱼(怪)", "bc_feiyu.png", "bc", 19, None),
    ("猿人王", "cl_MB_yuanren.png", "cl", 20, "prepare_attack"),
    ("骷髅王", "md_MB_kulouwang.png", "md", 21, "dead"),
    ("章鱼怪", "bc_MB_zhangyuguai.png", "bc", 22, "dead"),
    ("猿人王-bt", "cl_MB_yuanren.png", "cl", 23, "prepare_attack"),
    ("骷髅王-bt", "md_MB_kulouwang.png", "md", 24, "dead"),
    ("章鱼怪-bt", "bc_MB_zhangyuguai.png", "bc", 25, "dead"),
]

# id, name, hp, wudi, attack, shiye, zhuizong, speed (x/30 points per frame), skills, w, h, foot, reward
MONSTERS = [
    (1, "蘑菇怪", 1, 0, 33, 2, 0, 30, "", 80, 80, 8, 80),
    (2, "猪怪", 1, 0, 33, 3, 0, 40, "", 80, 80, 8, 150),
    (3, "猴怪", 1, 0, 33, 4, 1, 60, "", 80, 80, 8, 200),
    (4, "蘑菇怪-bt", 2, 0, 33, 3, 0, 45, "", 80, 80, 8, 130),
    (5, "猪怪-bt", 2, 0, 33, 4, 1, 60, "", 80, 80, 8, 240),
    (6, "猴怪-bt", 2, 0, 40, 5, 1, 75, "", 80, 80, 8, 300),
    (7, "木偶", 1, 0, 33, 3, 0, 40, "", 80, 80, 8, 150),
    (8, "骷髅兵", 1, 0, 33, 3, 0, 45, "", 80, 80, 8, 180),
    (9, "幽灵", 1, 0, 33, 5, 1, 60, "", 80, 80, 8, 220),
    (10, "木偶-bt", 2, 0, 33, 4, 1, 60, "", 80, 80, 8, 240),
    (11, "骷髅兵-bt", 2, 0, 40, 4, 1, 60, "", 80, 80, 8, 280),
    (12, "幽灵-bt", 2, 0, 40, 5, 1, 75, "", 80, 80, 8, 320),
    (13, "企鹅怪", 1, 0, 33, 3, 0, 45, "", 80, 80, 8, 160),
    (14, "小章鱼(怪)", 1, 0, 33, 3, 0, 40, "", 80, 80, 8, 150),
    (15, "雪怪", 2, 0, 50, 4, 1, 30, "", 80, 80, 8, 260),
    (16, "企鹅怪-bt", 2, 0, 33, 4, 1, 60, "", 80, 80, 8, 250),
    (17, "小章鱼(怪)-bt", 2, 0, 33, 4, 1, 60, "", 80, 80, 8, 240),
    (18, "雪怪-bt", 3, 0, 50, 5, 1, 45, "", 80, 80, 8, 360),
    (19, "飞鱼(怪)", 1, 0, 33, 2, 0, 45, "", 80, 80, 8, 50),
    (20, "猿人王", 40, 0, 50, 6, 1, 30, "1,2,1,3", 160, 160, 8, 0),
    (21, "骷髅王", 40, 0, 50, 6, 1, 30, "7,8,5,16", 160, 160, 8, 0),
    (22, "章鱼怪", 40, 0, 50, 6, 1, 30, "5,6,12,15", 160, 160, 8, 0),
    (23, "猿人王-bt", 40, 1, 50, 7, 1, 40, "1,2,3,4,5", 160, 160, 8, 0),
    (24, "骷髅王-bt", 40, 1, 50, 7, 1, 40, "7,9,6,16,8", 160, 160, 8, 0),
    (25, "章鱼怪-bt", 40, 1, 50, 7, 1, 40, "6,12,17,15,18", 160, 160, 8, 0),
]

# width, height, speed (points per frame; x1.3 with a speed shoe stays below the 8-point
# vertical look-ahead window), foot_pos (1..26 so that a bomb lands on the cell stood in)
PLAYERS = {
    "vampire": (44, 46, 5, 12),
    "zombie": (48, 48, 3, 11),
    "smurf": (40, 42, 6, 10),
    "viking": (52, 44, 4, 14),
}
