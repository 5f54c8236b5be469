/*
 * Binds each part name to an entry reference and hands the resolved objects to the base button
 * before its update, drawing or completeness check. The references index the scene given to Bind,
 * so the later calls need that same scene.
 */
#include "src/puzzles/kit/PuzzleButton.h"

#include "engine/objects/StaticObject3D.h"

namespace
{
void BindOptional(CEntryRef& ref, const CBaseBack& scene, const wchar_t* name)
{
    // An empty name resets the reference, so binding again without a part drops the earlier one.
    if (name && *name)
        ref.Bind(scene, name);
    else
        ref.Reset();
}
} // namespace

void CPuzzleButton::Bind(const CBaseBack& scene, const wchar_t* normal, const wchar_t* trigger,
                         const wchar_t* hover, const wchar_t* pressed)
{
    BindOptional(mNormalRef, scene, normal);
    BindOptional(mTriggerRef, scene, trigger);
    BindOptional(mHoverRef, scene, hover);
    BindOptional(mPressedRef, scene, pressed);
    Resolve(scene);
}

void CPuzzleButton::Resolve(const CBaseBack& scene)
{
    // A part that doesn't resolve is set to null, which replaces the pointer left from the
    // previous call.
    SetNormalPart(mNormalRef.Get<qelgame::CStaticObject3D>(scene));
    SetHoverPart(mHoverRef.Get<qelgame::CStaticObject3D>(scene));
    SetPressedPart(mPressedRef.Get<qelgame::CStaticObject3D>(scene));
    SetTrigger(mTriggerRef.Trigger(scene));
}

void CPuzzleButton::Update(const CBaseBack& scene, float dt, qelgame::CMouseCursor* cursor)
{
    Resolve(scene);
    CButton::Update(dt, cursor);
}

void CPuzzleButton::Render(const CBaseBack& scene)
{
    Resolve(scene);
    CButton::Render();
}

bool CPuzzleButton::IsComplete(const CBaseBack& scene)
{
    // Resolved first so that the test reads the scene's present objects; hover and pressed looks
    // are not required.
    Resolve(scene);
    return mNormalPart && mTrigger;
}
