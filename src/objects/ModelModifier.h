#pragma once
// The frame of the objects that move one scene model of their own (a swing, a float, a ripple): the
// model's file placement becomes the object's (its location matrix is the model's stored transform
// and the model stands at rest in its own space), so the object's motion happens about the model's
// origin and the object's placement (the scene's matrix included) carries it to where the file puts
// it. The object owns the model, loads, unloads, fades and releases it with itself.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"

#include <memory>

class TiXmlElement;

class CModelModifier : public qelgame::CBaseGeometryObject
{
public:
    using qelgame::CBaseGeometryObject::Load;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;

    qelgame::CStaticObject3D* GetModel() const { return mModel.get(); }

protected:
    // engineCore goes to the engine base; the model is made with modelCore.
    CModelModifier(qelgame::CGameCore* engineCore, qelgame::CGameCore* modelCore);

    // The model "NameModel" names, of "FileModel" (else the scene's file); false (no model) without
    // either or when it does not load.
    bool LoadOwnModel(const TiXmlElement& element, const wchar_t* file, int flags, void* data);
    // The model's file placement made the object's (again, after the model restored its own).
    void TakeOverModel();

    std::unique_ptr<qelgame::CStaticObject3D> mModel;
    qelgame::CGameCore* mModelCore = nullptr;
};
