"""Hand-drawn layouts of the 60 levels (drafting aid; see draft.py).

One character per cell; the ring of '#' is the map's outer wall. Legend (per
theme in draft.py): # wall, O pillar, x block, b box, D door, P player,
, walkable ground, ~ pond, M building (m its footprint), 1-3 the theme's
monsters, 4-6 their battle kinds, f flying fish, B/W boss, h hole, H den,
^ spikes, a c e g k hands (first grab after 1..5 s), p/q plant biting
right/left, < > A V pea shooters or snowball throwers, { } n u fire vents
(left, right, up, down), ( ) i j worms, s t y v snowballs (S T Y G long),
F fire wall (on the ring, at the last row it burns).
"""

LEVELS = []


def level(no, name, about, par, clear, layout, tip=None, **kw):
    d = dict(no=no, name=name, about=about, par=par, clear=clear, map=layout, tip=tip)
    d.update(kw)
    LEVELS.append(d)


# ---------------------------------------------------------------- cl: jungle
level(1101, "林间空地", "first steps: blocks and two mushrooms", 28, 500, """
###############
#P..xx.x.xx...#
#.O.O.OxO.OxO.#
#..x.x...x..1.#
#xO.OxO.O.O.Ox#
#.x..x.D.xx...#
#xO.O.OxO.O.O.#
#..xx...x..x..#
#.OxO.O.OxO.O.#
#...x..x....1x#
###############
""", tip="用炸弹炸开石块，消灭所有怪物后出口就会打开。")

level(1102, "木箱小径", "wooden boxes to push or blow up", 35, 600, """
###############
#P..b..x..b..1#
#.O.O.O#O.OxO.#
#b.x.b..x...x.#
#.OxO#O.OxO#O.#
#b...x.bDb.x..#
#xO.O#O.OxO.O.#
#..b...x...b..#
#.O#O.OxO.O.Ox#
#1..x..b...x.1#
###############
""", tip="木箱挡路时，顶着它走一会儿就能推开。")

level(1103, "池塘树屋", "ponds, a tree house and the first pigs", 45, 700, """
#################
#P..x..~~~..x..2#
#.O.O.O~~~O.OxO.#
#x.x..x.x..x....#
#.OxO..mmm..OxO.#
#..x...mMm..x..x#
#.O.Ox,,,,,xO.O.#
#x.,~~,x.D,~~,.x#
#.OxO~.O.O.~O.O.#
#1...x..x.x...x2#
#################
""", tip="猪怪来了！池塘和树屋炸不坏，要绕路走。")

level(1104, "地洞", "holes that may let mushrooms out", 55, 800, """
#################
#P...x..h..x...1#
#.O.OxO.O.OxO.O.#
#..x..x...x..x..#
#xO.O.OhO.O.OxO.#
#...x.......x...#
#.OxO.OxOxO.O.Ox#
#h..x...D...x..h#
#.O.OxO.O.OxO.O.#
#..x..x...x..x..#
#xO.O.OhO.O.O.Ox#
#2...x.....x...2#
#################
""", tip="小心地洞：从旁边走开后可能钻出蘑菇怪。")

level(1105, "食人花丛", "man-eating plants guard the lanes", 65, 900, """
#################
#P..x..p.x...x.2#
#.OxO.O.O.OxO.O.#
#...x...x...q...#
#xO.O.OxO.O.O.Ox#
#.....p.........#
#.OxO.O.OxO.OxO.#
#x..x...D...x..x#
#.O.OxO.O.O.O.O.#
#...q...x..p....#
#xO.O.O.OxO.O.Ox#
#1....x...x....2#
#################
""", tip="食人花会咬身旁的格子，等它闭上嘴再过去。")

level(1106, "猴子来了", "fast monkeys among holes and plants", 75, 1000, """
###################
#P..x...x.h.x...x3#
#.O.O.OxO.O.OxO.O.#
#x..x.....p.....x.#
#.OxO.O~~~O.O.OxO.#
#...x..~~~..h.1.x.#
#xO.O.O.O.OxO.O.O.#
#..h..x...D...x..q#
#.O.OxO.O.O.O.O.O.#
#..x...x~~~..x..x.#
#xO.O.O.O~O.OxO.Ox#
#2..x....h.x.....3#
###################
""", tip="猴怪跑得飞快，提前放好炸弹等它过来。")

level(1107, "豌豆射手", "pea shooters fire along the lanes", 85, 1100, """
###################
#P...Vx...x...x..2#
#.O.O.O.OxO.O.O.O.#
#x..x.....x.3.x...#
#.OxO.O.O.O.OxO.O.#
#..x.....x.......<#
#xO.O.OxO.O.O.O.Ox#
#...x...xD....x...#
#.O.OxO.O.O.OxO.O.#
#>..x.......x.....#
#.OxO.O.OxO.O.O.Ox#
#2..x...x....A.x.1#
###################
""", tip="豌豆射手朝一个方向射豌豆，炸掉它就安全了。")

