/*
 * Runs a set of arc models that flash at random and fade, with one glow model answering their
 * flashes. Load turns the xml children into mRecords, whose order is the drawing order; a glow
 * record holds no model and just marks where mGlow is drawn. Update changes alphas and lit flags
 * while mState is 1, and Render draws what is lit. The object's own alpha multiplies each fade
 * value when it is written to a mesh.
 */
#include "src/objects/MolniiElektr.h"

#include "engine/base/Result.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cstring>

CMolniiElektr::CMolniiElektr(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core)
{
    // This zero lasts until the first Release, since Reset sets the count to 1; loading from xml
    // begins with a Release, so CountRender then defaults to 1.
    mCountRender = 0;
}

CMolniiElektr::~CMolniiElektr()
{
    CMolniiElektr::Release();
}

int CMolniiElektr::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Clearing first keeps a second load from appending to the old records, and makes the Reset
    // values the defaults for attributes that are absent below.
    Release();
    if (!element)
    {
        GAME_LOG_ERROR(L"Null xml element.");
        return E_FAIL;
    }
    const std::wstring modelFile = element->AttributeUtf8("NameFile", file ? file : L"");
    mSpeedUnv = std::max(0.0f, element->AttributeFloat("speed_unv", mSpeedUnv));
    mSpeedUnvZasv = std::max(0.0f, element->AttributeFloat("speed_unv_zasv", mSpeedUnvZasv));
    mKoefRand = std::max(0.0f, element->AttributeFloat("koef_rand", mKoefRand));
    // Just the value 1 runs the object, so State="1" starts it at load without a call to Start.
    mState = std::max(0, element->AttributeInt("State", mState));
    mNameSound = element->AttributeUtf8("NameSound");

    for (TiXmlElement* child = element->IterateChildrenElement(nullptr); child;
         child = element->IterateChildrenElement(child))
    {
        // The two kinds of child are told apart by their exact names.
        const char* name = child->Value();
        const bool arc = name && std::strcmp(name, "Molniya") == 0;
        const bool glow = name && std::strcmp(name, "Zasvet") == 0;
        if (!arc && !glow)
            continue;
        const bool hasModel = child->Attributes().FindUpper("NameModel") != nullptr;
        std::unique_ptr<qelgame::CStaticObject3D> model;
        if (hasModel)
        {
            model = LoadStaticModel(GetCore(), modelFile, child->AttributeUtf8("NameModel"), flags | 8, data);
            if (model)
            {
                // A new model starts invisible, in step with the zero lit flag and zero alpha of a
                // new record.
                model->GetMesh()->SetAlphaAll(0.0f);
                model->SetWorldMatrix3D(GetTempMatrix3D());
            }
        }
        if (arc)
        {
            // An arc whose model is missing gets no record. The loops over arcs depend on this:
            // they use r.model without testing it.
            if (!model)
                continue;
            SRecord record;
            record.model = std::move(model);
            mRecords.push_back(std::move(record));
            continue;
        }
        // A later glow replaces an earlier one, which goes with its model.
        mGlow = std::move(model);
        if (mGlow)
        {
            const std::wstring setting = child->AttributeUtf8("Render");
            if (!setting.empty() && GetRenderSystem())
                mGlow->GetMesh()->SetRenderSeting(0, GetRenderSystem()->GetRenderSetingID(setting.c_str()));
            // The current count is the default, so a later glow without CountRender keeps the
            // value an earlier one set.
            mCountRender = child->AttributeInt("CountRender", mCountRender);
        }
        // The place is recorded even when the glow has no model; Render tests mGlow before
        // drawing. Each glow record draws the same final mGlow, so two of them with a count of 3
        // give six draws.
        SRecord record;
        record.kind = EKind::Glow;
        mRecords.push_back(std::move(record));
    }
    return 0;
}

void CMolniiElektr::Darken()
{
    for (SRecord& r : mRecords)
    {
        if (r.kind != EKind::Arc)
            continue;
        r.alpha = 0.0f;
        r.lit = 0;
        r.model->GetMesh()->SetAlphaAll(0.0f);
    }
    mGlowAlpha = 0.0f;
    mGlowLit = 0;
    if (mGlow)
        mGlow->GetMesh()->SetAlphaAll(0.0f);
}

void CMolniiElektr::Start(bool reset)
{
    // Calling Start(false) on a running object leaves flashes in progress as they are.
    if (reset || mState != 1)
        Darken();
    mState = 1;
}

void CMolniiElektr::Stop(int)
{
    Darken();
    mState = 0;
}

void CMolniiElektr::SetAlpha(float alpha)
{
    mAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // When the object is not running the value is just stored; the next flash picks it up.
    if (mState != 1)
        return;
    for (SRecord& r : mRecords)
    {
        // The fade value itself is left alone: an arc faded to 0.5 under an object alpha of 0.5 is
        // shown at 0.25, and returns to 0.5 when the object alpha goes back to 1.
        if (r.kind == EKind::Arc && r.lit)
            r.model->GetMesh()->SetAlphaAll(r.alpha * mAlpha);
    }
    if (mGlow && mGlowLit)
        mGlow->GetMesh()->SetAlphaAll(mGlowAlpha * mAlpha);
}

