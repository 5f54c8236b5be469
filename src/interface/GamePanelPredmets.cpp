// The panel's item strips and the item in the player's hand.

#include "engine/core/GameCore.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/PredmetMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
using Vec3 = qelmath::Vec3<float>;

constexpr float kSlideSpeed = 500.0f;
constexpr float kInventoryHalf = 0.45f * 82.0f;
constexpr float kHogPushHalf = 25.2f;
constexpr float kHog2PushHalf = 31.5f;
constexpr float kReturnReach = 25.0f;
constexpr float kEdgeFade = 40.0f;
constexpr float kWindowEdge = 246.0f;
constexpr int kCandleItem = 3;

// The index counts from the first visible slot, not from the start of the inventory, so callers
// subtract the scroll. Index 0 stands at x -246 and 6 at 246; a negative index lies left of the
// window.
Vec3 InventorySlot(int visible)
{
    return {-246.0f + 82.0f * static_cast<float>(visible), 0.0f, -340.0f};
}
Vec3 HogPushSlot(int i)
{
    return {-252.0f + 56.0f * static_cast<float>(i), 0.0f, -342.0f};
}
Vec3 Hog2PushSlot(int i)
{
    return {-226.0f + 91.0f * static_cast<float>(i), 0.0f, -342.0f};
}

