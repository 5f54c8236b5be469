#pragma once
// The state of a task in a task list.

#include <cstdint>

enum ESadanieState : std::int32_t
{
    SADANIE_NONE = 0,    // not in the list
    SADANIE_OPEN = 1,    // on the panel
    SADANIE_VISIBLE = 2, // counted as visible with 1; nothing sets it
    SADANIE_DONE = 3     // taken away
};
