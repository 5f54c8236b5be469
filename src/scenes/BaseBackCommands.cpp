// The object commands of the action lines: each sets an entry's run-time field, saves it in the
// profile and, where asked, starts an alpha fade or a camera reveal. The InRegion forms are for a
// close-up region of the scene: a region hands them to its level, which dispatches them.

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/scenes/BaseBack.h"

#include <string>
#include <vector>

namespace
{
// Null and empty both mean that no effect was asked for. The commands test this before
// IsCameraPar, which needs a real string.
bool HasPar(const wchar_t* par)
{
    return par && *par;
}

// The comparison ignores ASCII case, so "Camera" and "CAMERA" count as well. par must not be null,
// because the string view is built straight from the pointer. The commands pass any other
// non-empty text to StartAlphaFade.
bool IsCameraPar(const wchar_t* par)
{
    return qelcore::StrICmpAscii(std::wstring_view(par), std::wstring_view(L"camera")) == 0;
}
} // namespace

// Puts an entry's objects into the scene's current view: mBackMatrix carries the zoom's scale and
// shift, so an entry shown during a zoom is placed with the rest. A FormOwned render object is
// left alone. The render object loads its transform again only if reload is set, the triangle
// whenever withTriangle is set.
void CBaseBack::ReloadEntryObjects(SBackObject& entry, int reload, int withTriangle)
{
    if (entry.RenderObject && !entry.FormOwned)
    {
        if (reload)
            entry.RenderObject->LoadTransformForMesh();
        entry.RenderObject->SetWorldMatrix3D(mBackMatrix);
    }
    if (withTriangle && entry.TriangleObject)
    {
        entry.TriangleObject->LoadTransformForMesh();
        entry.TriangleObject->SetWorldMatrix3D(mBackMatrix);
    }
}

// Without mParentBack the command does nothing. The other InRegion commands behave the same way,
// and the InRegion questions further down then answer false.
void CBaseBack::UpdateObjInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (mParentBack)
        mParentBack->UpdateObjInRegion(region, name, value);
}

// The entry is found by model name only, not by triangle name. An unknown name is ignored without
// a log line, as in the other commands here.
void CBaseBack::UpdateObj(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index < 0)
        return;
    mObjects[index].Update = value;
    SetObjectUpdate(index, value);
}

void CBaseBack::Render2DObjInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (mParentBack)
        mParentBack->Render2DObjInRegion(region, name, value);
}

// The value also goes to the live render object when there is one. An entry without an object
// keeps it in its field only.
void CBaseBack::Render2DObj(const wchar_t* name, int value)
{
    const int index = IndexByModelName(name);
    if (index < 0)
        return;
    mObjects[index].Render2D = value;
    SetObjectRender2D(index, value);
    if (qelgame::CBaseGeometryObject* object = mObjects[index].RenderObject)
        object->SetRender2D(value);
}

void CBaseBack::TopRenderObjInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (mParentBack)
        mParentBack->TopRenderObjInRegion(region, name, value);
}

void CBaseBack::TopRenderObj(const wchar_t* name, int value)
{
    const int index = IndexByAnyName(name);
    if (index < 0)
        return;
    // Switching off takes mode 2 to 0 and mode 3 to 1. Modes 0 and 1 are left alone, so a second
    // switch-off cannot push the mode below zero.
    SBackObject& entry = mObjects[index];
    if (value)
        entry.RenderMode = 2;
    else if (entry.RenderMode == 2 || entry.RenderMode == 3)
        // Back to the normal pass at once, as the next visit will draw it; a glow stays.
        entry.RenderMode -= 2;
    SetObjectTopRender(index, value);
}

void CBaseBack::VisibleObjInRegion(const wchar_t* region, const wchar_t* name, int value, const wchar_t* par,
                                   int reload)
{
    if (mParentBack)
        mParentBack->VisibleObjInRegion(region, name, value, par, reload);
}

// The entry gets its new Visible value and its placement before any effect starts. The triangle is
// not placed again here (withTriangle is 0). With "camera" as par the entry joins the camera
// reveals, which set its alpha to 0 and raise it while the zoom-out runs.
void CBaseBack::VisibleObj(const wchar_t* name, int value, const wchar_t* par, int reload)
{
    const int index = IndexByAnyName(name);
    if (index < 0)
        return;
    mObjects[index].Visible = value;
    ReloadEntryObjects(mObjects[index], reload, 0);
    SetObjectVisible(index, value);
    if (!HasPar(par))
        return;
    if (IsCameraPar(par))
        AddCameraReveal(L"object", L"", name);
    else
        StartAlphaFade(index, par);
}

void CBaseBack::VisibleObjTriInRegion(const wchar_t* region, const wchar_t* name, int value)
{
    if (mParentBack)
        mParentBack->VisibleObjTriInRegion(region, name, value);
}

// Changes TriVisible alone; the entry's drawn model keeps its own Visible. The triangle is placed
// again whether it is being shown or hidden.
void CBaseBack::VisibleObjTri(const wchar_t* name, int value)
{
    const int index = IndexByTriangleName(name);
    if (index < 0)
        return;
    mObjects[index].TriVisible = value;
    SetObjectTriVisible(index, value);
    if (qelgame::CTriangleObject3D* triangle = mObjects[index].TriangleObject)
    {
        triangle->LoadTransformForMesh();
        triangle->SetWorldMatrix3D(mBackMatrix);
    }
}

