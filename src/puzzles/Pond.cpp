/*
 * Runs a coin hunt on a water surface: floating things hide the coins, and the player flicks them
 * away, lifts a coin and clicks it into a place. BackStart must run before play, because it binds
 * the scene entries and resets the state that the per-frame update reads. Each live frame
 * simulates the things, moves the coins in flight, then handles the mouse either for things and
 * lying coins or for the one carried coin, chosen by mCarried. A finished pond stops all of this,
 * while a skip keeps updating just the coins until they have landed. Coins are drawn from the
 * render hook, at a depth that depends on their state.
 */
#include "src/puzzles/Pond.h"

#include "engine/base/GameRand.h"
#include "engine/base/StringUtil.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace
{
using Vec3 = qelmath::Vec3<float>;

constexpr float kTwoPi = 6.2831853f;
constexpr const wchar_t* kWater = L"T_KrugiGranica";
constexpr const wchar_t* kFluffEntry = L"A_PuhLetaet_01";
constexpr const wchar_t* kTakeSound = L"32_Berem_monetu";
constexpr const wchar_t* kDropSound = L"32_Moneta_padaet";
constexpr const wchar_t* kInsertSound = L"32_Vstavlyaem_monetu";
constexpr const wchar_t* kPushSounds[] = {L"32_Otodvigaem_musor_1", L"32_Otodvigaem_musor_2",
                                          L"32_Otodvigaem_musor_3", L"32_Otodvigaem_musor_4",
                                          L"32_Otodvigaem_musor_5"};
// The ripple starts this far above the pressed point.
constexpr float kRippleLift = 40.0f;

// Two digits at least with "%.2d": 7 in L"S_Predmet_%.2d" gives "S_Predmet_07". The text has to
// fit 64 wide characters, terminator included.
std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// Height is ignored, and the result stays squared so that it compares directly with a squared
// radius: offsets of 3 in x and 4 in z give 25.
float GroundDistanceSq(const Vec3& a, const Vec3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
} // namespace

// The item list gets its full size here, rubbish first and bobbers after it, and a start refills
// the records in place. The body reads mParams because params has already been moved from.
CPond::CPond(SParams params) : mParams(std::move(params))
{
    mItems.resize(static_cast<std::size_t>(mParams.rubbish) + mParams.bobbers.size());
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(mParams.extraAction, [this] { ShowPlaces(mParams.extraShows ? 1 : 0); });
}

CPond::~CPond() = default;

// A border or ripple that fails to load becomes null and does not fail the level; the code that
// uses them tests for null. The ripple is stopped at once so that it waits for a press on the
// water.
int CPond::Load(int flags)
{
    mBorder = std::make_unique<qelgame::CPointObject3D>(GetCore());
    if (!mBorder->LoadModel(mParams.borderFile, mParams.borderModel, 9, nullptr))
        mBorder.reset();
    mRipple = std::make_unique<ParticleEngine::CParticleEffect>(GetCore());
    if (!mRipple->LoadEffect(mParams.ripplePath, 0, nullptr, flags))
        mRipple.reset();
    else
        mRipple->Stop(0);
    return CBaseLevel::Load(flags);
}

int CPond::UnLoad(int flags)
{
    mBorder.reset();
    mRipple.reset();
    return CBaseLevel::UnLoad(flags);
}

// Rebuilds the play state from the scene, so it can run again on a later visit. The completion
// flag is read last because showing the places needs their names filled in.
void CPond::BackStart()
{
    SetObjectHook(kFluffEntry, 1);
    if (mParams.lyingCoinsEntry)
        SetObjectHook(mParams.lyingCoinsEntry, 1);
    mFinished = 0;
    mSkip = 0;
    mPlaced = 0;
    mCarried = -1;
    mGrabbed = 0;
    // Until the first frame says otherwise, no coin is taken.
    mCursorOver = 1;

    for (std::size_t k = 0; k < mItems.size(); ++k)
    {
        DebrisItem& item = mItems[k];
        item = DebrisItem{};
        Randomize(item);
        if (k < static_cast<std::size_t>(mParams.rubbish))
        {
            // Numbers run backwards: with 5 rubbish things, record 0 is number 5 and record 4 is
            // number 1.
            const int number = mParams.rubbish - static_cast<int>(k);
            SetItemModel(item, Numbered(L"S_Predmet_%.2d", number), Numbered(L"T_Predmet_%.2d", number));
            continue;
        }
        const auto& [model, trigger] = mParams.bobbers[k - static_cast<std::size_t>(mParams.rubbish)];
        if (model.empty())
            continue;
        // The lift comes before SetItemModel and the reading of rest, since both take the object's
        // current position.
        if (mParams.bobberLift >= 0.0f)
            if (qelgame::CBaseGeometryObject* object = GetPointObject(model.c_str()))
            {
                Vec3 p = object->GetPosition3D();
                p.y = mParams.bobberLift;
                object->SetPosition3D(p);
            }
        SetItemModel(item, model, trigger);
        // Set after Randomize, which clears this flag.
        item.bobbing = 1;
        if (qelgame::CBaseGeometryObject* object = item.model.Object(*this))
            item.rest = object->GetPosition3D();
    }

    for (int k = 0; k < kCoins; ++k)
    {
        SCoin& coin = mCoins[static_cast<std::size_t>(k)];
        coin = SCoin{};
        coin.state = kLying;
        coin.modelName = Numbered(mParams.coinModel, k + 1);
        coin.model.Bind(*this, coin.modelName.c_str());
        coin.trigger.Bind(*this, Numbered(mParams.coinTrigger, k + 1).c_str());
        SetEntryVisible(coin.modelName.c_str(), 1);

        SPlace& place = mPlaces[static_cast<std::size_t>(k)];
        place = SPlace{};
        place.model = Numbered(mParams.placeModel, k + 1);
        if (mParams.placeReflection)
            place.reflection = Numbered(mParams.placeReflection, k + 1);
        if (qelgame::CBaseGeometryObject* object = GetPointObject(place.model.c_str()))
            place.at = object->GetPosition3D();
        ShowPlace(place, 0);
    }

    mBubbles.assign(static_cast<std::size_t>(mParams.bubbles), CEntryRef{});
    for (int k = 0; k < mParams.bubbles; ++k)
        mBubbles[static_cast<std::size_t>(k)].Bind(*this, Numbered(L"A_puziri_effect_%.2d", k + 1).c_str());
    mWater.Bind(*this, kWater);

    // mSkip stays 0 here, so a pond solved earlier is finished without running its completion
    // action again.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", mParams.completedFlag) == 1)
    {
        mFinished = 1;
        if (mParams.completedShowsPlaces)
            ShowPlaces(1);
    }
}

// Gives the thing its own sway: amplitudes, angular speeds and phases in x and z, so that
// neighbours do not move in step. It also clears any motion and grab.
void CPond::Randomize(DebrisItem& item)
{
    item.ax = 2.0f + 4.0f * RandomFloat();
    item.az = 1.0f + 2.0f * RandomFloat();
    item.fx = 0.5f + 0.3f * RandomFloat();
    item.fz = 0.4f + 0.4f * RandomFloat();
    item.px = kTwoPi * RandomFloat() / item.fx;
    item.pz = kTwoPi * RandomFloat() / item.fz;
    // The phase and time add up to minus one full turn, where the sine is 0, so bobbing starts at
    // the rest point without a jump.
    item.tx = -item.px - kTwoPi;
    item.tz = -item.pz - kTwoPi;
    item.offset = {0.0f, 0.0f, 0.0f};
    item.impulse = {0.0f, 0.0f, 0.0f};
    item.velocity = {0.0f, 0.0f, 0.0f};
    item.grabbed = 0;
    item.bobbing = 0;
}

// Without a model object the position and footprint keep their earlier values; an empty box leaves
// just the footprint unset.
void CPond::SetItemModel(DebrisItem& item, const std::wstring& model, const std::wstring& trigger)
{
    item.model.Bind(*this, model.c_str());
    item.trigger.Bind(*this, trigger.c_str());
    qelgame::CBaseGeometryObject* object = item.model.Object(*this);
    if (!object)
        return;
    item.pos = object->GetPosition3D();
    object->SetRender2D(0);
    const qelmath::AABBox3<float> box = object->GetAABBox(1);
    if (box.IsEmpty())
        return;
    const float w = box.max.x - box.min.x, d = box.max.z - box.min.z;
    // The squared diagonal of the box on the ground, used by Border as a reach: a box of 30 by 40
    // gives 2500, so border points up to 50 away are considered.
    item.footprint = w * w + d * d;
}

void CPond::ShowPlace(const SPlace& place, int show)
{
    SetEntryVisible(place.model.c_str(), show);
    if (!place.reflection.empty())
        SetEntryVisible(place.reflection.c_str(), show);
}

// Changes visibility only; which places count as used is untouched.
void CPond::ShowPlaces(int show)
{
    for (const SPlace& place : mPlaces)
        ShowPlace(place, show);
}

void CPond::Skip()
{
    // A finished pond (won, skipped, or solved in an earlier visit) has run its completion already.
    if (mFinished)
        return;
    mSkip = 1;
    mFinished = 1;
    mCarried = -1;
    for (SCoin& coin : mCoins)
    {
        if (coin.state == kInPlace)
            continue;
        // Each loose coin takes the first free place. There are enough, because before a skip a
        // place is used exactly when a coin was put in it. A coin that is falling or carried
        // starts its flight from where it is now.
        for (SPlace& place : mPlaces)
        {
            if (place.used)
                continue;
            place.used = 1;
            coin.state = kFlying;
            coin.t = 0.0f;
            if (qelgame::CBaseGeometryObject* object = coin.model.Object(*this))
                coin.from = object->GetPosition3D();
            coin.to = place.at;
            break;
        }
    }
}

// Time left over waits for the next frame: with a step of 0.25, a frame of 0.625 runs two steps
// and keeps 0.125. The step must be above zero or the loop never ends.
void CPond::Simulate(float dt)
{
    const float h = mParams.step;
    mAccumulator += dt;
    while (mAccumulator >= h)
    {
        mAccumulator -= h;
        for (DebrisItem& item : mItems)
            Step(item, h);
    }
}

// Model and hit shape move together, so the pointer and the border test meet the thing where it is
// seen.
void CPond::Place(DebrisItem& item, const Vec3& at)
{
    if (qelgame::CTriangleObject3D* trigger = item.trigger.Trigger(*this))
        trigger->SetPosition3D(at);
    if (qelgame::CBaseGeometryObject* object = item.model.Object(*this))
        object->SetPosition3D(at);
}

void CPond::Step(DebrisItem& item, float h)
{
    if (item.impulse.LengthSq() > 0.1f || item.velocity.LengthSq() > 1.0f)
    {
        item.pos += item.velocity * h;
        item.velocity += item.impulse * h;
        item.velocity *= mParams.velocityDamping;
        item.impulse *= mParams.impulseDamping;
        if (item.velocity.LengthSq() < 1.0f)
            item.velocity = {0.0f, 0.0f, 0.0f};
        Place(item, item.pos);
        // Repeats on each step while leftover velocity still carries the thing, so the rest point
        // follows it to where it stops. Resetting the times puts the sine at 0, and bobbing
        // resumes from there without a jump.
        if (item.impulse.LengthSq() < 0.1f)
        {
            if (qelgame::CBaseGeometryObject* object = item.model.Object(*this))
                item.rest = object->GetPosition3D();
            item.tx = -item.px;
            item.tz = -item.pz;
        }
    }
    else if (item.bobbing)
    {
        item.tx += item.fx * h;
        // Taking off a whole turn leaves the sine unchanged, so the sway does not jump.
        if (item.tx > kTwoPi)
            item.tx -= kTwoPi;
        item.tz += item.fz * h;
        if (item.tz > kTwoPi)
            item.tz -= kTwoPi;
        item.offset = {std::sin(item.px + item.tx) * item.ax, 0.0f, std::sin(item.pz + item.tz) * item.az};
        Place(item, item.rest + item.offset);
    }
    if (item.impulse.LengthSq() >= 0.1f || item.bobbing)
        Border(item);
}

// Turns a moving thing back when a border point lies under its hit shape. At most one bounce
// happens per step, at the first point found along the walk.
void CPond::Border(DebrisItem& item)
{
    qelgame::CTriangleObject3D* trigger = item.trigger.Trigger(*this);
    qelgame::CBaseGeometryObject* object = item.model.Object(*this);
    if (item.velocity.LengthSq() < 0.1f || !mBorder || !trigger || !object)
        return;
    // A thing wholly inside one open box skips the walk over the border points.
    const qelmath::AABBox3<float> box = object->GetAABBox(1);
    for (const SOpenBox& open : mParams.openBoxes)
        if (box.min.x > open.left && box.max.x < open.right && box.min.z > open.nearZ &&
            box.max.z < open.farZ)
            return;
    const Vec3 at = trigger->GetPosition3D();
    // Odd points are tested and their even neighbours give the direction. Reading point i + 1
    // needs borderWalkEnd to be at least 1: with 20 points and an end of 2, the last tested point
    // is 17 and the last one read is 18.
    const int end = mBorder->GetCountPoint() - mParams.borderWalkEnd;
    for (int i = 1; i < end; i += 2)
    {
        const Vec3 p = mBorder->GetPoint(i, true);
        float depth = 0.0f;
        if ((p - at).LengthSq() > item.footprint || !trigger->PickOrthoPointY(p, depth))
            continue;
        const Vec3 tangent = mBorder->GetPoint(i - 1, true) - mBorder->GetPoint(i + 1, true);
        // The cross product turns the tangent (x, y, z) into (z, 0, -x), level with the water. Its
        // side depends on the order of the border points, so reversing them would reverse the
        // bounce.
        Vec3 normal = tangent.Normalized().Cross({0.0f, -1.0f, 0.0f});
        if (normal.LengthSq() <= 0.0f)
            continue; // two border points on one spot give no direction
        normal.Normalize();
        const float speed = item.velocity.Length(), push = item.impulse.Length();
        // The old direction is dropped and the thing leaves straight along the normal. A velocity
        // of (30, 0, 40) has speed 50; with bounce 0.5 and normal (0, 0, -1) it becomes (0, 0,
        // -25). The impulse turns too but keeps its strength, or it would drive the thing back
        // into the border.
        item.velocity = normal * (speed * mParams.bounce);
        item.impulse = normal * push;
        return;
    }
}

// A press grabs a thing, and the flick follows once FlickDue accepts the pointer's movement;
// letting go earlier cancels it. mGrabbed allows one grab at a time, so where things overlap the
// first one visited wins. mCursorOver tells UpdatePuzzle that a thing covers the pointer, which
// keeps the coins beneath from being taken.
void CPond::Mouse(int k, const CPuzzleInput& input)
{
    DebrisItem& item = mItems[static_cast<std::size_t>(k)];
    if (input.HasCursor() && !item.grabbed && !mGrabbed && input.IsOver(item.trigger.Trigger(*this)))
    {
        mCursorOver = 1;
        if (input.Clicked())
        {
            item.grabbed = 1;
            mGrabbed = 1;
            item.grabPoint = input.Point();
        }
    }
    if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp) && item.grabbed)
    {
        item.grabbed = 0;
        mGrabbed = 0;
    }
    if (item.grabbed && item.FlickDue(input.Point()))
        Flick(k, input.Point());
}

