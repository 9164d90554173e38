"""Poses of the heroes' snippets. A motion maps u, the share of its span played (0 to 1), to a
pose: joint turns in degrees (x, y, z) and the root's lift and shift. Joints left out stand at
rest."""

import math


def pose(root=(0.0, 0.0, 0.0), turn=(0.0, 0.0, 0.0), **joints):
    result = {"Root": turn, "_lift": root}
    result.update(joints)
    return result


def s(u, cycles=1.0):
    return math.sin(2 * math.pi * u * cycles)


def idle(u):
    return pose((0, 0.15 * s(u), 0), ArmL=(4 * s(u), 0, -6), ArmR=(-4 * s(u), 0, 6))


def idle_look(u):
    return pose(Head=(0, 50 * s(u), 0), ArmL=(0, 0, -8), ArmR=(0, 0, 8))


def idle_wave(u):
    return pose(ArmR=(0, 0, 150 + 25 * s(u, 3)), Head=(0, -20, 10))


def idle_stretch(u):
    lift = math.sin(math.pi * u)
    return pose((0, 0.6 * lift, 0), ArmL=(0, 0, -170 * lift), ArmR=(0, 0, 170 * lift), Body=(-10 * lift, 0, 0))


def run(cycles, swing, lean):
    def motion(u):
        a = s(u, cycles)
        return pose((0, 0.5 * abs(a), 0), Body=(lean, 0, 0), LegL=(swing * a, 0, 0), LegR=(-swing * a, 0, 0),
                    ArmL=(-swing * a, 0, -5), ArmR=(swing * a, 0, 5))
    return motion


def stop(u):
    k = 1 - u
    return pose((0, 0, 1.5 * u), Body=(-25 * k, 0, 0), LegL=(-30 * k, 0, 0), LegR=(20 * k, 0, 0),
                ArmL=(40 * k, 0, -30 * k), ArmR=(40 * k, 0, 30 * k))


def jump(height, forward, split):
    def motion(u):
        crouch = max(0.0, 1 - 4 * u) if u < 0.25 else max(0.0, 4 * u - 3)
        arc = math.sin(math.pi * min(1.0, max(0.0, (u - 0.2) / 0.6)))
        return pose((0, height * arc - 1.2 * crouch, -forward * u), Body=(25 * crouch, 0, 0),
                    LegL=(-split * arc - 40 * crouch, 0, 0), LegR=(split * arc - 40 * crouch, 0, 0),
                    ArmL=(0, 0, -120 * arc), ArmR=(0, 0, 120 * arc))
    return motion


def push(u):
    k = min(1.0, 3 * u)
    return pose((0, 0, -0.8 * k), Body=(30 * k, 0, 0), LegL=(-35 * k + 10 * s(u, 2), 0, 0),
                LegR=(15 * k - 10 * s(u, 2), 0, 0), ArmL=(-85 * k, 0, 0), ArmR=(-85 * k, 0, 0))


def ease_out(of):
    def motion(u):
        p = of(1.0)
        k = 1 - u
        return {joint: (tuple(v * k for v in value)) for joint, value in p.items()}
    return motion


def raise_tool(u):
    return pose(Body=(-10 * u, 0, 0), ArmR=(-160 * u, 0, 0), ArmL=(-40 * u, 0, 0))


def hammer(u):
    a = abs(s(u, 1.0))
    return pose((0, 0, 0), Body=(-10 + 35 * a, 0, 0), ArmR=(-160 + 140 * a, 0, 0), ArmL=(-40 + 20 * a, 0, 0))


def lift_block(u):
    return pose(Body=(20 * u, 0, 0), ArmL=(-70 * u, 0, -10), ArmR=(-70 * u, 0, 10), LegL=(-20 * u, 0, 0),
                LegR=(-20 * u, 0, 0))


def stack(u):
    a = s(u)
    return pose((0, 0.5 + 0.5 * a, 0), Body=(20 - 15 * a, 0, 0), ArmL=(-70 - 60 * a, 0, -10),
                ArmR=(-70 - 60 * a, 0, 10))


