/*
 * Turns XML attributes or direct arguments into one drawable mesh, either a model from a file or a
 * quad built here. Read picks the loader: a model attribute wins over a texture, and a texture
 * over a flat colour. Both loaders empty the look and mark it described before anything can fail,
 * so a failed look can be told from an absent one. Render then draws whatever reached the mesh.
 */
#include "engine/gui/GUILook.h"

#include "engine/base/Log.h"
#include "engine/gui/GUIXml.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderSystem.h"

#include <cstring>

namespace qelgame
{
using Mat4f = qelmath::Mat4<float>;

bool CGUILook::Read(qelcore::CRenderSystem* render, const TiXmlElement* e, const char* modelAttr,
                    const char* textureAttr, const std::wstring& defaultFile, bool allowFlat, float quadSize)
{
    Release();
    if (!e)
        return false;
    if (modelAttr && XmlHas(e, modelAttr))
    {
        // For the attribute ModelHover the file name is read from FileModelHover, with the default
        // file as fallback.
        std::string fileAttr = std::string("File") + modelAttr;
        std::wstring file = XmlText(e, fileAttr.c_str(), defaultFile);
        LoadModel(render, file, XmlText(e, modelAttr));
        return true;
    }
    bool hasTexture = textureAttr && XmlHas(e, textureAttr);
    bool flat = !hasTexture && allowFlat && XmlHas(e, "Color");
    if (!hasTexture && !flat)
        return false;
    LoadQuad(render, hasTexture ? XmlText(e, textureAttr) : std::wstring(), XmlFloat(e, "Width", quadSize),
             XmlFloat(e, "Height", quadSize), XmlColor(e, "Color", 0xFFFFFFFFu), XmlFloat(e, "U1", 0),
             XmlFloat(e, "V1", 0), XmlFloat(e, "U2", 1), XmlFloat(e, "V2", 1), XmlText(e, "RenderSeting"));
    return true;
}

bool CGUILook::LoadModel(qelcore::CRenderSystem* render, const std::wstring& file, const std::wstring& model)
{
    Release();
    mDescribed = true;
    mModel = model;
    if (!render)
        return false;
    if (file.empty())
    {
        QEL_LOG_ERROR(L"GUI: model \"%s\" has no model file.", model.c_str());
        return false;
    }
    if (render->LoadMesh(file.c_str(), mMesh, model.c_str()) < 0)
    {
        // Emptied so that IsLoaded and Render treat the failed model as nothing to draw.
        mMesh.Release();
        return false;
    }
    mStored = mMesh.GetTransform();
    mBox = mMesh.GetBox();
    return true;
}

bool CGUILook::LoadQuad(qelcore::CRenderSystem* render, const std::wstring& texture, float w, float h,
                        std::uint32_t colour, float u1, float v1, float u2, float v2,
                        const std::wstring& seting)
{
    Release();
    mDescribed = true;
    // Set ahead of the checks that can fail, so a quad whose texture is missing still answers its
    // size. A 40 x 20 quad spans x -20 to 20 and z -10 to 10.
    mBox.Extend(qelmath::Vec3<float>{-w * 0.5f, 0.0f, -h * 0.5f});
    mBox.Extend(qelmath::Vec3<float>{w * 0.5f, 0.0f, h * 0.5f});
    if (!render)
        return false;
    if (w <= 0 || h <= 0)
    {
        QEL_LOG_ERROR(L"GUI: the quad of \"%s\" needs a Width and a Height above 0.", texture.c_str());
        return false;
    }
    qelcore::SSubMesh sub;
    if (!texture.empty() && render->LoadTexture(texture.c_str(), sub.texture[0], 1, 0) < 0)
        return false;
    if (!seting.empty())
        sub.renderSeting = render->GetRenderSetingID(seting.c_str());
    // Two triangles; texture (0, 0) is the image's top-left corner, at the quad's top left (+z).
    const float x1 = -w * 0.5f, x2 = w * 0.5f, z1 = -h * 0.5f, z2 = h * 0.5f;
    // There is no index buffer, so the two corners on the shared diagonal are written twice. V
    // runs down the image while z runs up, which is why z2 goes with v1.
    const qelcore::SVertex v[6] = {{x1, 0, z2, colour, u1, v1}, {x2, 0, z2, colour, u2, v1},
                                   {x1, 0, z1, colour, u1, v2}, {x1, 0, z1, colour, u1, v2},
                                   {x2, 0, z2, colour, u2, v1}, {x2, 0, z1, colour, u2, v2}};
    if (render->CreateVertexBuffer(sub.vertices, static_cast<int>(sizeof(v))) < 0)
        return false;
    void* bytes = sub.vertices.Lock();
    if (!bytes)
        return false;
    std::memcpy(bytes, v, sizeof(v));
    sub.vertices.Unlock();
    sub.vertexCount = 6;
    // Added once the vertices are filled; the earlier returns leave the mesh empty, and Render
    // skips it.
    mMesh.AddSubMesh(sub);
    return true;
}

void CGUILook::Render(qelcore::CRenderSystem* render, const Mat4f& world, float alpha, bool render2D,
                      bool depthOff)
{
    if (!render || mMesh.IsEmpty())
        return;
    if (render2D)
        render->SetTransform3DWorld2D(world);
    else
        render->SetTransform(256, world);
    // Alpha and depth use travel with this one draw, so the mesh itself is not altered.
    qelcore::SMeshDrawOptions o;
    o.objectAlpha = alpha;
    o.depthOff = depthOff;
    render->RenderMeshWith(mMesh, o);
}

void CGUILook::Release()
{
    mDescribed = false;
    mModel.clear();
    mMesh.Release();
    mStored = Mat4f::Identity();
    mBox = {};
}
} // namespace qelgame
