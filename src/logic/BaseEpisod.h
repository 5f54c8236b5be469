#pragma once
// A chapter of the story at run time: its scenes, action interpreter, conditions and modes. A
// stand-in until the story logic is built.

#include <string>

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

    // ---- What scenes ask of the episode. The episode's scene and task operations and its action
    // interpreter fill these; the stand-in answers "no" and does nothing. ----
    using Text = std::wstring;
    virtual bool IsTriangleVisible(const Text&, const Text&, const Text&) { return false; }
    virtual bool IsObjectVisible(const Text&, const Text&, const Text&) { return false; }
    virtual bool IsObjectUpdate(const Text&, const Text&, const Text&) { return false; }
    virtual bool IsSimpleVisible(const Text&, const Text&) { return false; }
    virtual bool IsComplexVisible(const Text&, const Text&) { return false; }
    virtual bool IsSimpleOpen(const Text&, const Text&) { return false; }
    virtual bool IsComplexOpen(const Text&, const Text&) { return false; }
    virtual bool IsSimpleDeleted(const Text&, const Text&) { return false; }
    virtual bool IsComplexDeleted(const Text&, const Text&) { return false; }
    virtual bool CountRestKusEquals(const Text&, const Text&, int) { return false; }
    virtual void SetTriangleVisible(const Text&, const Text&, const Text&, int) {}
    virtual void SetObjectVisible(const Text&, const Text&, const Text&, int, const Text&, int) {}
    virtual void SetTriangleVisibleMask(const Text&, const Text&, const Text&, int, int, int) {}
    virtual void SetObjectVisibleMask(const Text&, const Text&, const Text&, int, const Text&, int, int, int)
    {
    }
    virtual void UpdateObject(const Text&, const Text&, const Text&, int) {}
    virtual void SetObjectRender2D(const Text&, const Text&, const Text&, int) {}
    virtual void SetObjectTopRender(const Text&, const Text&, const Text&, int) {}
    virtual void SetMusicVolume(float, float) {}
    virtual void SetSimpleTextTips(const Text&, const Text&, const Text&) {}
    virtual void SetComplexTextTips(const Text&, const Text&, const Text&) {}
    virtual void SetKusokTextTips(const Text&, const Text&, int, const Text&) {}
    virtual void OpenSimple(const Text&, const Text&, const Text&, const Text&, int) {}
    virtual void AddComplexObject(const Text&, const Text&, const Text&, const Text&, int) {}
    virtual void StorePredmetCount(const Text&) {}
    virtual void AddPredmet(const Text&, const Text&) {}
    virtual void DeleteSimple(const Text&, const Text&) {}
    virtual void DeleteComplex(const Text&, const Text&) {}
    virtual void SetBackEnd(const Text&, const Text&) {}
    virtual void SetBackBeg(const Text&, const Text&) {}
    virtual int RunAction(const wchar_t*, int, const SActionLine*, int) { return 0; }
    virtual int RunBackAction(const Text&, const Text&, const Text&, int, const SActionLine*, int)
    {
        return 0;
    }
    virtual int RunBackActionE(const Text&, const Text&, const Text&, int, const SActionLine*, int)
    {
        return 0;
    }
    virtual void StartRolik(const Text&, int, int) {}
    virtual void PlayMusic(const Text&) {}
    virtual void StopMusic(float, int) {}
    virtual void SetBackAmbientVolume(const Text&, float, const Text&) {}
    virtual void RemoveBackAmbientVolume(const Text&, const Text&) {}
    // ---- end ----
};