def fall(u):
    k = min(1.0, 1.6 * u)
    bounce = 0.8 * abs(math.sin(3 * math.pi * max(0.0, u - 0.6)))
    return pose((0, 1.0 * k + bounce, 4.0 * k), turn=(-90 * k, 0, 0), ArmL=(0, 0, -80 * k), ArmR=(0, 0, 80 * k),
                LegL=(-20 * k, 0, 0), LegR=(20 * k, 0, 0))


def slip(u):
    k = math.sin(math.pi * u)
    return pose((0, 1.5 * k, 0), turn=(-50 * k, 20 * s(u), 0), LegL=(-80 * k, 0, 0), LegR=(-60 * k, 0, 0),
                ArmL=(0, 0, -150 * k + 30 * s(u, 3)), ArmR=(0, 0, 150 * k - 30 * s(u, 3)))


def stick(u):
    a = s(u, 2)
    return pose(Body=(15 * a, 0, 12 * a), ArmL=(-60 * a, 0, -30), ArmR=(60 * a, 0, 30), LegL=(5, 0, 0),
                LegR=(-5, 0, 0))


def power_up(u):
    lift = math.sin(math.pi * u)
    return pose((0, 2.0 * lift, 0), turn=(0, 360 * u, 0), ArmL=(0, 0, -170 * lift), ArmR=(0, 0, 170 * lift))


def point(u):
    return pose(Body=(10 * u, 0, 0), ArmR=(-90 * u, 0, 0), ArmL=(-90 * u, 0, 0))


def zap(u):
    a = s(u, 4)
    return pose((0.2 * a, 0, 0), Body=(10, 0, 5 * a), ArmR=(-90 + 8 * a, 0, 0), ArmL=(-90 - 8 * a, 0, 0),
                Head=(0, 10 * a, 0))


def bend(u):
    return pose(Body=(50 * u, 0, 0), Head=(30 * u, 0, 0), ArmL=(30 * u, 0, -20), ArmR=(30 * u, 0, 20))


def spew(u):
    a = s(u, 3)
    return pose(Body=(50 + 8 * a, 0, 0), Head=(30 + 15 * a, 0, 0), ArmL=(30, 0, -20 - 10 * a),
                ArmR=(30, 0, 20 + 10 * a))


def bomb(u):
    k = math.sin(math.pi * u)
    return pose((0, -1.5 * k, 0), Body=(40 * k, 0, 0), LegL=(-60 * k, 0, 0), LegR=(-60 * k, 0, 0),
                ArmR=(-40 * k, 0, 0), ArmL=(-40 * k, 0, 0))


def throw(side):
    def motion(u):
        wind = -150 + 220 * u
        return pose(Body=(-15 + 35 * u, side * 30 * (1 - u), 0), ArmR=(wind, 0, 0), ArmL=(-30, 0, -20),
                    LegL=(-20 * u, 0, 0))
    return motion


def hang_above(height):
    def motion(u):
        return pose((0, height, 0), ArmL=(0, 0, -30 + 10 * s(u)), ArmR=(0, 0, 30 - 10 * s(u)))
    return motion


def drop_in(height):
    def motion(u):
        k = min(1.0, u / 0.7)
        squash = math.sin(math.pi * max(0.0, (u - 0.7) / 0.3))
        return pose((0, height * (1 - k * k) - 1.0 * squash, 0), LegL=(-40 * squash, 0, 0), LegR=(-40 * squash, 0, 0),
                    ArmL=(0, 0, -90 * (1 - k)), ArmR=(0, 0, 90 * (1 - k)))
    return motion


def leap_out(height):
    def motion(u):
        k = max(0.0, (u - 0.2) / 0.8)
        crouch = math.sin(math.pi * min(1.0, u / 0.2))
        return pose((0, height * k * k - 1.0 * crouch, 0), LegL=(-40 * crouch, 0, 0), LegR=(-40 * crouch, 0, 0),
                    ArmL=(0, 0, -170 * k), ArmR=(0, 0, 170 * k))
    return motion


def blend(a, b):
    """A transition's motion: from the pose `a` ends in to the pose `b` starts with."""
    pa, pb = a(1.0), b(0.0)

    def motion(u):
        keys = set(pa) | set(pb)
        rest = (0.0, 0.0, 0.0)
        return {k: tuple(x + (y - x) * u for x, y in zip(pa.get(k, rest), pb.get(k, rest))) for k in keys}
    return motion
