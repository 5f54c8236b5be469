/*
 * Moves a model's stored mesh transform to the object and clears the model's own placement, so
 * that the transform is applied once, through the world matrix.
 */
#include "src/objects/ModelPlacement.h"

#include "engine/objects/StaticObject3D.h"

void TakeOverModelPlacement(qelgame::CBaseGeometryObject& object, qelgame::CStaticObject3D& model)
{
    object.SetLocationMatrix3D(model.GetMesh()->GetTransform());
    model.SetLocationMatrix3D(qelmath::Mat4<float>::Identity());
    model.SetPosition3D({0, 0, 0});
    model.SetDirection3D({1, 0, 0});
    model.SetUp3D({0, 1, 0});
    model.SetScale(1, 1, 1);
    model.SetWorldMatrix3D(object.GetPlacementMatrix3D());
}
