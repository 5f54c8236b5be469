/*
 * Scrolls the texture of one model by adding an offset to its texture coordinates while drawing,
 * without touching the mesh. Load reads speeds, starting offset and play state, Update moves the
 * offset while the play state is 1, and Render sets the offset as a texture matrix around the
 * draw. Pause and Stop only change the state, so the model is still drawn with its last offset.
 */
#include "src/objects/ROMoveTexture.h"

#include "engine/render/D3DCompat.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"

namespace
{
// Kept within -1..1: the texture repeats, so a whole width more or less shows the same picture.
float Wrap(float offset)
{
    // Takes off one width at most: 1.3 becomes 0.3. The range therefore holds as long as a single
    // step is no longer than one width.
    if (offset > 1.0f)
        offset -= 1.0f;
    else if (offset < -1.0f)
        offset += 1.0f;
    return offset;
}

float Read(const TiXmlElement* e, const char* name, float value)
{
    return e->AttributeFloat(name, value);
}
} // namespace

CROMoveTexture::CROMoveTexture(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROMoveTexture::~CROMoveTexture()
{
    CROMoveTexture::Release();
}

int CROMoveTexture::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    if (!element)
        return 0;
    const std::wstring modelFile = element->AttributeUtf8("FileModel", file ? file : L"");
    if (element->Attributes().FindUpper("NameModel"))
        mModel = LoadStaticModel(GetCore(), modelFile, element->AttributeUtf8("NameModel"), flags | 8, data);
    // Two spellings of each speed are accepted. The later read uses the earlier value as its
    // default, so Vu and Vv win over Vx and Vy when both are given.
    mSpeedU = Read(element, "Vx", mSpeedU);
    mSpeedV = Read(element, "Vy", mSpeedV);
    mSpeedU = Read(element, "Vu", mSpeedU);
    mSpeedV = Read(element, "Vv", mSpeedV);
    mDx = Read(element, "Dx", mDx);
    mDy = Read(element, "Dy", mDy);
    if (element->Attributes().FindUpper("Alpha"))
    {
        mAlpha = Read(element, "Alpha", mAlpha);
        if (mModel)
            mModel->GetMesh()->SetAlphaAll(mAlpha);
    }
    mInfinity = element->AttributeInt("Infinity", mInfinity);
    // With Infinity 0 the texture stands still until Play is called, but an explicit Play
    // attribute is read afterwards and overrides this.
    if (mInfinity == 0)
        mPlayState = 2;
    mPlayState = element->AttributeInt("Play", mPlayState);
    mAsOverlay = element->AttributeInt("AsOverlay", mAsOverlay);
    if (mModel)
    {
        const std::wstring material = element->AttributeUtf8("Material");
        if (!material.empty() && GetRenderSystem())
            mModel->GetMesh()->SetRenderSeting(0, GetRenderSystem()->GetRenderSetingID(material.c_str()));
        TakeOverPlacement(*this, *mModel);
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
        mModel->SetRender2D(0);
        // The offset pushes coordinates outside 0..1, so the texture has to repeat rather than
        // clamp to its edge.
        mModel->GetMesh()->SetAllTextureClamp(false);
    }
    mOffsetU = mDx;
    mOffsetV = mDy;
    return 0;
}

int CROMoveTexture::Update(float dt, qelgame::CMouseCursor*)
{
    if (mPlayState != 1)
        return 0;
    mOffsetU = Wrap(mOffsetU + mSpeedU * dt * static_cast<float>(mDirection));
    mOffsetV = Wrap(mOffsetV + mSpeedV * dt * static_cast<float>(mDirection));
    return 0;
}

int CROMoveTexture::Render()
{
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (!mModel || !render)
        return 0;
    qelmath::Mat4<float> shift = qelmath::Mat4<float>::Identity();
    // For two-component coordinates Direct3D takes the shift from the third row of the matrix, so
    // u and v go here and not in the fourth row.
    shift.m[2][0] = mOffsetU;
    shift.m[2][1] = mOffsetV;
    render->SetTransform(D3DTS_TEXTURE0, shift);
    render->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    if (mAsOverlay <= 0)
        mModel->Render();
    else
        for (int i = 0; i < mAsOverlay; ++i)
            mModel->RenderAsOverlay(mAlpha);
    // Texture stage state outlives the draw call, so without this reset later models using stage 0
    // would be shifted as well.
    render->SetTransform(D3DTS_TEXTURE0, qelmath::Mat4<float>::Identity());
    render->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    return 0;
}

void CROMoveTexture::Play(int back)
{
    // Starts from 0 and not from Dx and Dy, so calling this after Pause does not continue from the
    // held offset.
    mOffsetU = 0.0f;
    mOffsetV = 0.0f;
    mPlayState = 1;
    mDirection = back ? -1 : 1;
}

void CROMoveTexture::Stop(int mode)
{
    if (mode == 1 || mInfinity == 0)
        mPlayState = 2;
}

void CROMoveTexture::Pause()
{
    mPlayState = 0;
}

void CROMoveTexture::SetAlpha(float alpha)
{
    // The alpha from the settings is multiplied in and not overwritten, so repeated calls do not
    // build up.
    if (mModel)
        mModel->GetMesh()->SetAlphaAll(mAlpha * alpha);
}

void CROMoveTexture::LoadTransformForMesh()
{
    if (!mModel)
        return;
    // The location is cleared before the transform is loaded again, so the old one is not left in
    // place. The matrix is passed on last, when the placement is settled.
    mModel->SetLocationMatrix3D(qelmath::Mat4<float>::Identity());
    mModel->LoadTransformForMesh();
    TakeOverPlacement(*this, *mModel);
    UpdateTempMatrix();
}

void CROMoveTexture::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}

int CROMoveTexture::Load(int flags)
{
    if (mModel)
        mModel->Load(flags);
    return 1;
}

int CROMoveTexture::UnLoad(int flags)
{
    if (mModel)
        mModel->UnLoad(flags);
    return 1;
}

int CROMoveTexture::Release()
{
    mModel.reset();
    return qelgame::CBaseGeometryObject::Release();
}