level(1108, "喷火口", "indestructible fire vents; boxes block their shots", 100, 1200, """
#####################
#P..x...b.....x...x2#
#.O.O.O.O.OxO.O.O.O.#
#x..x..u....x....u..#
#.OxO.O.O.O.O.OxO.O.#
#.......x..3....x...#
#xO.O.O.OxO.O.O.O.Ox#
#}....b.....x....b.{#
#.O.OxO.O.O.O.OxO.O.#
#..x....D...x.......#
#xO.O.O.OxO.O.O.O.Ox#
#...b..n...x...n.b..#
#.O.OxO.O.O.OxO.O.O.#
#2..x.....x.......x1#
#####################
""", tip="喷火口炸不坏，把木箱推到火球的路上挡住它。")

level(1109, "丛林迷宫", "a walled maze: plants and a shooter hold the gates", 110, 1300, """
#####################
#P....#...x...#....3#
#.OxO.#.O.O.O.#.OxO.#
#..x..p...x...q.....#
#xO.O.#xO.O.Ox#.O.O.#
#.....#...h...#..x..#
##x####.O~O.O.####x##
#.....>...~......3..#
#.OxO.O.O~O.O.O.OxO.#
#..x.....h.D....x...#
##x###.O.O.O.O.###x##
#.....#.1.x...#.....#
#.O.O.#.OxO.O.#.O.O.#
#2...b#...x...#b...2#
#####################
""", tip="丛林迷宫：食人花守着小门，先把它炸掉。")

level(1110, "雨林深处", "every jungle trap at once", 125, 1400, """
#######################
#P...x....~~~....x...3#
#.O.OxO.O.~~~.O.OxO.O.#
#..x...b...1......b...#
#xO.O.O.OxO.O.OxO.O.Ox#
#.....p.....h.....x...#
#.OxO.O.O.mmm.O.O.OxO.#
#>..x.....mMm.....x..2#
#.O.O.OxO.....OxO.O.O.#
#..x...h...D...h..x...#
#xO.O.O.O.OxO.O.O.O.Ox#
#....b2...~~~...q.....#
#.O.OxO.O.~~~.O.OxO.O.#
#2..x...x.....x...b..3#
#######################
""", tip="雨林深处怪物成群，别忘了捡道具变强。")

level(1111, "木箱阵", "boxes that cannot be pushed on this level", 140, 1500, """
#######################
#P..b.b.b...#...b.b..3#
#.O.O.O.O.O.#.O.O.O.O.#
#b.b...b.b..b..b...b..#
#.O.O#O.O.O.O.O.O#O.O.#
#..b.#..b...b....#.b..#
###b##.O.O.O.O.O.##b###
#.....b....1....b2....#
#.ObO.O.O.OxO.O.O.ObO.#
#..b..b...bDb...b..b..#
#.O.O.O.O.ObO.O.O.O.O.#
#b....b.........b....b#
###b##.O.O.O.O.O.##b###
#..b.#..b.3.b....#.b..#
#.O.O#O.O.O.O.O.O#O.O.#
#2.b...b...b...b...b.2#
#######################
""", tip="这一关的木箱推不动，只能用炸弹炸开。")

level(1112, "猿人王", "boss: the ape king's fire rings and pigs", 150, 2000, """
#########################
#P..x.....x.....x.....x.#
#.O.O.O.O...O...O.O.O.O.#
#x..x..........x......x.#
#.O.O..~~.......~~..O.O.#
#..x...~~...B...~~...x..#
#.O.O....,,,,,,,....O.O.#
#x.....O...O...O.......x#
#.O.O.........x.....O.O.#
#...x..O...O...O....x...#
#.O.O....,,,,,,,....O.O.#
#x.x...~~.......~~...x..#
#.O.O..~~...D...~~..O.O.#
#...x...........x.....x.#
#.O.O.O.O...O...O.O.O.O.#
#2..x.....x.....x.....x2#
#########################
""", tip="猿人王会喷火圈、召唤猪怪，用火焰烧它！")

# ------------------------------------------------------------- md: graveyard
level(1201, "墓园入口", "tombstones, dirt mounds and coffins", 40, 700, """
###############
#P..x..x...x.1#
#.O#O.OxO.O#O.#
#..x..b..x....#
#xO.OxO.O.OxO.#
#,x,,,x,D,,x,,#
#.OxO.O.OxO.O.#
#x...b...x...x#
#.O#OxO.O.O#O.#
#1..x...x..x.1#
###############
""")