// Pushes the thing and up to kMaxNeighbours things near it, then ends the grab, so one press gives
// one flick. Neighbours pass nothing on to others.
void CPond::Flick(int k, const Vec3& cursor)
{
    DebrisItem& item = mItems[static_cast<std::size_t>(k)];
    mNeighbourPushes = 0;
    item.impulse = item.FlickImpulse(cursor, mParams.pushFactor);
    // The 5 must match the number of entries in kPushSounds.
    CPuzzleSound::Play(kPushSounds[qelcore::GameRand() % 5]);
    if (item.model.Object(*this))
        for (DebrisItem& other : mItems)
        {
            if (mNeighbourPushes >= kMaxNeighbours)
                break;
            if (&other == &item || other.grabbed || !other.trigger.Trigger(*this) ||
                !other.model.Object(*this) ||
                GroundDistanceSq(other.pos, item.pos) > mParams.neighbourRadiusSq)
                continue;
            // A random share of the main push that replaces the neighbour's own impulse: a random
            // value of 0.5 gives 0.1 + 0.175, or 27.5 percent.
            other.impulse = item.impulse * (0.1f + 0.35f * RandomFloat());
            ++mNeighbourPushes;
        }
    item.grabbed = 0;
    mGrabbed = 0;
}

// The ripple needs its shifted point to lie on the water shape, while the bubbles are chosen by
// distance from the pointer alone. When more than kMaxBubbles are in range, the first ones in the
// list start, not the nearest.
void CPond::WaterPress(const CPuzzleInput& input)
{
    if (qelgame::CTriangleObject3D* water = mWater.Trigger(*this))
    {
        const Vec3 at{input.Point().x, input.Point().y, input.Point().z + kRippleLift};
        float depth = 0.0f;
        if (mRipple && water->PickOrthoPointY(at, depth))
        {
            mRipple->SetPosition3D(at);
            mRipple->Start(0);
        }
    }
    int started = 0;
    for (const CEntryRef& bubble : mBubbles)
    {
        if (started >= kMaxBubbles)
            break;
        auto* effect = bubble.Get<ParticleEngine::CParticleEffect>(*this);
        if (!effect || (effect->GetPosition3D() - input.Point()).LengthSq() >= kBubbleRadiusSq)
            continue;
        effect->Start(0);
        ++started;
    }
}

