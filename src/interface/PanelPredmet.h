#pragma once
// One item of a panel strip. The panel allocates all its records once and refills them, so a record
// that is refilled or emptied must leave no model pointer behind that it has already deleted.

#include "engine/math/Vec.h"
#include "engine/objects/StaticObject3D.h"

#include <string>

struct SPanelPredmet
{
    enum EState
    {
        STATE_FLYING_IN = 0,
        STATE_REST = 1,
        STATE_LEAVING = 2,
        STATE_FINISHED = 3,
        STATE_IN_HAND = 4
    };

    // Owned; shares the mesh of the item's definition.
    qelgame::CStaticObject3D* model = nullptr;
    // Owned; the small icon of the HogPush strip.
    qelgame::CStaticObject3D* smallModel = nullptr;
    std::wstring name;
    // The key of the item's panel text.
    std::wstring textKey;
    // The slot it belongs to, the start of its flight in, its rest point (sliding to the slot) and
    // where it is drawn.
    qelmath::Vec3<float> slot{}, from{}, base{}, draw{};
    int state = STATE_REST;
    float time = 0.0f;
    int hover = 0;
    float glow = 0.0f;

    SPanelPredmet() = default;
    SPanelPredmet(const SPanelPredmet&) = delete;
    SPanelPredmet& operator=(const SPanelPredmet&) = delete;
    ~SPanelPredmet() { FreeModels(); }

    // Deletes both models and clears their pointers.
    void FreeModels()
    {
        delete model;
        model = nullptr;
        delete smallModel;
        smallModel = nullptr;
    }
};