int CMolniiElektr::Update(float dt, qelgame::CMouseCursor*)
{
    if (mState != 1)
        return 0;
    bool flashed = false;
    for (SRecord& r : mRecords)
    {
        if (r.kind != EKind::Arc)
            continue;
        // The draw is made once per arc per call and is not scaled by dt, so more frequent updates
        // give more flashes. A higher mKoefRand makes them rarer: a draw of 0.7 flashes at 0.5 but
        // not at 0.8. An arc that is still fading can flash again.
        if (mKoefRand < RandomFloat())
        {
            flashed = true;
            r.alpha = 1.0f;
            r.lit = 1;
            r.model->GetMesh()->SetAlphaAll(mAlpha);
            PlayObjectSound(GetCore(), mNameSound);
        }
        else if (r.lit)
        {
            // The speed is alpha lost per unit of dt. With mSpeedUnv 2 and dt 0.25 an arc goes 1,
            // 0.5, 0 and is unlit on the second fading update. The update that flashes does not
            // fade.
            r.alpha -= dt * mSpeedUnv;
            if (r.alpha <= 0.0f)
            {
                r.alpha = 0.0f;
                r.lit = 0;
            }
            r.model->GetMesh()->SetAlphaAll(mAlpha * r.alpha);
        }
    }
    if (!mGlow)
        return 0;
    // One flash or several in the same update have the same effect: the glow returns to full and
    // its fade starts over.
    if (flashed)
    {
        mGlowLit = 1;
        mGlowAlpha = 1.0f;
        mGlow->GetMesh()->SetAlphaAll(mAlpha);
    }
    else if (mGlowLit)
    {
        mGlowAlpha -= dt * mSpeedUnvZasv;
        if (mGlowAlpha <= 0.0f)
        {
            mGlowAlpha = 0.0f;
            mGlowLit = 0;
        }
        mGlow->GetMesh()->SetAlphaAll(mAlpha * mGlowAlpha);
    }
    return 0;
}

int CMolniiElektr::Render()
{
    if (mState != 1)
        return 0;
    for (SRecord& r : mRecords)
    {
        if (r.kind == EKind::Arc)
        {
            if (r.lit)
                r.model->Render();
        }
        else if (mGlow && mGlowLit)
        {
            // A count of zero or less draws no glow, even while it is lit.
            for (int i = 0; i < mCountRender; ++i)
                mGlow->Render();
        }
    }
    return 0;
}

void CMolniiElektr::GetModelNames(std::vector<std::wstring>& names) const
{
    for (const SRecord& r : mRecords)
    {
        if (r.kind == EKind::Arc)
            names.push_back(r.model->GetMesh()->GetNameModel());
    }
    if (mGlow)
        names.push_back(mGlow->GetMesh()->GetNameModel());
}

int CMolniiElektr::Load(int flags)
{
    for (SRecord& r : mRecords)
    {
        // Glow records have no model here; mGlow is handled after the loop.
        if (r.model)
            r.model->Load(flags);
    }
    if (mGlow)
        mGlow->Load(flags);
    return 1;
}

int CMolniiElektr::UnLoad(int flags)
{
    for (SRecord& r : mRecords)
    {
        if (r.model)
            r.model->UnLoad(flags);
    }
    if (mGlow)
        mGlow->UnLoad(flags);
    return 1;
}

void CMolniiElektr::LoadTransformForMesh()
{
    for (SRecord& r : mRecords)
    {
        if (r.model)
            r.model->LoadTransformForMesh();
    }
    if (mGlow)
        mGlow->LoadTransformForMesh();
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
}

void CMolniiElektr::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    for (SRecord& r : mRecords)
    {
        if (r.model)
            r.model->SetWorldMatrix3D(GetTempMatrix3D());
    }
    if (mGlow)
        mGlow->SetWorldMatrix3D(GetTempMatrix3D());
}

int CMolniiElektr::GetArcCount() const
{
    return static_cast<int>(std::count_if(mRecords.begin(), mRecords.end(),
                                          [](const SRecord& r) { return r.kind == EKind::Arc; }));
}

const CMolniiElektr::SRecord* CMolniiElektr::Arc(int arc) const
{
    for (const SRecord& r : mRecords)
    {
        // The short-circuit makes the index count arcs alone. For records arc, glow, arc and index
        // 1, the first arc lowers it to 0, the glow leaves it there, and the third record is
        // returned. A negative or too large index ends in null.
        if (r.kind == EKind::Arc && arc-- == 0)
            return &r;
    }
    return nullptr;
}

bool CMolniiElektr::IsArcLit(int arc) const
{
    const SRecord* r = Arc(arc);
    return r && r->lit;
}

void CMolniiElektr::Reset()
{
    // Dropping the records and the glow destroys the models they own. The values below match the
    // member initialisers in the header.
    mRecords.clear();
    mGlow.reset();
    mSpeedUnv = 1.0f;
    mSpeedUnvZasv = 1.0f;
    mGlowAlpha = 0.0f;
    mKoefRand = 0.5f;
    mGlowLit = 0;
    mCountRender = 1;
    mNameSound.clear();
    mState = 0;
    mAlpha = 1.0f;
}

int CMolniiElektr::Release()
{
    qelgame::CBaseGeometryObject::Release();
    Reset();
    return 0;
}
