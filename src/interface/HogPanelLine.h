#pragma once
// The panel's hidden-object word list: one line of it, and one found-word animation (the word struck
// through and fading where its line stood).

#include "engine/math/Vec.h"

#include <string>
#include <vector>

namespace qelgame
{
class CBaseGeometryObject;
class CGUILabel;
} // namespace qelgame

struct SHogPanelLine
{
    // A child of the panel form (borrowed); null when the form has no such label.
    qelgame::CGUILabel* label = nullptr;
    std::wstring text;
    // 1 while the line shows no word.
    int empty = 1;
    // The pieces of the word still to find.
    std::vector<int> pieces;
    // The line's alpha before clamping; a delayed line starts below 0.
    float fade = 0.0f;
    // The hit model of the first piece still to find, "THK_<set>_<nn>".
    std::wstring key;
};

struct SMoveText
{
    enum EState : int
    {
        STATE_POP = 0,
        STATE_STRIKE = 1,
        STATE_FADE = 2,
        STATE_DONE = 3
    };

    int state = STATE_POP;
    float time = 0.0f;
    float duration = 0.0f;
    std::wstring text;
    // The line label's place, raised by the panel's slide.
    qelmath::Vec3<float> point{};
    // The found scene object (borrowed; the scene outlives the animation).
    qelgame::CBaseGeometryObject* object = nullptr;
};
