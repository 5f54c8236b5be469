#!/usr/bin/env bash
# Writes tests/fixtures/video/clip.ogv: a two-second Theora + Vorbis test pattern, 64x48 at 25 fps.
# Below row 8, four vertical bars, 16 pixels wide; every half second the palette (red, green, blue,
# white) turns by one bar, so bar i in half-second k has colour (i + k) mod 4 and a pixel probe tells
# the quarters apart. The sound is a 440 Hz stereo tone at 22050 Hz. The output is committed; tests never run this.
# Needs Debian's ffmpeg (libtheora and libvorbis encoders).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/tests/fixtures/video/clip.ogv"
mkdir -p "$(dirname "$out")"

c='mod(trunc(X/16)+trunc(T*2),4)'
# Rows 0-7 are black with a white 8x8 block at x = frame number, so no two frames are equal (Theora
# would store an unchanged frame as a repeat, not as a frame of its own).
top='lt(Y,8)'
mark='gte(X,N)*lt(X,N+8)'
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=black:s=64x48:r=25:d=2,format=rgb24,geq=r='if($top,255*$mark,255*(eq($c,0)+eq($c,3)))':g='if($top,255*$mark,255*(eq($c,1)+eq($c,3)))':b='if($top,255*$mark,255*(eq($c,2)+eq($c,3)))'" \
  -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=2" \
  -map 0:v -map 1:a -ac 2 \
  -c:v libtheora -q:v 10 -g 25 -pix_fmt yuv420p -fps_mode cfr \
  -c:a libvorbis -q:a 0 \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
  "$out"
echo "wrote $out ($(stat -c %s "$out") bytes)"
