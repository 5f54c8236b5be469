#pragma once
// Text keys read from data files: a table and a key, each cut to 99 units (a cut is logged). Without
// an element both stay empty.

#include "engine/gui/TextInfo.h"

class TiXmlElement;

// table = defaultTable, key = the attribute's value (empty when absent).
void ReadKeyTextAttribute(qelgame::SInitInfoKeyText& out, const TiXmlElement* element,
                          const wchar_t* defaultTable, const char* attribute);
// table = the element's KeyText when present and not empty, else defaultTable; key = its NameText.
void ReadKeyTextElement(qelgame::SInitInfoKeyText& out, const TiXmlElement* element,
                        const wchar_t* defaultTable);
bool IsKeyTextEmpty(const qelgame::SInitInfoKeyText& key);
