/*
 * Draws a stream as one mesh, rendered once for each scrolling texture layer. It runs through
 * phases: 0 grows the length, 1 the width, 2 holds the full stream and 3 narrows and fades it,
 * after which -1 means off. SetState enters a phase, and Update moves through them by the times
 * read in Load. Both end in Refresh, which turns length, width and fade into the world matrix and
 * the material's alpha that Render uses.
 */
#include "src/objects/Struya.h"

#include "engine/base/Result.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectSource.h"
#include "src/shell/GameLog.h"

#include <algorithm>

CStruya::CStruya(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CStruya::~CStruya()
{
    CStruya::Release();
}

int CStruya::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    // Clears the layers and puts the state to off, so a repeated load does not pile up layers and
    // a failed one draws nothing.
    Release();
    SObjectSource source;
    if (!ReadObjectSource(GetRenderSystem(), element, file, source))
        return E_FAIL;
    if (!LoadObjectMesh(source, mMesh, flags, data, L"Load struya model."))
        return 0;
    qelcore::CRenderSystem* render = source.render;
    mTimeBegin = element->AttributeFloat("TimeBegin", 0.0f);
    mTime = element->AttributeFloat("Time", 0.0f);
    mTimeEnd = element->AttributeFloat("TimeEnd", 0.0f);
    mTimeScale = element->AttributeFloat("TimeScale", 0.0f);
    int state = element->AttributeInt("State", -1);
    // Phase 3, the ending, is not accepted as a starting state; such values leave the stream off.
    if (state < -1 || state > 2)
        state = -1;
    for (TiXmlElement* s = element->IterateChildrenElementUpper("Struya", nullptr); s;
         s = element->IterateChildrenElementUpper("Struya", s))
    {
        SLayer layer;
        layer.dv = s->AttributeFloat("dv", 0.0f);
        layer.speed = s->AttributeFloat("Speed", 0.0f);
        // Two-component texture coordinates are transformed as (u, v, 1), so the third row holds
        // the shift, here along v.
        layer.texture.m[2][1] = layer.dv;
        mLayers.push_back(layer);
    }
    // The layers scroll past the texture's edge: it repeats.
    mMesh.SetAllTextureClamp(false);
    mMeshTransform = mMesh.GetTransform();
    mDrawing = mMeshTransform * GetTempMatrix3D();
    mMaterial = mMesh.GetD3DMaterial(0);
    mSeting = render->GetRenderSetingID(L"MT_STRUYA");
    mFileState = state;
    if (state != -1)
        SetState(1, state, 1);
    return 0;
}

// With immediate set, or when the stream is off, phases 0 to 2 start at once with their own sizes.
// Otherwise they affect just a stream that is ending: it goes back to phase 0 and grows again from
// its present size, so nothing jumps. Asking a stream that is off to end does nothing unless
// immediate is set.
void CStruya::SetState(int keep, int phase, int immediate)
{
    mKeep = keep;
    const bool now = immediate != 0 || mState == -1;
    switch (phase)
    {
    case 0:
        if (now)
        {
            mState = 0;
            mLength = 0.2f;
            mWidth = 0.5f;
            mFade = 0.0f;
        }
        else if (mState == 3)
            mState = 0;
        break;
    case 1:
        if (now)
        {
            mState = 1;
            mLength = 1.0f;
            mWidth = 0.5f;
            mFade = 1.0f;
        }
        else if (mState == 3)
            mState = 0;
        break;
    case 2:
        if (now)
        {
            mLength = mWidth = mFade = 1.0f;
            mState = 2;
        }
        else if (mState == 3)
            mState = 0;
        break;
    case 3:
        if (immediate)
        {
            mLength = mWidth = mFade = 1.0f;
            mState = 3;
        }
        else if (mState == -1)
            return;
        else
            mState = 3;
        break;
    default:
        break;
    }
    mTimer = 0.0f;
    Refresh();
}

void CStruya::Stop(int mode)
{
    // With a mode other than 0 this is all that happens: the stream is no longer held, so phase 2
    // runs out after its time and the ending follows.
    mKeep = 0;
    if (mode != 0)
        return;
    // The scene stops every object when it starts; a stream the scene file switches on must stay
    // on, so a full stop returns to that state.
    mState = -1;
    if (mFileState != -1 && !mMesh.IsEmpty())
        SetState(1, mFileState, 1);
}

