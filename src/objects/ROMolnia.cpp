/*
 * Runs a repeating lightning strike from one clock, mClock, which counts from 0 to a random cycle
 * length. When the clock passes mCycle, Update plays a random sound, sets it back to 0 and rolls
 * the next length and brightness. Render keeps no state of its own: it picks the phases from the
 * clock and draws the models with matching alphas, then nothing until the next strike. Load must
 * roll a cycle before it can place the clock within it.
 */
#include "src/objects/ROMolnia.h"

#include "engine/base/GameRand.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>

namespace
{
// The sound names are fixed text fields of 30 characters with their end.
constexpr std::size_t kSoundNameMax = 29;
// The L key forces a strike (it went up this frame).
constexpr int kStrikeKey = 76;

// The phases of a strike in clock units; every bound is strict.
constexpr float kStrikeEnd = 0.2f;
// At exactly 0.43 neither flash is drawn, which does not show, since both curves are 0 there.
constexpr float kFlashEnd = 0.43f;
constexpr float kSecondFlashEnd = 0.57f;
constexpr float kAfterglowEnd = 0.8f;
} // namespace

CROMolnia::CROMolnia(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROMolnia::~CROMolnia()
{
    CROMolnia::Release();
}

int CROMolnia::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    if (!element)
        return 0;
    const std::wstring modelFile = file ? file : L"";
    if (TiXmlElement* base = element->FirstChildElementUpper("BaseProperties"))
    {
        mTime1 = base->AttributeFloat("Time1", mTime1);
        mTime2 = base->AttributeFloat("Time2", mTime2);
        mAlpha1 = base->AttributeFloat("Alpha1", mAlpha1);
        mAlpha2 = base->AttributeFloat("Alpha2", mAlpha2);
        mTimeKoef = base->AttributeFloat("TimeKoef", mTimeKoef);
    }
    // Sounds beyond kMaxSounds are left out without a warning.
    for (TiXmlElement* s = element->IterateChildrenElementUpper("Sound", nullptr);
         s && mSoundCount < kMaxSounds; s = element->IterateChildrenElementUpper("Sound", s))
    {
        std::wstring name = s->AttributeUtf8("File");
        if (name.size() > kSoundNameMax)
            name.resize(kSoundNameMax);
        mSounds[mSoundCount++] = name;
    }
    qelcore::CRenderSystem* render = GetRenderSystem();
    for (TiXmlElement* o = element->IterateChildrenElementUpper("Obj", nullptr); o;
         o = element->IterateChildrenElementUpper("Obj", o))
    {
        // Counts each Obj, even those beyond the limit, for the warning below. So mModelCount can
        // exceed the array size and must be capped before it serves as a loop bound, as Render
        // does.
        const int i = mModelCount++;
        if (i >= kMaxModels)
            continue;
        // An Obj without Model leaves its slot null but still stores its alpha and bolt flag, so
        // the indices follow the order of the elements.
        if (o->Attributes().FindUpper("Model"))
            mModels[i] = LoadStaticModel(GetCore(), modelFile, o->AttributeUtf8("Model"), flags | 8, data);
        if (mModels[i])
        {
            if (qelcore::StrICmpAscii(o->AttributeUtf8("Type"), L"Overlay") == 0 && render)
            {
                qelcore::CMesh& mesh = *mModels[i]->GetMesh();
                const int id = render->GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY");
                // The overlay setting has to reach each submesh, as it is stored per submesh.
                for (int k = 0; k < mesh.GetSubMeshCount(); ++k)
                    mesh.SetRenderSeting(k, id);
                mModels[i]->SetRender2D(0);
            }
            mModels[i]->SetWorldMatrix3D(GetPlacementMatrix3D());
        }
        mModelAlpha[i] = o->AttributeFloat("Alpha", mModelAlpha[i]);
        mBolt[i] = o->AttributeInt("IsMoln", mBolt[i]);
    }
    if (mModelCount > kMaxModels)
        GAME_LOG_WARNING(L"ROMolnia: %d Obj elements; only the first %d are used.", mModelCount, kMaxModels);
    NewCycle();
    // The first strike comes after a random part of the cycle: a cycle of 6 and a random of 0.25
    // start the clock at 1.5. A start below 0.8 shows the rest of a strike without sound, since
    // sounds play only when the clock wraps.
    mClock = RandomFloat() * mCycle;
    return 0;
}

void CROMolnia::NewCycle()
{
    // Length and brightness are rolled together and hold for the whole cycle: times 4 and 10 with
    // a random of 0.5 give 7.
    mCycle = mTime1 + (mTime2 - mTime1) * RandomFloat();
    mIntensity = mAlpha1 + (mAlpha2 - mAlpha1) * RandomFloat();
}