// Moves by at most step and stops on the target: from 10 toward 0 with step 25 gives 0, not -15.
float MoveToward(float value, float target, float step)
{
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

float DistanceXZ(const Vec3& a, const Vec3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Looks at the first count entries only; records beyond the count are spare and may still carry an
// old name. Gives -1 when nothing matches.
int Find(SPanelPredmet* const* strip, int count, const std::wstring& name)
{
    for (int i = 0; i < count; ++i)
    {
        if (strip[i]->name == name)
            return i;
    }
    return -1;
}

// The result points into the map held by mLogic and is null when there is no logic or no such
// item.
const SPredmet* FindDefinition(const std::wstring& name)
{
    if (!mLogic)
        return nullptr;
    const auto& items = mLogic->GetPushPredmets();
    auto it = items.find(name);
    return it == items.end() ? nullptr : &it->second;
}

// A task that does not exist counts as not done.
bool IsSimpleDone(const wchar_t* kind, const std::wstring& name)
{
    const SSadanieSimple* task = nullptr;
    return mCurrentProfile.LogicInfo.FindSimple(kind, name, task) && task && task->State == 3;
}

// Slots are stored for the panel without its slide, so the slide is added to z before comparing: a
// slot at -340 with a slide of 100 is hit around -240.
bool Over(const Vec3& cursor, const Vec3& slot, float mSlideZ, float half)
{
    return std::fabs(cursor.x - slot.x) < half && std::fabs(cursor.z - (slot.z + mSlideZ)) < half;
}

void DrawAt(qelgame::CStaticObject3D* model, const Vec3& point, float alpha)
{
    // The small model of an item is optional, so null is an expected argument here.
    if (!model)
        return;
    model->SetPosition3D(point);
    model->SetAlpha(alpha);
    model->Render();
}
} // namespace

// Goes over all records, including spare ones past the counts, because those can still hold
// models. The hand and flight pointers may refer to such a model and are cleared with them.
void CGamePanel::ReleasePredmets()
{
    for (int i = 0; i < 3 * kStripSize; ++i)
        predmetRecords[i].FreeModels();
    heldModel = flyModel = nullptr;
}

int CGamePanel::ClearPredmets()
{
    ClearState();
    inventoryCount = hogPushCount = hog2PushCount = 0;
    return 0;
}

// The new model belongs to the record that receives it and is released through that record's
// FreeModels.
qelgame::CStaticObject3D* CGamePanel::MakePredmetModel(const SPredmet& definition)
{
    auto* model = new qelgame::CStaticObject3D(GetCore());
    model->SetMesh(definition.Mesh.Clone(2));
    model->SetRender2D(1);
    return model;
}

// Prepares a record for a new item but sets neither its state nor its points; each adding method
// must do so right after the call, or values of the record's last item remain.
SPanelPredmet& CGamePanel::FillRecord(SPanelPredmet& item, const std::wstring& name,
                                      const SPredmet& definition)
{
    item.time = item.glow = 0.0f;
    item.hover = 0;
    item.name = name;
    item.textKey = definition.TextPanelKey.key;
    // A reused record may still hold the models of its last item (a strip emptied by a mode switch
    // keeps them).
    item.FreeModels();
    item.model = MakePredmetModel(definition);
    return item;
}

// Appends an item to the inventory and scrolls so that it is visible. A name already present is
// ignored without a message. Only an item from "p_menu" flies in, from its place in the item
// window; others stand in their slot, or slide to it if the strip scrolls.
void CGamePanel::AddPredmet(const std::wstring& name, const std::wstring& source, int, int)
{
    if (inventoryCount >= kStripSize)
    {
        GAME_LOG_ERROR(L"Too many items");
        return;
    }
    if (Find(inventory.data(), inventoryCount, name) >= 0)
        return;
    const SPredmet* definition = FindDefinition(name);
    if (!definition)
    {
        GAME_LOG_ERROR(L"AddSimpleObject. No find predmet for logic %s", name.c_str());
        return;
    }
    const int n = inventoryCount++;
    SPanelPredmet& item = FillRecord(*inventory[n], name, *definition);
    // The slot is relative to the current scroll: item 9 with scroll 2 gets slot index 7.
    item.slot = InventorySlot(n - inventoryScroll);
    item.base = item.from = item.draw = item.slot;
    // The base keeps its point and slides to the new slot.
    if (inventoryCount > kVisibleSlots)
        SetInventoryScroll(inventoryCount - kVisibleSlots);
    item.state = SPanelPredmet::STATE_REST;
    if (source == L"p_menu" && mItemWindow)
    {
        item.from = mItemWindow->GetPredmetPosition();
        item.state = SPanelPredmet::STATE_FLYING_IN;
    }
    item.draw = item.from;
    nextSlotPos = InventorySlot(inventoryCount);
    nextSlotShown = nextSlotPos;
}

// Appends an item to the mode 4 strip. Its place is fixed by its index, as items of this strip are
// not removed one by one.
void CGamePanel::AddHogPushPredmet(const std::wstring& name)
{
    if (hogPushCount >= kStripSize)
    {
        GAME_LOG_ERROR(L"Too many HogPushPredmet");
        return;
    }
    if (Find(hogPushStrip.data(), hogPushCount, name) >= 0)
        return;
    if (const SPredmet* definition = FindDefinition(name))
    {
        const int i = hogPushCount++;
        SPanelPredmet& item = FillRecord(*hogPushStrip[i], name, *definition);
        const std::wstring smallName = L"P_" + name + L"_small";
        auto* small = new qelgame::CStaticObject3D(GetCore());
        // For "key" this loads P_key_small.QELM. If it fails the item stays usable, but is drawn
        // only while hovered, with its full model.
        if (small->LoadModel((smallName + L".QELM").c_str(), smallName.c_str(), 3, nullptr))
        {
            small->SetRender2D(1);
            item.smallModel = small;
        }
        else
            delete small;
        item.slot = item.base = item.from = item.draw = HogPushSlot(i);
        // An item used earlier still takes its slot, marked finished: it is neither drawn nor
        // counted as left, and the others keep their places.
        item.state = IsSimpleDone(L"hpush", name) ? SPanelPredmet::STATE_FINISHED : SPanelPredmet::STATE_REST;
    }
    else
        GAME_LOG_ERROR(L"AddSimpleObject. No find predmet for logic %s", name.c_str());
    SetOstalosUse();
}

// Appends an item to the mode 5 strip, in its slot or flying there from start. Unlike in the mode
// 4 strip, an item whose task is done is not added at all.
void CGamePanel::AddHog2PushPredmet(const std::wstring& name, int withStart,
                                    const qelmath::Vec3<float>& start)
{
    if (hog2PushCount >= kHog2PushSize)
    {
        GAME_LOG_ERROR(L"Too many Hog2PushPredmet");
        return;
    }
    if (Find(hog2PushStrip.data(), hog2PushCount, name) >= 0)
        return;
    const SPredmet* definition = FindDefinition(name);
    if (!definition)
    {
        GAME_LOG_ERROR(L"AddSimpleObject. No find predmet for logic %s", name.c_str());
        return;
    }
    if (IsSimpleDone(L"push", name))
        return;
    const int i = hog2PushCount++;
    SPanelPredmet& item = FillRecord(*hog2PushStrip[i], name, *definition);
    item.slot = item.base = item.from = item.draw = Hog2PushSlot(i);
    item.state = SPanelPredmet::STATE_REST;
    if (withStart)
    {
        // Only the drawn point and the flight's origin move; the base stays at the slot as the
        // target.
        item.from = item.draw = start;
        item.state = SPanelPredmet::STATE_FLYING_IN;
    }
}

bool CGamePanel::HasHog2PushPredmet(const std::wstring& name)
{
    return Find(hog2PushStrip.data(), hog2PushCount, name) >= 0;
}

// Runs del_hpush_ plus the name for every item in the strip, finished ones included, and does
// nothing without an episode.
void CGamePanel::RunDelHPushActions()
{
    CBaseEpisod* episode = GetEpisod();
    for (int i = 0; episode && i < hogPushCount; ++i)
        episode->RunAction((L"del_hpush_" + hogPushStrip[i]->name).c_str(), 0, nullptr, -1);
}

// Uses up an item wherever it is: profile, hand and strips. The name must not be a reference to
// heldName, since ReleasePredmet empties that before the strips are searched.
void CGamePanel::RemovePredmet(const std::wstring& name)
{
    mCurrentProfile.RemovePredmet(name);
    // Mode 2 only empties the hand. Modes 0 and 1 would first send the item back to its strip.
    if (!heldName.empty() && heldName == name)
        ReleasePredmet(2);
    for (int i = 0; i < inventoryCount; ++i)
    {
        if (inventory[i]->name == name)
        {
            // The record is not removed here: UpdateStrip plays the leaving time and
            // RemoveFinished then takes it out.
            inventory[i]->state = SPanelPredmet::STATE_LEAVING;
            inventory[i]->time = 0.0f;
        }
    }
    bool used = false;
    for (int i = 0; i < hogPushCount; ++i)
    {
        if (hogPushStrip[i]->name == name)
        {
            // Finished at once and kept in the strip, so the remaining slots of the mode 4 strip
            // do not shift.
            hogPushStrip[i]->state = SPanelPredmet::STATE_FINISHED;
            hogPushStrip[i]->time = 0.0f;
            used = true;
        }
    }
    if (used)
        SetOstalosUse();
    for (int i = 0; i < hog2PushCount; ++i)
    {
        if (hog2PushStrip[i]->name == name)
        {
            hog2PushStrip[i]->state = SPanelPredmet::STATE_LEAVING;
            hog2PushStrip[i]->time = 0.0f;
        }
    }
}

// Sets the first visible item and gives every item its new slot; the bases follow in UpdateStrip.
// The value is not clamped, so callers must keep it within the inventory.
void CGamePanel::SetInventoryScroll(int first)
{
    inventoryScroll = first;
    for (int i = 0; i < inventoryCount; ++i)
        inventory[i]->slot = InventorySlot(i - first);
}

void CGamePanel::SetHog2PushSlots()
{
    for (int i = 0; i < hog2PushCount; ++i)
        hog2PushStrip[i]->slot = Hog2PushSlot(i);
}

void CGamePanel::SetOstalosUse()
{
    auto* label = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"LOstalosUse"));
    if (!label)
        return;
    // Finished items stay in this strip, so the strip's count alone would be too high.
    int left = 0;
    for (int i = 0; i < hogPushCount; ++i)
        left += hogPushStrip[i]->state != SPanelPredmet::STATE_FINISHED ? 1 : 0;
    // Joined, not formatted: the label's own text is data and may hold a '%'.
    label->SetText(mOstalosUseText + L" " + std::to_wstring(left));
}

