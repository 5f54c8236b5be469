#pragma once
// CGUILook: one thing a widget draws — a named model of a model file (.QELM), or a textured quad of
// a given size in the x-z plane centred on the widget's origin. It keeps the model's stored transform
// and box so that the widget can place it relative to its own base transform. A look whose model or
// texture is missing stays described but draws nothing (the failure is logged once, at load).
//
// XML (attributes of the widget's element; <m>/<t> are the attribute names the widget asks for, such
// as Model/Texture or ModelHover/TextureHover): <m>="model name" with an optional File<m> naming
// another model file than the form's; or <t>="texture file" drawn on a Width x Height quad (world
// units) with Color (ARGB, default white), U1 V1 U2 V2 (default the whole image) and RenderSeting.
// On an image or a background, a Color without any texture gives a flat quad of that colour.

#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <string>

class TiXmlElement;

namespace qelcore
{
class CRenderSystem;
}

namespace qelgame
{
class CGUILook
{
public:
    // Reads the look the two attributes describe; false when the element describes none of them.
    // A described look that fails to load still answers true (IsDescribed) and draws nothing.
    // allowFlat: a Color without a texture describes a flat quad (images and backgrounds; other
    // widgets use Color for their text). quadSize: the quad's Width and Height when the element
    // leaves them out (0: they are required).
    bool Read(qelcore::CRenderSystem* render, const TiXmlElement* e, const char* modelAttr,
              const char* textureAttr, const std::wstring& defaultFile, bool allowFlat = false,
              float quadSize = 0);
    bool LoadModel(qelcore::CRenderSystem* render, const std::wstring& file, const std::wstring& model);
    // A quad of w x h world units; an empty texture name gives a flat coloured quad.
    bool LoadQuad(qelcore::CRenderSystem* render, const std::wstring& texture, float w, float h,
                  std::uint32_t colour, float u1 = 0, float v1 = 0, float u2 = 1, float v2 = 1,
                  const std::wstring& seting = {});

    // Draws the mesh with world as its world matrix (the caller composes the stored transform in),
    // through the fixed 2D transform when render2D, with the object alpha; depthOff draws without
    // depth test and write.
    void Render(qelcore::CRenderSystem* render, const qelmath::Mat4<float>& world, float alpha, bool render2D,
                bool depthOff);

    bool IsDescribed() const { return mDescribed; }
    bool IsLoaded() const { return !mMesh.IsEmpty(); }
    // The model name ("" for a quad).
    const std::wstring& GetModelName() const { return mModel; }
    // Where the model file puts the model (identity for a quad).
    const qelmath::Mat4<float>& GetStored() const { return mStored; }
    // The box in model space (for a quad: the quad).
    const qelmath::AABBox3<float>& GetBox() const { return mBox; }
    qelcore::CMesh& GetMesh() { return mMesh; }

    int Load(int flags) { return mMesh.IsEmpty() ? 0 : mMesh.Load(flags); }
    int UnLoad(int flags) { return mMesh.IsEmpty() ? 0 : mMesh.UnLoad(flags); }
    void Release();

private:
    bool mDescribed = false;
    std::wstring mModel;
    qelcore::CMesh mMesh;
    qelmath::Mat4<float> mStored = qelmath::Mat4<float>::Identity();
    qelmath::AABBox3<float> mBox;
};
} // namespace qelgame