int CROMolnia::Update(float dt, qelgame::CMouseCursor*)
{
    qelgame::CGameCore* core = GetCore();
    qelcore::CInputSystem* input = core ? core->GetInput() : nullptr;
    // Moves the clock to the very end of the cycle; the step below then carries it over, provided
    // that step is above 0.
    if (input && input->IsVKey(kStrikeKey, 4) && mSoundCount > 0)
        mClock = mCycle;
    // mTimeKoef scales the whole strike: at 2 the 0.8 units of its phases pass in 0.4 of dt.
    mClock += mTimeKoef * dt;
    if (mCycle < mClock)
    {
        if (mSoundCount > 0)
            PlayObjectSound(core, mSounds[qelcore::GameRand() % mSoundCount]);
        // The overshoot is dropped, so each strike begins at its first phase, and NewCycle gives
        // it a fresh brightness.
        mClock = 0.0f;
        NewCycle();
    }
    return 0;
}

void CROMolnia::Draw(int i, float alpha)
{
    if (!mModels[i])
        return;
    // The alpha is set right before each draw because one frame may draw the same model twice with
    // different values.
    mModels[i]->GetMesh()->SetAlphaAll(alpha);
    mModels[i]->Render();
}

int CROMolnia::Render()
{
    const int n = std::min(mModelCount, kMaxModels);
    const float t = mClock;
    const float o = mAlpha;
    const float k = mIntensity;
    // This phase overlaps the first flash: below 0.2 each model is drawn here at mAlpha alone and
    // again below with the flash's alpha.
    if (t < kStrikeEnd)
    {
        for (int j = 0; j < n; ++j)
            Draw(j, o);
    }
    if (t < kFlashEnd)
    {
        const float u = t / kFlashEnd;
        // A parabola that is 0 at both ends and 1 in the middle, at t = 0.215; u = 0.25 gives
        // 0.75.
        const float f = 4.0f * u * (1.0f - u);
        for (int j = 0; j < n; ++j)
        {
            // The fourth model (the bolt's core) reaches full brightness sooner.
            const float fj = j == 3 ? std::min(1.0f, 2.0f * f) : f;
            // For j = 3 the factor stays at 1 from t of about 0.063 to 0.367, where f is at least
            // 0.5.
            Draw(j, mModelAlpha[j] * fj * k * o);
        }
    }
    if (kFlashEnd < t && t < kSecondFlashEnd)
    {
        const float v = (t - kFlashEnd) / (kSecondFlashEnd - kFlashEnd);
        // The same curve over a shorter span, with its peak at t = 0.5 and no boost for the fourth
        // model.
        const float g = 4.0f * v * (1.0f - v);
        for (int j = 0; j < n; ++j)
            Draw(j, mModelAlpha[j] * g * k * o);
    }
    if (kSecondFlashEnd < t && t < kAfterglowEnd)
    {
        // Falls in a straight line from 0.5 to 0: at t = 0.685 it is 0.25. Only models flagged by
        // IsMoln still glow.
        const float h = (1.0f - (t - kSecondFlashEnd) / (kAfterglowEnd - kSecondFlashEnd)) * 0.5f;
        for (int j = 0; j < n; ++j)
        {
            if (mBolt[j])
                Draw(j, mModelAlpha[j] * h * k * o);
        }
    }
    return 0;
}

qelgame::CStaticObject3D* CROMolnia::GetModel(int i) const
{
    return i >= 0 && i < kMaxModels ? mModels[i].get() : nullptr;
}

void CROMolnia::GetModelNames(std::vector<std::wstring>& names) const
{
    names.clear();
    for (const auto& m : mModels)
    {
        // Empty slots are skipped, so a name's place in the list need not match its model index.
        if (m)
            names.push_back(m->GetMesh()->GetNameModel());
    }
}

void CROMolnia::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (auto& m : mModels)
    {
        if (m)
            m->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
}

int CROMolnia::Load(int flags)
{
    for (auto& m : mModels)
    {
        if (m)
            m->Load(flags);
    }
    return 1;
}

int CROMolnia::UnLoad(int flags)
{
    for (auto& m : mModels)
    {
        if (m)
            m->UnLoad(flags);
    }
    // No record is kept of which sound Update started, so each loaded name is stopped.
    for (int i = 0; i < mSoundCount; ++i)
        StopObjectSound(GetCore(), mSounds[i], 0.5f);
    return 1;
}

int CROMolnia::Release()
{
    for (auto& m : mModels)
        m.reset();
    // With both counts at 0 the next Load fills the arrays from the first slot again.
    mModelCount = 0;
    mSoundCount = 0;
    return qelgame::CBaseGeometryObject::Release();
}
