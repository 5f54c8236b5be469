// The scene's entries at run time: the per-frame update, the two drawing passes, the run-time flags
// that are not saved, and the timed alpha fades of single entries.

#include "engine/base/StringUtil.h"
#include "engine/gui/GUIForm.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/objects/MaxAnim.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/SharedHelpers.h"

#include <array>
#include <cmath>
#include <string_view>

namespace
{
// Effect entries of the hidden-object scenes that expert players do not get to see.
constexpr std::array<std::wstring_view, 9> kExpertHiddenModels = {
    L"hog_effect",  L"hog_effect2",       L"S_ForHog",          L"S_Zasvet",          L"S_ZasvetHog",
    L"A_zasvetHog", L"S_ForRazgrebalka1", L"S_ForRazgrebalka2", L"razgrebalka_effect"};

// The whole name must match, including case, so "hog_effect3" is not hidden although it starts
// like a listed one.
bool IsExpertHidden(const std::wstring& nameModel)
{
    for (std::wstring_view hidden : kExpertHiddenModels)
    {
        if (nameModel == hidden)
            return true;
    }
    return false;
}

struct SFadeKeyword
{
    std::wstring_view Keyword;
    // 0 fades in from alpha 0 to 1; 1 fades out from 1 to 0 and hides the entry at the end.
    int Direction;
    // The duration when the command names none.
    float DefaultDuration;
};

constexpr std::array<SFadeKeyword, 6> kFadeKeywords = {{
    {L"alpha1+", 0, 1.0f},
    {L"alpha2+", 0, 1.0f},
    {L"alpha+", 0, 1.0f},
    {L"alpha1-", 1, 0.7f},
    {L"alpha2-", 1, 1.0f},
    {L"alpha-", 1, 1.0f},
}};

// The result points into the constant table, so it stays valid and must not be freed. It is null
// for an unknown word.
const SFadeKeyword* FindFadeKeyword(const std::wstring& part)
{
    for (const SFadeKeyword& k : kFadeKeywords)
    {
        if (part == k.Keyword)
            return &k;
    }
    return nullptr;
}

void SetZ(qelcore::CRenderSystem* render, int enable)
{
    if (render)
        render->SetZEnable(enable);
}
} // namespace

// Fades keep plain indexes across frames, so they are checked here before each use in case the
// entry list has become shorter.
bool CBaseBack::IsEntryIndex(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < mObjects.size();
}

// A model name wins over an equal triangle name; -1 means that neither map knows it.
int CBaseBack::IndexByAnyName(const wchar_t* name) const
{
    int index = IndexByModelName(name);
    return index >= 0 ? index : IndexByTriangleName(name);
}

// Disabled is not tested here, so a disabled entry keeps animating although RenderObjects skips
// it. A hidden entry stands still and resumes from the same state.
void CBaseBack::UpdateObjects(float dt)
{
    for (SBackObject& entry : mObjects)
    {
        if (!entry.Visible || !entry.RenderObject || !entry.Update)
            continue;
        // Speed is a turn rate: with dt 0.02 and Speed 0.5 the object turns by 0.01 in this frame.
        if (entry.Speed != 0.0f)
            entry.RenderObject->RotateAxisY(dt * entry.Speed);
        entry.RenderObject->Update(dt, nullptr);
    }
}

void CBaseBack::ApplyBackMatrix()
{
    for (SBackObject& entry : mObjects)
    {
        // Form-owned objects are left out here; the form receives the same matrix itself below.
        if (entry.RenderObject && !entry.FormOwned)
            entry.RenderObject->SetWorldMatrix3D(mBackMatrix);
        if (entry.TriangleObject)
            entry.TriangleObject->SetWorldMatrix3D(mBackMatrix);
    }
    if (mPanelParticles)
        mPanelParticles->SetWorldMatrix3D(mBackMatrix);
    if (mForm)
        mForm->SetWorldMatrix3D(mBackMatrix);
}

// Entries are drawn in list order, and RenderEntry decides which of them belong to this pass.
// Depth testing is switched back off after each entry that asked for it, so the next one does not
// inherit it.
void CBaseBack::RenderObjects(int topPass)
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    for (std::size_t i = 0; i < mObjects.size(); ++i)
    {
        SBackObject& entry = mObjects[i];
        if (!entry.Visible || !entry.RenderObject || entry.Disabled)
            continue;
        const int zEnable = entry.ZEnable;
        if (zEnable)
            SetZ(render, 1);
        RenderEntry(entry, topPass);
        if (zEnable)
            SetZ(render, 0);
    }
}

