#pragma once
// The pond with floating things and ten coins (Back_32_MG1, Back_33_MG1): rubbish, leaves, feathers
// and a lily drift and bob on the water over ten coins. The player flicks the things aside, takes each
// coin that comes free and drops it into one of ten places; the tenth in place runs the completion.
// A right release drops the carried coin back where it lay. A click on the water starts a ripple
// there and the bubbles near it. The things move by a fixed-step simulation (the same steps whatever
// the frame time) and bounce off the pond's border points. The skip flies every loose coin into a
// free place, then runs the completion. Nothing is saved: the story's completion flag makes a later
// start finished at once.

#include "engine/math/Vec.h"
#include "engine/objects/PointObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/puzzles/kit/DebrisItem.h"
#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CPuzzleInput;

class CPond : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kCoins = 10;
    // A place takes the coin when the pointer is nearer than the root of this.
    static constexpr float kInsertRadiusSq = 1000.0f;
    // A coin falls back or flies into its place in a quarter of a second.
    static constexpr float kCoinSpeed = 4.0f;
    static constexpr int kMaxNeighbours = 10;
    static constexpr int kMaxBubbles = 10;
    static constexpr float kBubbleRadiusSq = 50000.0f;

    enum ECoin
    {
        kNotSet = 0,
        kLying = 1,
        kInPlace = 2,
        kFalling = 3,
        kFlying = 4,
        kCarried = 5,
    };

    // A box of the water where nothing can reach the border (x and z ranges).
    struct SOpenBox
    {
        float left, right, nearZ, farZ;
    };

    // What differs between the two scenes.
    struct SParams
    {
        // The numbered rubbish "S_Predmet_NN" / "T_Predmet_NN" (record k is number count - k).
        int rubbish;
        // The bobbing things after it (model, hit model); an empty name leaves the slot empty.
        std::vector<std::pair<std::wstring, std::wstring>> bobbers;
        // The bobbing things are lifted to this y at the start (below 0: left where they are).
        float bobberLift;
        float step;
        float velocityDamping;
        float impulseDamping;
        float pushFactor;
        float neighbourRadiusSq;
        float bounce;
        // The border walk stops before the point count less this.
        int borderWalkEnd;
        std::vector<SOpenBox> openBoxes;
        // The mouse takes the things from the last one first.
        bool lastFirst;
        const wchar_t* borderFile;
        const wchar_t* borderModel;
        const wchar_t* ripplePath;
        int bubbles;
        const wchar_t* coinModel;
        const wchar_t* coinTrigger;
        const wchar_t* placeModel;
        // Null: the places have no reflection.
        const wchar_t* placeReflection;
        // Null: no entry over which the lying coins are drawn.
        const wchar_t* lyingCoinsEntry;
        const wchar_t* completedFlag;
        // A start with the completion flag shows every place.
        bool completedShowsPlaces;
        const wchar_t* extraAction;
        // The extra action shows every place (else it hides them).
        bool extraShows;
        const wchar_t* completeAction;
    };

    explicit CPond(SParams params);
    ~CPond() override;

    using TScriptedScene<CBaseLevel>::Load;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int ItemCount() const { return static_cast<int>(mItems.size()); }
    const DebrisItem& Item(int k) const { return mItems[static_cast<std::size_t>(k)]; }
    // Coins 0..9 (coin k is numbered k + 1).
    int CoinState(int coin) const { return mCoins[static_cast<std::size_t>(coin)].state; }
    bool IsPlaceUsed(int place) const { return mPlaces[static_cast<std::size_t>(place)].used != 0; }
    qelmath::Vec3<float> PlacePosition(int place) const
    {
        return mPlaces[static_cast<std::size_t>(place)].at;
    }
    int Carried() const { return mCarried; }
    int PlacedCount() const { return mPlaced; }
    int IsFinished() const { return mFinished; }
    int IsSkipping() const { return mSkip; }
    bool HasBorder() const { return mBorder != nullptr; }
    bool HasRipple() const { return mRipple != nullptr; }
    ParticleEngine::CParticleEffect* Ripple() const { return mRipple.get(); }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SCoin
    {
        int state = kNotSet;
        CEntryRef model;
        CEntryRef trigger;
        std::wstring modelName;
        float t = 0.0f;
        qelmath::Vec3<float> from{0.0f, 0.0f, 0.0f};
        qelmath::Vec3<float> to{0.0f, 0.0f, 0.0f};
    };
    struct SPlace
    {
        std::wstring model;
        std::wstring reflection;
        qelmath::Vec3<float> at{0.0f, 0.0f, 0.0f};
        int used = 0;
    };

    void BackStart();
    void Skip();
    void ShowPlaces(int show);
    void ShowPlace(const SPlace& place, int show);
    void SetItemModel(DebrisItem& item, const std::wstring& model, const std::wstring& trigger);
    void Randomize(DebrisItem& item);
    void Simulate(float dt);
    void Step(DebrisItem& item, float h);
    void Border(DebrisItem& item);
    void Place(DebrisItem& item, const qelmath::Vec3<float>& at);
    void Mouse(int k, const CPuzzleInput& input);
    void Flick(int k, const qelmath::Vec3<float>& cursor);
    void WaterPress(const CPuzzleInput& input);
    void PickUp(const CPuzzleInput& input);
    void Insert(const CPuzzleInput& input);
    void Animate(SCoin& coin, float dt);
    void MoveCoin(SCoin& coin, const qelmath::Vec3<float>& at);
    void Complete();

    SParams mParams;
    std::vector<DebrisItem> mItems;
    std::array<SCoin, kCoins> mCoins;
    std::array<SPlace, kCoins> mPlaces;
    std::vector<CEntryRef> mBubbles;
    CEntryRef mWater;
    std::unique_ptr<qelgame::CPointObject3D> mBorder;
    std::unique_ptr<ParticleEngine::CParticleEffect> mRipple;
    qelmath::Vec3<float> mCarryOffset{0.0f, 0.0f, 0.0f};
    int mPlaced = 0;
    int mCarried = -1;
    int mFinished = 0;
    int mSkip = 0;
    // Not cleared by a start: the simulation keeps its phase across visits.
    float mAccumulator = 0.0f;
    int mGrabbed = 0;
    int mCursorOver = 0;
    int mNeighbourPushes = 0;
};
