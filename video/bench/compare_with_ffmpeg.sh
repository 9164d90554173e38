#!/usr/bin/env bash
# Times the decode-only tool and ffmpeg (one thread, no output) on the same bare video stream,
# each decoding it the same number of times in one process, and prints the ratio of their times.
#
#   compare_with_ffmpeg.sh <qstdecodeonly> <stream.m1v> [<repeat>]
set -euo pipefail
tool=$1
stream=$2
repeat=${3:-200}

nanoseconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $((end - start))
}

ours=$(nanoseconds "$tool" "$stream" "$repeat")
theirs=$(nanoseconds ffmpeg -hide_banner -loglevel error -threads 1 -stream_loop $((repeat - 1)) -i "$stream" \
    -an -f null -)
awk -v ours="$ours" -v theirs="$theirs" -v repeat="$repeat" -v stream="$stream" 'BEGIN {
    printf "qstdecodeonly: %.3f s, ffmpeg -threads 1: %.3f s for %d decodes of %s\n", ours / 1e9, theirs / 1e9, repeat, stream
    printf "ratio ffmpeg / qstdecodeonly: %.2f (above 1: qstdecodeonly is faster)\n", theirs / ours
}'