int CStruya::Update(float dt, qelgame::CMouseCursor*)
{
    if (mState == -1)
        return 0;
    switch (mState)
    {
    case 0:
        if (mTimeBegin > 0.0f)
        {
            // The share of TimeBegin that has passed. From a length of 0.2, a TimeBegin of 2
            // seconds takes 1.6 to reach full length, while the fade, five times as fast, is
            // complete after 0.4.
            const float d = dt / mTimeBegin;
            mLength += d;
            // Without a TimeScale phase 1 does no widening, so the width grows here along with the
            // length.
            if (mTimeScale == 0.0f)
                mWidth = std::min(1.0f, mWidth + d);
            mFade = std::min(1.0f, mFade + 5.0f * d);
            if (mLength >= 1.0f)
            {
                mLength = 1.0f;
                mFade = 1.0f;
                mState = 1;
            }
        }
        else
        {
            mLength = 1.0f;
            mFade = 1.0f;
            if (mTimeScale != 0.0f)
                mState = 1;
            else
            {
                mState = 2;
                mWidth = 1.0f;
            }
            mTimer = 0.0f;
        }
        break;
    case 1:
        // From a width of 0.5 this lasts half of TimeScale. A TimeScale not above 0 is not divided
        // by and goes straight to the full width.
        if (mTimeScale > 0.0f)
            mWidth += dt / mTimeScale;
        if (mTimeScale <= 0.0f || mWidth >= 1.0f)
        {
            mWidth = 1.0f;
            mState = 2;
            mTimer = 0.0f;
        }
        break;
    case 2:
        mTimer += dt;
        if (mTimer >= mTime)
        {
            mTimer = 0.0f;
            // A held stream starts its time over and stays in phase 2.
            if (mKeep != 1)
                mState = 3;
        }
        break;
    case 3:
        if (mTimeEnd > 0.0f)
        {
            // The width falls from 1 to 0.1 in nine tenths of TimeEnd. The fade waits until 0.2
            // and then runs ten times as fast, so it is gone by the time the width reaches 0.1.
            const float c = dt / mTimeEnd;
            if (mWidth <= 0.2f)
                mFade = std::max(0.0f, mFade - 10.0f * c);
            mWidth -= c;
        }
        if (mTimeEnd <= 0.0f || mWidth <= 0.1f)
        {
            mState = -1;
            mWidth = 0.1f;
            mFade = 0.0f;
            mTimer = 0.0f;
        }
        break;
    default:
        break;
    }
    if (mState >= 0 && mState <= 3)
    {
        for (SLayer& layer : mLayers)
        {
            layer.dv -= dt * layer.speed;
            // The texture repeats, so shifting by a whole one is not seen and keeps the offset
            // small.
            if (layer.dv <= -1.0f)
                layer.dv += 1.0f;
            layer.texture.m[2][1] = layer.dv;
        }
    }
    Refresh();
    return 0;
}

// Rows 0 and 2 are the model's own x and z axes, scaled here by width and length. The translation
// row is untouched, so the stream grows from the model's origin and stays attached there.
void CStruya::UpdateDrawing()
{
    qelmath::Mat4<float> m = mMeshTransform;
    for (int j = 0; j < 4; ++j)
    {
        m.m[0][j] *= mWidth;
        m.m[2][j] *= mLength;
    }
    mDrawing = m * GetTempMatrix3D();
}

void CStruya::Refresh()
{
    UpdateDrawing();
    // The matrix is brought up to date even without a mesh, but the material needs one.
    if (mMesh.IsEmpty())
        return;
    mMaterial.Diffuse.a = mAlpha * mFade;
    mMaterial.Ambient.a = mAlpha * mFade;
    mMesh.SetD3DMaterial(0, mMaterial);
}

int CStruya::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (mState == -1 || !render)
        return 0;
    render->SetTransform(D3DTS_WORLD, mDrawing);
    // Makes stage 0 apply the layer's matrix to its coordinates. It is switched off again after
    // the loop, or later draws would have their textures shifted as well.
    render->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    for (const SLayer& layer : mLayers)
    {
        render->SetTransform(D3DTS_TEXTURE0, layer.texture);
        render->BindRenderSeting(mSeting, 1, 0, 1);
        render->RenderMeshEx(mMesh, 0, 1, 1, 1, 1);
    }
    render->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    return 0;
}

void CStruya::SetAlpha(float alpha)
{
    mAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // Update ends in Refresh, which writes the alpha into the material. While the stream is off,
    // the value waits in mAlpha for the next SetState.
    Update(0.0f, nullptr);
}

int CStruya::Load(int flags)
{
    if (!mMesh.IsEmpty())
        mMesh.Load(flags);
    return 1;
}

int CStruya::UnLoad(int flags)
{
    if (!mMesh.IsEmpty())
        mMesh.UnLoad(flags);
    return 1;
}

void CStruya::LoadTransformForMesh()
{
    qelgame::CBaseGeometryObject::LoadTransformForMesh();
    if (!mMesh.IsEmpty())
    {
        // The mesh's transform is read again because the drawing matrix is built from this copy.
        mMeshTransform = mMesh.GetTransform();
        UpdateDrawing();
    }
}

void CStruya::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    // Scaled as the phase has it, so that a draw before the next update shows the same stream.
    UpdateDrawing();
}

// Load depends on these defaults, as it sets neither the sizes nor the fade itself unless the
// element gives a State.
int CStruya::Release()
{
    mLayers.clear();
    mMesh.Release();
    mTimeBegin = mTimeEnd = mTimeScale = mTime = 0.0f;
    mLength = mWidth = 1.0f;
    mState = -1;
    mKeep = 0;
    mFade = 0.0f;
    mTimer = 0.0f;
    mAlpha = 1.0f;
    mFileState = -1;
    mMeshTransform = qelmath::Mat4<float>::Identity();
    return qelgame::CBaseGeometryObject::Release();
}
