#pragma once
// The common base of the menus and windows until the interface is built: a form read from its file
// (hidden until it is shown), which opens on request and, when its closing animation would end
// (Close), hands the state its commands chose (mStateAfterClose) back to the game. Each window keeps
// the operations the game calls on it; the interface fills them in later.

#include "engine/gui/GUIForm.h"

class CFormStandIn : public qelgame::CGUIForm
{
public:
    // A form is created with the core and no parent.
    CFormStandIn(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    using qelgame::CGUIForm::Load;
    // The form file; negative (logged) when it cannot be loaded. The window stays hidden until Show.
    int Load(const wchar_t* path, int flags, void* data) override;
    // Opens a dialog.
    virtual void Show();
    // The end of the closing animation: hidden, and mStateAfterClose becomes the requested state.
    virtual void Close();

    int GetLoadFlags() const { return mLoadFlags; }

private:
    int mLoadFlags = 0;
};

// Registers a command of the forms once for the whole process (a window is created again after a
// device reset or in the next test; the same command stays).
void RegisterFormCommand(const wchar_t* name, void (*command)());
