#!/usr/bin/env bash
# Writes the sample game's clips into data/sample/Data/Videos: the main menu's intro, and four-second
# Theora + Vorbis test patterns, 160x120 at 15 fps, each with its own pattern and tone so that they
# are told apart on screen and by ear. Their descriptions (data/sample/Data/Roliki) and subtitles (table "Video" of
# DataLoc/<language>/Texts/Video.xml) are written by hand. The outputs are committed; tests never
# run this. Needs Debian's ffmpeg (libtheora and libvorbis encoders).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/data/sample/Data/Videos"
mkdir -p "$out"

# name, lavfi picture source, tone in Hz
clips=(
  "Rolik_MainEnd|testsrc=size=160x120:rate=15:duration=4|330"
  "Rolik_BonusEnd|smptebars=size=160x120:rate=15:duration=4|440"
  "Rolik_Letter|testsrc2=size=160x120:rate=15:duration=4|550"
)
for clip in "${clips[@]}"; do
  IFS='|' read -r name source tone <<<"$clip"
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "$source" \
    -f lavfi -i "sine=frequency=$tone:sample_rate=22050:duration=4" \
    -map 0:v -map 1:a -ac 2 \
    -c:v libtheora -q:v 4 -g 30 -pix_fmt yuv420p -fps_mode cfr \
    -c:a libvorbis -q:a 0 \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    "$out/$name.ogv"
  echo "wrote $out/$name.ogv ($(stat -c %s "$out/$name.ogv") bytes)"
done

# The main menu's intro: 12 s of a slowly moving sea gradient without a sound track (the menu plays
# its sound "V_MM" beside it).
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "gradients=size=160x120:rate=15:duration=12:c0=0x0b2a36:c1=0x3f8fa8:speed=0.01" \
  -c:v libtheora -q:v 3 -g 60 -pix_fmt yuv420p -fps_mode cfr \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
  "$out/V_MM.ogv"
echo "wrote $out/V_MM.ogv ($(stat -c %s "$out/V_MM.ogv") bytes)"

# Clips without a sound track, each "name|lavfi picture source".
silent_clips() {
  local clip name source
  for clip in "$@"; do
    IFS='|' read -r name source <<<"$clip"
    ffmpeg -hide_banner -loglevel error -y \
      -f lavfi -i "$source" \
      -c:v libtheora -q:v 3 -g 30 -pix_fmt yuv420p -fps_mode cfr \
      -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
      "$out/$name.ogv"
    echo "wrote $out/$name.ogv ($(stat -c %s "$out/$name.ogv") bytes)"
  done
}

# The video loops of the ventilator's close-up Back_15_reg_4: the lit room and its turning fan, the
# dark room and its fan; two seconds, 160x120 at 15 fps, no sound track, each its own colours.
loops=(
  "B15_R4_light|gradients=size=160x120:rate=15:duration=2:c0=0xe0b060:c1=0x8a5a2a:speed=0.05"
  "B15_R4_ventilator_light|testsrc2=size=160x120:rate=15:duration=2,hue=s=0.3"
  "B15_R4_dark|gradients=size=160x120:rate=15:duration=2:c0=0x101828:c1=0x2a3450:speed=0.05"
  "B15_R4_ventilator_dark|testsrc2=size=160x120:rate=15:duration=2,hue=s=0,eq=brightness=-0.4"
)
silent_clips "${loops[@]}"

# The lift clips of Back_7, two seconds each, 160x120 at 15 fps, no sound track (the scene's scripts
# play the lift's sounds): the cab arriving from below and from above in a door's window, the rides up
# and down in full view, and the cab breaking loose, in the window and in full view.
lifts=(
  "B7_lift_up_mini|gradients=size=160x120:rate=15:duration=2:c0=0xf0d890:c1=0x303438:speed=0.08"
  "B7_lift_up|testsrc2=size=160x120:rate=15:duration=2,hue=s=0.2,vflip"
  "B7_lift_down_mini|gradients=size=160x120:rate=15:duration=2:c0=0x303438:c1=0xf0d890:speed=0.08"
  "B7_lift_down|testsrc2=size=160x120:rate=15:duration=2,hue=s=0.2"
  "B7_lift_hell_down_mini|gradients=size=160x120:rate=15:duration=2:c0=0xc03010:c1=0x100404:speed=0.12"
  "B7_lift_hell|testsrc2=size=160x120:rate=15:duration=2,hue=h=20:s=1.5,eq=brightness=-0.2"
)
silent_clips "${lifts[@]}"