void CBaseBack::VisibleMaskObjInRegion(const wchar_t* region, const wchar_t* mask, int value,
                                       const wchar_t* par, int reload, int from, int to)
{
    if (mParentBack)
        mParentBack->VisibleMaskObjInRegion(region, mask, value, par, reload, from, to);
}

// Expands the mask into single VisibleObj calls, so each match is saved, placed and faded just as
// if it had been named on its own.
void CBaseBack::VisibleMaskObj(const wchar_t* mask, int value, const wchar_t* par, int reload, int from,
                               int to)
{
    std::vector<int> found;
    FindObjectsByMask(mask, from, to, found);
    // Names first: each command goes through an overridable operation, so the table is not walked
    // while commands run.
    std::vector<std::wstring> names;
    for (int index : found)
    {
        // Indexes that are not valid entries are dropped here, before anything reads the table
        // with them.
        if (IsEntryIndex(index))
            names.push_back(mObjects[index].NameModel);
    }
    for (const std::wstring& n : names)
        VisibleObj(n.c_str(), value, par, reload);
}

void CBaseBack::VisibleMaskObjTriInRegion(const wchar_t* region, const wchar_t* mask, int value, int from,
                                          int to)
{
    if (mParentBack)
        mParentBack->VisibleMaskObjTriInRegion(region, mask, value, from, to);
}

// Works like VisibleMaskObj but collects triangle names, because VisibleObjTri finds its entry by
// triangle name and not by model name.
void CBaseBack::VisibleMaskObjTri(const wchar_t* mask, int value, int from, int to)
{
    std::vector<int> found;
    FindObjectsByMask(mask, from, to, found);
    std::vector<std::wstring> names;
    for (int index : found)
    {
        if (IsEntryIndex(index))
            names.push_back(mObjects[index].TriangleModel);
    }
    for (const std::wstring& n : names)
        VisibleObjTri(n.c_str(), value);
}

// Shows or hides the one entry behind a simple task object. The record's index is used directly,
// so it must be a valid entry index. Unlike VisibleObj, this also places the triangle again, so
// the clickable shape follows the model.
void CBaseBack::VisibleSadanieSimple(const wchar_t* prefix, const wchar_t* name, int value,
                                     const wchar_t* par, int reload)
{
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    if (!FindSimpleByName(prefix, name, group, record) || !record)
        return;
    // Copied out of the record, so nothing below depends on the group's storage once the reveal or
    // fade has been called.
    const int index = record->ind;
    mObjects[index].Visible = value;
    ReloadEntryObjects(mObjects[index], reload, 1);
    if (HasPar(par))
    {
        if (IsCameraPar(par))
            AddCameraReveal(L"simple", prefix, name);
        else
            StartAlphaFade(index, par);
    }
    SetObjectVisible(index, value);
}

// Applies the value to all pieces in Kusok, not just to those in KusokInPlay. An alpha fade is
// started for each piece separately.
void CBaseBack::VisibleSadanieComplex(const wchar_t* prefix, const wchar_t* name, int value,
                                      const wchar_t* par, int reload)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    if (!FindComplexByName(prefix, name, group, record) || !record)
        return;
    // The piece indexes first: a camera reveal may touch the groups while the pieces are handled.
    std::vector<int> pieces;
    for (const SKusokInfo& piece : record->Kusok)
        pieces.push_back(piece.ind);
    for (int index : pieces)
    {
        mObjects[index].Visible = value;
        ReloadEntryObjects(mObjects[index], reload, 1);
        SetObjectVisible(index, value);
        if (!HasPar(par))
            continue;
        if (IsCameraPar(par))
            AddCameraReveal(L"complex", prefix, name);
        else
            StartAlphaFade(index, par);
    }
}

bool CBaseBack::IsUpdateObjInRegion(const wchar_t* region, const wchar_t* name)
{
    return mParentBack && mParentBack->IsUpdateObjInRegion(region, name);
}

// Only the value 1 counts as updating. The lookup accepts any name of the entry, while UpdateObj
// takes the model name alone.
bool CBaseBack::IsUpdateObj(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    return index >= 0 && mObjects[index].Update == 1;
}

bool CBaseBack::IsVisibleObjInRegion(const wchar_t* region, const wchar_t* name)
{
    return mParentBack && mParentBack->IsVisibleObjInRegion(region, name);
}

bool CBaseBack::IsVisibleObj(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    return index >= 0 && mObjects[index].Visible == 1;
}

bool CBaseBack::IsVisibleObjTriInRegion(const wchar_t* region, const wchar_t* name)
{
    return mParentBack && mParentBack->IsVisibleObjTriInRegion(region, name);
}

// The triangle name is tried first, and a match there settles the answer even if it is no. The two
// lookups differ in strictness: with TriVisible at 2, the triangle name answers true and the model
// name answers false.
bool CBaseBack::IsVisibleObjTri(const wchar_t* name)
{
    int index = IndexByTriangleName(name);
    if (index >= 0)
        return mObjects[index].TriVisible >= 1;
    index = IndexByModelName(name);
    return index >= 0 && mObjects[index].TriVisible == 1;
}

// No region is asked here: the answer is that of this scene's own entry, and UpdateObjWithRegions
// likewise changes only this scene's entry.
bool CBaseBack::IsUpdateObjWithRegions(const wchar_t* name)
{
    return IsUpdateObj(name);
}

void CBaseBack::UpdateObjWithRegions(const wchar_t* name, int value)
{
    UpdateObj(name, value);
}
