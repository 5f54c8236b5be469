// The panel's hidden-object word list: the episode groups a set's pieces into words and lines; the
// panel shows them, colours them by where they can be found, and strikes a found word through.

#include "engine/base/WideFormat.h"
#include "engine/gui/GUILabel.h"
#include "engine/math/MathUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/HogListLine.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
// Mode 5 shows four lines of labels of its own.
constexpr int kHog2Lines = 4;
// The times are in seconds: a found word pops for 0.5, is struck through for 0.5 and fades for
// 1.5, so it stays about 2.5 seconds in all.
constexpr float kPopTime = 0.5f, kStrikeTime = 0.5f, kFadeTime = 1.5f;
// "poloska_hog" is this long in x.
constexpr float kStrokeLength = 128.0f;

// Pairs a result of the episode's WhereTriVisible with the text colour that stands for it.
struct SWhereColour
{
    int where;
    std::uint32_t argb;
};
// Where the line's piece can be found now: nowhere here (dark red), in a close-up (dark blue).
constexpr SWhereColour kWhereColours[] = {{0, 0xff800000u}, {2, 0xff000080u}};
// In this view.
constexpr std::uint32_t kVisibleColour = 0xff000000u;

// A value missing from the table gets the visible colour, so 0 gives dark red, 2 dark blue and 1
// black.
std::uint32_t ColourFor(int where)
{
    for (const SWhereColour& c : kWhereColours)
        if (c.where == where)
            return c.argb;
    return kVisibleColour;
}

// The word, with the number of its pieces when there are two or more.
std::wstring LineText(const SHogPanelLine& line)
{
    // Three pieces of "Key" give "Key (3)"; one piece or none gives the bare word.
    if (line.pieces.size() < 2)
        return line.text;
    return line.text + L" (" + std::to_wstring(line.pieces.size()) + L")";
}

// Draws a child of the panel moved up by the slide, then puts it back.
void RenderAtSlide(qelgame::CGUIBaseObject* widget, float slideZ)
{
    // The rest position is read anew and put back in every call; otherwise the slide would add up
    // from frame to frame.
    const qelmath::Vec3<float> rest = widget->GetPosition3D();
    widget->SetPosition3D({rest.x, rest.y, rest.z + slideZ});
    widget->RenderAlways();
    widget->SetPosition3D(rest);
}

// One stroke from start to end, grown to the part grow of its length.
void RenderStroke(qelgame::CStaticObject3D& stroke, const qelmath::Vec3<float>& start,
                  const qelmath::Vec3<float>& end, float grow)
{
    // Length and direction are taken in the x-z plane; a difference in y is ignored.
    qelmath::Vec3<float> along{end.x - start.x, 0.0f, end.z - start.z};
    const float length = std::sqrt(along.x * along.x + along.z * along.z);
    // Equal ends have no direction, and dividing by their length would fill the matrix with
    // invalid numbers.
    if (length <= 0.0f)
        return;
    along = {along.x / length, 0.0f, along.z / length};
    // The model's x runs along the stroke; its thickness axis is that direction turned a quarter.
    qelmath::Vec3<float> across = along;
    qelmath::RotateVectorY(across, 1.5707964f);
    qelmath::Mat4<float> o = qelmath::Mat4<float>::Identity();
    const qelmath::Vec3<float> rows[3] = {along, {0.0f, 1.0f, 0.0f}, across};
    for (int i = 0; i < 3; ++i)
    {
        o.m[i][0] = rows[i].x;
        o.m[i][1] = rows[i].y;
        o.m[i][2] = rows[i].z;
    }
    stroke.SetOrientationMatrix3D(o);
    stroke.SetPosition3D(start);
    // The x scale turns the model's 128 units into the wanted length: a stroke of 256 at grow 0.5
    // gets scale 1. The position stays at the start, so only the scale changes while the stroke
    // grows.
    stroke.SetScale(length * grow / kStrokeLength, 0.0f, 0.5f);
    stroke.Render();
}

// Draws the found object once with the camera, grown by s in x and z, then as it was.
void RenderPopped(qelgame::CBaseGeometryObject& object, float s)
{
    const qelmath::Vec3<float> scale = object.GetScale();
    const int render2D = object.GetRender2D();
    object.SetScale(scale.x * s, scale.y, scale.z * s);
    object.SetAlpha(1.0f);
    object.SetRender2D(0);
    object.Render();
    object.SetRender2D(render2D);
    object.SetScale(scale);
}
} // namespace

