/*
 * Draws a shaft model with moving dust on it and lets its brightness wander. Load fills one SPil
 * per dust layer and takes the starting brightness from the alpha of the mesh's material 0. Update
 * moves each layer's drift and walks mBrightness towards a random target; ApplyMaterial then
 * writes the brightness times the outer alpha back to the mesh. Render draws the mesh once plainly
 * and once more per layer, changing texture stage 1 for the dust passes and putting it back
 * afterwards.
 */
#include "src/objects/LuchiPil.h"

#include "engine/base/Result.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectSource.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

CLuchiPil::CLuchiPil(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CLuchiPil::~CLuchiPil()
{
    CLuchiPil::Release();
}

// A source that cannot be read gives E_FAIL, while a model that does not load gives 0 with no
// layers and both range flags 0.
int CLuchiPil::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    SObjectSource source;
    if (!ReadObjectSource(GetRenderSystem(), element, file, source))
        return E_FAIL;
    if (!LoadObjectMesh(source, mMesh, flags, data, L"Load luchi model."))
        return 0;
    qelcore::CRenderSystem* render = source.render;
    // Dust coordinates come from camera-space positions, far outside 0..1: the textures repeat.
    mMesh.SetAllTextureClamp(false);
    const std::wstring dust = element->AttributeUtf8("TexturePil");
    // The bit of value 2 in flags decides how the dust texture is loaded here, and whether
    // Load(int) and UnLoad touch it later.
    if (!dust.empty())
        render->LoadTexture(dust.c_str(), mDust, (flags & 2) ? 1 : 0, 0);

    for (TiXmlElement* p = element->IterateChildrenElementUpper("Pil", nullptr); p;
         p = element->IterateChildrenElementUpper("Pil", p))
    {
        SPil layer;
        layer.du = p->AttributeFloat("du", 0.0f);
        layer.su = p->AttributeFloat("su", 1.0f);
        layer.sv = p->AttributeFloat("sv", 1.0f);
        layer.Speed = p->AttributeFloat("Speed", 0.0f);
        // The scales are written once here; Update rewrites the two cells of row 2 on each step.
        layer.transform.m[0][0] = layer.su;
        layer.transform.m[1][1] = layer.sv;
        layer.transform.m[2][0] = layer.du;
        layer.transform.m[2][1] = layer.drift;
        mLayers.push_back(layer);
    }
    if (TiXmlElement* l = element->FirstChildElementUpper("Luchi"))
    {
        mMinDTime = std::max(0.0f, l->AttributeFloat("MinDTime", 0.0f));
        // The minimum serves as the default maximum, and a smaller maximum is raised to it. Times
        // of 2 and 5 set the range flag; a lone MinDTime of 2 gives 2 and 2 and leaves it 0.
        mMaxDTime = l->AttributeFloat("MaxDTime", mMinDTime);
        if (mMaxDTime < mMinDTime)
            mMaxDTime = mMinDTime;
        mRangeTime = mMaxDTime != mMinDTime ? 1 : 0;
        mMinAlpha = std::max(0.0f, l->AttributeFloat("MinAlpha", 0.0f));
        mMaxAlpha = l->AttributeFloat("MaxAlpha", mMinAlpha);
        if (mMaxAlpha < mMinAlpha)
            mMaxAlpha = mMinAlpha;
        mRangeAlpha = mMaxAlpha != mMinAlpha ? 1 : 0;
        mSpeed = l->AttributeFloat("Speed", mSpeed);
    }
    mSeting = render->GetRenderSetingID(L"MT_LUCHI_PIL");
    SetLocationMatrix3D(mMesh.GetTransform());
    // The whole material is kept, so that ApplyMaterial can change the alphas and leave the other
    // colour values as the model has them. This needs the loaded mesh.
    mMaterial = mMesh.GetD3DMaterial(0);
    mBrightness = mTargetBrightness = mMaterial.Diffuse.a;
    mDirection = 0.0f;
    mAlpha = 1.0f;
    return 0;
}

