/*
 * Grows rays of light from a fixed source over turnable mirrors until one reaches the crystal.
 * Each ray tests the point at its end against the lightable objects; an object it meets is lit,
 * and a lit mirror takes over the ray's angle and grows a ray of its own. UpdatePuzzle first lets
 * the mirrors react to the pointer, then runs the light in fixed steps, and afterwards checks the
 * crystal for the win and times the fade. The scene owns the mirrors, while mLightables only
 * points to them and to the crystal, so the two lists must be rebuilt and emptied together.
 */
#include "src/puzzles/Level_26_MG2.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float kHoverRate = 8.0f;
constexpr const wchar_t* kCompleteAction = L"a_Back_26_MG2_complete";
} // namespace

// --- CRay ---

qelmath::Vec3<float> CLevel_26_MG2::CRay::End() const
{
    const float a = Angle();
    // Angles are radians in the x-z plane: 0 points along x, a quarter circle along z, and y keeps
    // the height of the origin.
    return {mOrigin.x + std::cos(a) * mLength, mOrigin.y, mOrigin.z + std::sin(a) * mLength};
}

void CLevel_26_MG2::CRay::Grow(float dt, float speed, const std::vector<CPicObj*>& lightables)
{
    if (!HasRay())
        return;
    // A short ray is not tested, because the mirror it leaves is itself among the lightables and
    // would be met at once.
    if (mLength > kFreeLength)
    {
        if (mLength >= kMaxLength)
        {
            mLength = kMaxLength;
            return;
        }
        // Only this one point is tested, so speed * dt has to stay smaller than a hit shape, or
        // the ray could step across it. On a hit the ray returns without growing, which holds it
        // at the object; a call with dt 0 still does the test and the lighting.
        const qelmath::Vec3<float> end = End();
        for (CPicObj* object : lightables)
            if (object->HitTest(end))
            {
                object->Light();
                if (auto* mirror = dynamic_cast<CMirror*>(object))
                    mirror->SetIncomingAngle(Angle());
                return;
            }
    }
    mLength += speed * dt;
}

void CLevel_26_MG2::CRay::Render(qelgame::CBaseGeometryObject* model, float fade) const
{
    if (!HasRay() || !model)
        return;
    // The model lies along its local x axis, which the engine turns onto the direction it is given.
    const float a = Angle();
    model->SetAlpha(1.0f - fade);
    model->SetPosition3D(mOrigin);
    model->SetDirection3D({std::cos(a), 0.0f, std::sin(a)});
    model->SetScaleX(mLength / kRayModelLength);
    model->SetRender2D(0);
    model->Render();
}

// --- CPicObj ---

void CLevel_26_MG2::CPicObj::SetHitObject(const wchar_t* hitName)
{
    // Resetting first drops an earlier binding even when the new name has no entry. Without a hit
    // object HitTest is false, so no ray can light this object, and a mirror cannot be clicked
    // either.
    mHit.Reset();
    if (hitName && mScene.IndexByTriangleName(hitName) >= 0)
        mHit.Bind(mScene, hitName);
}

qelgame::CTriangleObject3D* CLevel_26_MG2::CPicObj::HitObject() const
{
    return mHit.Trigger(mScene);
}

bool CLevel_26_MG2::CPicObj::HitTest(const qelmath::Vec3<float>& point) const
{
    qelgame::CTriangleObject3D* hit = HitObject();
    float distance = 0.0f;
    return hit && hit->PickOrthoPointY(point, distance) != 0;
}

// --- CMirror ---

void CLevel_26_MG2::CMirror::BindModel(CEntryRef& ref, const std::wstring& name)
{
    ref.Reset();
    if (mScene.IndexByModelName(name.c_str()) >= 0)
        ref.Bind(mScene, name.c_str());
    // An entry whose object is not loaded (a start heard outside the visit) resolves at its use; no
    // entry, or an object that is not a drawn model, is reported by the scene's own lookup.
    qelgame::CBaseGeometryObject* object = ref.Object(mScene);
    if (!ref.IsBound() || (object && !dynamic_cast<qelgame::CStaticObject3D*>(object)))
    {
        mScene.GetStaticObject(name.c_str());
        ref.Reset();
        return;
    }
    // Drawn by the mirror only (one state at a time), not by the object pass.
    mScene.SetEntryVisible(name.c_str(), 0);
}