// Gives the number of lines in use, with a negative setting read as 0. The vector grows to that
// number but never shrinks, so loops must run to the returned count, not to its size. Growing can
// move the lines in memory: call this before taking a reference to one.
int CGamePanel::HogLineCount()
{
    const int count = std::max(mHogLineCount, 0);
    if (static_cast<int>(mHogLines.size()) < count)
        mHogLines.resize(static_cast<std::size_t>(count));
    return count;
}

// Null when the child is absent or is not a label, so callers test the result before use.
qelgame::CGUILabel* CGamePanel::PanelLabel(const wchar_t* name) const
{
    return dynamic_cast<qelgame::CGUILabel*>(GetChild(name));
}

// Caches the line labels and the plain texts of the two counters. It has to run before any count
// is written into those labels, because the saved text is the base to which counts are appended.
// Label names start at 1, so index 0 binds L_Hog_L1.
void CGamePanel::BindHogLines()
{
    const int count = HogLineCount();
    for (int i = 0; i < count; ++i)
        mHogLines[i].label = PanelLabel(qelcore::FormatWideStr(L"L_Hog_L%i", i + 1).c_str());
    mMoveTextLabel = PanelLabel(L"L_MoveText");
    mHasOstalosKey = mHasOstalosUseKey = false;
    if (qelgame::CGUILabel* label = PanelLabel(L"LOstalos"))
    {
        mOstalosText = label->GetText();
        mHasOstalosKey = label->GetTextKey(mOstalosKey);
    }
    if (qelgame::CGUILabel* label = PanelLabel(L"LOstalosUse"))
    {
        mOstalosUseText = label->GetText();
        mHasOstalosUseKey = label->GetTextKey(mOstalosUseKey);
    }
}

void CGamePanel::ReLoadHogTexts()
{
    // The counts written into the labels have replaced their keyed texts; the keys give the texts of
    // the new language.
    if (qelgame::CGUILabel* label = PanelLabel(L"LOstalos"))
    {
        if (mHasOstalosKey)
            label->SetTextKey(mOstalosKey);
        mOstalosText = label->GetText();
    }
    if (qelgame::CGUILabel* label = PanelLabel(L"LOstalosUse"))
    {
        if (mHasOstalosUseKey)
            label->SetTextKey(mOstalosUseKey);
        mOstalosUseText = label->GetText();
    }
    // Refilling the list rewrites the words and the remaining count, which the new base text above
    // has just replaced in the label.
    if (!mHogName.empty())
        SetHogList(mHogName);
}

// Forgets the current set and drops the words still animating. The lines keep their contents until
// the next SetHogList.
void CGamePanel::ResetHogList()
{
    mHogName.clear();
    ClearMoveTexts();
}

// Makes the named set current and fills the lines from the episode's words. ReLoadHogTexts passes
// mHogName itself, so name may be that very string: clearing mHogName here before name is last
// used would lose it.
void CGamePanel::SetHogList(const std::wstring& name)
{
    if (name.empty())
        return;
    const int count = HogLineCount();
    for (int i = 0; i < count; ++i)
        mHogLines[i].label = PanelLabel(qelcore::FormatWideStr(L"L_Hog_L%i", i + 1).c_str());
    // Mode 5 replaces the first labels bound above with its own, so the list has to be set again
    // after a mode change for the lines to get the right labels.
    if (mMode == 5)
        for (int i = 0; i < std::min(count, kHog2Lines); ++i)
            mHogLines[i].label = PanelLabel(qelcore::FormatWideStr(L"L_Hog2_L%i", i + 1).c_str());

    // The name is stored before the words are built, so the set counts as current even if there is
    // no episode or the build gives nothing. In those cases the old lines stay as they were.
    mHogName = name;
    CBaseEpisod* episode = GetEpisod();
    if (!episode)
        return;
    std::vector<SHogListLine> words;
    episode->BuildHogList(words, name);
    if (words.empty())
    {
        GAME_LOG_ERROR(L"Invalid complex object hog %s", name.c_str());
        return;
    }

    // Words still on a line, and words waiting for one.
    const auto remaining = std::count_if(
        words.begin(), words.end(), [](const SHogListLine& w) { return (w.Line != 0) == !w.ToFind.empty(); });
    if (qelgame::CGUILabel* counter = PanelLabel(L"LOstalos"))
        counter->SetText(mOstalosText + qelcore::FormatWideStr(L" %i", static_cast<int>(remaining)));

    for (int f = 0; f < count; ++f)
    {
        SHogPanelLine& line = mHogLines[f];
        line.empty = 1;
        line.text.clear();
        // A line left empty keeps no pieces of an earlier set.
        line.pieces.clear();
        if (line.label)
            line.label->SetText(L"");
        for (const SHogListLine& word : words)
        {
            // Word lines are numbered from 1 and 0 means no line, hence f + 1. If two words name
            // the same line, the later one wins.
            if (word.ToFind.empty() || word.Line != static_cast<std::uint32_t>(f + 1))
                continue;
            // The key is built from the first piece, padded to two digits: set "room" and piece 7
            // give THK_room_07. UpdateHogList asks the episode about this key.
            line.key = qelcore::FormatWideStr(L"THK_%s_%.2d", name.c_str(), word.ToFind.front());
            line.text = word.Text;
            line.empty = 0;
            line.pieces = word.ToFind;
            // The fade clock starts at the word's own value and UpdateHogList uses it as alpha: 0
            // fades in over one second, a negative value first holds the word invisible.
            line.fade = word.Appear;
            if (line.label)
                line.label->SetText(LineText(line));
        }
    }
}