int CLuchiPil::Update(float dt, qelgame::CMouseCursor*)
{
    for (SPil& layer : mLayers)
    {
        layer.drift -= dt * layer.Speed;
        // One step may cover more than a texture height: keep the offset within one.
        if (layer.drift < -1.0f)
            layer.drift = std::fmod(layer.drift, 1.0f);
        layer.transform.m[2][0] = layer.du;
        layer.transform.m[2][1] = layer.drift;
    }
    // Both ranges are needed for the brightness to wander; otherwise it stays at the material's
    // own alpha.
    if (mRangeTime && mRangeAlpha)
    {
        mClock += dt;
        // mNextChange is 0 after Release, so the first step picks a target without waiting. A new
        // target may come before the old one is reached; the walk then goes on from the present
        // brightness.
        if (mNextChange <= mClock)
        {
            mTargetBrightness = mMinAlpha + (mMaxAlpha - mMinAlpha) * RandomFloat();
            mDirection =
                mBrightness > mTargetBrightness ? -1.0f : (mBrightness < mTargetBrightness ? 1.0f : 0.0f);
            mClock = 0.0f;
            mNextChange = mMinDTime + (mMaxDTime - mMinDTime) * RandomFloat();
        }
        if (mDirection != 0.0f)
        {
            // The step may pass the target, so it is cut there: from 0.5 towards 0.8 at speed 1, a
            // dt of 0.4 gives 0.9, which is stored as 0.8, and the direction of 0 ends the walk.
            mBrightness += dt * mDirection * mSpeed;
            if ((mDirection > 0.0f && mBrightness >= mTargetBrightness) ||
                (mDirection < 0.0f && mBrightness <= mTargetBrightness))
            {
                mBrightness = mTargetBrightness;
                mDirection = 0.0f;
            }
        }
    }
    ApplyMaterial();
    return 0;
}

// Expects mAlpha and mBrightness to be up to date. The empty check lets SetAlpha be called before
// a model is loaded; the alpha is then only stored.
void CLuchiPil::ApplyMaterial()
{
    if (mMesh.IsEmpty())
        return;
    mMaterial.Diffuse.a = mAlpha * mBrightness;
    mMaterial.Ambient.a = mAlpha * mBrightness;
    mMesh.SetD3DMaterial(0, mMaterial);
}

int CLuchiPil::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
        return 0;
    render->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    render->RenderMesh(mMesh, 0, 1);
    render->BindTexture(1, mDust);
    // The dust passes take their coordinates from the camera-space position, so the mesh needs no
    // second set of texture coordinates.
    render->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    render->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    for (const SPil& layer : mLayers)
    {
        render->SetTransform(D3DTS_TEXTURE1, layer.transform);
        render->BindRenderSeting(mSeting, 1, 0, 1);
        render->RenderMeshEx(mMesh, 0, 1, 1, 1, 1);
    }
    // Stage 1 goes back to its own coordinate set with the transform off, else later draws that
    // use this stage would inherit the dust mapping. The last layer's matrix may stay, as it has
    // no effect while the transform is disabled.
    render->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    render->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    return 0;
}

void CLuchiPil::SetAlpha(float alpha)
{
    mAlpha = std::clamp(alpha, 0.0f, 1.0f);
    ApplyMaterial();
}

// The dust texture is handled apart from the mesh, so it is loaded even if the mesh is empty and
// the result is 1.
int CLuchiPil::Load(int flags)
{
    if (flags & 2)
        mDust.Load();
    return mMesh.IsEmpty() ? 1 : mMesh.Load(flags);
}

int CLuchiPil::UnLoad(int flags)
{
    if (flags & 2)
        mDust.UnLoad();
    return mMesh.IsEmpty() ? 1 : mMesh.UnLoad(flags);
}

void CLuchiPil::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (!mMesh.IsEmpty())
        SetLocationMatrix3D(mMesh.GetTransform());
}

// Layers must be cleared because Load appends to them. The speed returns to 1, which is the
// default Load uses when the attribute is absent.
int CLuchiPil::Release()
{
    mLayers.clear();
    mMesh.Release();
    mDust.Release();
    mMinDTime = mMaxDTime = mMinAlpha = mMaxAlpha = 0.0f;
    mRangeTime = mRangeAlpha = 0;
    mClock = mNextChange = 0.0f;
    mDirection = 0.0f;
    mSpeed = 1.0f;
    return qelgame::CBaseGeometryObject::Release();
}
