/*
 * Animates a single model by swapping the texture on its mesh. Loading from XML creates the model,
 * tints it and registers the numbered textures; Update then advances a position within one pass,
 * turns it into a texture index and sets that texture on the mesh, which Render draws. The tint is
 * kept apart from the mesh in mColor, and ApplyColour writes it to the material whenever the alpha
 * changes.
 */
#include "src/objects/ROAnimTextureLoop.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectModels.h"
#include "src/shell/GameLog.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cwchar>

namespace
{
// The fixed text fields of the file hold at most 69 characters.
constexpr std::size_t kNameMax = 69;

// Over-long text is cut silently. Two fields of 69 characters plus the number also stay well
// within the 260-character name buffer in Load.
std::wstring Field(const TiXmlElement* e, const char* name)
{
    std::wstring s = e->AttributeUtf8(name);
    if (s.size() > kNameMax)
        s.resize(kNameMax);
    return s;
}
} // namespace

CROAnimTextureLoop::CROAnimTextureLoop(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CROAnimTextureLoop::~CROAnimTextureLoop()
{
    CROAnimTextureLoop::Release();
}

int CROAnimTextureLoop::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    if (!element)
        return 0;
    const std::wstring modelFile = element->AttributeUtf8("FileModel", file ? file : L"");
    // Without NameModel no model is loaded here; the methods below test mModel for that.
    if (element->Attributes().FindUpper("NameModel"))
        mModel = LoadStaticModel(GetCore(), modelFile, element->AttributeUtf8("NameModel"), flags | 8, data);
    mCountKadr = std::clamp(element->AttributeInt("CountKadr", mCountKadr), 0, kMaxFrames);
    if (element->Attributes().FindUpper("CountKadrSek"))
    {
        const float perSecond = element->AttributeFloat("CountKadrSek", 0.0f);
        // Passes per second: 16 textures a second over 8 textures give a speed of 2.
        if (mCountKadr > 0)
            mSpeed = perSecond / static_cast<float>(mCountKadr);
        else
            GAME_LOG_WARNING(L"ROAnimTextureLoop: CountKadrSek without frames; the speed stays %g.",
                             static_cast<double>(mSpeed));
    }
    mDirection = element->AttributeInt("Napr", mDirection);
    mTextreName = Field(element, "TextreName");
    mTextreName2 = Field(element, "TextreName2");
    const std::wstring colour = element->AttributeUtf8("Color");
    // Base 0 lets the prefix choose the notation: 0x for hexadecimal, a leading 0 for octal,
    // otherwise decimal. The value is read as alpha, red, green, blue from the top byte down.
    if (!colour.empty())
        mColor = static_cast<std::uint32_t>(std::wcstoul(colour.c_str(), nullptr, 0));
    mInfinity = element->AttributeInt("Infinity", mInfinity);
    if (mInfinity == 0)
        mPlayState = 2;
    qelcore::CRenderSystem* render = GetRenderSystem();
    if (mModel)
    {
        ApplyColour(1.0f);
        const std::wstring material = element->AttributeUtf8("Material");
        if (!material.empty() && render)
            mModel->GetMesh()->SetRenderSeting(0, render->GetRenderSetingID(material.c_str()));
        mModel->SetRender2D(0);
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
    }
    SetRender2D(0);
    for (int i = 0; i < mCountKadr && render; ++i)
    {
        wchar_t name[260];
        // Numbers start at 01 and stand between the two parts: "fire" and ".dds" give "fire01.dds"
        // for index 0.
        FormatString(name, L"%s%.2d%s", mTextreName.c_str(), i + 1, mTextreName2.c_str());
        render->LoadTexture(name, mTextures[i], (flags & 2) != 0 ? 1 : 0, 0);
    }
    return 0;
}

// Recolours sub-mesh 0 only. The factor scales the alpha of mColor, not that of the material, so
// repeated calls do not accumulate: 0x80FFFFFF with factor 0.5 gives about 0.25 each time.
void CROAnimTextureLoop::ApplyColour(float factor)
{
    if (!mModel || mModel->GetMesh()->GetSubMeshCount() == 0)
        return;
    qelcore::CMesh& mesh = *mModel->GetMesh();
    // Works on a copy, which takes effect only through SetSubMesh at the end.
    qelcore::SSubMesh sub = mesh.GetSubMesh(0);
    const D3DCOLORVALUE c{((mColor >> 16) & 0xFF) / 255.0f, ((mColor >> 8) & 0xFF) / 255.0f,
                          (mColor & 0xFF) / 255.0f, ((mColor >> 24) & 0xFF) / 255.0f * factor};
    sub.material.Diffuse = c;
    sub.material.Ambient = c;
    sub.material.Emissive = c;
    mesh.SetSubMesh(0, sub);
}

int CROAnimTextureLoop::Update(float dt, qelgame::CMouseCursor*)
{
    if (mPlayState != 1 || mCountKadr <= 0)
        return 0;
    mPosition += mSpeed * dt * static_cast<float>(mDirection);
    // One unit is taken off per update, keeping the overshoot: 1.2 becomes 0.2.
    if (mPosition > 1.0f)
        mPosition -= 1.0f;
    else if (mPosition < -1.0f)
        mPosition += 1.0f;
    if (!mModel)
        return 0;
    // The small reduction keeps position 1 on the last texture: 8 textures give 7.999 and index 7.
    // Backwards, position -0.2 gives 0.8 * 7.999 = 6.4 and index 6.
    const float n = static_cast<float>(mCountKadr) - 0.001f;
    const float at = mDirection == -1 ? n * (mPosition + 1.0f) : n * mPosition;
    // Steps beyond one pass per update leave the position outside one pass: keep to the textures.
    mFrame = std::clamp(static_cast<int>(at), 0, mCountKadr - 1);
    // Requested at each use, since the textures may not have been loaded with the object or may
    // have been unloaded since.
    mTextures[mFrame].Load();
    mModel->GetMesh()->SetTexture(0, 0, mTextures[mFrame]);
    return 0;
}

int CROAnimTextureLoop::Render()
{
    if (mModel)
        mModel->Render();
    return 0;
}

void CROAnimTextureLoop::SetAlpha(float alpha)
{
    ApplyColour(alpha);
}

// Rewinds in every case; an endless loop plays on from the start unless mode is 1.
void CROAnimTextureLoop::Stop(int mode)
{
    mPosition = 0.0f;
    if (mode == 1 || mInfinity == 0)
        mPlayState = 2;
}

void CROAnimTextureLoop::Pause()
{
    mPlayState = 0;
}

void CROAnimTextureLoop::UpdateTempMatrix()
{
    qelgame::CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetPlacementMatrix3D());
}

// Bit 2 of flags decides whether the textures are loaded along with the model; UnLoad uses the
// same bit.
int CROAnimTextureLoop::Load(int flags)
{
    if (mModel)
        mModel->Load(flags);
    if (flags & 2)
    {
        for (int i = 0; i < mCountKadr; ++i)
            mTextures[i].Load();
    }
    return 1;
}

int CROAnimTextureLoop::UnLoad(int flags)
{
    if (mModel)
        mModel->UnLoad(flags);
    if (flags & 2)
    {
        for (int i = 0; i < mCountKadr; ++i)
            mTextures[i].UnLoad();
    }
    return 1;
}

int CROAnimTextureLoop::Release()
{
    mModel.reset();
    // Goes through all the slots, not just the first mCountKadr.
    for (auto& t : mTextures)
        t.Release();
    return qelgame::CBaseGeometryObject::Release();
}