void CBaseBack::RenderEntry(SBackObject& entry, int topPass)
{
    if (mCurrentProfile.Difficulty == 2 && IsExpertHidden(entry.NameModel))
        return;
    // Modes 2 and 3 go to the top pass, and every other value goes to the base pass. An entry is
    // therefore drawn in one of the two passes, not in both.
    const bool topEntry = entry.RenderMode == 2 || entry.RenderMode == 3;
    if (topEntry != (topPass != 0))
        return;
    // The hook comes before the attachments, so a hooked entry is drawn without its masks.
    if (entry.RenderHook)
    {
        RenderObjectHook(entry);
        return;
    }
    if (!entry.RenderObject)
        return;

    // Attachments are entry indexes resolved now, so an attached object that was deleted or
    // replaced since the line ran is skipped rather than drawn through a stale pointer.
    qelgame::CStaticObject3D* maskA = GetExtraObjectA(entry);
    // Attachment A has priority; B is looked up only when there is no A, so at most one mask is
    // drawn.
    CMaxAnim* maskB = maskA ? nullptr : GetExtraObjectB(entry);
    if (!maskA && !maskB)
    {
        entry.RenderObject->Render();
        return;
    }
    qelcore::CRenderSystem* render = GetRenderSystem();
    // The mask has to be drawn before the object, with depth on for both. Depth is off on return
    // even if the entry has ZEnable set; the caller then just switches it off again.
    SetZ(render, 1);
    if (maskA)
        maskA->RenderTruncateTexture();
    else
        maskB->RenderTruncateTexture();
    entry.RenderObject->Render();
    SetZ(render, 0);
}

// The pass has already been chosen, so modes differ here only in plain (0, 2) or glow (1, 3)
// drawing. Any other mode draws nothing and is handed back as the result.
int CBaseBack::RenderObjectHook(SBackObject& entry)
{
    switch (entry.RenderMode)
    {
    case 0:
    case 2:
        return entry.RenderObject ? entry.RenderObject->Render() : 0;
    case 1:
    case 3:
        return RenderGlow(entry.RenderObject);
    default:
        return entry.RenderMode;
    }
}

void CBaseBack::SetObjectHook(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index >= 0)
        mObjects[index].RenderHook = value;
}

void CBaseBack::SetEntryZEnable(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index >= 0)
        mObjects[index].ZEnable = value;
}

void CBaseBack::SetEntriesRender2D(int value)
{
    for (SBackObject& entry : mObjects)
    {
        if (entry.Render2D && entry.RenderObject)
            entry.RenderObject->SetRender2D(value);
    }
}

// Unlike SetEntriesRender2D, this ignores the entry's Render2D flag and does not change it, so a
// later call for all entries overrides the value on flagged ones.
void CBaseBack::SetEntryRender2D(int index, int value)
{
    if (!IsEntryIndex(index))
        return;
    if (qelgame::CBaseGeometryObject* object = mObjects[index].RenderObject)
        object->SetRender2D(value);
}

void CBaseBack::SetEntryRender2DByName(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index >= 0)
        SetEntryRender2D(index, value);
}

// An entry with a running fade takes this alpha only until the next UpdateAlphaFades, which sets
// its own value again.
int CBaseBack::SetEntriesAlpha(float alpha)
{
    for (SBackObject& entry : mObjects)
    {
        if (entry.RenderObject)
            entry.RenderObject->SetAlpha(alpha);
    }
    if (mPanelParticles)
        mPanelParticles->SetAlpha(alpha);
    return SetGlowIntensity(alpha);
}

// Callers index mObjects with the result after testing only for -1, so the map must be kept in
// step whenever entries are added, removed or moved.
int CBaseBack::IndexByModelName(const wchar_t* name) const
{
    if (!name)
        return -1;
    auto it = mModelIndex.find(name);
    return it == mModelIndex.end() ? -1 : it->second;
}

int CBaseBack::IndexByTriangleName(const wchar_t* name) const
{
    if (!name)
        return -1;
    auto it = mTriangleIndex.find(name);
    return it == mTriangleIndex.end() ? -1 : it->second;
}

qelgame::CBaseGeometryObject* CBaseBack::GetPointObject(const wchar_t* name) const
{
    const int index = IndexByModelName(name);
    return index >= 0 ? mObjects[index].RenderObject : nullptr;
}

void CBaseBack::SetEntryVisible(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index >= 0)
        mObjects[index].Visible = value;
}

void CBaseBack::SetEntryUpdate(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index >= 0)
        mObjects[index].Update = value;
}

void CBaseBack::SetEntryTriVisible(const wchar_t* name, int value)
{
    const int index = IndexByTriangleName(name);
    if (index >= 0)
        mObjects[index].TriVisible = value;
}

// Either name resets both objects of the entry. The scene matrix is set again after each reload,
// with form-owned objects skipped as in ApplyBackMatrix.
void CBaseBack::ResetEntryTransform(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    if (index < 0)
        return;
    SBackObject& entry = mObjects[index];
    if (entry.RenderObject && !entry.FormOwned)
    {
        entry.RenderObject->LoadTransformForMesh();
        entry.RenderObject->SetWorldMatrix3D(mBackMatrix);
    }
    if (entry.TriangleObject)
    {
        entry.TriangleObject->LoadTransformForMesh();
        entry.TriangleObject->SetWorldMatrix3D(mBackMatrix);
    }
}