level(1202, "地刺", "spikes rise around the door", 50, 800, """
###############
#P..x..^..x..2#
#.O.OxO^O.OxO.#
#x..x..^..x...#
#.OxO.O.O.O.O.#
#..x.^^.D.^^..#
#xO.O.O.OxO.Ox#
#...x..^..x...#
#.OxO.O^O.OxO.#
#1..x..^..x..1#
###############
""", tip="地刺会不时升起，等它缩回去再走过去。")

level(1203, "鬼手", "grabbing hands in a rolling wave", 60, 900, """
#################
#P..x...a...x..2#
#.O.OxO.c.OxO.O.#
#x..x...e...x...#
#.OxO.O.O.O.O.Ox#
#...x.acegk.x...#
#xO.O.O.O.O.OxO.#
#...x...D...x...#
#.OxO.O.O.OxO.O.#
#1..x..x.x..x..1#
#################
""", tip="鬼手会从地下抓脚，看准节奏再通过。")

level(1204, "夜路", "escape: no bombs, the door is open", 30, 1000, """
#################
#P.....#.....2..#
#.O.O..#.O.O.O..#
#.O.O..^........#
#......#######^##
####.###.....#..#
#..a...c..1..e..#
#..#####.....#..#
#,,#...^^^...#,,#
#..g.2.#.#...k..#
#..#####.#####..#
#,,,,,,,1,,,,^,D#
#################
""", tip="不能放炸弹！出口已开，躲开怪物冲过去。")

level(1205, "荒坟", "spikes and hands together", 75, 1100, """
#################
#P..x...^...x..2#
#.O.OxO.O.O.OxO.#
#x..x.a.x.c.x...#
#.OxO.O.O.O.O.Ox#
#...x.^.x.^.x...#
#xO.O.O.OxO.O.O.#
#^..e...D...g..^#
#.O.OxO.O.O.OxO.#
#..x.^.x1..^.x..#
#xO.O.O.O.O.O.Ox#
#1..x...k...x..2#
#################
""")

level(1206, "虫穴", "worms crawl out and back", 85, 1200, """
###################
#P..x...x...x...x2#
#.O.OxO.O.O.OxO.O.#
#x..x.....(.......#
#.OxO.O.O.O.O.OxO.#
#.....)......x....#
#xO.O.OxO.O.O.O.O.#
#..j.x....D...x..i#
#.O.O.O.OxO.OxO.O.#
#....x...1...(....#
#.OxO.O.O.O.O.OxO.#
#1..x...x...)...x2#
###################
""", tip="虫子钻出地面后直线爬行，别挡在它前面。")

level(1207, "地狱火", "a wall of fire sweeps the upper rows", 95, 1300, """
###################
#..x...x...x...x.2#
#.O.OxO.O.O.OxO.O.#
#x...x...D...x...x#
#.OxO.O.O.O.O.OxO.#
F..x...x.2.x...x..#
#.O#O.O#O.O#O.O#O.#
#.................#
#.OxO.O.O.OxO.O.O.#
#P.x...x...x...x..#
#.O.OxO.O.O.OxO.O.#
#...x....1x.....x2#
###################
""", tip="火墙从左边烧过来，躲到下面的安全区。")

level(1208, "幽灵坟场", "ghosts, open graves and a mausoleum", 105, 1400, """
#####################
#P..x...h...x...x..3#
#.O.OxO.O.O.OxO.O.O.#
#x..x...x.....x...x.#
#.OxO.O.O.mmm.O.OxO.#
#...h.....mMm.....h.#
#xO.O.OxO.....O.O.Ox#
#...x...x.D.x...x...#
#.O.O.O.O.O.O.OxO.O.#
#..x..h...x...h..x..#
#xO.O.O.OxO.O.O.O.Ox#
#....x...^...^...x..#
#.OxO.O.O.O.O.O.OxO.#
#2..x...x.3.x...x..2#
#####################
""", tip="幽灵飘得很快；坟洞旁走开后会钻出蘑菇怪。")

level(1209, "白骨小道", "hands, spikes, worms and graves", 115, 1500, """
#####################
#P..x...a.c.e...x..3#
#.O.OxO.O.O.O.OxO.O.#
#x..x.....1.....x...#
#.OxO.O.OxO.O.O.O.Ox#
#...)....^^^....x...#
#xO.O.O.O.O.O.OxO.O.#
#..h..x...D...x..h..#
#.O.OxO.O.O.O.O.O.O.#
#...x....^^^....(...#
#xO.O.O.OxO.O.OxO.Ox#
#..x...g.k3a...x....#
#.O.O.OxO.O.O.O.O.O.#
#2..x...x...x...x..2#
#####################
""")

