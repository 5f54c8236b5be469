/*
 * Reads where an object's model comes from and loads it into a mesh, in two steps. A caller passes
 * the SObjectSource filled by ReadObjectSource on to LoadObjectMesh once the first has answered
 * true.
 */
#include "src/objects/ObjectSource.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

bool ReadObjectSource(qelcore::CRenderSystem* render, const TiXmlElement* element, const wchar_t* sceneFile,
                      SObjectSource& out, const wchar_t* noModelMessage)
{
    if (!render)
    {
        GAME_LOG_ERROR(L"Null render system");
        return false;
    }
    if (!element)
    {
        GAME_LOG_ERROR(L"Null xml element.");
        return false;
    }
    // This tests that the attribute is present, not that it has text. The output is written after
    // the last check, so a refusal leaves it untouched.
    if (!element->Attributes().FindUpper("NameModel"))
    {
        GAME_LOG_ERROR(L"%s", noModelMessage);
        return false;
    }
    out.render = render;
    out.file = element->AttributeUtf8("NameFile", sceneFile ? sceneFile : L"");
    out.model = element->AttributeUtf8("NameModel");
    return true;
}

bool LoadObjectMesh(const SObjectSource& source, qelcore::CMesh& mesh, int flags, void* data,
                    const wchar_t* failMessage)
{
    // A null render system counts as a failed load, as does a negative result.
    if (source.render &&
        source.render->LoadMesh(source.file.c_str(), mesh, source.model.c_str(), flags, data) >= 0)
        return true;
    GAME_LOG_ERROR(L"%s", failMessage);
    mesh.Release();
    return false;
}
