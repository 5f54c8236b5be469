// Picking: every frame the scene finds the hit model under the cursor by a vertical ray and turns
// hovering and clicking into interaction names ("mm_..." and "mc_...") that it runs as actions; what
// no action stops ends in the built-in handling of the object's kind.
//
// Hover and click actions may change any entry, so the input step walks the table by index, re-reads
// the entry after every dispatch and holds no entry reference or object pointer across one.

#include "engine/base/StringUtil.h"
#include "engine/gui/GUIForm.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/Camera.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"

#include <string>
#include <string_view>
#include <vector>

namespace
{
// The names of a hover or click cascade after the hit-model name: the object's kind and name, its
// kind, then its class; each form only when its parts are given.
std::vector<std::wstring> GroupNames(const wchar_t* prefix, const wchar_t* cls, const wchar_t* kind,
                                     const wchar_t* name)
{
    std::vector<std::wstring> names;
    // A null class gives no names at all, even when a kind is passed.
    if (!cls)
        return names;
    // The narrowest name comes first: prefix "mm_", class "simple", kind "push" and name "door"
    // give mm_push_door, mm_push, mm_simple. A kind without a name adds neither of the first two.
    if (kind && name)
    {
        names.push_back(std::wstring(prefix) + kind + L"_" + name);
        names.push_back(std::wstring(prefix) + kind);
    }
    names.push_back(std::wstring(prefix) + cls);
    return names;
}

// The world point under the cursor, the origin of the pick ray.
qelmath::Vec3<float> CursorWorldPoint(const qelgame::CMouseCursor& cursor)
{
    if (mCamera)
        return mCamera->OrthoScreenToWorld(mWidth2D, mHeight2D, cursor.GetPosition2D(1), 1);
    return cursor.GetPosition3D(1);
}
} // namespace

// One pass both updates the objects and picks. The highest hit is dispatched last, while
// AlwaysPick entries under it get their dispatch during the walk. With hits at heights 2 (always),
// 5 and 3 (always), the second hit first dispatches entry 0 and then becomes the best, entry 2 is
// dispatched at once as the lower one, and entry 1 follows after the loop.
int CBaseBack::UpdateInput(float dt, qelgame::CMouseCursor* cursor, int noPick)
{
    const qelmath::Vec3<float> point = cursor ? CursorWorldPoint(*cursor) : qelmath::Vec3<float>{};
    float bestHeight = -10000.0f;
    int bestIndex = -1;
    bool bestAlways = false;
    bool bestDispatched = false;
    // Cleared up front, so only a request made during this step reaches ShowTips below.
    mTipsRequest = 0;
    const int pressed = (mInputSys && mInputSys->IsButton(0, 1)) ? 1 : 0;
    // Without a cursor nothing can lie under it; the objects are still updated.
    const bool picking = !noPick && cursor;

    // The entry's hit model under the point now, with its height.
    const auto pickAt = [this, &point](std::size_t i, float& height)
    {
        // Looked up again at each call, because the test is repeated after a dispatch that may
        // have changed the table.
        const SBackObject& entry = mObjects[i];
        if (!entry.Update || !entry.TriangleObject || !entry.TriVisible || entry.PickState != 1)
            return false;
        return entry.TriangleObject->PickOrthoPointY(point, height) != 0;
    };

    for (std::size_t i = 0; i < mObjects.size(); ++i)
    {
        {
            // This reference lives only in the inner block, so it is gone before a dispatch can
            // run actions.
            SBackObject& entry = mObjects[i];
            if (entry.Visible && entry.RenderObject && entry.Update)
            {
                if (entry.Speed != 0.0f)
                    entry.RenderObject->RotateAxisY(entry.Speed * dt);
                if (!entry.FormOwned)
                    entry.RenderObject->Update(dt, cursor);
            }
        }
        // Blocking events stop the picking only; the entry has already been updated above. The
        // check is made for each entry because a dispatch can start the blocking midway.
        if (!picking || mEventsBlocking != 0)
            continue;
        float height = 0.0f;
        if (!pickAt(i, height))
            continue;
        // The comparison is strict, so of two hits at equal height the earlier entry stays the
        // best.
        if (height > bestHeight)
        {
            if (bestIndex != -1 && bestAlways && !bestDispatched)
            {
                DispatchPick(bestIndex, pressed, cursor);
                bestDispatched = true;
                // The dispatch may have changed this entry or locked the input; then the entry
                // dispatched stays the best, and is not dispatched again.
                if (i >= mObjects.size() || mEventsBlocking != 0 || !pickAt(i, height))
                    continue;
            }
            bestHeight = height;
            bestIndex = static_cast<int>(i);
            bestAlways = mObjects[i].AlwaysPick != 0;
            bestDispatched = false;
        }
        else if (mObjects[i].AlwaysPick)
            DispatchPick(static_cast<int>(i), pressed, cursor);
    }
    // bestIndex is still -1 when nothing was hit, and that is dispatched too, so that a press on
    // empty ground is noticed.
    if (picking && mEventsBlocking == 0 && !bestDispatched)
        DispatchPick(bestIndex, pressed, cursor);
    if (mTipsRequest)
        ShowTips(L"");
    if (mForm)
        return mForm->Update(dt, cursor);
    return 0;
}

