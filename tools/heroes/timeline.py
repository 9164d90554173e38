"""A character's timeline: snippets laid one after another, then the transition spans, each a
motion over its own frames; from it come the joints' keys and the character file's text."""

from xwriter import Track, quaternion

LOOP_WORDS = {"NONE": "NONE", "LOOP": "LOOP", "PING-PONG": "PING-PONG"}


class Snippet:
    def __init__(self, name, frames, mode, motion):
        self.name = name
        self.frames = frames
        self.mode = mode
        self.motion = motion
        self.start = 0
        self.keys = []

    @property
    def stop(self):
        return self.start + self.frames - 1

    def share(self, frame):
        # A loop's last frame leads back into its first, so it stops one step short of the end.
        span = self.frames if self.mode == "LOOP" else max(1, self.frames - 1)
        return (frame - self.start) / span


class Transition:
    """From `source` to `target`, found at every frame of the source (`every`) or only at its last
    frame; `fires` (TARGET1 "*") starts it by itself there. A span of 0 frames hands over at once."""

    def __init__(self, source, target, frames, every=True, fires=False):
        self.source = source
        self.target = target
        self.frames = frames
        self.every = every
        self.fires = fires
        self.start = 0
        self.motion = None

    @property
    def name(self):
        return (self.source + "_" + self.target)[:31]

    @property
    def stop(self):
        return self.start + max(0, self.frames - 1)


class Timeline:
    def __init__(self, character, snippets, transitions, blend):
        self.character = character
        self.snippets = snippets
        self.transitions = transitions
        by_name = {s.name: s for s in snippets}
        frame = 0
        for s in snippets:
            s.start = frame
            frame += s.frames
        for index, t in enumerate(transitions):
            source, target = by_name[t.source], by_name[t.target]
            if t.frames > 0:
                t.start = frame
                t.motion = blend(source.motion, target.motion)
                frame += t.frames
            else:
                t.start = target.start
            frames = range(source.start, source.stop + 1) if t.every else [source.stop]
            source.keys.extend((f, index) for f in frames)
        self.length = frame
        self.by_name = by_name

    def pose_at(self, frame):
        for s in self.snippets:
            if s.start <= frame <= s.stop:
                return s.motion(s.share(frame))
        for t in self.transitions:
            if t.frames > 0 and t.start <= frame <= t.stop:
                return t.motion((frame - t.start) / max(1, t.frames - 1))
        raise ValueError("frame %d outside the timeline" % frame)

    def tracks(self, joints, rest, root_name):
        """One track per joint with a key at every frame; the root's carries the lift."""
        tracks = []
        poses = [self.pose_at(f) for f in range(self.length)]
        for joint in joints:
            name = root_name if joint == "Root" else joint
            x0, y0, z0 = rest[name]
            rotations, positions = [], []
            for p in poses:
                rotations.append(quaternion(*p.get(joint, (0.0, 0.0, 0.0))))
                dx, dy, dz = p["_lift"] if joint == "Root" else (0.0, 0.0, 0.0)
                positions.append((x0 + dx, y0 + dy, z0 + dz))
            tracks.append(Track(name, rotations, [(1.0, 1.0, 1.0)] * len(poses), positions))
        return tracks

    def met_text(self, comment):
        out = ["# " + line for line in comment.splitlines()]
        out += ["CHARACTER %s" % self.character, "{", "SNIPPETS", "{", str(len(self.snippets))]
        for s in self.snippets:
            out.append("SNIPPET %s" % s.name)
            out.append("{")
            out.append("  START %d STOP %d LOOPMODE %s" % (s.start, s.stop, LOOP_WORDS[s.mode]))
            if s.keys:
                out.append("  TRANSITIONS")
                out.append("  {")
                out += ["    FRAME %d TRANSITION %d" % key for key in s.keys]
                out.append("  }")
            out.append("}")
        out += ["}", "TRANSITIONS", "{", str(len(self.transitions))]
        for t in self.transitions:
            target = self.by_name[t.target]
            out.append("TRANSITION %s" % t.name)
            out.append("{")
            out.append("  START %d STOP %d TARGETSNIPPET %s ENTRYFRAME %d" % (t.start, t.stop, t.target, target.start))
            out.append("  TARGET1 %s TARGET2 BLANK TARGET3 BLANK TARGET4 BLANK" % ("*" if t.fires else "BLANK"))
            out.append("}")
        out += ["}", "}"]
        return "\n".join(out) + "\n"