// Advances every item of a strip by its state. It must run before HandleStripInput in a frame: it
// clears hover, which the input step sets again for the item under the cursor.
void CGamePanel::UpdateStrip(SPanelPredmet** strip, int count, float dt)
{
    for (int i = 0; i < count; ++i)
    {
        SPanelPredmet& item = *strip[i];
        item.hover = 0;
        // The glow loses dt here while HandleStripInput adds 4 dt under the cursor, a net gain of
        // 3 dt, so it fills in about a third of a second and drains in one.
        item.glow = std::max(0.0f, item.glow - dt);
        if (item.state == SPanelPredmet::STATE_FLYING_IN)
        {
            item.time += dt;
            if (item.time < 1.0f)
            {
                // Eases in and out: time 0.25 gives a weight of about 0.15, 0.5 gives 0.5 and 0.75
                // about 0.85.
                const float w = (1.0f - std::cos(std::numbers::pi_v<float> * item.time)) / 2.0f;
                item.draw = item.base * w + item.from * (1.0f - w);
                // Adds an arc that is zero at both ends and highest halfway, at 35% of the
                // distance: a flight of 200 units rises by 70.
                item.draw.z += (1.0f - w) * w * 4.0f * DistanceXZ(item.from, item.base) * 0.35f;
            }
            else
            {
                item.draw = item.base;
                item.state = SPanelPredmet::STATE_REST;
                PlayInterfaceSound(GetCore(), L"I_Popadanie_obekta");
            }
        }
        else if (item.state == SPanelPredmet::STATE_LEAVING)
        {
            // At triple speed the item leaves in about a third of a second, while its points drop
            // by about 100 units.
            item.time += 3.0f * dt;
            if (item.time > 1.0f)
                item.state = SPanelPredmet::STATE_FINISHED;
            item.draw.z -= 300.0f * dt;
            item.base.z -= 300.0f * dt;
        }
        // Done in every state, so the target of a flying item also follows a scroll and the item
        // lands in the right slot.
        item.base.x = MoveToward(item.base.x, item.slot.x, kSlideSpeed * dt);
        if (item.state == SPanelPredmet::STATE_REST || item.state == SPanelPredmet::STATE_LEAVING)
            item.draw = item.base;
    }
}

