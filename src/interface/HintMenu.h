#pragma once
// The hint message window (levels, close-up regions, the mini-game window): named messages shown in
// one message box. A stand-in until the interface is built: it reads its file (the box and the
// message names) and answers which messages it has; it shows nothing yet.
//
// File: <HintMenu> <MessageBox ../> <Text Name=.. NameTitle=.. NameText=../> .. </HintMenu>.

#include "engine/math/Rect2.h"
#include "engine/objects/BaseObject.h"

#include <memory>
#include <string>
#include <vector>

namespace qelgame
{
class CGUIMessageBox;
}

class CHintMenu : public qelgame::CBaseObject
{
public:
    explicit CHintMenu(qelgame::CGameCore* core);
    ~CHintMenu() override;

    using qelgame::CBaseObject::Load;
    // False (logged) when the file does not load, is not a HintMenu, or its message box does not load.
    bool Load(const wchar_t* path);
    // Re-lays out the box after a display change; negative on failure.
    int ReInit();
    // 0 when the window has no message of that name.
    int Select(const wchar_t* name);
    const std::wstring& GetSelectedName() const { return mSelected; }
    // With clearAll the queue is emptied and the box closes at once; else the front message fades out
    // over fadeTime. Nothing is shown yet, so nothing to hide.
    void Hide(int clearAll, float fadeTime);
    // The window's rectangle in the unprojected cursor's coordinates; filled by the interface. The
    // stand-in shows nothing, so its rectangle holds no point.
    virtual qelmath::Rect2<float> GetRect(int) const
    {
        return qelmath::Rect2<float>::FromCorners(1, 1, 0, 0);
    }

    // ---- What a scene's hint window event asks; filled by the interface. The stand-in shows
    // nothing, so it has nothing more to show (0x80) and no ticked check box. ----
    int Update(float, qelgame::CMouseCursor*) override { return 0x80; }
    virtual int GetCheck() { return 0; }
    // ---- end ----

private:
    std::unique_ptr<qelgame::CGUIMessageBox> mBox;
    std::vector<std::wstring> mMessages;
    std::wstring mSelected;
};

extern CHintMenu* mHintMenu;
extern CHintMenu* mHintMenu2;
extern CHintMenu* mHintMenu3;
