#!/usr/bin/env bash
# The four sound effects, synthesised with SoX: 16-bit PCM, 44.1 kHz, mono,
# plucked notes with their bright attack filtered off,
# short and soft (peaks well below full scale). -R makes SoX repeatable and
# -D leaves out dither noise, so a rebuild gives the same bytes.
set -euo pipefail
out=${1:?usage: sounds.sh OUT_DIR}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt=(-r 44100 -c 1 -b 16 -e signed-integer)
sx() { sox -R -D "$@"; }

# One plucked note: note NAME FREQ LENGTH DELAY
note() {
  sx -n "${fmt[@]}" "$tmp/$1.wav" synth "$3" pluck "$2" fade l 0.004 "$3" "$3" pad "$4" 0
}

# tap: a dull wooden knock when a tile lands
sx -n "${fmt[@]}" "$out/tap.wav" synth 0.09 pluck 196 fade l 0.001 0.09 0.085 \
  lowpass 2200 gain -n -10

# apply: a two-note chime, rising a fifth
note c1 1318.5 0.55 0
note c2 1975.5 0.55 0.09
sx -m "$tmp/c1.wav" "$tmp/c2.wav" "${fmt[@]}" "$out/apply.wav" lowpass 6000 gain -n -9

# finish: a rising arpeggio closing on a held chord
note f1 523.25 1.0 0
note f2 659.25 0.95 0.12
note f3 783.99 0.9 0.24
note f4 1046.5 1.2 0.36
note f5 1318.5 1.1 0.48
sx -m "$tmp"/f{1,2,3,4,5}.wav "${fmt[@]}" "$out/finish.wav" lowpass 5000 fade t 0 -0 0.3 gain -n -8

# chat_message: a short soft upward blip
sx -n "${fmt[@]}" "$out/chat_message.wav" synth 0.11 sine 880-1320 fade h 0.008 0.11 0.06 \
  gain -n -12

for f in tap apply finish chat_message; do
  printf '%s: %s s\n' "$f" "$(soxi -D "$out/$f.wav")"
done