// Takes finished items out of a strip and says whether any went. The slots are then stale, so the
// caller has to set them again, through SetInventoryScroll or SetHog2PushSlots.
bool CGamePanel::RemoveFinished(SPanelPredmet** strip, int& count, bool inventoryWindow)
{
    bool removed = false;
    // Going backwards, the rotation shifts only entries already checked, so none is skipped.
    for (int i = count - 1; i >= 0; --i)
    {
        if (strip[i]->state != SPanelPredmet::STATE_FINISHED)
            continue;
        if (inventoryWindow)
        {
            const int visible = i - inventoryScroll;
            if (visible >= 1 && visible <= kVisibleSlots - 1)
                std::rotate(slotTable + visible, slotTable + visible + 1, slotTable + kVisibleSlots);
            // The free place after the last item moves back one step for each item removed;
            // nextSlotShown slides after it in UpdatePredmets.
            nextSlotPos.x -= mSlotStep;
        }
        // Freed and cleared: the record is refilled later and must not delete them again.
        strip[i]->FreeModels();
        // The pointer moves to the end of the array instead of being lost, ready for a later item:
        // A B C with B finished becomes A C, with B's record behind the count.
        std::rotate(strip + i, strip + i + 1, strip + kStripSize);
        --count;
        removed = true;
    }
    return removed;
}

// Handles hover, taking and putting back for one strip. Items from first up to, not including,
// last react, and onlyIndex of 0 or more narrows that to one item. The cursor must not be null;
// without input hovering still works and clicks do not.
void CGamePanel::HandleStripInput(SPanelPredmet** strip, int count, int first, int last, float half,
                                  int onlyIndex, float dt, qelgame::CMouseCursor* cursor)
{
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    const bool left = input && input->IsButton(0, 1);
    const bool right = input && input->IsButton(1, 1);
    CBaseEpisod* episode = GetEpisod();
    const Vec3 point = cursor->GetPosition3D(1);
    // Decided once: the click that takes an item does not also put it back.
    if (heldName.empty())
    {
        for (int i = first; i < last; ++i)
        {
            SPanelPredmet& item = *strip[i];
            // The test uses the final slot, not the drawn point, and only resting items react, so
            // one in flight cannot be taken.
            if (item.state != SPanelPredmet::STATE_REST || (onlyIndex >= 0 && i != onlyIndex) ||
                !Over(point, item.slot, mSlideZ, half))
                continue;
            item.hover = 1;
            item.glow = std::min(1.0f, item.glow + 4.0f * dt);
            qelgame::CTextManager* texts = GetCore() ? GetCore()->GetTextManager() : nullptr;
            if (!item.textKey.empty() && texts)
            {
                cursor->SetHint(texts->GetText(L"hint_def", item.textKey.c_str()).c_str(),
                                {item.slot.x, item.slot.y, item.slot.z + mBottomShift + 50.0f}, 1, 8);
            }
            // Both actions must return nonzero before the item is taken, and a zero from the first
            // keeps the second from running. The first name is built from the text key, the second
            // from the item's name.
            if (left && episode &&
                episode->RunAction((L"gpanel_mc_" + item.textKey).c_str(), 0, nullptr, -1) != 0 &&
                episode->RunAction((L"gpanel_in_cursor_" + item.name).c_str(), 0, nullptr, -1) != 0)
            {
                heldName = item.name;
                heldModel = item.model;
                item.state = SPanelPredmet::STATE_IN_HAND;
                PlayInterfaceSound(GetCore(), L"I_Vzyatie_obekta");
                heldFromPanel = 1;
            }
            break;
        }
        return;
    }
    // The whole strip is searched, so an item scrolled out of view is still found. An item held
    // from elsewhere is left to UpdateHandAndFlight.
    const int held = Find(strip, count, heldName);
    if (held < 0 || strip[held]->state != SPanelPredmet::STATE_IN_HAND)
        return;
    SPanelPredmet& item = *strip[held];
    // A held item outside the visible range has no slot to click; the right button still returns
    // it.
    const bool onOwnSlot = held >= first && held < last && Over(point, item.slot, mSlideZ, half);
    if ((left && onOwnSlot) || right)
    {
        if (episode)
            episode->OnPanelItemUsed(heldName);
        item.time = 0.0f;
        // The flight back starts where the held model was last drawn.
        item.from = item.draw = heldModel ? heldModel->GetPosition3D() : item.draw;
        item.state = SPanelPredmet::STATE_FLYING_IN;
        // Emptying the name also keeps UpdateHandAndFlight, which runs next, from handling the
        // same right click again.
        heldName.clear();
        heldModel = nullptr;
    }
}

