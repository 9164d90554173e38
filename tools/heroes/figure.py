"""A hero as a jointed figure: a body with head, arms and legs as frames of one hierarchy, the
effect parts that the game hides and shows by frame name, and the items it carries in its right
hand. Every figure faces -z and stands on y = 0."""

from xwriter import Frame, Material, Mesh, box, prism, translation

# The animated joints, in the order of their tracks.
JOINTS = ("Root", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR")

# The items a hero can carry; each is a frame and a mesh of that name under the right hand.
HAND_ITEMS = ("BREAK", "BUILD", "Slippery", "TILEBOMB", "TILEGRENADE", "SPOOL", "ZAP")


class Style:
    """What tells the two heroes apart: name, colours, proportions, head shape and the names of
    their effect parts (hats on the head, packs on the back)."""

    def __init__(self, name, skin, suit, accent, width, hip, torso, head, hats, packs, pointed):
        self.name = name
        self.skin = skin
        self.suit = suit
        self.accent = accent
        self.width = width
        self.hip = hip
        self.torso = torso
        self.head = head
        self.hats = hats
        self.packs = packs
        self.pointed = pointed


ZORBY = Style("Zorby", skin=(0.55, 0.85, 0.35, 1.0), suit=(0.20, 0.45, 0.85, 1.0), accent=(1.0, 0.85, 0.1, 1.0),
              width=3.0, hip=6.5, torso=6.0, head=3.2,
              hats=("ZBreak_Hat", "ZBuild_Hat", "Znhelm", "Zzhelm"),
              packs=("zbackoiltop", "Zbackstop", "Znodebacks1", "zbackbtop"), pointed=True)
KLUFT = Style("Kluft", skin=(0.95, 0.55, 0.25, 1.0), suit=(0.55, 0.15, 0.45, 1.0), accent=(0.3, 0.9, 0.9, 1.0),
              width=4.6, hip=4.5, torso=5.0, head=4.2,
              hats=("KBreak_Hat", "KGrow_Hat", "Knhelm", "Kzhelm"),
              packs=("Kbackoil", "Kbackstop", "Knodebacks1", "Kbackbtop"), pointed=False)

_HAT_COLOURS = ((0.9, 0.2, 0.1, 1.0), (0.95, 0.75, 0.1, 1.0), (0.6, 0.6, 0.65, 1.0), (0.3, 0.3, 0.95, 1.0))
_PACK_COLOURS = ((0.15, 0.15, 0.15, 1.0), (0.9, 0.9, 0.9, 1.0), (0.1, 0.7, 0.2, 1.0), (0.8, 0.4, 0.1, 1.0))
_ITEM_COLOURS = ((0.7, 0.7, 0.75, 1.0), (0.8, 0.5, 0.2, 1.0), (0.2, 0.6, 1.0, 1.0), (0.1, 0.1, 0.1, 1.0),
                 (0.2, 0.5, 0.1, 1.0), (0.9, 0.3, 0.6, 1.0), (1.0, 1.0, 0.3, 1.0))


def joint(name, offset=(0.0, 0.0, 0.0), mesh=None, children=()):
    """A frame placed at its offset from its parent."""
    return Frame(name, mesh, translation(*offset), children)


class Figure:
    def __init__(self, materials, meshes, root):
        self.materials = materials
        self.meshes = meshes
        self.root = root


def build(style, effects=True):
    """The figure of a hero; without effects it has neither effect parts nor carried items, as the
    menu's heroes, which the game never dresses, stand plain."""
    p = style.name[0]
    materials = [Material(p + "Skin", style.skin), Material(p + "Suit", style.suit),
                 Material(p + "Accent", style.accent, emissive=(0.2, 0.2, 0.0))]
    meshes = []

    def mesh(name, material, shape):
        m = Mesh(name, [material], textured=False)
        shape(m)
        meshes.append(m)
        return name

    w, t, h = style.width, style.torso, style.head
    limb = w * 0.28
    body = mesh(p + "Torso", p + "Suit", lambda m: box(m, (-w / 2, 0.0, -w * 0.3), (w / 2, t, w * 0.3)))
    if style.pointed:
        head = mesh(p + "Skull", p + "Skin", lambda m: (prism(m, h * 0.5, 0.0, h * 0.7, 8),
                                                        prism(m, h * 0.5, h * 0.7, h * 1.3, 8, 0.0)))
    else:
        head = mesh(p + "Skull", p + "Skin", lambda m: (box(m, (-h / 2, 0.0, -h / 2), (h / 2, h, h / 2)),
                                                        box(m, (-h * 0.8, h * 0.5, -0.3), (h * 0.8, h * 0.8, 0.3))))
    nose = mesh(p + "Nose", p + "Accent", lambda m: box(m, (-0.3, h * 0.35, -h * 0.5 - 0.6), (0.3, h * 0.6, -h * 0.5)))
    arms = [mesh(p + "Arm" + side, p + "Skin", lambda m: box(m, (-limb, -t * 0.8, -limb), (limb, 0.0, limb)))
            for side in "LR"]
    legs = [mesh(p + "Leg" + side, p + "Suit", lambda m: box(m, (-limb * 1.2, -style.hip, -limb * 1.2),
                                                             (limb * 1.2, 0.0, limb * 1.2 + 0.6))) for side in "LR"]

    def part(name, colour, shape):
        materials.append(Material(name + "Mtl", colour))
        return joint(name, mesh=mesh(name, name + "Mtl", shape))

    # Each effect part and each item hangs alone under a mount of its own, so that hiding it by
    # name takes nothing else with it.
    hats = [joint("%sHatMount%d" % (p, i), (0.0, h * (1.0 + 0.3 * i), 0.0), children=[
        part(name, _HAT_COLOURS[i], lambda m, i=i: prism(m, h * (0.6 - 0.08 * i), 0.0, h * 0.3, 6, h * 0.2))])
        for i, name in enumerate(style.hats if effects else ())]
    packs = [joint("%sPackMount%d" % (p, i), (0.0, t * (0.2 + 0.2 * i), w * 0.3), children=[
        part(name, _PACK_COLOURS[i], lambda m, i=i: box(m, (-w * 0.35, 0.0, 0.0), (w * 0.35, t * 0.18, 0.8 + 0.3 * i)))])
        for i, name in enumerate(style.packs if effects else ())]
    # The hand holds each item by its middle: the item's box is centred on the hand's point.
    items = [joint("%sItemMount%d" % (p, i), children=[
        part(name, _ITEM_COLOURS[i], lambda m, i=i: box(m, (-0.3, -1.0 - 0.3 * i, -0.75), (0.3, 1.0, 0.75)))])
        for i, name in enumerate(HAND_ITEMS if effects else ())]

    head_frame = joint("Head", (0.0, t, 0.0), head, [joint(p + "Face", mesh=nose)] + hats)
    arm_l = joint("ArmL", (-w / 2 - limb, t * 0.95, 0.0), arms[0])
    arm_r = joint("ArmR", (w / 2 + limb, t * 0.95, 0.0), arms[1],
                  [joint("HandR", (0.0, -t * 0.8, 0.0), children=items)])
    body_frame = joint("Body", (0.0, style.hip, 0.0), body, [head_frame, arm_l, arm_r] + packs)
    leg_l = joint("LegL", (-w / 4, style.hip, 0.0), legs[0])
    leg_r = joint("LegR", (w / 4, style.hip, 0.0), legs[1])
    root = joint(style.name, children=[body_frame, leg_l, leg_r])
    return Figure(materials, meshes, root)


def rest_offsets(figure):
    """The rest position of each joint's frame, by joint name."""
    offsets = {}
    for frame in figure.root.walk():
        offsets[frame.name] = tuple(frame.matrix[12:15])
    offsets["Root"] = offsets[figure.root.name]
    return offsets