level(1210, "鬼火长廊", "fire wall over the door, hands below", 125, 1600, """
#######################
#..x...x...x.3.x...x.3#
#.O.OxO.O.OxO.O.OxO.O.#
#x...x...x.D.x...x...x#
F..x...x.......x...x..#
#.O#O.O#O.O#O.O#O.O#O.#
#.......^..2....^.....#
#.OxO.O.O.OxO.O.O.OxO.#
#P.x..)....x....(..x..#
#.O.OxO.O.O.O.O.OxO.O.#
#..x...a.c.e.g.k...x..#
#xO.O.O.OxO.O.OxO.O.Ox#
#1..x...x...x...x...x2#
#.....x.....x.....x...#
#######################
""")

level(1211, "亡者之路", "coffins, graves, hands, spikes and worms", 140, 1700, """
#######################
#P..b...x...^...x...b3#
#.O.OxO.O.O^O.O.OxO.O.#
#x..x...h..1^...h...x.#
#.OxO.O.O.O.O.O.O.OxO.#
#...x.a.c.e.g.k.a.x...#
##b###.O.O.O.O.O.###b##
#.....x....D....x.....#
#.O.O.O.OxOxOxO.O.O.O.#
#..)....b..3..b....(..#
##x###.O.O.O.O.O.###x##
#...x.^.^.^2^.^.^.x...#
#.OxO.O.O.O.O.O.O.OxO.#
#x..x...h...(...h...x.#
#.O.O.OxO.O.O.OxO.O.O.#
#2..b...x...x...x...b2#
#######################
""")

level(1212, "骷髅王", "boss: the skeleton king's claws and bombs", 150, 2200, """
#########################
#P..x.....x.....x.....x.#
#.O.O.O.O...O...O.O.O.O.#
#x..x...^.......^.....x.#
#.O.O.....O...O.....O.O.#
#..x.........B.......x..#
#.O.O..O.........O..O.O.#
#x.....^...O.O...^.....x#
#.O.O.......D.......O.O.#
#...x..^...O.O...^..x...#
#.O.O..O.........O..O.O.#
#x.x.....,,,,,,,.....x..#
#.O.O.....O...O.....O.O.#
#...x...^.......^.....x.#
#.O.O.O.O...O...O.O.O.O.#
#2..x.....x.....x.....x2#
#########################
""")

# -------------------------------------------------------------- bc: glacier
level(1301, "冰原", "ice walls, snow blocks and penguins", 40, 900, """
###############
#P..x..x...x.1#
#.O.OxO.OxO.O.#
#x..x...x..x..#
#.OxO.O.O.OxO.#
#,,x,x,D,x,,x,#
#xO.O.OxO.O.O.#
#...x...x.x...#
#.OxO.O.OxO.O.#
#1..x...x...x1#
###############
""")

level(1302, "雪球", "rolling snowballs", 50, 1000, """
###############
#P..x...x...x2#
#.O.OxO.O.OxO.#
#x..x...x....s#
#.OxO.O.O.O.O.#
#t....x.D.x...#
#xO.O.O.OxO.Ox#
#...x..1..x..s#
#.OxO.O.O.O.O.#
#2..x...x...x2#
###############
""", tip="雪球会来回滚动，炸弹和木箱都能挡住它。")

level(1303, "冰窟", "ice dens release flying fish", 60, 1100, """
#################
#P..x...x...x..2#
#.O.OxO.O.OxO.O.#
#x..x..H.....x..#
#.OxO.O.O.O.O.Ox#
#...x...D...x2..#
#xO.O.O.O.O.OxO.#
#..x......H..x..#
#.O.OxO.O.OxO.O.#
#1..x...x...x..2#
#################
""", tip="从冰窟旁走开后，上下会跳出飞鱼怪。")

level(1304, "冰河逃生", "escape: no bombs, snowball lanes to cross", 30, 1200, """
#################
#P.....#....2...#
#.O.O..#.O.O.O..#
#......t........#
####.#####.######
#,,,,,,,,,,s,,,,#
#.O.O.O.O.O.O.O.#
#....1.......H..#
#.O.O.O.O.O.O.O.#
#,,t,,,,,,,,1,,,#
####.######.#####
#.......2..s...D#
#################
""", tip="不能放炸弹！出口已开，躲开雪球冲过去。")

level(1305, "雪球人", "snowball throwers", 75, 1300, """
#################
#P..x...x...x..2#
#.O.OxO.O.OxO.O.#
#x..x.......x..<#
#.OxO.O.O.O.O.O.#
#>..x...x...x...#
#xO.O.OxO.O.OxO.#
#...x...D...x..<#
#.O.O.OxO.O.O.Ox#
#>..x...1...x...#
#xO.O.O.O.OxO.O.#
#1..x...x...x..2#
#################
""", tip="雪球人会扔雪球，把它炸掉就清静了。")

