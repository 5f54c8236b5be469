#!/usr/bin/env bash
# Writes the files the extras show and copy into data/sample/DataLoc: nine wallpapers in both sizes
# (Wallpapers/TAVIN_wallpaper_0<n>_1280x800.jpg and _1024x768.jpg), fourteen concept pictures
# (Concept/TAVIN_Concept_<n>.jpg), the guide's screenshots and three music tracks (Sounds/Music/Music_Track_<n>.ogg, named by
# the sound lists). Pictures are colour gradients, tracks short chords, each told apart by its
# colours or its notes. The outputs are committed; tests never run this. Needs Debian's ffmpeg
# (mjpeg and libvorbis encoders).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
loc="$root/data/sample/DataLoc"
mkdir -p "$loc/Wallpapers" "$loc/Concept" "$loc/Sounds/Music"

picture() { # size, first colour, second colour, seed, output
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "gradients=size=$1:c0=$2:c1=$3:x0=0:y0=0:x1=${1%x*}:y1=${1#*x}:seed=$4:duration=1:rate=1" \
    -frames:v 1 -q:v 12 -map_metadata -1 -fflags +bitexact -flags:v +bitexact "$5"
}

colours=(0x17506a 0xa8743a 0x3f8fa8 0x5e3c18 0x24323c 0xd9c08a 0x0b2a36 0xe0a860 0x4a6070
         0x707070 0x17506a 0xa8743a 0x3f8fa8 0x5e3c18)
for n in $(seq 1 9); do
  c0=${colours[$((n - 1))]}
  c1=${colours[$((n % 14))]}
  picture 1280x800 "$c0" "$c1" "$n" "$loc/Wallpapers/TAVIN_wallpaper_0${n}_1280x800.jpg"
  picture 1024x768 "$c0" "$c1" "$n" "$loc/Wallpapers/TAVIN_wallpaper_0${n}_1024x768.jpg"
done
for n in $(seq 1 14); do
  picture 640x480 "${colours[$((n - 1))]}" 0xe8f4f0 "$n" "$loc/Concept/TAVIN_Concept_${n}.jpg"
done

# The strategy guide's screenshots (Data/Textures/tavin<sss>.jpg): the sample's rooms, small, in the
# order of the guide's pages (tools/make_sample_art.py, GUIDE_PAGES).
shots=(S_B1_back S_R11_back S_B2_back S_H2_back S_B10_back S_H10_back)
for n in $(seq 1 ${#shots[@]}); do
  ffmpeg -hide_banner -loglevel error -y -i "$root/data/sample/Data/Textures/Level/${shots[$((n - 1))]}.png" \
    -vf scale=320:240 -frames:v 1 -q:v 6 -map_metadata -1 -fflags +bitexact -flags:v +bitexact \
    "$root/data/sample/Data/Textures/$(printf 'tavin%03d.jpg' "$n")"
done

# Three chords of eight seconds.
chords=("220|277|330" "196|247|294" "247|311|370")
for n in 1 2 3; do
  IFS='|' read -r a b c <<<"${chords[$((n - 1))]}"
  ffmpeg -hide_banner -loglevel error -y \
    -f lavfi -i "sine=frequency=$a:sample_rate=22050:duration=8" \
    -f lavfi -i "sine=frequency=$b:sample_rate=22050:duration=8" \
    -f lavfi -i "sine=frequency=$c:sample_rate=22050:duration=8" \
    -filter_complex "amix=inputs=3,afade=t=in:d=0.5,afade=t=out:st=7:d=1,volume=0.8" -ac 1 \
    -c:a libvorbis -q:a 0 -map_metadata -1 -fflags +bitexact -flags:a +bitexact \
    "$loc/Sounds/Music/Music_Track_${n}.ogg"
done
du -sh "$loc/Wallpapers" "$loc/Concept" "$loc/Sounds/Music"
