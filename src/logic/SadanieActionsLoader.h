#pragma once
// Reads the "Actions" element of an episode file's root, scene ("Back") or close-up region ("Region")
// into an action table. A faulty action, line or condition is logged and left out; the read never
// fails as a whole.

class SActionMap;
class TiXmlNode;

// parent null: nothing. clear: the map is emptied first, else the actions are added to it (a name
// already present keeps its first action). file only names the source in the log.
void LoadSadanieActions(const TiXmlNode* parent, SActionMap& map, const wchar_t* file, bool clear);
