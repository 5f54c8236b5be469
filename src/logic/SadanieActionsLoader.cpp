/*
 * Turns the action elements of an XML node into SAction entries of an SActionMap.
 * LoadSadanieActions walks the Action elements; each direct child becomes either a line, through
 * ReadLine, or a conditional block, through ReadIf, which in turn uses ReadLine and ReadCondition
 * for its own contents. CLogic's parse functions translate the keywords into enum values. The
 * small attribute readers leave their target alone when an attribute is missing, so the defaults
 * of the structures act as the defaults of the file format.
 */
#include "src/logic/SadanieActionsLoader.h"

#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlElement.h"
#include "src/logic/Logic.h"
#include "src/playerdata/ActionMap.h"
#include "src/shell/GameLog.h"

#include <string>

namespace
{
const TiXmlAttribute* Attr(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name);
}

void ReadText(const TiXmlElement* e, const char* name, std::wstring& out)
{
    if (const TiXmlAttribute* a = Attr(e, name))
        out = a->ValueUtf8();
}

void ReadInt(const TiXmlElement* e, const char* name, std::int32_t& out)
{
    if (const TiXmlAttribute* a = Attr(e, name))
        out = a->IntValue();
}

void ReadFloat(const TiXmlElement* e, const char* name, float& out)
{
    if (const TiXmlAttribute* a = Attr(e, name))
        out = a->FloatValue();
}

// A line of verb from element e; false (logged) when it has no usable object type.
bool ReadLine(const TiXmlElement* e, EActionName verb, const wchar_t* file, SActionLine& line)
{
    // The line must start from its reset values, because the readers below write only those
    // attributes that are present.
    line.Reset();
    line.verb = verb;
    const TiXmlAttribute* type = Attr(e, "Type");
    if (!type)
    {
        GAME_LOG_ERROR(L"No find Type action");
        return false;
    }
    const std::wstring typeText = type->ValueUtf8();
    line.object = CLogic::ParseActionType(typeText);
    if (line.object == EActionType::Unknown)
    {
        GAME_LOG_ERROR(L"Invalid action type = %s file %s", typeText.c_str(), file);
        return false;
    }
    ReadText(e, "par1", line.par1);
    ReadText(e, "par2", line.par2);
    ReadText(e, "par3", line.par3);
    ReadText(e, "par4", line.par4);
    ReadInt(e, "par_i1", line.par_i1);
    ReadInt(e, "par_i2", line.par_i2);
    ReadInt(e, "par_i3", line.par_i3);
    ReadInt(e, "par_i4", line.par_i4);
    ReadFloat(e, "par_f1", line.par_f1);
    ReadFloat(e, "par_f2", line.par_f2);
    ReadFloat(e, "par_f3", line.par_f3);
    ReadFloat(e, "time", line.time);
    // Has to come before the width is worked out below, since that subtracts the corrected time.
    if (line.time < 0.0f)
        line.time = 0.0f;
    // The file gives the upper bound of the random delay; the line keeps its width above time.
    float upper = 0.0f;
    ReadFloat(e, "time2", upper);
    // With time 2 and time2 5 the stored width is 3, a delay between 2 and 5. A missing or zero
    // time2 gives width 0, so no random part.
    line.time2 = upper > 0.0f ? upper - line.time : 0.0f;
    ReadText(e, "key_tips", line.key_tips);
    return true;
}

void ReadCondition(const TiXmlElement* e, const wchar_t* file, SActionIf& block)
{
    SActionCondition c;
    c.kind = CLogic::ParseConditionName(e->ValueUtf8());
    // Type is optional for a condition, unlike for a line: without it the object keeps its
    // default, and only a Type that is present but unknown drops the condition.
    if (const TiXmlAttribute* type = Attr(e, "Type"))
    {
        const std::wstring typeText = type->ValueUtf8();
        c.object = CLogic::ParseConditionType(typeText);
        if (c.object == EConditionType::Unknown)
        {
            GAME_LOG_ERROR(L"Invalid action if type = %s file %s", typeText.c_str(), file);
            return;
        }
    }
    ReadText(e, "par1", c.par1);
    ReadText(e, "par2", c.par2);
    ReadText(e, "par3", c.par3);
    ReadText(e, "par4", c.par4);
    ReadInt(e, "par_i1", c.par_i1);
    block.Conditions.push_back(std::move(c));
}