// Takes a found piece off the first line that holds it and starts the strike-through animation.
// False means that the set is not the current one or that no line has the piece. The remaining
// counter is not touched here; SetHogList writes it.
bool CGamePanel::RemoveHogObject(const std::wstring& name, int piece, qelgame::CBaseGeometryObject* object)
{
    if (name != mHogName)
        return false;
    const int count = HogLineCount();
    for (int f = 0; f < count; ++f)
    {
        SHogPanelLine& line = mHogLines[f];
        auto it = std::find(line.pieces.begin(), line.pieces.end(), piece);
        if (it == line.pieces.end())
            continue;
        line.pieces.erase(it);
        // An emptied line keeps its text until the list is filled again.
        if (line.pieces.empty())
            line.empty = 1;
        else if (line.label)
            line.label->SetText(LineText(line));
        // The animated word copies the line's stored text, which has no piece number and is
        // unchanged by the erase above.
        AddMoveText(f, object);
        return true;
    }
    return false;
}

// Advances every line's fade, even without a label, and asks again where its piece is, so colours
// follow a change of view. Without an episode the colour is that of 0.
void CGamePanel::UpdateHogList(float dt)
{
    CBaseEpisod* episode = GetEpisod();
    const int count = HogLineCount();
    for (int f = 0; f < count; ++f)
    {
        SHogPanelLine& line = mHogLines[f];
        line.fade += dt;
        if (!line.label)
            continue;
        const int where = episode ? episode->WhereTriVisible(line.key.c_str()) : 0;
        line.label->SetColorText(ColourFor(where));
        line.label->SetAlpha(std::clamp(line.fade, 0.0f, 1.0f));
    }
}

// Queues a struck-through word. The object is held by plain pointer and used by RenderMoveTexts,
// so it must outlive the entry or ClearMoveTexts must be called first.
void CGamePanel::AddMoveText(int line, qelgame::CBaseGeometryObject* object)
{
    if (line < 0 || line >= static_cast<int>(mHogLines.size()))
        return;
    const SHogPanelLine& from = mHogLines[line];
    SMoveText moving;
    moving.state = SMoveText::STATE_POP;
    moving.time = 0.0f;
    moving.duration = kPopTime;
    moving.text = from.text;
    if (from.label)
        moving.point = from.label->GetPosition3D();
    // The slide of this moment is fixed into the point, so the word does not move with the panel
    // afterwards.
    moving.point.z += mSlideZ;
    moving.object = object;
    mMoveTexts.push_back(std::move(moving));
}