level(1306, "木箱挡雪", "push boxes into the snowball lanes", 85, 1400, """
###################
#P..x....b....x..2#
#.O.OxO.O.O.OxO.O.#
#T..........b....S#
#.OxO.ObO.O.O.O.Ox#
#...x...x.D.x...x.#
#xO.O.O.O.O.OxO.O.#
#T....b.......b..S#
#.O.OxO.O.O.O.OxO.#
#..x.b..x.2.x..b..#
#xO.O.O.O.O.O.O.O.#
#1..x...x...x...x2#
###################
""", tip="把木箱推进雪球的滚道，就能挡住雪球。")

level(1307, "冰屋雪怪", "an igloo and the heavy-handed yeti", 95, 1500, """
###################
#P..x...x...x...x3#
#.O.OxO.O.O.OxO.O.#
#x..x...mmm...x...#
#.OxO.O.mMm.O.O.Ox#
#...x....1....x...#
#xO.O.OxO.O.OxO.O.#
#..H..x...D...x...#
#.O.O.O.O.O.O.O.O.#
#...t.....x.....s.#
#xO.O.OxO.O.O.O.O.#
#3..x...x...x...x2#
###################
""", tip="雪怪走得慢却下手重，冰屋炸不坏。")

level(1308, "冰湖", "dens, snowballs and throwers", 105, 1600, """
#####################
#P..x...x...x...x..3#
#.O.OxO.O.O.OxO.O.O.#
#x..x..H.....H....x.#
#.OxO.O.O.O.O.O.OxO.#
#T....x...1...x....S#
#xO.O.OxO.O.O.OxO.Ox#
#...b...x.D.x...b...#
#.O.OxO.O.O.O.OxO.O.#
#>..x.....x.....x..<#
#xO.O.O.OxO.O.O.O.Ox#
#...x.^.1.x...^.x...#
#.OxO.O.O.O.O.O.OxO.#
#2..x...x...x...x..2#
#####################
""")

level(1309, "冰刺阵", "fields of ice spikes under fire", 115, 1700, """
#####################
#P..x...x...x...x..1#
#.O.OxO.O.O.OxO.O.O.#
#x..x.^.^2^.^.^.x...#
#.OxO.O.O.O.O.O.OxO.#
#...x...x...x...x..<#
#xO.O.OxO.O.OxO.O.Ox#
#...^...x.D.x...^...#
#.O.OxO.O.O.O.OxO.O.#
#>..x...x...x...x...#
#xO.O.O.OxO.O.O.O.Ox#
#...x.^.^.^2^.^.x...#
#.OxO.O.O.O.O.O.OxO.#
#3..x...x...x...x..3#
#####################
""")

level(1310, "冰屋村", "two igloos, dens and crossing lanes", 125, 1800, """
#######################
#P..x...x.......x...x3#
#.O.OxO.O.O.O.O.OxO.O.#
#T.....x....b....x...S#
#.OxO.O.O.O.O.O.O.O.Ox#
#...x...mmm.3.mmm...x.#
#xO.O.O.mMm.O.mMm.O.O.#
#...b.......1.H.b.....#
#.O.OxO.O.OxO.O.OxO.O.#
#>..x...x..D..x...x..<#
#xO.O.O.O.O.O.O.O.O.Ox#
#..^..x.1...H.x...^...#
#.OxO.O.O.O.O.O.O.OxO.#
#2..x...x...x...x...x2#
#######################
""")

level(1311, "冰原深处", "yetis among spikes, dens and lanes", 140, 1900, """
#######################
#P..x...x...x...x...x3#
#.O.OxO.O.O.O.O.OxO.O.#
#x..x.^.^.^.^.^.^.x...#
#.OxO.O.O.OxO.O.O.O.Ox#
#T...x......3....x...S#
#xO.O.OxO.O.O.OxO.O.O.#
#...b...H...1.H...b...#
#.O.O.O.O.O.O.O.O.O.O.#
#..x...x...D...x...x..#
#xO.O.OxO.O.O.O.OxO.Ox#
#>..x...........x....<#
#.O.O.O.OxO.OxO.O.O.O.#
#..x.^.^.^.^.1.^.^.x..#
#.OxO.O.O.O.O.O.O.OxO.#
#2..x...x...x...x...x2#
#######################
""", tip="冰刺阵里来了雪怪，被它打中一下就掉半血。")

level(1312, "章鱼怪", "boss: the octopus king's bombs and summons", 150, 2400, """
#########################
#P..x.....x.....x.....x.#
#.O.O.O.O...O...O.O.O.O.#
#x..x..........x......x.#
#.O.O...^.......^...O.O.#
#..x.........B.......x..#
#.O.O..O.........O..O.O.#
#x.........O.O.........x#
#.O.O.......D.......O.O.#
#...x......O.O......x...#
#.O.O..O.........O..O.O.#
#x.x.....,,,,,,,.....x..#
#.O.O...^.......^...O.O.#
#...x...........x.....x.#
#.O.O.O.O...O...O.O.O.O.#
#2..x.....x.....x.....x2#
#########################
""", tip="章鱼怪会丢炸弹、召唤小章鱼，快用火焰烧它！")