// Considers lying coins only, so one that is still falling cannot be caught.
void CPond::PickUp(const CPuzzleInput& input)
{
    for (int k = 0; k < kCoins; ++k)
    {
        SCoin& coin = mCoins[static_cast<std::size_t>(k)];
        if (coin.state != kLying || !input.IsOver(coin.trigger.Trigger(*this)))
            continue;
        input.ShowUsable(L"cur_vzat");
        if (!input.Clicked())
            continue;
        coin.state = kCarried;
        CPuzzleSound::Play(kTakeSound);
        mCarried = k;
        // Keeps the gap between coin and pointer, so the coin does not jump when it starts to
        // follow.
        if (qelgame::CBaseGeometryObject* object = coin.model.Object(*this))
            mCarryOffset = object->GetPosition3D() - input.Point();
        return;
    }
}

// Needs a carried coin, since mCarried is used as an index. Any coin fits any free place; the
// coin's model is hidden and the place's own model appears instead.
void CPond::Insert(const CPuzzleInput& input)
{
    SCoin& coin = mCoins[static_cast<std::size_t>(mCarried)];
    for (SPlace& place : mPlaces)
    {
        // The limit is a squared distance, about 31.6 units: a pointer off by 20 and 20 gives 800
        // and is accepted, one off by 30 and 20 gives 1300 and is not.
        if (place.used || (input.Point() - place.at).LengthSq() >= kInsertRadiusSq)
            continue;
        input.ShowUsable(L"cur_shesternya");
        if (!input.Clicked())
            continue;
        coin.state = kInPlace;
        ShowPlace(place, 1);
        SetEntryVisible(coin.modelName.c_str(), 0);
        place.used = 1;
        CPuzzleSound::Play(kInsertSound);
        mCarried = -1;
        if (++mPlaced == kCoins)
        {
            // Set before the completion runs, so a later skip finds the pond finished and cannot
            // complete it twice.
            mFinished = 1;
            Complete();
        }
        return;
    }
}