// Sends a held scene object flying back to flyTo, the place it was taken from, and reopens its
// "sfind" task. Pass announce as false when OnPanelItemUsed has already been called for this
// release.
void CGamePanel::GiveBackSceneObject(bool announce)
{
    CBaseEpisod* episode = GetEpisod();
    if (episode && announce)
        episode->OnPanelItemUsed(heldName);
    if (heldModel)
    {
        flyFrom = heldModel->GetPosition3D();
        flyModel = heldModel;
        flyTime = 0.0f;
    }
    if (episode)
    {
        episode->OpenSimple(L"sfind", heldName, L"", L"", 0);
        episode->RunAction((L"a_return_sfind_" + heldName).c_str(), 0, nullptr, -1);
    }
    // Cleared last, because the task and the action above are both named by it.
    heldName.clear();
    heldModel = nullptr;
    heldFromPanel = 0;
}

// Handles releasing what the hand holds outside its strip, then moves an object on its way back.
// It runs after HandleStripInput, which may already have emptied the hand.
void CGamePanel::UpdateHandAndFlight(float dt, qelgame::CMouseCursor* cursor)
{
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (cursor && input)
    {
        const bool left = input->IsButton(0, 1);
        const bool right = input->IsButton(1, 1);
        if (right && !left && !heldName.empty())
        {
            // A strip item held where its strip takes no input goes back to its strip, not to the
            // scene as a found object.
            if (heldFromPanel)
                ReleasePredmet(1);
            else
                GiveBackSceneObject(true);
        }
        else if (justTaken)
            justTaken = 0;
        else if (left && !heldFromPanel && heldModel)
        {
            const Vec3 point = cursor->GetPosition3D(1);
            // The cursor is tried at two points, as it is and shifted: a cursor at x 0, z 500 also
            // reaches a place at x 70, z -320.
            const Vec3 moved = point + Vec3{70.0f, 0.0f, -820.0f};
            auto near = [this](const Vec3& p)
            { return std::fabs(p.x - flyTo.x) < kReturnReach && std::fabs(p.z - flyTo.z) < kReturnReach; };
            if (near(point) || near(moved))
                GiveBackSceneObject(true);
        }
    }
    if (!flyModel)
        return;
    flyTime += 3.0f * dt;
    // Clamped so that the last step lands exactly on flyTo. The flight takes about a third of a
    // second.
    const float t = std::min(flyTime, 1.0f);
    Vec3 p = flyFrom * (1.0f - t) + flyTo * t;
    // An arc like the one in UpdateStrip, here with a height of 30% of the distance.
    p.z += (1.0f - t) * t * 4.0f * 0.3f * DistanceXZ(flyTo, flyFrom);
    flyModel->SetPosition3D(p);
    if (flyTime > 1.0f)
    {
        flyModel = nullptr;
        PlayInterfaceSound(GetCore(), L"I_Popadanie_obekta");
    }
}

// Runs one frame for the strip of the current mode: 4 and 5 have their own, every other mode
// updates the inventory. Each path ends in UpdateHandAndFlight, so a returning object keeps moving
// in any mode.
void CGamePanel::UpdatePredmets(float dt, qelgame::CMouseCursor* cursor)
{
    // The held item follows this point until the cursor kinds keep it.
    if (cursor)
        cursorPos = cursor->GetPosition3D(1);
    if (mMode == 4)
    {
        UpdateHogPushPredmets(dt, cursor);
        return;
    }
    if (mMode == 5)
    {
        UpdateHog2PushPredmets(dt, cursor);
        return;
    }
    auto* leftArrow = dynamic_cast<qelgame::CGUIButton*>(GetChild(L"BLeft"));
    auto* rightArrow = dynamic_cast<qelgame::CGUIButton*>(GetChild(L"BRight"));
    if (leftArrow && rightArrow)
    {
        // The largest first index that still fills the window: three items more than kVisibleSlots
        // give 3, and a short inventory gives 0.
        const int last = std::max(0, inventoryCount - kVisibleSlots);
        leftArrow->Enable(inventoryScroll != 0 ? 1 : 0);
        rightArrow->Enable(inventoryScroll < inventoryCount - kVisibleSlots ? 1 : 0);
        leftArrow->Update(dt, cursor);
        if (leftArrow->GetEvent() & 0x10)
            SetInventoryScroll(std::max(0, inventoryScroll - kVisibleSlots));
        rightArrow->Update(dt, cursor);
        if (rightArrow->GetEvent() & 0x10)
            SetInventoryScroll(std::min(inventoryScroll + kVisibleSlots, last));
        // Outside mode 0 the arrows are switched off again after their update, overriding the
        // scroll-based state set above.
        if (mMode != 0)
        {
            leftArrow->Enable(0);
            rightArrow->Enable(0);
        }
    }
    nextSlotShown.x = MoveToward(nextSlotShown.x, nextSlotPos.x, kSlideSpeed * dt);
    UpdateStrip(inventory.data(), inventoryCount, dt);
    // Comes after UpdateStrip, so an item that finishes leaving in this frame is removed in the
    // same frame.
    if (RemoveFinished(inventory.data(), inventoryCount, true))
    {
        // Pulls the window back when a removal leaves a gap at its end: kVisibleSlots + 3 items at
        // scroll 3, less one, give scroll 2. The slots are set even if the scroll is unchanged,
        // because later items have moved up one index.
        int scroll = inventoryScroll;
        if (inventoryCount <= kVisibleSlots)
            scroll = 0;
        else if (scroll + kVisibleSlots > inventoryCount)
            scroll = std::max(0, inventoryCount - kVisibleSlots);
        SetInventoryScroll(scroll);
    }
    if (mMode == 0 && cursor)
    {
        HandleStripInput(inventory.data(), inventoryCount, inventoryScroll,
                         std::min(inventoryCount, inventoryScroll + kVisibleSlots), kInventoryHalf, -1, dt,
                         cursor);
    }
    UpdateHandAndFlight(dt, cursor);
}