# ------------------------------------------------------- battle: cl_battle
level(2101, "挑战·林间", "faster monsters, fewer blocks", 35, 1000, """
###############
#P..#...x...5.#
#.O.#.O.O.OxO.#
#x......#.....#
#.OxO.O.#.O.O4#
#...#.D.#...x.#
#.O.#.O.O.O.O.#
#x..#...x..#..#
#.O.O.O.O.O#O.#
#4..x...#...x6#
###############
""", tip="挑战模式：怪物更快更多，道具更少！")

level(2102, "挑战·花洞", "holes and plants with five fast monsters", 50, 1150, """
#################
#P..x...h...x..5#
#.O.OxO.O.O.O.O.#
#x..#..p..#.q...#
#.O.#.O.O.#.O.O4#
#...#...D.#...x.#
#.O.O.O.O.O.O.O.#
#h..x.q...p..x.h#
#.O.O.O.O.OxO.O.#
#4..x...6...x..5#
#################
""", tip="地洞和食人花一起出现，走位要更小心。")

level(2103, "挑战·射手", "crossfire of pea shooters", 65, 1300, """
#################
#P...V...x...V.6#
#.O.O.O.OxO.O.O.#
#x..x...b5......#
#.OxO.O.O.O.O.Ox#
#>......x.......#
#xO.O.OxO.O.O.O.#
#...b...D...b..<#
#.O.O.O.O.OxO.O.#
#>......x.......#
#.OxO.O.O.O.O.Ox#
#4..x..5...A...6#
#################
""", tip="豌豆射手交叉开火，躲在掩体后再前进。")

level(2104, "挑战·火口", "fire vents close the corridors", 80, 1450, """
###################
#P..x..u.....u...6#
#.O.O.O.O.OxO.O.O.#
#x..b....5......b.#
#.OxO.O.O.O.O.OxO.#
#}.......x.......{#
#xO.O.OxO.O.OxO.O.#
#...x...bDb...x...#
#.O.O.O.O.O.O.O.O.#
#}.......x.......{#
#.OxO.O.O.O.O.OxO.#
#4..x..5.n.6..x..4#
###################
""", tip="喷火口封住通道，推木箱挡火再冲过去。")

level(2105, "挑战·丛林", "walled jungle with shooters and plants", 95, 1600, """
###################
#P..x...#...x...6.#
#.O.OxO.#.O.OxO.O.#
#x..x...p.......x.#
#.OxO.O.#.O.O.O.Ox#
#....h..#..h......#
##x######.######x##
#.......>.......5.#
#.O.OxO.O.O.OxO.O.#
#4..x...h.D.h...x.#
#xO.O.O.O.O.O.O.Ox#
#.......<.........#
#.OxO.O.O.O.O.OxO.#
#5..x...6...x...4.#
###################
""")

level(2106, "挑战·雨林", "seven fast monsters in the rain forest", 110, 1750, """
#####################
#P..x.....h.....x..6#
#.O.OxO.O.O.O.OxO.O.#
#x..x..p.....q..x...#
#.OxO.O.O~O.O.O.O.Ox#
#....V...~.V........#
#xO.O.O.O~O.O.O.OxO.#
#...h...x.D.x...h...#
#.O.O.OxO.O.O.O.O.O.#
#5..............5...#
#xO.OxO.O.O.O.OxO.Ox#
#...>...........<...#
#.OxO.O.O.O.O.O.O.O.#
#4..x...6...6...x..4#
#####################
""")

level(2107, "挑战·猴王谷", "eight monsters, vents and shooters", 130, 1900, """
#######################
#P..x...b...h...b...x6#
#.O.OxO.O.O.O.O.OxO.O.#
#x..x...p.......q...x.#
#.OxO.O.O.O~O.O.O.O.Ox#
#}........~~~........{#
#xO.O.OxO.O~O.OxO.O.O.#
#...b...h..D..h...b...#
#.O.O.O.O.O.O.O.O.O.O.#
#5...>...........<...5#
#xO.OxO.O.O.O.O.OxO.Ox#
#...x...........x.....#
#.OxO.O.O.O.O.O.O.OxO.#
#4..x...6...6...6...x4#
#######################
""")