// The result is a set of bits: 1 means a simple or complex object took the hit, 2 that an action
// stopped the cascade. A simple object whose hover was stopped gives 3 from HitSimple, and the
// later handlers are then skipped.
int CBaseBack::DispatchPick(int index, int pressed, qelgame::CMouseCursor* cursor)
{
    if (IsCursorOverGui(cursor))
        return 0;
    int result = 0;
    if (index != -1)
    {
        result = HitSimple(index, pressed);
        if (!(result & 1))
            result |= HitComplex(index, pressed);
        if (!(result & 1))
            result |= HitOther(index, pressed);
        if (pressed == 1 && IsEntryIndex(index))
        {
            // Read after the handlers, since they may have changed the entry. A press on a model
            // named like "aS_x" also counts as a press on empty ground, even when an action
            // stopped its own click; the size test guards the character at index 2.
            const std::wstring& hit = mObjects[index].TriangleModel;
            if (hit.size() >= 3 && hit[1] == L'S' && hit[2] == L'_')
                RunActionE(L"mc_empty", ACTION_RUN_NORMAL, nullptr, -1);
        }
    }
    else if (pressed == 1)
        RunActionE(L"mc_empty", ACTION_RUN_NORMAL, nullptr, -1);
    return result;
}

int CBaseBack::HitSimple(int index, int pressed)
{
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    if (!FindSimpleByIndex(index, group, record))
        return 0;
    // Kind and name are copied before the hover actions run, as those may change the groups; group
    // and record are not used after this.
    const std::wstring kind = group->first;
    const std::wstring name = record->Name;
    const int hover = Hover(index, L"simple", kind.c_str(), name.c_str());
    // Bit 1 is set even if nothing else happens, to keep HitComplex and HitOther from handling the
    // same entry.
    int result = hover | 1;
    // A stopped hover also suppresses the glow, the cursor and the click.
    if (hover & 2)
        return result;
    if (kind == L"push" || kind == L"spush" || kind == L"hpush")
        HoldGlow(index);
    SetCursorForKind(kind.c_str(), index);
    if (pressed == 1)
        result |= Click(index, L"simple", kind.c_str(), name.c_str());
    return result;
}

int CBaseBack::HitComplex(int index, int pressed)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    SKusokInfo* piece = nullptr;
    if (!FindComplexPieceByIndex(index, group, record, piece))
        return 0;
    const std::wstring kind = group->first;
    const std::wstring name = record->Name;
    const int hover = Hover(index, L"complex", kind.c_str(), name.c_str());
    int result = hover | 1;
    // As for a simple object, a stopped hover leaves out the built-in part and the click.
    if (hover & 2)
        return result;
    if (kind == L"push")
        HoldGlow(index);
    SetPushCursor(kind.c_str());
    if (pressed == 1)
        result |= Click(index, L"complex", kind.c_str(), name.c_str());
    return result;
}

int CBaseBack::HitOther(int index, int pressed)
{
    // Without class, kind and name, only the hit-model name is tried, and bit 1 is never set by
    // the hover.
    const int hover = Hover(index, nullptr, nullptr, nullptr);
    if ((hover & 2) || pressed != 1)
        return hover;
    return hover | Click(index, nullptr, nullptr, nullptr);
}

int CBaseBack::Hover(int index, const wchar_t* cls, const wchar_t* kind, const wchar_t* name)
{
    if (!IsEntryIndex(index))
        return 0;
    // The whole list is built before the first action runs, so an action that changes the entry
    // does not alter the names still to come.
    std::vector<std::wstring> names{L"mm_" + mObjects[index].TriangleModel};
    for (std::wstring& n : GroupNames(L"mm_", cls, kind, name))
        names.push_back(std::move(n));
    for (const std::wstring& n : names)
    {
        // A zero from RunActionE ends the cascade, and the broader names after it are not tried.
        if (!RunActionE(n.c_str(), ACTION_RUN_NORMAL, nullptr, -1))
            return 2;
    }
    return 0;
}