// Finished items are deliberately not removed here: AddHogPushPredmet gives places by index, and
// kCandleItem also relies on a fixed index.
void CGamePanel::UpdateHogPushPredmets(float dt, qelgame::CMouseCursor* cursor)
{
    UpdateStrip(hogPushStrip.data(), hogPushCount, dt);
    if (cursor)
    {
        // While the hint menu shows with HintCandle selected, only the item at index 3 reacts to
        // the cursor.
        const bool candle =
            mHintMenu && mHintMenu->IsShown() && mHintMenu->GetSelectedName() == L"HintCandle";
        HandleStripInput(hogPushStrip.data(), hogPushCount, 0, hogPushCount, kHogPushHalf,
                         candle ? kCandleItem : -1, dt, cursor);
    }
    UpdateHandAndFlight(dt, cursor);
}

void CGamePanel::UpdateHog2PushPredmets(float dt, qelgame::CMouseCursor* cursor)
{
    UpdateStrip(hog2PushStrip.data(), hog2PushCount, dt);
    // The items after a removed one move up, so a new item never takes the place of one still there.
    if (RemoveFinished(hog2PushStrip.data(), hog2PushCount, false))
        SetHog2PushSlots();
    if (cursor)
        HandleStripInput(hog2PushStrip.data(), hog2PushCount, 0, hog2PushCount, kHog2PushHalf, -1, dt,
                         cursor);
    UpdateHandAndFlight(dt, cursor);
}

// Puts an item in the hand by name. A strip item wins over the given object; with neither, only
// the name is held and nothing is drawn.
void CGamePanel::TakePredmet(const std::wstring& name, qelgame::CBaseGeometryObject* object)
{
    // A different strip item still in hand goes back to rest, or it would stay hidden for good.
    const std::pair<SPanelPredmet**, int> strips[] = {{inventory.data(), inventoryCount},
                                                      {hogPushStrip.data(), hogPushCount},
                                                      {hog2PushStrip.data(), hog2PushCount}};
    if (!heldName.empty() && heldName != name && heldFromPanel)
    {
        for (const auto& [strip, count] : strips)
        {
            for (int i = 0; i < count; ++i)
            {
                if (strip[i]->name == heldName && strip[i]->state == SPanelPredmet::STATE_IN_HAND)
                    strip[i]->state = SPanelPredmet::STATE_REST;
            }
        }
    }
    // Set for strip items too, so the next UpdateHandAndFlight takes no left click.
    justTaken = 1;
    heldName = name;
    heldModel = nullptr;
    heldFromPanel = 0;
    for (const auto& [strip, count] : strips)
    {
        const int i = Find(strip, count, name);
        if (i < 0)
            continue;
        heldModel = strip[i]->model;
        strip[i]->state = SPanelPredmet::STATE_IN_HAND;
        heldFromPanel = 1;
        return;
    }
    if (object)
    {
        heldModel = object;
        // The transform is loaded before the position is read, as that position becomes the place
        // to which the object returns.
        object->LoadTransformForMesh();
        flyTo = object->GetPosition3D();
    }
}

