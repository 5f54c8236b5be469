#pragma once
// CGUIPropertyViewerVoid (also CGUIPropertyViewer): one row of a list the game builds in code out
// of template widgets of a form, drawn together at the row's point. Each view names a template and
// what it shows: 1 the template as it is, 3 a label showing the text at data (a const std::wstring*),
// 8 a progress bar showing the float at data (a const float*). The templates keep their positions
// relative to the first one added, which lands on the row's point (SetPosition3D); the row borrows
// them only while it updates and draws, and puts back their positions, texts, values and
// interaction state. A template that reports a click (0x10) while the row updates it calls the
// row's command (SetCommand) or, without one, the template's own Command, in both cases with the
// row as sender and the view's index.
//
// The row does not own its templates (the form does) nor the data it points at.

#include "engine/gui/GUIBaseObject.h"
#include "engine/gui/ScriptFunctions.h"

#include <vector>

namespace qelgame
{
class CGUIPropertyViewerVoid : public CGUIBaseObject
{
public:
    explicit CGUIPropertyViewerVoid(CGameCore* core);

    enum EViewType
    {
        kViewTemplate = 1,
        kViewText = 3,
        kViewProgress = 8
    };
    // False (with a warning) for a null template, an unknown type, a null data pointer for types 3
    // and 8, or a template of the wrong kind for them.
    bool AddView(CGUIBaseObject* templ, int viewType, void* data);
    void ClearViews() { mViews.clear(); }
    int GetViewCount() const { return static_cast<int>(mViews.size()); }

    using CGUIBaseObject::SetCommand;
    void SetCommand(ScriptCommand fn) { mCommandFn = fn; }

    // Updates the template views at the row's point; answers the OR of their events.
    int Update(float dt, CMouseCursor* cursor) override;
    int RenderAlways() override;
    void ClearState() override;

private:
    struct SView
    {
        CGUIBaseObject* templ = nullptr;
        int type = 0;
        void* data = nullptr;
        SInputState state; // this row's interaction state of the template
    };
    // Moves every template to the row, runs fn for each view, moves them back.
    template <typename Fn> void WithTemplates(Fn fn);

    std::vector<SView> mViews;
    qelmath::Vec3<float> mAnchor;
    ScriptCommand mCommandFn = nullptr;
};

using CGUIPropertyViewer = CGUIPropertyViewerVoid;
} // namespace qelgame
