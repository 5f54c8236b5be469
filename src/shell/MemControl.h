#pragma once
// CMemControl is the owner list of the objects a mini-game loads and releases as a group: the owner
// registers the addresses of its object pointers, then loads them all at once and deletes them all at
// once. A registered pointer that is null is skipped.

#include "engine/objects/BaseObject.h"

#include <type_traits>
#include <vector>

class CMemControl
{
public:
    CMemControl() = default;
    CMemControl(const CMemControl&) = delete;
    CMemControl& operator=(const CMemControl&) = delete;
    // Deletes every registered object (ReleaseAll).
    ~CMemControl();

    // slot points at the owner's pointer member; the pointer may be null now or later.
    template <class T> void Register(T** slot)
    {
        static_assert(std::is_base_of_v<qelgame::CBaseObject, T>, "only engine objects can be registered");
        if (!slot)
            return;
        mSlots.push_back({slot, [](void* s) -> qelgame::CBaseObject* { return *static_cast<T**>(s); },
                          [](void* s)
                          {
                              T*& object = *static_cast<T**>(s);
                              delete object;
                              object = nullptr;
                          }});
    }

    // Load (flags) on every registered object that exists; a failing load (negative result) is logged
    // as "failed texture load" and makes the result false, and the remaining objects are still loaded.
    bool LoadAll(int flags);
    // Deletes every registered object and nulls its pointer.
    void ReleaseAll();

private:
    struct SSlot
    {
        void* slot;
        qelgame::CBaseObject* (*get)(void*);
        void (*destroy)(void*);
    };
    std::vector<SSlot> mSlots;
};