// Empties the hand. With how 0 a strip item returns to rest at once; with 1 it flies back, or a
// scene object is given back; any other value leaves the strips alone. The episode is told first,
// while the name is still known.
void CGamePanel::ReleasePredmet(int how)
{
    CBaseEpisod* episode = GetEpisod();
    if (!heldName.empty() && episode)
        episode->OnPanelItemUsed(heldName);
    if (!heldName.empty() && (how == 0 || how == 1))
    {
        const std::pair<SPanelPredmet**, int> strips[] = {{inventory.data(), inventoryCount},
                                                          {hogPushStrip.data(), hogPushCount},
                                                          {hog2PushStrip.data(), hog2PushCount}};
        bool inStrip = false;
        for (const auto& [strip, count] : strips)
        {
            for (int i = 0; i < count; ++i)
            {
                SPanelPredmet& item = *strip[i];
                // Items being used up keep leaving.
                if (item.name != heldName || item.state == SPanelPredmet::STATE_LEAVING ||
                    item.state == SPanelPredmet::STATE_FINISHED)
                    continue;
                inStrip = true;
                item.time = 0.0f;
                item.from = item.draw = heldModel ? heldModel->GetPosition3D() : item.draw;
                if (how == 1)
                    item.state = SPanelPredmet::STATE_FLYING_IN;
                else if (item.state == SPanelPredmet::STATE_IN_HAND)
                    item.state = SPanelPredmet::STATE_REST;
                break;
            }
        }
        // Given back as a scene object; the item-used call above was its one.
        if (how == 1 && !inStrip)
            GiveBackSceneObject(false);
    }
    heldName.clear();
    heldModel = nullptr;
}

std::wstring CGamePanel::GetPredmetInHand()
{
    return heldName;
}

bool CGamePanel::IsHandEmpty()
{
    return heldName.empty();
}

bool CGamePanel::IsPredmetInHand(const std::wstring& name)
{
    return !heldName.empty() && heldName == name;
}

// False also when a name was taken without any model, a case in which IsHandEmpty is false as
// well.
bool CGamePanel::HasPredmetObjectInHand()
{
    return !heldName.empty() && heldModel;
}

// Gives the place of an item on the raised panel. With scroll set, a hidden inventory item is
// first brought into view by the smallest move, to the first or the last visible slot. An unknown
// name gives the origin plus the shift.
qelmath::Vec3<float> CGamePanel::GetPredmetPosition(const std::wstring& name, int scroll)
{
    Vec3 point{};
    if (const int i = Find(inventory.data(), inventoryCount, name); i >= 0)
    {
        if (scroll && i < inventoryScroll)
            SetInventoryScroll(i);
        else if (scroll && i - (kVisibleSlots - 1) > inventoryScroll)
            SetInventoryScroll(i - (kVisibleSlots - 1));
        point = InventorySlot(i - inventoryScroll);
    }
    else if (const int h = Find(hogPushStrip.data(), hogPushCount, name); h >= 0)
        point = hogPushStrip[h]->base;
    else if (const int h2 = Find(hog2PushStrip.data(), hog2PushCount, name); h2 >= 0)
        point = hog2PushStrip[h2]->base;
    point.z += mBottomShift;
    return point;
}

// Rebuilds the inventory from the profile and empties the hand and the other strips.
// OnPanelItemUsed is not called for an item that was held.
void CGamePanel::ResetPredmets()
{
    // Cleared before the models are freed, since it may point at one of them.
    heldModel = nullptr;
    heldFromPanel = 0;
    heldName.clear();
    justTaken = 0;
    for (int i = 0; i < hogPushCount; ++i)
        hogPushStrip[i]->FreeModels();
    for (int i = 0; i < hog2PushCount; ++i)
        hog2PushStrip[i]->FreeModels();
    // Must precede the loop below, or AddPredmet would refuse the names as already present. The
    // old inventory models are freed when FillRecord reuses the records.
    inventoryCount = hogPushCount = hog2PushCount = 0;
    inventoryScroll = 0;
    for (const SPredmetCount& entry : mCurrentProfile.Predmets)
        AddPredmet(entry.Name, L"start", 0, entry.Count);
    SetInventoryScroll(std::max(0, inventoryCount - kVisibleSlots));
    // AddPredmet leaves bases at earlier scroll positions; setting them to the slots makes the
    // strip appear in place instead of sliding.
    for (int i = 0; i < inventoryCount; ++i)
    {
        SPanelPredmet& item = *inventory[i];
        item.state = SPanelPredmet::STATE_REST;
        item.time = 0.0f;
        item.base = item.from = item.draw = item.slot;
    }
    nextSlotPos = mSlots[0];
    nextSlotPos.x += static_cast<float>(inventoryCount) * mSlotStep;
    nextSlotShown = nextSlotPos;
    flyModel = nullptr;
    flyTime = 0.0f;
}

