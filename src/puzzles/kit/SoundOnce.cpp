/*
 * Plays a sound when a per-frame request begins, not while it lasts.
 */
#include "src/puzzles/kit/SoundOnce.h"

#include "src/puzzles/kit/PuzzleSound.h"

bool CSoundOnce::Frame(bool wanted)
{
    const bool start = wanted && !mPlaying;
    mPlaying = wanted;
    if (start)
        CPuzzleSound::Play(mName.c_str());
    return start;
}
