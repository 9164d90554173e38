#!/usr/bin/env python3
"""Makes the game's movies: MPEG-1 system streams of 352 x 240 pictures at 25 a second with MP2
sound, painted here frame by frame (a title card over a moving backdrop, with a frame counter) and
encoded by ffmpeg with a tune of the sound generator's AUDIO folder as the sound track.

usage: make_movies.py <movie folder> <AUDIO folder> <stamp file>
"""
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))
from canvas import Canvas, mix  # noqa: E402

WIDTH, HEIGHT, RATE = 352, 240, 25


class Movie:
    def __init__(self, name, seconds, title, subtitle, music, top, bottom, ball, b_frames=2, channels=2):
        self.name, self.seconds, self.title, self.subtitle = name, seconds, title, subtitle
        self.music, self.top, self.bottom, self.ball = music, top, bottom, ball
        self.b_frames, self.channels = b_frames, channels


MOVIES = [
    Movie("INTRO.MPG", 12, "ZORBY AND THE KLUFT", "A TESSARON MAZE", "IntrfMus.wav",
          (20, 30, 110), (150, 60, 170), (250, 210, 40)),
    Movie("MAZEWIN1.MPG", 8, "MAZE CLEARED", "ON TO THE NEXT ONE", "MzMus1.wav",
          (10, 90, 40), (200, 190, 60), (240, 90, 40), b_frames=0),
    Movie("MAZEWIN2.MPG", 8, "WELL RUN", "THE KLUFT IS BEATEN", "MzMus2.wav",
          (110, 20, 20), (240, 150, 40), (60, 200, 240), channels=1),
]


def backdrop(movie):
    picture = Canvas(WIDTH, HEIGHT)
    picture.vertical_gradient(0, 0, WIDTH, HEIGHT, movie.top, movie.bottom)
    return [bytes(row) for row in picture.rows]


def paint(movie, rows, frame):
    """One picture: the backdrop, stripes that scroll, two balls that bounce, the title sliding in
    and the frame number in the corner, so that every picture differs from its neighbours."""
    picture = Canvas(WIDTH, HEIGHT)
    picture.rows = [bytearray(row) for row in rows]
    t = frame / RATE
    stripe = mix(movie.top, (255, 255, 255), 0.25)
    for k in range(-1, 8):
        x = (k * 56 + frame * 3) % (WIDTH + 56) - 56
        picture.polygon([(x, HEIGHT), (x + 20, HEIGHT), (x + 80, HEIGHT - 70), (x + 60, HEIGHT - 70)], stripe)
    for phase, radius in ((0.0, 22), (1.7, 14)):
        cx = WIDTH / 2 + (WIDTH / 2 - 30) * math.sin(0.9 * t + phase)
        cy = HEIGHT - 40 - 110 * abs(math.sin(2.1 * t + phase))
        picture.ellipse(cx, cy, radius, radius, movie.ball)
        picture.ellipse(cx - radius / 3, cy - radius / 3, radius / 4, radius / 4, (255, 255, 255))
    slide = min(1.0, t / 1.5)
    title_y = round(-30 + slide * 80)
    scale = picture.fitting_scale(movie.title, WIDTH - 24, 40, largest=3, bold=True)
    picture.centred_text(movie.title, WIDTH / 2, title_y, scale, (255, 255, 255), shadow=(0, 0, 0), bold=True)
    if t > 2:
        picture.centred_text(movie.subtitle, WIDTH / 2, 100, 2, (255, 240, 160), shadow=(0, 0, 0))
    picture.text("%04d" % frame, WIDTH - 60, HEIGHT - 18, 2, (255, 255, 255), shadow=(0, 0, 0))
    return b"".join(picture.rows)


def make(movie, folder, audio):
    path = os.path.join(folder, movie.name)
    command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
               "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{WIDTH}x{HEIGHT}", "-r", str(RATE), "-i", "-",
               "-stream_loop", "-1", "-i", os.path.join(audio, movie.music),
               "-map", "0:v", "-map", "1:a", "-t", str(movie.seconds),
               "-c:v", "mpeg1video", "-g", "12", "-bf", str(movie.b_frames), "-b:v", "1200k",
               "-c:a", "mp2", "-ar", "44100", "-ac", str(movie.channels), "-b:a", "192k",
               "-f", "mpeg", path]
    encoder = subprocess.Popen(command, stdin=subprocess.PIPE)
    rows = backdrop(movie)
    for frame in range(movie.seconds * RATE):
        encoder.stdin.write(paint(movie, rows, frame))
    encoder.stdin.close()
    if encoder.wait() != 0:
        sys.exit(f"ffmpeg could not make {movie.name}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    folder, audio, stamp = sys.argv[1:]
    os.makedirs(folder, exist_ok=True)
    for movie in MOVIES:
        make(movie, folder, audio)
    with open(stamp, "w") as f:
        f.write("\n".join(m.name for m in MOVIES) + "\n")


if __name__ == "__main__":
    main()
