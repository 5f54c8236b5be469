#pragma once
// The common base of the menus and windows until the engine's GUI form class is in place: it loads
// nothing yet but checks that its form file exists, shows and hides, and, when its closing animation
// would end (Close), hands the state its commands chose (mStateAfterClose) back to the game. Each menu
// class derives from it now and from qelgame::CGUIForm later; the game's calls stay the same.

#include "engine/objects/BaseObject.h"

#include <string>

class CFormStandIn : public qelgame::CBaseObject
{
public:
    // A form is created with the core and no parent.
    CFormStandIn(qelgame::CGameCore* core, CFormStandIn* parent);

    using qelgame::CBaseObject::Load;
    // Negative when the form file cannot be found.
    virtual int Load(const wchar_t* path, int flags, void* data);
    // After a device reset; negative on failure.
    virtual int ReInit();
    // Opens a dialog.
    virtual void Show();
    // The end of the closing animation: hidden, and mStateAfterClose becomes the requested state.
    virtual void Close();

    const std::wstring& GetFormPath() const { return mFormPath; }
    int GetLoadFlags() const { return mLoadFlags; }

private:
    std::wstring mFormPath;
    int mLoadFlags = 0;
};
