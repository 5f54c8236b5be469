#pragma once
// The hint messages of a tutorial scene: each shown at its own point while the current profile's
// tutorial hints are on, and the gate that lets only the pointed-at object's actions through while
// a message is the scene's front event. The message name stays stored after its window closed, so
// "up" tests the stored name together with the front event.

#include <string>
#include <vector>

class CBaseBack;
class CHintMenu;
struct SBackObject;

// Where a message is shown (design units, y 0), its box side (0 left, 2 right) and its vertical
// value. A point near the lower edge keeps its distance from it on taller screens; a point named
// after an item is that item's cell on the panel.
struct STutorialPoint
{
    const wchar_t* message;
    float x;
    float z;
    int side;
    int vertical;
    bool fromBottom = false;
    const wchar_t* panelItem = nullptr;
};

// The one object whose actions pass while a message is up, and the action that completes the step.
struct STutorialGate
{
    const wchar_t* cls;
    const wchar_t* kind;
    const wchar_t* name;
    const wchar_t* hit;
    const wchar_t* done;
};

class CTutorialHints
{
public:
    explicit CTutorialHints(std::vector<STutorialPoint> points) : mPoints(std::move(points)) {}

    // False with the tutorial hints off: nothing is shown and the scene queues nothing. Else the
    // name is stored and, with a window and a point for the name, the message is placed in it; the
    // caller then runs the base operation (which queues the hint event).
    bool Show(CHintMenu* window, const wchar_t* message);
    const std::wstring& Message() const { return mMessage; }
    // The stored message is this one (exact) and the hint window is the scene's front event.
    bool IsUp(CBaseBack& scene, const wchar_t* message) const;

    // While a message is up: 1 for an action of the gate's object, else 0; done is set for the
    // completing action (compared ignoring case).
    static int Gate(CBaseBack& scene, const wchar_t* action, const STutorialGate& gate, bool& done);
    // How far the lower edge lies below the design area's on this screen (0 at 4:3).
    static float BottomOffset();
    // The entries named "Model_Name" are not drawn by the hidden-object scenes' hook.
    static bool IsUndrawnEntry(const SBackObject& entry);

private:
    std::vector<STutorialPoint> mPoints;
    std::wstring mMessage;
};
