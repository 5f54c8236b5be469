/*
 * Installs an observer for object sounds while a record lives and collects each event in one
 * static list. Because the list and the observer are shared, only one record should live at a
 * time: a second would empty the list, and the first one destroyed would stop the recording.
 */
#pragma once
// The sounds the scene objects played and stopped during a test, by name.

#include "src/objects/ObjectModels.h"

#include <string>
#include <vector>

namespace merrow::test
{
struct SObjectSoundEvent
{
    char what; // '+' played, '-' stopped
    std::wstring name;
    float fade;
};

class CObjectSoundRecord
{
public:
    CObjectSoundRecord()
    {
        Events().clear();
        // The lambda captures nothing and reaches the list through the static Events().
        SetObjectSoundObserver(
            [](char what, const std::wstring& name, float fade) {
                Events().push_back({what, name, fade});
            });
    }
    ~CObjectSoundRecord() { SetObjectSoundObserver(nullptr); }
    CObjectSoundRecord(const CObjectSoundRecord&) = delete;
    CObjectSoundRecord& operator=(const CObjectSoundRecord&) = delete;

    static std::vector<SObjectSoundEvent>& Events()
    {
        static std::vector<SObjectSoundEvent> events;
        return events;
    }
    int Plays() const
    {
        int n = 0;
        for (const SObjectSoundEvent& e : Events())
            n += e.what == '+' ? 1 : 0;
        return n;
    }
    void Clear() { Events().clear(); }
};
} // namespace merrow::test
