#pragma once
// Objects that move one model of their own make the model's file placement theirs: the object's
// location matrix becomes the model's stored transform and the model stands at rest in its own
// space, so that the object's motion (a swing, a float, a ripple) happens about the model's origin
// and the object's placement (the scene's matrix included) carries it to where the file puts it.

namespace qelgame
{
class CBaseGeometryObject;
class CStaticObject3D;
} // namespace qelgame

void TakeOverModelPlacement(qelgame::CBaseGeometryObject& object, qelgame::CStaticObject3D& model);