level(2108, "挑战·猿人王", "boss: the ape king with his fast guard", 150, 2500, """
#########################
#P........x.....x.......#
#.O.O.O.O...O...O.O.O.O.#
#x.............x........#
#.O.O..~~.......~~..O.O.#
#..x...~~...W...~~......#
#.O.O.................O.#
#......O...O...O.......x#
#.O.O.........x.....O.O.#
#...x..O...O...O........#
#.O.O.................O.#
#x.....~~.......~~...x..#
#.O.O..~~...D...~~..O.O.#
#5..............x......5#
#.O.O.O.O...O...O.O.O.O.#
#6........x...........6.#
#########################
""")

# ------------------------------------------------------- battle: md_battle
level(2201, "挑战·墓园", "spikes and hands, fast puppets", 45, 1200, """
###############
#P..^...x...5.#
#.O.O#O.O#O.O.#
#x..a...#...c.#
#.O#O.O.O.O#O.#
#...^.x.D.^...#
#.O#O.O.O.O#O.#
#4..e...#...g.#
#.O.O#O.O#O.O.#
#5..x...^...x6#
###############
""")

level(2202, "挑战·虫道", "four worms and five monsters", 60, 1350, """
#################
#P..x....^....x6#
#.O.OxO.O.O.O.O.#
#x....)..5...(..#
#.O#O.O.O.O.O#O.#
#...^...D...^...#
#.O#O.O.O.O.O#O.#
#..)......(...x.#
#.O.OxO.O.O.O.O.#
#4..x...5...x..6#
#################
""")

level(2203, "挑战·火海", "fire wall and hands", 75, 1500, """
#################
#..x...x...x...6#
#.O.OxO.O.O.OxO.#
#x...x..D..x...x#
F..x...x.5.x...x#
#.O#O.O#O.O#O.O.#
#...............#
#.OxO.O.O.O.O.O.#
#P..a...c...e...#
#.O.O.OxO.O.OxO.#
#...x...g...x.4.#
#.OxO.O.O.O.O.O.#
#5..x...6...k..5#
#################
""")

level(2204, "挑战·夜奔", "escape: six fast monsters, worms and hands", 35, 1650, """
###################
#P......#.5....6..#
#.O.O.O.#.O.O.O.O.#
#.....^.....^.....#
######.########^###
#..a....c...e...g.#
#.O.O.O.O.O.O.O.O.#
#,,),,,,,,,,,,,(,,#
###^#######.#######
#.....5.......6...#
#.O.O.O.O.O.O.O.O.#
#..4.....^....5..D#
###################
""")

level(2205, "挑战·幽灵谷", "graves, a mausoleum and seven monsters", 100, 1800, """
###################
#P..x...^...x...6.#
#.O.OxO.O.O.O.O.O.#
#x..h...x...h...x.#
#.OxO.O.O.O.OxO.O.#
#....^..mmm..^....#
#xO.O.O.mMm.O.O.Ox#
#.......^.D.^.....#
#.O.OxO.O.O.O.O.O.#
#5..h.........h..5#
#xO.O.O.O.O.O.OxO.#
#...^..(....)...^.#
#.OxO.O.O.O.O.O.O.#
#4..x...6...6...x4#
###################
""")

level(2206, "挑战·鬼火", "fire wall, worms and a row of hands", 115, 1950, """
#####################
#..#...x...#...x...6#
#.O.OxO.O.OxO.O.OxO.#
#O...x...D...x...O..#
F..x...x.5.x...x....#
#.O#O.O#O.O#O.O#O.O.#
#.........4.........#
#.O.OxO.O.O.O.OxO.O.#
#P.x..)....x....(...#
#.O.O.O.O.O.O.O.O.O.#
#..x.a.c.e.g.k.a.x..#
#.O.O.O#O.O.O.O#O.O.#
#...................#
#5..x...6...6...x..5#
#####################
""")

level(2207, "挑战·亡灵", "every graveyard trap, eight monsters", 135, 2100, """
#######################
#P..x...a...c...x...x6#
#.O.OxO.O.O.O.O.OxO.O.#
#x..h...x...x...h...x.#
#.OxO.O.O.O.O.O.O.O.Ox#
#..)....^^^.^^^....(..#
#xO.O.O.O.O.O.O.OxO.O.#
#...b...e...D...g...b.#
#.O.O.OxO.O.O.OxO.O.O.#
#5..h...........h....5#
#xO.O.O.O.O.O.O.O.O.Ox#
#...x..)....k....(..x.#
#.OxO.O.O.O.O.O.O.OxO.#
#4..x...6...6...6...x4#
#######################
""")

level(2208, "挑战·骷髅王", "boss: the skeleton king with his guard", 150, 2700, """
#########################
#P........x.....x.......#
#.O.O.O.O...O...O.O.O.O.#
#x......^.......^.....x.#
#.O.O.....O...O.....O.O.#
#............W..........#
#.O.O..O.........O..O.O.#
#x.....^...O.O...^......#
#.O.O.......D.......O.O.#
#......^...O.O...^..x...#
#.O.O..O.........O..O.O.#
#x.....................x#
#.O.O.....O...O.....O.O.#
#5......^.......^......5#
#.O.O.O.O...O...O.O.O.O.#
#6........x.....x.....x6#
#########################
""")

