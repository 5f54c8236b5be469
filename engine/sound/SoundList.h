#pragma once
// The sound list: an XML file of our own naming every sound the game plays by name.
//
//   <Sounds>
//     <Sound Name="I_Click" File="Sounds\Interface\Click.ogg" Channel="2" Volume="0.8"/>
//     <Sound Name="Musik_Theme" File="Music\Theme.ogg" Channel="1" Loop="1" Streamed="1"/>
//   </Sounds>
//
// Element and attribute names match without regard to case. Channel: 0 sounds, 1 music, 2 effects,
// 3 spare (default 0). Loop 0/1 (default 0). Volume 0..1 (default 1). Streamed 0/1 (default 1 on the
// music channel, else 0). An element without Name or File is skipped with a warning.

#include <string>
#include <string_view>
#include <vector>

namespace qelsound
{
struct SSoundListEntry
{
    std::wstring name;
    std::wstring file;
    int channel = 0;
    bool loop = false;
    float volume = 1.0f;
    bool streamed = false;
};

// Reads the list's entries in file order. False (logged) when the file is missing or not XML.
bool ReadSoundList(std::wstring_view file, std::vector<SSoundListEntry>& entries);
} // namespace qelsound
