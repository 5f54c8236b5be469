/*
 * Plays a numbered series of textures on one mesh. Load reads the mesh and as many frames as it
 * finds, Update turns elapsed time into a frame index, and Render binds that frame's texture and
 * draws the mesh. mFrameCount is set once the series is complete and equals the size of mTextures;
 * while it is 0, as after Release or a mesh that did not load, Update and Render do nothing.
 */
#include "src/objects/AnimTexture3D.h"

#include "engine/base/Result.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlElement.h"
#include "src/objects/ObjectSource.h"
#include "src/shell/GameLog.h"

#include <algorithm>

namespace
{
constexpr int kMaxFrames = 99;
}

CAnimTexture3D::CAnimTexture3D(qelgame::CGameCore* core) : qelgame::CBaseGeometryObject(core) {}

CAnimTexture3D::~CAnimTexture3D()
{
    CAnimTexture3D::Release();
}

int CAnimTexture3D::Load(TiXmlElement* element, const wchar_t* file, int flags, void* data)
{
    Release();
    SObjectSource source;
    if (!ReadObjectSource(GetRenderSystem(), element, file, source, L"No find attribute NameModel"))
        return E_FAIL;
    if (!LoadObjectMesh(source, mMesh, flags, data, L"Load animation texture mesh model."))
        return 0;
    if (!element->Attributes().FindUpper("BaseTexture"))
    {
        GAME_LOG_ERROR(L"No find attribute BaseTexture");
        // Drops the loaded mesh, so that a failed load leaves the object empty.
        mMesh.Release();
        return E_FAIL;
    }
    const std::wstring base = element->AttributeUtf8("BaseTexture");
    const std::wstring ext = element->AttributeUtf8("ExtTexture", L".tga");
    qelfile::CFileSystem& fs = qelfile::CFileSystem::GetCurrent();
    for (int i = 1; i <= kMaxFrames; ++i)
    {
        // Numbers have two digits: a base of "fire" gives fire01.tga first and fire10.tga for the
        // tenth frame.
        const std::wstring name = base + (i < 10 ? L"0" : L"") + std::to_wstring(i) + ext;
        // The series ends at the first missing file, which is not an error.
        if (!fs.FileExist(name.c_str(), nullptr, 1, qelfile::CATEGORY_TEXTURES))
            break;
        qelcore::CTexture texture;
        // A file that exists but does not load ends the series too, so the frames have no gaps.
        if (source.render->LoadTexture(name.c_str(), texture, (flags & 2) ? 1 : 0, 0) < 0)
            break;
        mTextures.push_back(texture);
    }
    mDeltaTime = element->AttributeFloat("DeltaTime", 0.0f);
    const std::wstring setting = element->AttributeUtf8("Render");
    if (!setting.empty())
        mMesh.SetRenderSeting(0, source.render->GetRenderSetingID(setting.c_str()));
    mMesh.SetAlphaAll(std::clamp(element->AttributeFloat("Alpha", 1.0f), 0.0f, 1.0f));
    mFrameCount = static_cast<int>(mTextures.size());
    SetLocationMatrix3D(mMesh.GetTransform());
    return 0;
}

int CAnimTexture3D::Update(float dt, qelgame::CMouseCursor*)
{
    // No period (or none from the data) freezes the first frame.
    if (mFrameCount == 0 || !(mDeltaTime > 0.0f))
        return 0;
    mAccumulator += dt;
    if (mAccumulator >= mDeltaTime)
    {
        // One long update may pass several frames: with a period of 0.25 and 0.625 gathered, steps
        // is 2 and 0.125 stays; frame 3 of 4 then becomes 5 % 4 = 1.
        const int steps = static_cast<int>(mAccumulator / mDeltaTime);
        mAccumulator -= static_cast<float>(steps) * mDeltaTime;
        // Rounding in the subtraction may leave a tiny negative rest.
        mAccumulator = std::max(mAccumulator, 0.0f);
        // The sum is made in 64 bits because a large step count could overflow an int.
        mFrame = static_cast<int>((static_cast<long long>(mFrame) + steps) % mFrameCount);
    }
    return 0;
}

int CAnimTexture3D::Render()
{
    qelcore::CRenderSystem* rs = GetRenderSystem();
    // The range test also covers an object without frames, so the index below is valid.
    if (!rs || mFrame < 0 || mFrame >= mFrameCount)
        return 0;
    if (GetRender2D())
        rs->SetTransform3DWorld2D(GetTempMatrix3D(), 1);
    else
        rs->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    rs->BindTexture(0, mTextures[static_cast<std::size_t>(mFrame)]);
    rs->RenderMeshEx(mMesh, 1, 0, 1, 1, 1);
    return 0;
}

void CAnimTexture3D::SetAlpha(float alpha)
{
    qelgame::CBaseGeometryObject::SetAlpha(alpha);
    mMesh.SetAlphaAll(alpha);
}

int CAnimTexture3D::Load(int flags)
{
    // The value 2 in flags selects the textures; the mesh gets the flags whole.
    if (flags & 2)
        for (auto& t : mTextures)
            t.Load();
    return mMesh.IsEmpty() ? 1 : mMesh.Load(flags);
}

int CAnimTexture3D::UnLoad(int flags)
{
    if (flags & 2)
        for (auto& t : mTextures)
            t.UnLoad();
    return mMesh.IsEmpty() ? 1 : mMesh.UnLoad(flags);
}

int CAnimTexture3D::Release()
{
    for (auto& t : mTextures)
        t.Release();
    mTextures.clear();
    mMesh.Release();
    mAccumulator = 0.0f;
    mDeltaTime = 0.0f;
    mFrame = 0;
    mFrameCount = 0;
    return qelgame::CBaseGeometryObject::Release();
}