void CLevel_26_MG2::CMirror::SetModels(const std::array<std::wstring, kStates>& names)
{
    for (int k = 0; k < kStates; ++k)
    {
        const std::wstring& name = names[static_cast<std::size_t>(k)];
        // An empty name stands for a state without a model and is passed over here, as BindModel
        // would report it missing.
        if (name.empty())
            mModels[static_cast<std::size_t>(k)].Reset();
        else
            BindModel(mModels[static_cast<std::size_t>(k)], name);
    }
}

void CLevel_26_MG2::CMirror::SetGlows(const std::array<std::wstring, kStates>& names)
{
    for (int k = 0; k < kStates; ++k)
        BindModel(mGlows[static_cast<std::size_t>(k)], names[static_cast<std::size_t>(k)]);
}

qelmath::Vec3<float> CLevel_26_MG2::CMirror::GetPosition() const
{
    if (auto* model = mModels[0].Get<qelgame::CStaticObject3D>(mScene))
        return model->GetPosition3D();
    return {0.0f, 0.0f, 0.0f};
}

void CLevel_26_MG2::CMirror::RestartRay()
{
    mRay.ResetLength();
    mRay.SetAngleOffset(mAngles[static_cast<std::size_t>(mState)]);
}

void CLevel_26_MG2::CMirror::Reset()
{
    mState = 0;
    mHoverLevel = 0.0f;
    mWinState = 0;
    mPrevLit = mLit = 0;
    mHovered = 0;
    RestartRay();
}

void CLevel_26_MG2::CMirror::SetState(int state)
{
    // The unsigned cast turns -1 into a huge number, so one comparison rejects both ends. A
    // rejected state leaves the old one in place but still restarts the ray.
    if (static_cast<unsigned>(state) < static_cast<unsigned>(kStates))
        mState = state;
    RestartRay();
}

void CLevel_26_MG2::CMirror::RotateBack()
{
    // Adding kStates - 1 steps back by one without going negative, so state 0 wraps to the last
    // state.
    mState = (mState + kStates - 1) % kStates;
    RestartRay();
}

// Compares the light after a whole frame's steps with that of the frame before, since within
// UpdatePuzzle the lights are put out and won back. A mirror left dark loses its ray, which grows
// from the start when light returns.
void CLevel_26_MG2::CMirror::OnLitChanged()
{
    if (mLit == mPrevLit)
        return;
    mPrevLit = mLit;
    if (!mLit)
        mRay.ResetLength();
}

void CLevel_26_MG2::CMirror::GrowRay(float dt, float speed, const std::vector<CPicObj*>& lightables)
{
    if (mLit)
        mRay.Grow(dt, speed, lightables);
}

void CLevel_26_MG2::CMirror::Update(float dt, qelgame::CMouseCursor* cursor)
{
    mHovered = 0;
    if (cursor && HitObject())
    {
        CPuzzleInput input(cursor);
        if (input.IsOver(HitObject()))
        {
            mHovered = 1;
            input.ShowUsable();
            if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
            {
                RotateBack();
                CPuzzleSound::Play(L"26_Povorachivaem_zerkalo");
            }
        }
    }
    mHoverLevel = std::clamp(mHoverLevel + (mHovered ? kHoverRate : -kHoverRate) * dt, 0.0f, 1.0f);
}

void CLevel_26_MG2::CMirror::Render()
{
    const auto s = static_cast<std::size_t>(mState);
    if (auto* model = mModels[s].Get<qelgame::CStaticObject3D>(mScene))
    {
        model->Render();
        model->RenderAsOverlay(mHoverLevel);
    }
    if (mLit)
        if (auto* glow = mGlows[s].Get<qelgame::CStaticObject3D>(mScene))
        {
            glow->SetAlpha(1.0f - mScene.mFade);
            glow->Render();
        }
    if (mLit)
        mRay.Render(mScene.RayModel(), mScene.mFade);
}