// Steps each entry through pop, strike, fade and done. The clock restarts at 0 on a change and the
// surplus is dropped, so even a very long dt advances an entry by one state only.
void CGamePanel::UpdateMoveTexts(float dt)
{
    for (std::size_t i = 0; i < mMoveTexts.size();)
    {
        SMoveText& m = mMoveTexts[i];
        switch (m.state)
        {
        case SMoveText::STATE_POP:
            m.time += dt;
            if (m.duration < m.time)
            {
                m.time = 0.0f;
                m.state = SMoveText::STATE_STRIKE;
                m.duration = kStrikeTime;
            }
            break;
        case SMoveText::STATE_STRIKE:
        case SMoveText::STATE_FADE:
            m.time += dt;
            if (m.duration <= m.time)
            {
                if (m.state == SMoveText::STATE_STRIKE)
                {
                    m.time = 0.0f;
                    m.state = SMoveText::STATE_FADE;
                    m.duration = kFadeTime;
                }
                else
                {
                    m.state = SMoveText::STATE_DONE;
                    m.time = m.duration;
                }
            }
            break;
        default:
            // A done entry goes on the call after its fade ends. The next entry slides into index
            // i, so i must not advance.
            mMoveTexts.erase(mMoveTexts.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void CGamePanel::ClearMoveTexts()
{
    mMoveTexts.clear();
}

// One shared label draws all the words, so text, position and alpha are set anew for each entry.
void CGamePanel::RenderMoveTexts()
{
    qelgame::CGUILabel* label = mMoveTextLabel;
    if (!label)
        return;
    for (const SMoveText& m : mMoveTexts)
    {
        label->SetText(m.text);
        label->SetPosition3D(m.point);
        label->SetAlpha(1.0f);
        if (m.state == SMoveText::STATE_POP)
        {
            label->RenderAlways();
            // Half a sine wave: the object is largest, 1.25 times its size, at 0.25 seconds and
            // back to 1 at the end.
            if (m.object)
                RenderPopped(*m.object, 1.0f + 0.25f * std::sin(kPi * m.time / m.duration));
            continue;
        }
        if (m.state != SMoveText::STATE_STRIKE && m.state != SMoveText::STATE_FADE)
            continue;

        float grow1 = 1.0f, grow2 = 1.0f;
        if (m.state == SMoveText::STATE_STRIKE)
        {
            const float a = 0.5f * std::sin(kPi * m.time / m.duration);
            if (m.object)
            {
                m.object->SetAlpha(1.0f);
                m.object->Render();
                if (auto* model = dynamic_cast<qelgame::CStaticObject3D*>(m.object))
                    model->RenderAsOverlay(a);
                m.object->SetAlpha(1.0f);
            }
            if (mPoloskaHog)
                mPoloskaHog->SetAlpha(1.0f);
            // The strokes are drawn one after the other, each in half the time. With a duration of
            // 0.5, at 0.125 they stand at 0.5 and 0; at 0.375 at 1 and 0.5.
            grow1 = std::min(1.0f, 2.0f * m.time / m.duration);
            grow2 = std::max(0.0f, 2.0f * (m.time - m.duration / 2.0f) / m.duration);
        }
        else
        {
            const float a = (m.duration - m.time) / m.duration;
            if (m.object)
            {
                m.object->SetAlpha(a);
                m.object->Render();
                m.object->SetAlpha(1.0f);
            }
            label->SetAlpha(a);
            if (mPoloskaHog)
                mPoloskaHog->SetAlpha(a);
        }
        label->RenderAlways();

        if (!mPoloskaHog)
            continue;
        // Measured after SetText, so the two diagonals span the box of this word.
        const qelmath::Vec2<float> size = label->GetTextLenght3D();
        const float w = size.x / 2.0f, h = size.y / 2.0f;
        const qelmath::Vec3<float>& p = m.point;
        RenderStroke(*mPoloskaHog, {p.x - w, p.y, p.z - h}, {p.x + w, p.y, p.z + h}, grow1);
        RenderStroke(*mPoloskaHog, {p.x - w, p.y, p.z + h}, {p.x + w, p.y, p.z - h}, grow2);
    }
}

void CGamePanel::RenderHogList()
{
    const int count = HogLineCount();
    switch (mMode)
    {
    case 4:
        RenderMovingHogPushPredmets();
        break;
    case 5:
        RenderMovingHog2PushPredmets();
        for (int f = 0; f < std::min(count, kHog2Lines); ++f)
        {
            if (qelgame::CGUILabel* label = mHogLines[f].label)
            {
                // This replaces the fade alpha from UpdateHogList: in mode 5 the words fade out as
                // mStripAlpha rises.
                label->SetAlpha(1.0f - mStripAlpha);
                RenderAtSlide(label, mSlideZ);
            }
        }
        break;
    case 1:
        for (int f = 0; f < count; ++f)
            if (qelgame::CGUILabel* label = mHogLines[f].label)
                RenderAtSlide(label, mSlideZ);
        break;
    default:
        break;
    }
}