// Children named Actions hold the block's lines and all others are read as conditions, so the two
// may come in either order. Several Actions children add to the same list of lines.
void ReadIf(const TiXmlElement* e, const wchar_t* file, SAction& action)
{
    SActionIf block;
    ReadInt(e, "Ret", block.Ret);
    for (const TiXmlElement* child = e->IterateChildrenElement(nullptr); child;
         child = e->IterateChildrenElement(child))
    {
        if (qelcore::StrICmpAscii(child->ValueUtf8(), L"Actions") != 0)
        {
            ReadCondition(child, file, block);
            continue;
        }
        // The lines of a block are taken whatever their verb keyword says.
        for (const TiXmlElement* l = child->IterateChildrenElement(nullptr); l;
             l = child->IterateChildrenElement(l))
        {
            SActionLine line;
            if (ReadLine(l, CLogic::ParseActionName(l->ValueUtf8()), file, line))
                block.Lines.push_back(std::move(line));
        }
    }
    // A block left without conditions is dropped together with its lines.
    if (!block.Conditions.empty())
        action.Ifs.push_back(std::move(block));
}
} // namespace

void LoadSadanieActions(const TiXmlNode* parent, SActionMap& map, const wchar_t* file, bool clear)
{
    if (!parent)
        return;
    // Clearing comes before the search for Actions, so a parent without that element still empties
    // the map, whereas a null parent leaves it as it was.
    if (clear)
        map.Clear();
    if (!file)
        file = L"";
    const TiXmlElement* actions = parent->FirstChildElementUpper("Actions");
    if (!actions)
        return;
    for (const TiXmlElement* e = actions->IterateChildrenElementUpper("Action", nullptr); e;
         e = actions->IterateChildrenElementUpper("Action", e))
    {
        SAction action;
        const TiXmlAttribute* name = Attr(e, "Name");
        if (!name)
        {
            GAME_LOG_ERROR(L"LoadSadanieActions. No find attribute Name for teg Action.");
            continue;
        }
        action.Name = name->ValueUtf8();
        ReadInt(e, "Ref", action.Ref);
        // Ref is at least 1: a file value of 0 or -3 is stored as 1.
        if (action.Ref < 1)
            action.Ref = 1;
        ReadInt(e, "Ret", action.Ret);
        for (const TiXmlElement* child = e->IterateChildrenElement(nullptr); child;
             child = e->IterateChildrenElement(child))
        {
            const std::wstring tag = child->ValueUtf8();
            if (qelcore::StrICmpAscii(tag, L"if") == 0)
            {
                ReadIf(child, file, action);
                continue;
            }
            const EActionName verb = CLogic::ParseActionName(tag);
            // Unlike lines inside an if block, a direct line needs a known verb.
            if (verb == EActionName::Unknown)
            {
                GAME_LOG_ERROR(L"Invalid action name");
                continue;
            }
            SActionLine line;
            if (ReadLine(child, verb, file, line))
                action.Lines.push_back(std::move(line));
        }
        // An action with no lines and no blocks is kept only if its Ret is 0; with Ret 1 the same
        // empty action is left out.
        if (!action.Lines.empty() || !action.Ifs.empty() || action.Ret == 0)
        {
            // A copy, because the action is moved in the same call and its Name could be emptied
            // while still in use as the key.
            const std::wstring key = action.Name;
            map.Insert(key, std::move(action));
        }
    }
}
