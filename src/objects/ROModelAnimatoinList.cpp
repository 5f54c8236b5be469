/*
 * Switches between a still model and a set of animations by means of one index, mCurrent, where -1
 * stands for the still model. Load fills the slots, Update counts mWait down and picks a slot, and
 * PlayCurrent starts it or falls back to -1. PlayClick takes the same path with a fixed slot.
 * Render draws either the still model or the current animation, not both.
 */
#include "src/objects/ROModelAnimatoinList.h"

#include "engine/base/GameRand.h"
#include "engine/core/GameCore.h"
#include "engine/objects/ModelAnimationManager.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

namespace
{
// The names are fixed text fields of 75 characters with their end.
constexpr std::size_t kNameMax = 74;
} // namespace

CROModelAnimatoinList::CROModelAnimatoinList(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROModelAnimatoinList::~CROModelAnimatoinList()
{
    CROModelAnimatoinList::Release();
}

int CROModelAnimatoinList::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Neither Release nor the other Load clears this flag, so after Stop(2) only a new XML Load
    // lets Update run again.
    mStopped = 0;
    if (!element)
        return 0;
    const std::wstring sceneFile = file ? file : L"";
    const int smooth = element->AttributeInt("Smooth", 0);

    bool havePosition = false;
    qelmath::Vec3<float> position{0, 0, 0};
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (TiXmlElement* pos = element->FirstChildElementUpper("Pos"); pos && render)
    {
        if (pos->Attributes().FindUpper("NameModel"))
        {
            const std::wstring name = pos->AttributeUtf8("NameModel");
            qelmath::Mat4<float> m = qelmath::Mat4<float>::Identity();
            qelmath::AABBox3<float> box;
            // Both lookups must succeed, or the models keep the position they were loaded with.
            if (render->GetMatrixTransform(sceneFile.c_str(), name.c_str(), m) &&
                render->GetAABBox(sceneFile.c_str(), name.c_str(), box))
            {
                havePosition = true;
                // Row 3 of the matrix holds the translation.
                position = {m.m[3][0], m.m[3][1], m.m[3][2]};
            }
        }
    }
    if (TiXmlElement* model = element->FirstChildElementUpper("Model"))
    {
        if (model->Attributes().FindUpper("NameModel"))
            mStill = LoadStaticModel(GetCore(), model->AttributeUtf8("FileModel", sceneFile),
                                     model->AttributeUtf8("NameModel"), flags | 8, data);
        // The bounds of the random wait between animations, used by NextWait.
        mT1 = model->AttributeFloat("T1", mT1);
        mT2 = model->AttributeFloat("T2", mT2);
    }

    mCount = 0;
    int skipped = 0;
    for (TiXmlElement* anim = element->IterateChildrenElementUpper("Anim", nullptr); anim;
         anim = element->IterateChildrenElementUpper("Anim", anim))
    {
        if (mCount >= kMaxAnimations)
        {
            // The loop runs on past the limit just to count: 13 Anim elements load 10 and report
            // 3.
            ++skipped;
            continue;
        }
        // The slot is taken even if its animation fails to load, so names, animations and
        // mClickIndex keep the same numbering. A random pick may then hit an empty slot, which
        // PlayCurrent handles.
        const int i = mCount++;
        mNames[i] = anim->AttributeUtf8("Name");
        if (mNames[i].size() > kNameMax)
            mNames[i].resize(kNameMax);
        const std::wstring animFile = anim->AttributeUtf8("File");
        qelgame::CGameCore* core = GetCore();
        // The animation file goes to the manager before LoadAnimation below asks for a clip by
        // name.
        if (!animFile.empty() && core && core->GetAnimModelManager())
            core->GetAnimModelManager()->Load(animFile.c_str());
        // If several elements carry a nonzero Click, the last one sets both mode and index.
        if (const int click = anim->AttributeInt("Click", 0); click != 0)
        {
            mClickMode = click;
            mClickIndex = i;
        }
        mAnimations[i] = std::make_unique<qelgame::CModelAnimation3D>(core);
        if (mAnimations[i]->LoadAnimation(mNames[i].c_str(), 3, nullptr) < 0)
            mAnimations[i].reset();
    }
    if (skipped > 0)
        GAME_LOG_WARNING(L"ROModelAnimatoinList: %d Anim elements beyond the first %d are left out.", skipped,
                         kMaxAnimations);

    if (havePosition)
    {
        // The flag is the reverse of Smooth, and it is applied only when a position was found.
        const int render2D = smooth == 0 ? 1 : 0;
        if (mStill)
        {
            mStill->SetPosition3D(position);
            mStill->SetRender2D(render2D);
        }
        for (auto& a : mAnimations)
        {
            if (!a)
                continue;
            a->SetPosition3D(position);
            a->SetRender2D(render2D);
        }
    }
    // Hands the current placement to the models just created.
    UpdateTempMatrix();
    return 0;
}

