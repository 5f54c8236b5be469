#pragma once
// What a scene object's Load reads before anything of its own: the render system, the model file
// (NameFile, else the scene's file) and the model's name (NameModel). Every refusal is logged with the
// message the objects share; the caller then answers E_FAIL.

#include <string>

class TiXmlElement;

namespace qelcore
{
class CMesh;
class CRenderSystem;
} // namespace qelcore

struct SObjectSource
{
    qelcore::CRenderSystem* render = nullptr;
    std::wstring file;
    std::wstring model;
};

// False, logged, without a render system, an element or its NameModel.
bool ReadObjectSource(qelcore::CRenderSystem* render, const TiXmlElement* element, const wchar_t* sceneFile,
                      SObjectSource& out, const wchar_t* noModelMessage = L"No find attribute  NameModel");

// The named model into the mesh; a failure is logged with the class's own message and leaves the mesh
// empty (the object stays and draws nothing).
bool LoadObjectMesh(const SObjectSource& source, qelcore::CMesh& mesh, int flags, void* data,
                    const wchar_t* failMessage);
