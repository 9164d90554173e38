#!/usr/bin/env bash
# Measures the processor time of playing a movie headless in real time (qstplay, as the game plays
# it) against ffmpeg converting the same file to the game's pixel and sound formats on one thread,
# and the steady-state decoding time per picture of a long bare video stream (qstdecodeonly
# against ffmpeg, each decoding it REPEAT times in one process). Every figure is user + system
# processor time, so that other work on the machine changes it little; each is measured RUNS times
# and every run is printed. Several program folders (installation trees holding qstplay,
# qstdecodeonly and the colour-table libraries, e.g. one built before a change and one after) are
# measured in turn within each run, so their figures come from the same moments.
#
#   [RUNS=3] [LOOPS=5] [REPEAT=20] playback_cpu.sh <movie.mpg> <program folder>...
#
# The movie played is <movie.mpg> looped LOOPS times by ffmpeg's stream copy; the bare stream is
# the first 20 s of its video. The number of shared libraries each qstplay loads to play a local
# file (LD_DEBUG) is printed first.
set -euo pipefail
source=$1
shift
folders=("$@")
runs=${RUNS:-3}
loops=${LOOPS:-5}
repeat=${REPEAT:-20}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -hide_banner -loglevel error -stream_loop $((loops - 1)) -i "$source" -c copy -f mpeg "$work/movie.mpg"
ffmpeg -hide_banner -loglevel error -i "$work/movie.mpg" -an -c:v copy -t 20 -f mpeg1video "$work/video.m1v"
ffmpeg -hide_banner -loglevel error -i "$source" -c copy -t 1 -f mpeg "$work/second.mpg"
seconds=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$work/movie.mpg")
pictures=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets \
    -of default=nw=1:nk=1 "$work/video.m1v")

# Runs a command and prints "<user> <system>" processor seconds; its output goes to $work/out.
cpu() {
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" >"$work/out" 2>&1 || true
    tail -n 1 "$work/time"
}

report() {
    awk -v name="$1" -v user="$2" -v sys="$3" -v extra="${4:-}" \
        'BEGIN { printf "%-44s user %6.2f s  system %6.2f s  total %6.2f s  %s\n", name, user, sys, user + sys, extra }'
}

per_picture() {
    awk -v user="$1" -v sys="$2" -v n=$((pictures * repeat)) 'BEGIN { printf "%.1f us per picture", (user + sys) * 1e6 / n }'
}

play_env=(PLATFORM_BACKEND=headless PLATFORM_REGISTRY="$work/registry" PLATFORM_IPC_NAMESPACE="playback_cpu_$$")
for folder in "${folders[@]}"; do
    libraries=$(env "${play_env[@]}" LD_DEBUG=files "$folder/qstplay" "$work/second.mpg" 2>&1 |
        grep -c 'generating link map' || true)
    echo "$folder/qstplay loads $libraries shared libraries to play a local file"
done

echo "movie: $(printf %.1f "$seconds") s ($loops x $(basename "$source")), played in real time"
for run in $(seq "$runs"); do
    for folder in "${folders[@]}"; do
        read -r user sys < <(cpu env "${play_env[@]}" "$folder/qstplay" "$work/movie.mpg")
        report "$folder/qstplay" "$user" "$sys" "$(grep -E '^(shown|dropped)' "$work/out" | tr '\n' ' ')"
    done
    read -r user sys < <(cpu ffmpeg -hide_banner -loglevel error -threads 1 -i "$work/movie.mpg" \
        -pix_fmt rgb565 -ar 22050 -f null -)
    report "ffmpeg -threads 1 -pix_fmt rgb565 -ar 22050" "$user" "$sys"
done

echo "bare stream: $pictures pictures, decoded $repeat times in one process"
for run in $(seq "$runs"); do
    for folder in "${folders[@]}"; do
        read -r user sys < <(cpu "$folder/qstdecodeonly" "$work/video.m1v" "$repeat")
        report "$folder/qstdecodeonly" "$user" "$sys" "$(per_picture "$user" "$sys")"
    done
    read -r user sys < <(cpu ffmpeg -hide_banner -loglevel error -threads 1 -stream_loop $((repeat - 1)) \
        -i "$work/video.m1v" -an -f null -)
    report "ffmpeg -threads 1" "$user" "$sys" "$(per_picture "$user" "$sys")"
done
