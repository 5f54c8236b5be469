#pragma once
// A flip-book on a model: one mesh whose texture steps through the numbered image files
// BaseTexture01, BaseTexture02, ... (up to 99, ending at the first missing one) at DeltaTime seconds
// a frame, for as long as the scene updates it.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <vector>

class CAnimTexture3D : public qelgame::CBaseGeometryObject
{
public:
    explicit CAnimTexture3D(qelgame::CGameCore* core);
    ~CAnimTexture3D() override;
    using qelgame::CBaseGeometryObject::Load;
    // E_FAIL without a render system, element, NameModel or BaseTexture. A mesh that does not load
    // leaves the object without frames (success).
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;

    int GetFrameCount() const { return mFrameCount; }
    int GetFrame() const { return mFrame; }
    float GetAccumulator() const { return mAccumulator; }
    const qelcore::CMesh& GetMesh() const { return mMesh; }
    const qelcore::CTexture& GetFrameTexture(int i) const { return mTextures[static_cast<std::size_t>(i)]; }

private:
    std::vector<qelcore::CTexture> mTextures;
    qelcore::CMesh mMesh;
    float mAccumulator = 0.0f;
    float mDeltaTime = 0.0f;
    int mFrame = 0;
    int mFrameCount = 0;
};