# ------------------------------------------------------- battle: bc_battle
level(2301, "挑战·冰原", "snowballs and four fast monsters", 45, 1400, """
###############
#P..x...#...5.#
#.O.O.O.#.OxO.#
#x.....4....s.#
#.OxO#O.O#O.O.#
#t....x.D.x...#
#.O.O#O.O#OxO.#
#...x.....x..s#
#.OxO.O.O.O.O.#
#4..x...#...x6#
###############
""")

level(2302, "挑战·冰窟", "four dens and five monsters", 60, 1550, """
#################
#P..x...x...x..5#
#.O.O.O.O.O.O.O.#
#x..x..H...H..s.#
#.OxO.O.O.O.O.O.#
#t......D...4...#
#.O.O.O.O.O.OxO.#
#...xH...H...x..#
#.OxO.O.O.O.O.O.#
#4..x...5...x..6#
#################
""")

level(2303, "挑战·雪球人", "throwers on both sides", 75, 1700, """
#################
#P..x...x...x..6#
#.O.OxO.O.O.O.O.#
#x..b..........<#
#.OxO.O.O.O.O.O.#
#>.......x...4..#
#xO.O.O.OxO.O.O.#
#T...b..D..b...5#
#.O.O.O.O.O.O.O.#
#>.......x.....<#
#.OxO.O.O.O.O.Ox#
#4..x...5...x..6#
#################
""")

level(2304, "挑战·冰河", "escape: lanes, dens and six fast monsters", 35, 1850, """
###################
#P.....#.5....6...#
#.O.O..#.O.O.O.O..#
#.......t.........#
####.#########.####
#,,,,,,,,,,,4,,,,S#
#.O.O.O.O.O.O.O.O.#
#..H......5....H..#
#.O.O.O.O.O.O.O.O.#
#T........4.......#
####.#######.######
#.....6.....s....D#
###################
""")

level(2305, "挑战·冰湖", "throwers, dens and spikes", 100, 2000, """
###################
#P..x...^...x...6.#
#.O.OxO.O.O.OxO.O.#
#x..x..H...H..x..<#
#.OxO.O.O.O.O.O.Ox#
#T..^....5......^.#
#xO.O.OxO.O.OxO.O.#
#...x...x.D.x...x.#
#.O.O.O.O.O.O.O.O.#
#>..^.....x.....^.#
#xO.O.OxO.O.O.OxO.#
#...x..H...H..x..<#
#.OxO.O.O.O.O.O.O.#
#4..x...5...6...x4#
###################
""")

level(2306, "挑战·雪崩", "box the long lanes; seven monsters", 115, 2150, """
#####################
#P..x....b5...x....6#
#.O.OxO.O.O.O.OxO.O.#
#T..........b......S#
#.O#O.ObO.O.O.O.O.O.#
#...x...x.D.x...x...#
#.O.O.O.O.O.O.O#O.O.#
#T....b.......b....S#
#.O.OxO.O.O.O.O.O.O.#
#..x.b..x.5.x..b..x.#
#xO.O.O.O.O.O.O.O.Ox#
#....H..x...x..H....#
#.O#O.O.O.O.O.O.O#O.#
#4..x...5...6...x..4#
#####################
""")

level(2307, "挑战·冰屋", "two igloos and eight fast monsters", 135, 2300, """
#######################
#P..x...x..4....x...x6#
#.O.OxO.O.O.O.O.OxO.O.#
#T...x...H...H...x...S#
#.OxO.O.O.O.O.O.O.O.Ox#
#...x...mmm...mmm...x.#
#xO.O.O.mMm.O.mMm.O.O.#
#...b......4....b.....#
#.O.O#O.O.O#O.O.O#O.O.#
#>..x...^..D..^...x..<#
#.O.O.O.O.O.O.O.O.O.O.#
#..^..x....H..x...^...#
#.OxO.O.O.O.O.O.O.OxO.#
#5..x...6...6...6...x5#
#######################
""")

level(2308, "挑战·章鱼怪", "boss: the octopus king with his guard", 150, 2900, """
#########################
#P........x.....x.......#
#.O.O.O.O...O...O.O.O.O.#
#x.............x........#
#.O.O...^.......^...O.O.#
#............W..........#
#.O.O..O.........O..O.O.#
#x.........O.O.........x#
#.O.O.......D.......O.O.#
#...x......O.O..........#
#.O.O..O.........O..O.O.#
#x...................x..#
#.O.O...^.......^...O.O.#
#5..............x......5#
#.O.O.O.O...O...O.O.O.O.#
#6........x...........6.#
#########################
""")