float CROModelAnimatoinList::NextWait() const
{
    // With T1 = 1, T2 = 2 and a random of 0.25 the wait is 1.25.
    return mT1 + (mT2 - mT1) * RandomFloat();
}

qelgame::CModelAnimation3D* CROModelAnimatoinList::GetAnimation(int i) const
{
    // The range test lets callers pass mCurrent even when it is -1; they get null.
    return i >= 0 && i < kMaxAnimations ? mAnimations[i].get() : nullptr;
}

// Starts the slot in mCurrent, which the caller must set first. Both callers also renew mWait
// beforehand, so a failed start waits a full turn instead of trying again on the next frame.
void CROModelAnimatoinList::PlayCurrent()
{
    // An empty slot (an animation that did not load, or no click animation) hands back at once.
    qelgame::CModelAnimation3D* a = GetAnimation(mCurrent);
    if (!a)
    {
        mCurrent = -1;
        return;
    }
    // A clip that cannot play (a model without one) would never end: the still model returns.
    if (a->Play(mNames[mCurrent].c_str(), 1, 0, 0.0f, nullptr, nullptr) < 0)
        mCurrent = -1;
}

int CROModelAnimatoinList::Update(float dt, qelgame::CMouseCursor*)
{
    if (mStopped)
        return 0;
    // While an animation plays, mWait stands still, so the pause is measured from the end of the
    // clip.
    if (mCurrent >= 0)
    {
        qelgame::CModelAnimation3D* a = GetAnimation(mCurrent);
        if (!a)
        {
            mCurrent = -1;
            return 0;
        }
        a->Update(dt, nullptr);
        if (a->IsState() == qelgame::E_STATE_ANIMATION_END)
            mCurrent = -1;
        return 0;
    }
    mWait -= dt;
    // The test of mCount also protects the remainder below from a division by zero.
    if (mWait < 0.0f && mCount > 0)
    {
        mWait = NextWait();
        mCurrent = qelcore::GameRand() % mCount;
        // Draws again until the pick is not the click animation: with 3 slots and click index 1
        // the result is 0 or 2. With a single slot the loop could never end, hence mCount > 1.
        if (mClickMode == 2 && mCount > 1)
        {
            while (mCurrent == mClickIndex)
                mCurrent = qelcore::GameRand() % mCount;
        }
        PlayCurrent();
    }
    return 0;
}

void CROModelAnimatoinList::PlayClick()
{
    // An animation already playing is not stopped; it is simply no longer updated or drawn once
    // mCurrent changes.
    mCurrent = mClickIndex;
    mWait = NextWait();
    PlayCurrent();
}

int CROModelAnimatoinList::Render()
{
    if (mCurrent < 0)
    {
        if (mStill)
            mStill->Render();
        return 0;
    }
    if (qelgame::CModelAnimation3D* a = GetAnimation(mCurrent))
        a->Render();
    return 0;
}

void CROModelAnimatoinList::Stop(int mode)
{
    // Other modes are ignored.
    if (mode != 2)
        return;
    // Update does nothing from here on, but mCurrent is kept, so Render goes on drawing whatever
    // was shown.
    mStopped = 1;
    for (auto& a : mAnimations)
    {
        if (a)
            a->Stop(0);
    }
}

void CROModelAnimatoinList::SetAlpha(float alpha)
{
    // The still model takes its alpha through its mesh, the animations through their own SetAlpha;
    // empty slots are skipped.
    if (mStill)
        mStill->GetMesh()->SetAlphaAll(alpha);
    for (auto& a : mAnimations)
    {
        if (a)
            a->SetAlpha(alpha);
    }
}

void CROModelAnimatoinList::UpdateTempMatrix()
{
    // The base goes first, so the still model and each animation get the placement as it stands
    // after that update. All of them get it, not just the one shown, so a switch needs no further
    // setup.
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mStill)
        mStill->SetWorldMatrix3D(GetPlacementMatrix3D());
    for (auto& a : mAnimations)
    {
        if (a)
            a->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
}

int CROModelAnimatoinList::Load(int flags)
{
    if (mStill)
        return mStill->Load(flags);
    for (auto& a : mAnimations)
    {
        if (a)
            a->Load(flags);
    }
    mWait = RandomFloat() * NextWait();
    mCurrent = -1;
    return 1;
}

int CROModelAnimatoinList::UnLoad(int flags)
{
    if (mStill)
        return mStill->UnLoad(flags);
    for (auto& a : mAnimations)
    {
        if (a)
            a->UnLoad(flags);
    }
    return 1;
}

void CROModelAnimatoinList::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    if (mStill)
        names.push_back(mStill->GetMesh()->GetNameModel());
}

int CROModelAnimatoinList::Release()
{
    mStill.reset();
    for (auto& a : mAnimations)
        a.reset();
    for (auto& n : mNames)
        n.clear();
    mCount = 0;
    // Back to the still state, so that no index points at an emptied slot.
    mCurrent = -1;
    return qelgame::CBaseGeometryObject::Release();
}
