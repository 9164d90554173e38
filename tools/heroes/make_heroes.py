#!/usr/bin/env python3
"""Writes the heroes into the art folder: "Zorby.x" and "Kluft.x" with their character files, the
menu heroes "az00menu.x" and "ak00menu.x" with theirs, and the cheese's character file.

usage: make_heroes.py <ART folder> [<stamp file>]
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))

import figure  # noqa: E402
import motions as m  # noqa: E402
from timeline import Snippet, Timeline, Transition  # noqa: E402
from xwriter import Model, write_x  # noqa: E402

# The menu heroes wait this far above the floor, out of the picture.
MENU_HEIGHT = 40.0


def hero_timeline(character):
    S = Snippet
    snippets = [
        S("IDLE", 16, "LOOP", m.idle), S("IDLE1", 12, "NONE", m.idle_look), S("IDLE2", 12, "NONE", m.idle_wave),
        S("IDLE3", 12, "NONE", m.idle_stretch), S("RUN", 12, "LOOP", m.run(1, 40, 10)),
        S("SUPERUN", 12, "LOOP", m.run(2, 55, 20)), S("STOP", 8, "NONE", m.stop),
        S("JUMP", 14, "NONE", m.jump(5.0, 0.0, 20)), S("LEAP", 16, "NONE", m.jump(4.0, 6.0, 70)),
        S("PUSH", 12, "NONE", m.push), S("Push_wall_out", 6, "NONE", m.ease_out(m.push)),
        S("BREAK", 6, "NONE", m.raise_tool), S("Break_wall", 8, "NONE", m.hammer),
        S("Break_wall_out", 6, "NONE", m.ease_out(m.raise_tool)),
        S("BUILD", 6, "NONE", m.lift_block), S("Build_wall", 8, "NONE", m.stack),
        S("Build_wall_out", 6, "NONE", m.ease_out(m.lift_block)),
        S("Fall", 16, "NONE", m.fall), S("Slip", 12, "NONE", m.slip), S("Stick", 10, "LOOP", m.stick),
        S("Power_Up", 14, "NONE", m.power_up), S("Zap_in", 5, "NONE", m.point), S("Zap", 10, "NONE", m.zap),
        S("Zap_out", 5, "NONE", m.ease_out(m.point)), S("Spew_in", 5, "NONE", m.bend), S("Spew", 10, "NONE", m.spew),
        S("Spew_out", 5, "NONE", m.ease_out(m.bend)), S("bomb", 10, "NONE", m.bomb),
        S("Slippery", 8, "NONE", m.throw(1)), S("Sticky", 8, "NONE", m.throw(-1)),
    ]
    T = Transition
    transitions = [
        T("IDLE", "RUN", 3), T("IDLE", "JUMP", 3), T("RUN", "STOP", 3), T("RUN", "LEAP", 2),
        T("SUPERUN", "STOP", 3), T("STOP", "IDLE", 3, every=False, fires=True),
    ]
    return Timeline(character, snippets, transitions, m.blend)


def menu_timeline(character):
    S = Snippet
    snippets = [
        S("IDLE", 8, "LOOP", m.hang_above(MENU_HEIGHT)), S("DOWN", 14, "NONE", m.drop_in(MENU_HEIGHT)),
        S("IDLE1", 16, "LOOP", m.idle), S("UP", 12, "NONE", m.leap_out(MENU_HEIGHT)),
    ]
    # The menu asks for "UP" from IDLE1 and for "DOWN" from IDLE at whatever frame it stands on.
    T = Transition
    transitions = [
        T("IDLE1", "UP", 0), T("IDLE", "DOWN", 0),
        T("DOWN", "IDLE1", 0, every=False, fires=True), T("UP", "IDLE", 0, every=False, fires=True),
    ]
    return Timeline(character, snippets, transitions, m.blend)


CHEESE_CHARACTER = """# The cheese model turns once in frames 0 to 31: it turns while it lies and
# stands still while a hero holds it.
CHARACTER CHEESE
{
SNIPPETS
{
2
SNIPPET 0 { START 0 STOP 0 LOOPMODE LOOP }
SNIPPET 1 { START 0 STOP 31 LOOPMODE LOOP }
}
TRANSITIONS
{
0
}
}
"""


def write_character(art, file_name, text):
    with open(os.path.join(art, file_name), "w", newline="\r\n") as f:
        f.write(text)


def write_figure(art, file_name, style, timeline, effects=True):
    fig = figure.build(style, effects)
    tracks = timeline.tracks(figure.JOINTS, figure.rest_offsets(fig), style.name)
    write_x(os.path.join(art, file_name), Model(file_name, fig.materials, fig.meshes, fig.root, tracks, style.name + "Anim"))
    comment = "%s: %d frames; each snippet a span of its own, the transitions after them." % (file_name, timeline.length)
    write_character(art, file_name.rsplit(".", 1)[0] + ".met", timeline.met_text(comment))


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    art = sys.argv[1]
    os.makedirs(art, exist_ok=True)
    write_figure(art, "Zorby.x", figure.ZORBY, hero_timeline("ZORBY"))
    write_figure(art, "Kluft.x", figure.KLUFT, hero_timeline("KLUFT"))
    write_figure(art, "az00menu.x", figure.ZORBY, menu_timeline("ZORBYMENU"), effects=False)
    write_figure(art, "ak00menu.x", figure.KLUFT, menu_timeline("KLUFTMENU"), effects=False)
    write_character(art, "Cheeze01.met", CHEESE_CHARACTER)
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as f:
            f.write("heroes written\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
