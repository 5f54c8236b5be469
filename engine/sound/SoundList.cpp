/*
 * Turns an XML sound list into SSoundListEntry values: the document is loaded, the Sound children
 * of its root are walked in file order, and each one with both a name and a file is added to the
 * caller's vector. Trouble within one entry is logged and does not end the walk; a document that
 * fails to load ends it with false.
 */
#include "engine/sound/SoundList.h"

#include "engine/base/Log.h"
#include "engine/xml/TiXmlDocument.h"

#include <algorithm>

namespace qelsound
{
namespace
{
const TiXmlAttribute* Attr(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name);
}
} // namespace

// Appends without clearing, so entries already in the vector stay and a name that occurs twice is
// stored twice. A document without a root element counts as an empty list.
bool ReadSoundList(std::wstring_view file, std::vector<SSoundListEntry>& entries)
{
    TiXmlDocument doc;
    if (!doc.LoadFile(file))
    {
        QEL_SOUND_LOG(Error, L"Sound list \"%s\" cannot be read.", std::wstring(file).c_str());
        return false;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root)
        return true;
    for (TiXmlElement* e = root->IterateChildrenElementUpper("Sound", nullptr); e;
         e = root->IterateChildrenElementUpper("Sound", e))
    {
        const TiXmlAttribute* name = Attr(e, "Name");
        const TiXmlAttribute* path = Attr(e, "File");
        SSoundListEntry entry;
        if (name)
            entry.name = name->ValueUtf8();
        if (path)
            entry.file = path->ValueUtf8();
        if (entry.name.empty() || entry.file.empty())
        {
            QEL_SOUND_LOG(Warning, L"Sound list \"%s\": an entry without Name or File (\"%s\") is skipped.",
                          std::wstring(file).c_str(), entry.name.c_str());
            continue;
        }
        if (const TiXmlAttribute* a = Attr(e, "Channel"))
            entry.channel = a->IntValue();
        if (const TiXmlAttribute* a = Attr(e, "Loop"))
            entry.loop = a->IntValue() != 0;
        if (const TiXmlAttribute* a = Attr(e, "Volume"))
        {
            const float v = a->FloatValue(entry.volume);
            entry.volume = std::clamp(v, 0.0f, 1.0f);
            if (entry.volume != v)
                QEL_SOUND_LOG(Warning, L"Sound list \"%s\": Volume=\"%S\" of %s is out of 0..1; %g is used.",
                              std::wstring(file).c_str(), a->Value(), entry.name.c_str(),
                              double(entry.volume));
        }
        // Needs Channel to be read first; an explicit Streamed then overrides it, so Channel 1
        // with Streamed 0 ends up false.
        entry.streamed = entry.channel == 1;
        if (const TiXmlAttribute* a = Attr(e, "Streamed"))
            entry.streamed = a->IntValue() != 0;
        entries.push_back(std::move(entry));
    }
    return true;
}
} // namespace qelsound
