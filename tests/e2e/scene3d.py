#!/usr/bin/env python3
"""End-to-end check of the engine's 3D core: EngineTestApp runs its 3D screen headless in one
render mode (0: the device with perspective-correct, filtered textures; 1: the engine's own 8-bit
rasteriser, switch /M; 2: the device's emulation, switch /S), writes a screen shot, turns the
camera by a byte angle and writes another. The shots are read back here with an independent BMP
reader and checked against the generated pictures they show:

- the moon backdrop shows where no geometry is (the sky above the far wall);
- the near wall, drawn before the far wall behind it, still covers it (the depth test);
- the floor near the camera shows texels of the floor tiles' textures;
- the camera turn moves the picture (the near wall moves left on a turn to the right);
- in mode 1 every pixel is an index of the MOONBG02 palette used by the backdrop or a texture.

  scene3d.py <dist> <install tool> <render mode>
"""
import os
import sys
import tempfile

import common
from support.scene3d_runs import check_log, check_shots, read_shots, run


def main():
    dist = os.path.abspath(sys.argv[1])
    tool = sys.argv[2]
    mode = int(sys.argv[3])
    with tempfile.TemporaryDirectory() as folder:
        result = run(dist, tool, mode, folder)
        common.require("the program ran", result.returncode == 0,
                       "status %d\n%s\n%s" % (result.returncode, result.stdout, result.stderr))
        check_log(result.stdout.splitlines(), mode)
        shots = read_shots(folder, mode)
    check_shots(shots, mode, os.path.join(dist, "ART"))
    common.report("scene3d mode %d: the screen shows the backdrop, floor and walls, and the turn" % mode)


if __name__ == "__main__":
    main()
