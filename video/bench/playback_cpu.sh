#!/usr/bin/env bash
# Measures the processor time of playing a movie headless in real time (qstplay, as the game plays
# it: the view's 320 x 240 pictures doubled into the 640 x 480 surface as RGB565, the sound as PCM)
# against ffmpeg doing the same work on one thread (decoding, the same view doubled by nearest
# neighbour, RGB565, PCM). Each figure is printed with its ratio to ffmpeg's from the same run.
# Every figure is user + system processor time, so that other work on the machine changes it
# little; each is measured RUNS times and every run is printed. Several program folders
# (installation trees holding qstplay and the colour-table libraries, e.g. one built before a
# change and one after) are measured in turn within each run, so their figures come from the same
# moments. Steady-state decoding alone is measured by decode_cpu.py beside it.
#
#   [RUNS=3] [LOOPS=5] playback_cpu.sh <movie.mpg> <program folder>...
#
# The movie played is <movie.mpg> looped LOOPS times by ffmpeg's stream copy. The number of shared
# libraries each qstplay loads to play a local file (LD_DEBUG) is printed first.
set -euo pipefail
source=$1
shift
folders=("$@")
runs=${RUNS:-3}
loops=${LOOPS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -hide_banner -loglevel error -stream_loop $((loops - 1)) -i "$source" -c copy -f mpeg "$work/movie.mpg"
ffmpeg -hide_banner -loglevel error -i "$source" -c copy -t 1 -f mpeg "$work/second.mpg"
seconds=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$work/movie.mpg")

# Runs a command and prints "<user> <system>" processor seconds; its output goes to $work/out.
cpu() {
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >"$work/out" 2>&1 || true
    tail -n 1 "$work/time"
}

report() {
    awk -v name="$1" -v user="$2" -v sys="$3" -v extra="${4:-}" \
        'BEGIN { printf "%-44s user %6.2f s  system %6.2f s  total %6.2f s  %s\n", name, user, sys, user + sys, extra }'
}

# "ratio R to ffmpeg" of two processor times.
ratio() {
    awk -v ours="$1" -v theirs="$2" 'BEGIN { printf "ratio %.2f to ffmpeg", ours / theirs }'
}

# Each folder plays with a registry of its own, kept from run to run as a player's is: the library
# stores the playing strategy it settles on there, which one folder must not hand to another.
# play_env <index of the folder>
play_env() {
    echo PLATFORM_BACKEND=headless PLATFORM_REGISTRY="$work/registry-$1" PLATFORM_IPC_NAMESPACE="playback_cpu_$$"
}
for index in "${!folders[@]}"; do
    folder=${folders[$index]}
    libraries=$(env $(play_env "$index") LD_DEBUG=files "$folder/qstplay" "$work/second.mpg" 2>&1 |
        grep -c 'generating link map' || true)
    echo "$folder/qstplay loads $libraries shared libraries to play a local file"
done

echo "movie: $(printf %.1f "$seconds") s ($loops x $(basename "$source")), played in real time"
for run in $(seq "$runs"); do
    read -r user sys < <(cpu ffmpeg -hide_banner -loglevel error -threads 1 -i "$work/movie.mpg" \
        -vf crop=320:240:16:0,scale=640:480:flags=neighbor -pix_fmt rgb565 -ar 22050 -f null -)
    theirs=$(awk -v user="$user" -v sys="$sys" 'BEGIN { print user + sys }')
    report "ffmpeg -threads 1, doubled, rgb565, 22050 Hz" "$user" "$sys"
    for index in "${!folders[@]}"; do
        folder=${folders[$index]}
        read -r user sys < <(cpu env $(play_env "$index") "$folder/qstplay" "$work/movie.mpg")
        report "$folder/qstplay" "$user" "$sys" "$(ratio "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" \
            "$theirs")  $(grep -E '^(shown|dropped)' "$work/out" | tr '\n' ' ')"
    done
done
