"""The maze themes: one default theme and one per maze set. Each names its own backdrop, wall and
overlay textures (painted by the art generator from this table), the maze music and the action
sounds of the sound generator, and its three colours."""

# The roles of a theme's fifteen textures, in theme order: 1/2 plain wall, 3/4 fixed wall, 5-8
# portal type 1 (in, in, out, out), 9/10 false wall, 11-14 portal type 2, 15 unused by the game.
TEXTURE_ROLES = ("plain", "plain2", "fixed", "fixed2", "portin1", "portin1b", "portout1", "portout1b",
                 "false", "false2", "portin2", "portin2b", "portout2", "portout2b", "spare")


class Theme:
    def __init__(self, file, prefix, title, description, base, accent, neutral, highlight, shadow):
        self.file = file  # the theme file name, at most 12 characters
        self.prefix = prefix  # two letters that start every texture of the theme
        self.title = title
        self.description = description
        self.base = base  # wall colour
        self.accent = accent  # portal and trim colour
        self.neutral = neutral  # colour 1: unclaimed tiles
        self.highlight = highlight  # colour 2
        self.shadow = shadow  # colour 3

    def texture(self, index):
        """File name of texture 1 to 15."""
        return "%sWal%02d.bmp" % (self.prefix, index)

    @property
    def backdrop(self):
        return self.prefix + "Back.bmp"

    @property
    def slippery(self):
        return self.prefix + "Slip.bmp"

    @property
    def sticky(self):
        return self.prefix + "Stck.bmp"

    def textures(self):
        """Every picture the theme names, with its role."""
        yield self.backdrop, "backdrop"
        for i, role in enumerate(TEXTURE_ROLES):
            yield self.texture(i + 1), role
        yield self.slippery, "slippery"
        yield self.sticky, "sticky"


THEMES = (
    Theme("Default.zkt", "Df", "Default", "Grey moon rock", (120, 124, 140), (80, 200, 230),
          (132, 145, 219), (255, 255, 255), (0, 0, 0)),
    Theme("Gda.zkt", "Gd", "Series", "The long way home", (150, 110, 70), (250, 200, 60),
          (150, 170, 200), (255, 240, 200), (20, 10, 0)),
    Theme("Single.zkt", "Sg", "Single", "Crater duels", (90, 120, 90), (240, 120, 40),
          (140, 200, 150), (230, 255, 230), (0, 20, 0)),
    Theme("Multi.zkt", "Mu", "Multi", "The crowded moon", (110, 90, 140), (230, 60, 160),
          (190, 160, 220), (255, 230, 255), (20, 0, 30)),
)

# Files of the sound generator that every theme names.
MUSIC = ("MzMus1.wav", "MzMus2.wav", "MzMus3.wav")
EXTRA_TRACK = "MzMus4.wav"
SOUNDS = {"BREAK": "brkwall.wav", "BUILD": "pw10a040.wav", "PUSH": "Push.wav", "WALK": "Walk.wav", "RUN": "Run.wav"}
