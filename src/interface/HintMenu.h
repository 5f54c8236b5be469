#pragma once
// The hint message window (levels, close-up regions, the mini-game window). A stand-in until the
// interface is built: it checks its file and has no messages.

#include "src/interface/FormStandIn.h"

class CHintMenu : public CFormStandIn
{
public:
    explicit CHintMenu(qelgame::CGameCore* core);
    using CFormStandIn::Load;
    // False when the file cannot be found.
    bool Load(const wchar_t* path);
    // 0 when the box has no message of that name.
    int Select(const wchar_t* name);
};

extern CHintMenu* mHintMenu;
extern CHintMenu* mHintMenu2;
extern CHintMenu* mHintMenu3;