// Draws the items standing in the strip. Flying ones are drawn by RenderFlyingIn and the held one
// by RenderPredmetInHand.
void CGamePanel::RenderMovingPredmets()
{
    for (int i = 0; i < inventoryCount; ++i)
    {
        const SPanelPredmet& item = *inventory[i];
        if (!item.model ||
            (item.state != SPanelPredmet::STATE_REST && item.state != SPanelPredmet::STATE_FINISHED))
            continue;
        // Items fade over 40 units beyond the window as they scroll out: x 246 is opaque, 266 half
        // transparent, and from 286 on nothing is drawn.
        const float outside = std::fabs(item.draw.x) - kWindowEdge;
        const float alpha = outside <= 0.0f ? 1.0f : 1.0f - outside / kEdgeFade;
        if (alpha > 0.0f)
            DrawAt(item.model, item.draw + Vec3{0.0f, 0.0f, mSlideZ}, alpha);
    }
}

// Draws items in flight only while the episode is in play mode; the plate is drawn regardless.
// Returns whether an item hint is showing.
int CGamePanel::RenderPredmets()
{
    CBaseEpisod* episode = GetEpisod();
    if (episode && episode->GetMode() == EPISOD_MODE_PLAY)
    {
        if (mMode == 4)
            RenderHogPushPredmets();
        else if (mMode == 5)
            RenderHog2PushPredmets();
        else
            RenderFlyingIn(inventory.data(), inventoryCount);
    }
    RenderPlate();
    return mItemHintShown;
}

void CGamePanel::RenderFlyingIn(SPanelPredmet* const* strip, int count)
{
    // A flying item rises with the panel's slide as it arrives.
    for (int i = 0; i < count; ++i)
    {
        const SPanelPredmet& item = *strip[i];
        // Time runs from 0 to 1, so at 1 the full slide applies and the item does not jump when
        // the resting draw takes over.
        if (item.state == SPanelPredmet::STATE_FLYING_IN)
            DrawAt(item.model, item.draw + Vec3{0.0f, 0.0f, mSlideZ * item.time}, 1.0f);
    }
}

int CGamePanel::RenderHogPushPredmets()
{
    RenderFlyingIn(hogPushStrip.data(), hogPushCount);
    return mItemHintShown;
}

int CGamePanel::RenderHog2PushPredmets()
{
    RenderFlyingIn(hog2PushStrip.data(), hog2PushCount);
    return mItemHintShown;
}

void CGamePanel::RenderMovingHogPushPredmets()
{
    for (int i = 0; i < hogPushCount; ++i)
    {
        const SPanelPredmet& item = *hogPushStrip[i];
        if (item.state == SPanelPredmet::STATE_REST)
            DrawAt(item.hover ? item.model : item.smallModel, item.draw + Vec3{0.0f, 0.0f, mSlideZ}, 1.0f);
    }
}

void CGamePanel::RenderMovingHog2PushPredmets()
{
    for (int i = 0; i < hog2PushCount; ++i)
    {
        const SPanelPredmet& item = *hog2PushStrip[i];
        if (item.state == SPanelPredmet::STATE_REST)
            DrawAt(item.model, item.draw + Vec3{0.0f, 0.0f, mSlideZ}, 1.0f);
    }
}

void CGamePanel::RenderReturningPredmet()
{
    CBaseEpisod* episode = GetEpisod();
    if (flyModel && episode && episode->GetMode() == EPISOD_MODE_PLAY)
        flyModel->Render();
}

// An item whose definition is not found keeps its old key.
void CGamePanel::ReLoadPredmetTexts()
{
    for (int i = 0; i < inventoryCount; ++i)
    {
        if (const SPredmet* definition = FindDefinition(inventory[i]->name))
            inventory[i]->textKey = definition->TextPanelKey.key;
    }
}

void CGamePanel::RenderPredmetInHand()
{
    CBaseEpisod* episode = GetEpisod();
    // A name taken with no strip item and no scene object has nothing to draw.
    if (!heldName.empty() && heldModel && episode && episode->GetMode() == EPISOD_MODE_PLAY &&
        !episode->QueryBack())
    {
        const bool system = mCurrentProfile.SystemCursor != 0;
        // The offset from the cursor depends on the cursor kind: at x 100, z 0 the item stands at
        // 160, -45, or at 138, -30 with the system cursor. This position is also where a flight
        // back begins.
        heldModel->SetPosition3D(
            {cursorPos.x + (system ? 38.0f : 60.0f), 249.0f, cursorPos.z - (system ? 30.0f : 45.0f)});
        // The model is shared with the strip, where the edge fade may have left it half
        // transparent. A scene object keeps its own alpha.
        if (heldFromPanel)
            heldModel->SetAlpha(1.0f);
        heldModel->Render();
    }
    RenderPortalArrow();
}