// --- CLevel_26_MG2 ---

CLevel_26_MG2::CLevel_26_MG2()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { SkipPuzzle(); });
}

int CLevel_26_MG2::UnLoad(int flags)
{
    mMirrors.clear();
    mLightables.clear();
    return CBaseLevel::UnLoad(flags);
}

void CLevel_26_MG2::BackStart()
{
    SetObjectHook(kRayModel, 1);
    mRayModel.Bind(*this, kRayModel);
    if (auto* model = RayModel())
        model->SetAlpha(1.0f);
    mActive = true;
    if (auto* hit = GetTriangleObject(kCrystalHit))
        hit->SetScale(0.9f, 1.0f, 0.9f);
    mCrystal.SetHitObject(kCrystalHit);
    mCrystal.Reset();
    // ResetPuzzle creates the mirrors and reads the mount, so the glows and the source's origin
    // can only be set after it. Glow names follow the order of the Mirror elements in the file:
    // state 0 of the first is S_Zerkalo1_01.
    ResetPuzzle();
    for (std::size_t m = 0; m < mMirrors.size(); ++m)
    {
        std::array<std::wstring, CMirror::kStates> glows;
        for (int k = 0; k < CMirror::kStates; ++k)
        {
            wchar_t name[64];
            std::swprintf(name, 64, L"S_Zerkalo%d_%.2d", static_cast<int>(m) + 1, k + 1);
            glows[static_cast<std::size_t>(k)] = name;
        }
        mMirrors[m]->SetGlows(glows);
    }
    mSource.SetOrigin(mMountX, mMountY, mMountZ);
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"b26_mg2_fake_game_complete") == 1)
    {
        // With this state at 1 the scene opens finished. A false mActive stops the updates, and
        // SetSolved puts the fade at 1, so rays and glows have alpha 0 from the first frame; the
        // completion action is not run again.
        mActive = false;
        SetSolved();
    }
}

void CLevel_26_MG2::ResetPuzzle()
{
    mAccumulator = 0.0f;
    mDelay = mFade = 0.0f;
    mSolved = mSkipped = false;
    // Emptied before loading, since LoadMirrorsInfo destroys the mirrors these pointers refer to.
    mLightables.clear();
    LoadMirrorsInfo();
    for (auto& mirror : mMirrors)
        mLightables.push_back(mirror.get());
    mLightables.push_back(&mCrystal);
    mSource.ResetLength();
    mSource.SetAngleOffset(mIncomingAngle);
    mCrystal.Reset();
}

void CLevel_26_MG2::SkipPuzzle()
{
    if (mSkipped)
        return;
    // Only the mirrors are set here. The light still has to travel to the crystal, and
    // UpdatePuzzle then finds the win and runs the completion as after a normal solution.
    mSkipped = true;
    for (auto& mirror : mMirrors)
        mirror->GoToWinState();
}

void CLevel_26_MG2::SetSolved()
{
    mSolved = mSkipped = true;
    for (auto& mirror : mMirrors)
        mirror->GoToWinState();
    mDelay = mFade = 1.0f;
}

