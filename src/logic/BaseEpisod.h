#pragma once
// A chapter of the story at run time: its scenes, action interpreter, conditions and modes. A
// stand-in until the story logic is built.

#include "src/logic/HogListLine.h"

#include <string>
#include <vector>

namespace qelgame
{
class CBaseGeometryObject;
}
struct SActionLine;

class CBaseEpisod
{
public:
    CBaseEpisod();
    virtual ~CBaseEpisod();
    CBaseEpisod(const CBaseEpisod&) = delete;
    CBaseEpisod& operator=(const CBaseEpisod&) = delete;

    // The episode's current mode (10: fading out before a clip).
    int GetMode() const { return mMode; }

    int mMode = 0;

    // ---- What the scenes' picking and task objects ask of the episode ----
    // Filled by the episode's action interpreter; 0 stops the caller. The stand-in has no actions.
    virtual int RunAction(const wchar_t*, int, const SActionLine*, int) { return 1; }
    // Filled by the episode run time.
    virtual void SetChanged() {}
    // Filled by the episode's scene and task operations.
    virtual void MarkSimpleDeleted(const std::wstring&, const std::wstring&) {}
    virtual void StorePredmetCount(const std::wstring&) {}
    virtual bool OnFoundObject(const std::wstring&, const std::wstring&, int, qelgame::CBaseGeometryObject*)
    {
        return false;
    }
    // Filled by the episode's hidden-object list.
    virtual int BuildHogList(std::vector<SHogListLine>&, const std::wstring&) { return 0; }
    // ---- end ----
};
