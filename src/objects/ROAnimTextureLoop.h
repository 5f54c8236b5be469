/*
 * Declares an object that owns one model and a fixed array of textures. Update picks a texture
 * from the position and puts it on the model, Render draws the model, and colour and alpha reach
 * it through its material.
 */
#pragma once
// One scene model whose texture loops through up to 32 numbered texture files, tinted by a colour.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

class CROAnimTextureLoop : public qelgame::CBaseGeometryObject
{
public:
    // Load clamps CountKadr to this, the size of mTextures.
    static constexpr int kMaxFrames = 32;

    explicit CROAnimTextureLoop(qelgame::CGameCore* core);
    ~CROAnimTextureLoop() override;
    using qelgame::CBaseGeometryObject::Load;
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    void Stop(int mode) override;
    void Pause() override;
    void UpdateTempMatrix() override;

    // What the tests read back.
    int GetPlayState() const { return mPlayState; }
    int GetCountKadr() const { return mCountKadr; }
    float GetPosition() const { return mPosition; }
    // The texture index Update chose last; -1 before the first.
    int GetFrame() const { return mFrame; }
    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }

private:
    // Multiplies the alpha of mColor by factor; 1 gives the plain tint.
    void ApplyColour(float factor);

    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    qelcore::CTexture mTextures[kMaxFrames];
    float mSpeed = 1.0f;
    // Runs from 0 to 1 forwards and from 0 to -1 backwards.
    float mPosition = 0.0f;
    int mCountKadr = 0;
    std::uint32_t mColor = 0xFFFFFFFFu;
    int mDirection = 1;
    // Update advances only at 1; Pause sets 0, a full Stop sets 2.
    int mPlayState = 1;
    int mInfinity = 1;
    std::wstring mTextreName, mTextreName2;
    int mFrame = -1;
};