void CLevel_26_MG2::LoadMirrorsInfo()
{
    mMirrors.clear();
    TiXmlDocument doc(kMirrorsFile);
    if (!doc.LoadFile(qelfile::CATEGORY_XML | qelfile::CATEGORY_ANIMATIONS))
    {
        GAME_LOG_ERROR(L"Some error occurred when trying to read %s XML file.", kMirrorsFile);
        return;
    }
    const TiXmlElement* root = doc.FirstChildElementUpper("MirrorsInfo");
    if (!root)
        return;
    // Each default is the member's present value, so a missing attribute changes nothing.
    mIncomingAngle = root->AttributeFloat("IncomingRayAng", mIncomingAngle);
    const float speed = root->AttributeFloat("facRaySpeed", mRaySpeed);
    // A speed below 0 would grow the rays backwards, for ever.
    if (std::isfinite(speed) && speed >= 0.0f)
        mRaySpeed = speed;
    else
        GAME_LOG_WARNING(L"%s: facRaySpeed %f is not a speed; %f is kept.", kMirrorsFile, speed, mRaySpeed);
    mMountX = root->AttributeFloat("MountX", mMountX);
    mMountZ = root->AttributeFloat("MountZ", mMountZ);
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Mirror", nullptr); e;
         e = root->IterateChildrenElementUpper("Mirror", e))
    {
        auto mirror = std::make_unique<CMirror>(*this);
        std::array<std::wstring, CMirror::kStates> models;
        std::array<float, CMirror::kStates> angles{};
        for (int k = 0; k < CMirror::kStates; ++k)
        {
            char attr[16];
            std::snprintf(attr, sizeof attr, "ModelName%d", k);
            models[static_cast<std::size_t>(k)] = e->AttributeUtf8(attr).substr(0, 259);
            std::snprintf(attr, sizeof attr, "Ang%d", k);
            angles[static_cast<std::size_t>(k)] = e->AttributeFloat(attr, 0.0f);
        }
        mirror->SetModels(models);
        mirror->SetAngles(angles);
        mirror->SetHitObject(e->AttributeUtf8("HitModelName").c_str());
        // Reset has to stand here: it restarts the ray with the angles set above, and it clears
        // the state and win state that are read from the file below.
        mirror->Reset();
        if (auto* hit = mirror->HitObject())
        {
            const qelmath::Vec3<float> at = hit->GetPosition3D();
            mirror->Ray().SetOrigin(at.x, at.y, at.z);
        }
        mirror->SetState(e->AttributeInt("State", 0));
        mirror->SetWinState(e->AttributeInt("WinState", 0));
        mMirrors.push_back(std::move(mirror));
    }
}

void CLevel_26_MG2::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!cursor || !mActive)
        return;
    if (!mSolved)
        for (CPicObj* object : mLightables)
            object->Update(dt, cursor);
    mAccumulator += dt;
    // Lights go out only in a frame that has a step to relight them. In a shorter frame
    // OnLitChanged would otherwise find the mirrors dark and cut off their rays.
    if (mAccumulator >= kStep)
        for (CPicObj* object : mLightables)
            object->Unlight();
    while (mAccumulator >= kStep)
    {
        mAccumulator -= kStep;
        mSource.Grow(kStep, mRaySpeed, mLightables);
        for (auto& mirror : mMirrors)
            mirror->GrowRay(kStep, mRaySpeed, mLightables);
        // Passes of no time carry the light down a chain of mirrors within the step.
        for (std::size_t n = 0; n < mMirrors.size(); ++n)
        {
            // One pass carries the light on by at least one mirror, so as many passes as mirrors
            // are enough in whatever order the file lists them. If the light runs through mirrors
            // 3, 2, 1, the first pass brings it to 2 at the latest, the second to 1, and the third
            // from 1 to the crystal.
            mSource.Grow(0.0f, mRaySpeed, mLightables);
            for (auto& mirror : mMirrors)
                mirror->GrowRay(0.0f, mRaySpeed, mLightables);
        }
    }
    for (auto& mirror : mMirrors)
        mirror->OnLitChanged();
    if (mCrystal.IsLit() && !mSolved)
    {
        mSolved = true;
        RunSceneAction(kCompleteAction);
    }
    // After the win one second passes, then another takes the fade from 0 to 1. The rays go on
    // growing meanwhile, but the mirrors no longer take clicks.
    if (mSolved)
    {
        mDelay += dt;
        if (mDelay >= 1.0f)
        {
            mDelay = 1.0f;
            mFade = std::min(1.0f, mFade + dt);
        }
    }
}

int CLevel_26_MG2::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kRayModel) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The base hook is not called for this entry: the ray model serves as a stamp, drawn once for
    // each visible ray with that ray's origin, direction and length.
    for (CPicObj* object : mLightables)
        object->Render();
    mSource.Render(RayModel(), mFade);
    return 0;
}
