/*
 * Shows one list row by lending its position, data and input state to template widgets, running an
 * action on each, then restoring them. Both Update and RenderAlways go through WithTemplates, so
 * what a template looks like when drawn follows from the state this row saved at its last pass.
 * The views hold raw pointers to templates and data, which must outlive the row or be dropped with
 * ClearViews first.
 */
#include "engine/gui/GUIPropertyViewerVoid.h"

#include "engine/base/Log.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUIProgressBar.h"

namespace qelgame
{
CGUIPropertyViewerVoid::CGUIPropertyViewerVoid(CGameCore* core) : CGUIBaseObject(core, nullptr) {}

bool CGUIPropertyViewerVoid::AddView(CGUIBaseObject* templ, int viewType, void* data)
{
    bool ok = templ != nullptr;
    if (ok && viewType == kViewText)
        ok = data && dynamic_cast<CGUILabel*>(templ);
    else if (ok && viewType == kViewProgress)
        ok = data && dynamic_cast<CGUIProgressBar*>(templ);
    else if (ok && viewType != kViewTemplate)
        ok = false;
    if (!ok)
    {
        QEL_LOG_WARNING(L"Property viewer: view of type %d on \"%s\" refused.", viewType,
                        templ ? templ->GetName() : L"(none)");
        return false;
    }
    // The anchor is taken once, from the first view after construction or ClearViews. Moving that
    // template later moves the drawn row off its point by the same distance.
    if (mViews.empty())
        mAnchor = templ->GetPosition3D();
    mViews.push_back({templ, viewType, data, {}});
    return true;
}

template <typename Fn> void CGUIPropertyViewerVoid::WithTemplates(Fn fn)
{
    // With the anchor at (10, 0, 5) and the row at (10, 0, -35) the shift is (0, 0, -40), so a
    // second template at (60, 0, 5) appears at (60, 0, -35).
    qelmath::Vec3<float> shift = GetPosition3D() - mAnchor;
    for (std::size_t i = 0; i < mViews.size(); ++i)
    {
        SView& v = mViews[i];
        CGUIBaseObject* t = v.templ;
        qelmath::Vec3<float> position = t->GetPosition3D();
        SInputState state = t->GetInputState();
        int visible = t->GetVisible();
        std::wstring text;
        float value = 0;
        auto* label = v.type == kViewText ? dynamic_cast<CGUILabel*>(t) : nullptr;
        auto* bar = v.type == kViewProgress ? dynamic_cast<CGUIProgressBar*>(t) : nullptr;
        if (label)
        {
            // The data is read anew on each pass, so a changed string or number shows without
            // adding the view again.
            text = label->GetText();
            label->SetText(*static_cast<const std::wstring*>(v.data));
        }
        if (bar)
        {
            value = bar->GetValue();
            bar->SetValue(*static_cast<const float*>(v.data));
        }
        t->SetPosition3D(position + shift);
        t->SetInputState(v.state);
        // A template hidden in its form still shows in the row; its own visibility returns after
        // fn.
        t->SetVisible(1);
        fn(v, static_cast<int>(i));
        // The row's state must be saved before the template gets its own back, or the rows would
        // share one hover and press state.
        v.state = t->GetInputState();
        t->SetVisible(visible);
        t->SetInputState(state);
        t->SetPosition3D(position);
        if (label)
            label->SetText(text);
        if (bar)
            bar->SetValue(value);
    }
}

int CGUIPropertyViewerVoid::Update(float dt, CMouseCursor* cursor)
{
    int events = 0;
    int clicked = -1;
    std::wstring clickedCommand;
    WithTemplates(
        [&](SView& v, int index)
        {
            if (v.type != kViewTemplate)
                return;
            // The template's own command must not run with the template as sender: the game finds
            // the row's data through the sender.
            std::wstring command = v.templ->GetCommand();
            v.templ->SetCommand(std::wstring());
            int ev = v.templ->Update(dt, cursor);
            v.templ->SetCommand(command);
            events |= ev;
            // When several templates report a click in one pass, the first in the order of AddView
            // gives the index and command; the events of the others still join the result.
            if ((ev & 0x10) && clicked < 0)
            {
                clicked = index;
                clickedCommand = command;
            }
        });
    // Stored before the command runs, since the row may not outlive it; the return value is a
    // local for the same reason.
    mEvent = events;
    // After the templates are back, and once: the command may rebuild the rows, this one included.
    if (clicked >= 0)
    {
        if (mCommandFn)
            mCommandFn(this, clicked);
        else
            RunCommand(clickedCommand, clicked);
    }
    return events;
}

int CGUIPropertyViewerVoid::RenderAlways()
{
    WithTemplates([](SView& v, int) { v.templ->RenderAlways(); });
    return 0;
}

void CGUIPropertyViewerVoid::ClearState()
{
    CGUIBaseObject::ClearState();
    for (SView& v : mViews)
        v.state = {};
}
} // namespace qelgame