// The command is a keyword with an optional length after "_": "alpha-_2.5" fades out over 2.5,
// while "alpha1-" alone takes 0.7 from the table. With three or more parts the length is ignored
// and the default stays.
void CBaseBack::StartAlphaFade(int index, const wchar_t* command)
{
    if (!IsEntryIndex(index))
        return;
    // The old fade is dropped before the command is read, so an empty or unknown command cancels
    // it and leaves the alpha where it was. This also keeps at most one fade per entry, which is
    // why the loop can stop at the first match.
    for (std::size_t i = 0; i < mAlphaFades.size(); ++i)
    {
        if (mAlphaFades[i].Index == index)
        {
            mAlphaFades.erase(mAlphaFades.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    std::vector<std::wstring> parts;
    SplitString(command ? command : L"", L"_", parts);
    if (parts.empty())
        return;
    const SFadeKeyword* keyword = FindFadeKeyword(parts[0]);
    if (!keyword)
        return;

    float duration = keyword->DefaultDuration;
    if (parts.size() == 2)
    {
        // A bad length gives 1.0 and not the keyword's default: "alpha1-_0" lasts 1.0, not 0.7.
        // UpdateAlphaFades divides by this value, so it must stay above zero.
        const float given = qelcore::ParseFloatC(parts[1]);
        // No number, zero, a negative or a non-finite length all mean the usual second.
        duration = (std::isfinite(given) && given > 0.0f) ? given : 1.0f;
    }

    SBackObject& entry = mObjects[index];
    SAlphaFade fade;
    fade.Index = index;
    fade.Direction = keyword->Direction;
    fade.Time = 0.0f;
    fade.Duration = duration;
    if (fade.Direction == 0)
    {
        fade.Alpha = 0.0f;
        if (entry.RenderObject)
            entry.RenderObject->SetAlpha(0.0f);
    }
    else
    {
        fade.Alpha = 1.0f;
        if (entry.RenderObject)
            entry.RenderObject->SetAlpha(1.0f);
        // A fade-out needs a visible entry to start from. A fade-in does not touch Visible, so a
        // hidden entry has to be shown separately.
        entry.Visible = 1;
    }
    mAlphaFades.push_back(fade);
}

// At the start of a visit: a fade left from the last visit must not hide or dim an entry now.
void CBaseBack::ClearAlphaFades()
{
    // Visible is not changed, so a fade-out cut short here does not hide its entry.
    for (const SAlphaFade& fade : mAlphaFades)
    {
        if (IsEntryIndex(fade.Index) && mObjects[fade.Index].RenderObject)
            mObjects[fade.Index].RenderObject->SetAlpha(1.0f);
    }
    mAlphaFades.clear();
}

// alphaScale dims the object but not the stored progress. With Duration 2, Time 0.5 and alphaScale
// 0.8, a fade-in has Alpha 0.25 and draws at 0.2; a fade-out has 0.75 and draws at 0.6.
void CBaseBack::UpdateAlphaFades(float dt, float alphaScale)
{
    for (std::size_t i = 0; i < mAlphaFades.size();)
    {
        SAlphaFade& fade = mAlphaFades[i];
        if (!IsEntryIndex(fade.Index))
        {
            mAlphaFades.erase(mAlphaFades.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        SBackObject& entry = mObjects[fade.Index];
        fade.Time += dt;
        // A long frame may overshoot the duration, so the end values are set exactly instead of
        // being computed from Time.
        const bool done = fade.Time >= fade.Duration;
        float objectAlpha = 1.0f;
        if (fade.Direction == 0)
        {
            fade.Alpha = done ? 1.0f : fade.Time / fade.Duration;
            objectAlpha = alphaScale * fade.Alpha;
        }
        else
        {
            fade.Alpha = done ? 0.0f : 1.0f - fade.Time / fade.Duration;
            // Opaque again once hidden, so the object is not invisible when it is shown next.
            objectAlpha = done ? 1.0f : alphaScale * fade.Alpha;
            if (done)
                entry.Visible = 0;
        }
        if (entry.RenderObject)
            entry.RenderObject->SetAlpha(objectAlpha);
        // Erasing comes last because fade refers into this vector. The next fade then moves into
        // slot i, so i advances only when nothing was erased.
        if (done)
            mAlphaFades.erase(mAlphaFades.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Either pointer may be null. The first system follows the scene's matrix and alpha from now on;
// the second is fixed to the identity matrix here, and ApplyBackMatrix leaves it alone.
void CBaseBack::BorrowPanelParticles(qelgame::CParticleSystem* first, qelgame::CParticleSystem* second)
{
    mPanelParticles = first;
    mPanelParticles2 = second;
    if (mPanelParticles)
        mPanelParticles->Clear();
    if (mPanelParticles2)
    {
        mPanelParticles2->Clear();
        mPanelParticles2->SetWorldMatrix3D(qelmath::Mat4<float>::Identity());
    }
}
