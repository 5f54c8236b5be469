#pragma once
// A scene object a puzzle uses, kept as the index of its entry and resolved at each use with a type
// test. UnLoad deletes the _anim objects and Load makes new ones, so a pointer kept from the start of
// a visit could dangle; the index cannot. A missing entry or object resolves to null (the piece is
// simply missing); an object of another class also logs.

#include "src/scenes/BaseBack.h"

#include <string>

namespace qelgame
{
class CTriangleObject3D;
}

class CEntryRef
{
public:
    CEntryRef() = default;

    // By the entry's drawn model name, else by its hit model name; -1 when no entry has it.
    void Bind(const CBaseBack& scene, const wchar_t* name);
    void Reset() { mIndex = -1; }
    int Index() const { return mIndex; }
    bool IsBound() const { return mIndex >= 0; }

    // The entry itself, null when unbound or out of the table.
    const SBackObject* Entry(const CBaseBack& scene) const;
    qelgame::CTriangleObject3D* Trigger(const CBaseBack& scene) const;
    qelgame::CBaseGeometryObject* Object(const CBaseBack& scene) const;

    template <class T> T* Get(const CBaseBack& scene) const
    {
        qelgame::CBaseGeometryObject* object = Object(scene);
        if (!object)
            return nullptr;
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            LogMismatch(scene);
        return typed;
    }

private:
    void LogMismatch(const CBaseBack& scene) const;

    int mIndex = -1;
    std::wstring mName;
};