// Runs the "mc_" cascade from the hit-model name to the class, then the built-in click of a simple
// or complex object. It returns 2 when something stopped it, otherwise 0 or what the built-in
// click returned.
int CBaseBack::Click(int index, const wchar_t* clsText, const wchar_t* kindText, const wchar_t* nameText)
{
    if (!mEpisode || !IsEntryIndex(index))
        return 0;
    // Copies: the actions below may change whatever the caller's texts point into.
    const std::wstring cls = clsText ? clsText : L"";
    const std::wstring kind = kindText ? kindText : L"";
    const std::wstring name = nameText ? nameText : L"";
    const std::wstring first = L"mc_" + mObjects[index].TriangleModel;
    if (!RunActionE(first.c_str(), ACTION_RUN_NORMAL, nullptr, -1))
        return 2;
    // The first action may have removed the entry or ended its picking; the click then counts as
    // stopped.
    if (!IsEntryIndex(index) || mObjects[index].PickState != 1)
        return 2;
    for (const std::wstring& n :
         GroupNames(L"mc_", clsText ? cls.c_str() : nullptr, kindText ? kind.c_str() : nullptr,
                    nameText ? name.c_str() : nullptr))
    {
        if (!RunActionE(n.c_str(), ACTION_RUN_NORMAL, nullptr, -1))
            return 2;
    }
    // A null text, unlike an empty one, means the part was not given. That is why the pointers are
    // tested here and not the copies, though they are no longer read through.
    if (!clsText || !kindText || !nameText)
        return 0;
    if (cls == L"simple")
        return ClickSimple(index, kind.c_str(), name.c_str());
    if (cls == L"complex")
        return ClickComplex(index, kind.c_str(), name.c_str());
    return 0;
}

// Asks the same cascade as Click in query mode, with query and mask handed to each step. The
// answer is reversed in sense: 1 when nothing stops the click, 0 as soon as something does.
int CBaseBack::TestClick(int index, const wchar_t* clsText, const wchar_t* kindText, const wchar_t* nameText,
                         const SActionLine* query, int mask)
{
    if (!mEpisode || !IsEntryIndex(index) || !mObjects[index].Update)
        return 0;
    const std::wstring cls = clsText ? clsText : L"";
    const std::wstring kind = kindText ? kindText : L"";
    const std::wstring name = nameText ? nameText : L"";
    const std::wstring first = L"mc_" + mObjects[index].TriangleModel;
    if (!RunActionE(first.c_str(), ACTION_RUN_QUERY, query, mask))
        return 0;
    // Stricter than the same test in Click: the hit model must also still be visible.
    if (!IsEntryIndex(index) || mObjects[index].PickState != 1 || !mObjects[index].TriVisible)
        return 0;
    // An entry without a class has only its hit-model name to ask, and that has just passed.
    if (!clsText)
        return 1;
    for (const std::wstring& n : GroupNames(L"mc_", cls.c_str(), kindText ? kind.c_str() : nullptr,
                                            nameText ? name.c_str() : nullptr))
    {
        if (!RunActionE(n.c_str(), ACTION_RUN_QUERY, query, mask))
            return 0;
    }
    // With the full identity given, the last word belongs to the object's own removal test.
    if (kindText && nameText)
    {
        if (cls == L"simple")
            return TestSimpleDel(index, kind.c_str(), name.c_str(), query, mask);
        if (cls == L"complex")
            return TestComplexDel(index, kind.c_str(), name.c_str(), query, mask);
    }
    return 1;
}

bool CBaseBack::IsCursorOverGui(qelgame::CMouseCursor* cursor)
{
    if (mGamePanel && mGamePanel->IsCursorOver(cursor, 1))
        return true;
    // The hint window covers the scene only while its event is in front; the null cursor is also
    // turned away here, before its position is read.
    if (!cursor || GetFrontEvent() != BACK_EVENT_HINT_WINDOW || !mHintWindow)
        return false;
    qelmath::Vec2<float> position = cursor->GetPosition2D(1);
    if (mCamera)
        mCamera->OrthoScreenToWorld(position, 1);
    else
    {
        const qelmath::Vec3<float> world = cursor->GetPosition3D(1);
        // The scene is picked along the vertical axis, so the ground coordinates x and z become
        // the 2D point, and position.y below holds the world z.
        position = {world.x, world.z};
    }
    return mHintWindow->GetRect(1).Contains(position.x, position.y);
}

// Tells whether an action name could belong to an object with these parts; a null part is left out
// of the comparison.
bool CBaseBack::MatchObjectAction(const wchar_t* action, const wchar_t* cls, const wchar_t* kind,
                                  const wchar_t* name, const wchar_t* triangleName)
{
    if (!action)
        return false;
    const std::wstring_view wanted(action);
    const auto equal = [&](const std::wstring& candidate)
    { return qelcore::StrICmpAscii(wanted, std::wstring_view(candidate)) == 0; };
    // Whole names are compared, not beginnings: for the tail "push_door" the matches are
    // mm_push_door, mc_push_door and del_push_door, but not mm_push_door2.
    const auto anyPrefix = [&](const std::wstring& tail)
    { return equal(L"mm_" + tail) || equal(L"mc_" + tail) || equal(L"del_" + tail); };
    if (triangleName && anyPrefix(triangleName))
        return true;
    if (cls && anyPrefix(cls))
        return true;
    if (kind && anyPrefix(kind))
        return true;
    // The joined form needs both parts, so a name without a kind matches nothing by itself.
    if (kind && name && anyPrefix(std::wstring(kind) + L"_" + name))
        return true;
    // The literal word, as the scripts spell the removal name of any piece of a kind.
    return kind && equal(std::wstring(L"del_") + kind + L"_NameObject_kus");
}