void CPond::MoveCoin(SCoin& coin, const Vec3& at)
{
    if (qelgame::CBaseGeometryObject* object = coin.model.Object(*this))
        object->SetPosition3D(at);
}

void CPond::Animate(SCoin& coin, float dt)
{
    if (coin.state != kFalling && coin.state != kFlying)
        return;
    coin.t += kCoinSpeed * dt;
    if (coin.t < 1.0f)
    {
        MoveCoin(coin, coin.from + (coin.to - coin.from) * coin.t);
        return;
    }
    if (coin.state == kFalling)
        coin.state = kLying;
    else
    {
        SetEntryVisible(coin.modelName.c_str(), 0);
        coin.state = kInPlace;
    }
    coin.t = 0.0f;
    // Sets the exact end point, since the last step usually overshoots 1.
    MoveCoin(coin, coin.to);
}

void CPond::Complete()
{
    RunSceneAction(mParams.completeAction);
}

void CPond::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mRipple)
        mRipple->Update(dt, nullptr);
    // Must come before the mFinished test: Skip sets both flags, and in the other order the coins
    // would never fly. This branch also works without a cursor.
    if (mSkip)
    {
        int inPlace = 0;
        for (SCoin& coin : mCoins)
        {
            Animate(coin, dt);
            inPlace += coin.state == kInPlace;
        }
        // Counted after the coins have moved, so the completion runs in the same frame as the last
        // landing.
        if (inPlace == kCoins)
        {
            mSkip = 0;
            Complete();
        }
        return;
    }
    // Without a cursor the simulation and falling coins pause as well.
    if (mFinished || !cursor)
        return;

    // Things move before the mouse is handled, so the pointer is tested against this frame's
    // positions.
    Simulate(dt);
    for (SCoin& coin : mCoins)
        Animate(coin, dt);
    const CPuzzleInput input(cursor);
    if (mCarried < 0)
    {
        // Cleared before the pass over the things, which sets it again if one lies under the
        // pointer; PickUp relies on that fresh answer.
        mCursorOver = 0;
        const int count = ItemCount();
        for (int i = 0; i < count; ++i)
            Mouse(mParams.lastFirst ? count - 1 - i : i, input);
        // Any click with empty hands disturbs the water, including one that also grabs a thing or
        // takes a coin.
        if (input.Clicked())
            WaterPress(input);
        if (!mCursorOver && !mGrabbed)
            PickUp(input);
        // Things are therefore not touched while a coin is carried, and a coin just taken begins
        // to follow on the next frame.
        return;
    }
    SCoin& coin = mCoins[static_cast<std::size_t>(mCarried)];
    MoveCoin(coin, input.Point() + mCarryOffset);
    if (input.IsButton(CPuzzleInput::kRight, CPuzzleInput::kWentUp))
    {
        CPuzzleSound::Play(kDropSound);
        coin.state = kFalling;
        coin.t = 0.0f;
        if (qelgame::CBaseGeometryObject* object = coin.model.Object(*this))
            coin.from = object->GetPosition3D();
        // MoveCoin moves only the model, so the coin's hit shape still marks where it lay. Without
        // that shape the coin settles where it was released.
        if (qelgame::CTriangleObject3D* trigger = coin.trigger.Trigger(*this))
            coin.to = trigger->GetPosition3D();
        else
            coin.to = coin.from;
        mCarried = -1;
        return;
    }
    Insert(input);
}

// Coins in motion and the ripple are drawn before the base class handles the fluff entry; lying
// coins are drawn after it has handled theirs, and no longer once the pond is finished.
int CPond::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kFluffEntry) == 0)
    {
        if (mRipple)
            mRipple->Render();
        for (SCoin& coin : mCoins)
            if (coin.state == kFalling || coin.state == kFlying || coin.state == kCarried)
                if (qelgame::CBaseGeometryObject* object = coin.model.Object(*this))
                    object->Render();
        return CBaseLevel::RenderObjectHook(entry);
    }
    if (mParams.lyingCoinsEntry && qelcore::StrICmpAscii(entry.NameModel, mParams.lyingCoinsEntry) == 0)
    {
        const int result = CBaseLevel::RenderObjectHook(entry);
        if (!mFinished)
            for (SCoin& coin : mCoins)
                if (coin.state == kLying)
                    if (qelgame::CBaseGeometryObject* object = coin.model.Object(*this))
                        object->Render();
        return result;
    }
    return CBaseLevel::RenderObjectHook(entry);
}
