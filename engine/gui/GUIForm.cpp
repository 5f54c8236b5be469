/*
 * Builds a tree of widgets from an XML file, owns them and passes loading, updating, drawing and
 * clean-up on to them in file order. A load first releases the old children, then reads the root's
 * attributes, creates the children through a table keyed by element name and finally loads their
 * resources. During an update the form also arbitrates the hover between children and merges their
 * events. A generation counter, raised by each release, tells a running update that its children
 * have been replaced.
 */
#include "engine/gui/GUIForm.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/gui/GUIAnimation.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIImage.h"
#include "engine/gui/GUIListBox.h"
#include "engine/gui/GUIMessageBox.h"
#include "engine/gui/GUIProgressBar.h"
#include "engine/gui/GUIPropertyViewerVoid.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIXml.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"

#include <cwchar>
#include <set>

namespace qelgame
{
namespace
{
// Gives every widget type the same function signature, so that the table below can hold plain
// function pointers.
template <typename T> std::unique_ptr<CGUIBaseObject> Make(CGameCore* core, CGUIBaseObject* parent)
{
    return std::make_unique<T>(core, parent);
}

struct SChildKind
{
    const char* element;
    std::unique_ptr<CGUIBaseObject> (*make)(CGameCore*, CGUIBaseObject*);
};

const SChildKind kChildKinds[] = {
    {"Image", Make<CGUIImage>},           {"Button", Make<CGUIButton>},
    {"Label", Make<CGUILabel>},           {"EditBox", Make<CGUIEditBox>},
    {"CheckBox", Make<CGUICheckBox>},     {"Slider", Make<CGUISlider>},
    {"ListBox", Make<CGUIListBox>},       {"ProgressBar", Make<CGUIProgressBar>},
    {"MessageBox", Make<CGUIMessageBox>}, {"Animation", Make<CGUIAnimation>},
};

// Matches without regard to ASCII case. Null means the element is no plain child, which
// BuildChildren handles separately.
const SChildKind* FindKind(const char* element)
{
    for (const SChildKind& k : kChildKinds)
        if (qelcore::StrICmpAscii(k.element, element) == 0)
            return &k;
    return nullptr;
}
} // namespace

CGUIForm::CGUIForm(CGameCore* core, CGUIBaseObject* parent) : CGUIBaseObject(core, parent)
{
    // Only the starting value: LoadProperty passes the current mode as the default for Render2D,
    // so the attribute can still change it.
    CBaseGeometryObject::SetRender2D(1);
}

CGUIForm::~CGUIForm()
{
    // A virtual call in a destructor stops at this class, so a subclass's Release override does
    // not run here.
    Release(0);
}

int CGUIForm::Load(const wchar_t* path, int flags, void* data)
{
    // Clears the names a previous scene load may have forced; otherwise they would still override
    // this file's root attributes.
    mForcedFileModel.clear();
    mForcedFileTriangle.clear();
    mForcedKeyText.clear();
    return LoadFile(path, flags, data);
}

int CGUIForm::Load(const wchar_t* formFile, const wchar_t* fileRender, const wchar_t* fileTriangle,
                   const wchar_t* defaultTable, int flags, void* data)
{
    // Set before LoadFile because the children may ask for these defaults while they are being
    // built.
    mForcedFileModel = fileRender ? fileRender : L"";
    mForcedFileTriangle = fileTriangle ? fileTriangle : L"";
    mForcedKeyText = defaultTable ? defaultTable : L"";
    return LoadFile(formFile, flags, data);
}

int CGUIForm::LoadFile(const wchar_t* path, int flags, void* data)
{
    // The old children go before the new file is opened, so a failed load leaves the form without
    // them rather than with its former content.
    Release(0);
    mPath = path ? path : L"";
    mLoadFlags = flags;
    mLoadData = data;
    TiXmlDocument doc(std::wstring_view{mPath});
    if (mPath.empty() || !doc.LoadFile())
    {
        QEL_LOG_ERROR(L"Form: \"%s\" does not load.", mPath.c_str());
        return E_FAIL;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || qelcore::StrICmpAscii(root->Value(), "Form") != 0)
    {
        QEL_LOG_ERROR(L"Form: \"%s\" has no <Form> root element.", mPath.c_str());
        return E_FAIL;
    }
    // The call is virtual: a window's override reads its own elements here, while doc is still
    // alive.
    if (LoadProperty(root, flags, data) < 0)
    {
        QEL_LOG_ERROR(L"Form: the description of \"%s\" does not load.", mPath.c_str());
        return E_FAIL;
    }
    // The result is not passed on, so a child whose resources fail to load does not make the
    // form's load fail.
    Load(flags);
    return 0;
}

int CGUIForm::LoadProperty(TiXmlElement* root, int flags, void* data)
{
    if (!root)
        return E_FAIL;
    // The root's attributes come first, since the default file names and text table that children
    // fall back on are taken from the form. A failure here is reported only after the children
    // have been built.
    int result = CGUIBaseObject::LoadProperty(root, flags, data);
    SetRender2D(XmlInt(root, "Render2D", GetRender2D()));
    BuildChildren(root, flags, data);
    return result;
}

void CGUIForm::BuildChildren(TiXmlElement* root, int flags, void* data)
{
    std::set<std::wstring> names;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        std::unique_ptr<CGUIBaseObject> child;
        if (const SChildKind* kind = FindKind(e->Value()))
        {
            child = kind->make(GetCore(), this);
            child->LoadProperty(e, flags, data);
        }
        else if (qelcore::StrICmpAscii(e->Value(), "PropertyViewer") == 0)
        {
            auto row = std::make_unique<CGUIPropertyViewerVoid>(GetCore());
            row->SetName(XmlText(e, "Name").c_str());
            for (TiXmlElement* v = e->FirstChildElementUpper("View"); v;
                 v = e->IterateChildrenElementUpper("View", v))
            {
                std::wstring name = XmlText(v, "Child");
                // GetChild sees only the children added so far, so a template must stand earlier
                // in the file than the viewer that names it.
                CGUIBaseObject* templ = GetChild(name.c_str());
                if (!templ)
                    QEL_LOG_WARNING(L"Form \"%s\": property viewer \"%s\" names no child \"%s\".",
                                    mPath.c_str(), row->GetName(), name.c_str());
                else
                    row->AddView(templ, CGUIPropertyViewerVoid::kViewTemplate, nullptr);
            }
            row->SetPosition3D({XmlFloat(e, "X", 0), XmlFloat(e, "Y", 0), XmlFloat(e, "Z", 0)});
            child = std::move(row);
        }
        else
            continue; // the window's own element
        const std::wstring name = child->GetName();
        // Unnamed children are left out of the check, so several of them raise no warning.
        if (!name.empty() && !names.insert(name).second)
            QEL_LOG_WARNING(L"Form \"%s\": the name \"%s\" is used twice; the first child answers to it.",
                            mPath.c_str(), name.c_str());
        AddChild(std::move(child));
    }
}

// Takes ownership in every case, but attaches only a child whose parent is this form or null. A
// child made with another parent is kept, updated and drawn without being attached here.
CGUIBaseObject* CGUIForm::AddChild(std::unique_ptr<CGUIBaseObject> child)
{
    if (!child)
        return nullptr;
    CGUIBaseObject* raw = child.get();
    // Rows of a property viewer are placed in the form's space like any child.
    if (raw->GetParent() == this || !raw->GetParent())
        Attach(raw);
    mChildren.push_back(std::move(child));
    // Empties the list that a pointer from an earlier GetListModelName call refers to; the next
    // call fills it again.
    mModelNames.clear();
    return raw;
}

CGUIBaseObject* CGUIForm::GetChild(const wchar_t* name) const
{
    if (!name || !*name)
        return nullptr;
    for (const auto& c : mChildren)
        if (std::wcscmp(c->GetName(), name) == 0)
            return c.get();
    return nullptr;
}

CGUIBaseObject* CGUIForm::IterateChild(const CGUIBaseObject* prev) const
{
    if (!prev)
        return mChildren.empty() ? nullptr : mChildren.front().get();
    // Written as i + 1 < size so that an empty list does not wrap around below zero; the last
    // child falls through to null.
    for (std::size_t i = 0; i + 1 < mChildren.size(); ++i)
        if (mChildren[i].get() == prev)
            return mChildren[i + 1].get();
    return nullptr;
}

// Rebuilt on each call into a shared member, so the answer holds only until the next call,
// AddChild or Release.
const std::vector<std::wstring>* CGUIForm::GetListModelName() const
{
    mModelNames.clear();
    for (const auto& c : mChildren)
        c->CollectModelNames(mModelNames);
    return mModelNames.empty() ? nullptr : &mModelNames;
}

const wchar_t* CGUIForm::GetFirstNameModel() const
{
    for (const auto& c : mChildren)
    {
        const wchar_t* name = c->GetFirstNameModel();
        if (name && *name)
            return name;
    }
    return L"";
}

// The first child to ask during an update becomes the owner. If A and B overlap and A comes first,
// B is refused, while A may ask again and still get true.
bool CGUIForm::TakeHover(CGUIBaseObject* child)
{
    if (!mInUpdate)
        return CGUIBaseObject::TakeHover(child);
    if (mHoverOwner && mHoverOwner != child)
        return false;
    // A nested form also needs its parent's consent, and the owner is recorded only once that is
    // given, so a refusal leaves the hover free.
    if (GetParent() && !CGUIBaseObject::TakeHover(child))
        return false;
    mHoverOwner = child;
    return true;
}

int CGUIForm::Update(float dt, CMouseCursor* cursor)
{
    mEvent = 0;
    if (!GetVisible())
    {
        // Nothing of a hidden form is hovered or pressed, and no old click is read again.
        ClearState();
        return 0;
    }
    // Update can be entered again from within a child's update; only the outermost call may clear
    // the flag.
    bool outer = !mInUpdate;
    mInUpdate = true;
    mHoverOwner = nullptr;
    unsigned generation = mGeneration;
    int events = 0;
    // By index: a command may add children; if it rebuilds the form, the old children are gone.
    for (std::size_t i = 0; i < mChildren.size() && generation == mGeneration; ++i)
    {
        CGUIBaseObject* child = mChildren[i].get();
        // Events are merged by bits: 0x10 from one child and 0x40 from another give 0x50, which
        // does not tell who raised which.
        if (child->GetVisible())
            events |= child->Update(dt, cursor);
    }
    if (outer)
        mInUpdate = false;
    // The owner is a bare pointer, so it is not kept between frames, when the child could be
    // deleted.
    mHoverOwner = nullptr;
    mEvent = events;
    return events;
}

int CGUIForm::Render()
{
    return GetVisible() ? RenderAlways() : 0;
}

int CGUIForm::RenderAlways()
{
    // Load clears mUnloaded, so the resources are requested once per UnLoad and not on every
    // frame. The message appears once in the form's lifetime.
    if (mUnloaded)
    {
        if (!mWarnedUnloaded)
            QEL_LOG_INFO(L"Form \"%s\" drawn after UnLoad: its resources are loaded again.", mPath.c_str());
        mWarnedUnloaded = true;
        Load(mLoadFlags);
    }
    for (const auto& c : mChildren)
        c->Render();
    return 0;
}

void CGUIForm::ClearState()
{
    CGUIBaseObject::ClearState();
    for (const auto& c : mChildren)
        c->ClearState();
}

int CGUIForm::ReInit()
{
    CGUIBaseObject::ReInit();
    for (const auto& c : mChildren)
        c->ReInit();
    return 0;
}

void CGUIForm::ReLoadTexts()
{
    for (const auto& c : mChildren)
        c->ReLoadTexts();
}

int CGUIForm::Load(int flags)
{
    int result = 0;
    for (const auto& c : mChildren)
        if (c->Load(flags) < 0)
            result = E_FAIL;
    mUnloaded = false;
    return result;
}

int CGUIForm::UnLoad(int flags)
{
    for (const auto& c : mChildren)
        c->UnLoad(flags);
    // An empty form has nothing to load again, so it is not marked as unloaded.
    mUnloaded = !mChildren.empty();
    return 0;
}

int CGUIForm::Release(int)
{
    // Children are detached while they still exist, before the vector deletes them.
    for (const auto& c : mChildren)
        Detach(c.get());
    mChildren.clear();
    mModelNames.clear();
    mHoverOwner = nullptr;
    mUnloaded = false;
    // Ends an Update loop that is still running over the old children. The forced names are not
    // cleared here, because LoadFile calls Release after they have been set.
    ++mGeneration;
    return CGUIBaseObject::Release();
}

// A name forced by the scene load wins over the form's own; the two getters below follow the same
// order.
const std::wstring& CGUIForm::GetDefaultFileModel() const
{
    return mForcedFileModel.empty() ? CGUIBaseObject::GetDefaultFileModel() : mForcedFileModel;
}

const std::wstring& CGUIForm::GetDefaultFileTriangle() const
{
    return mForcedFileTriangle.empty() ? CGUIBaseObject::GetDefaultFileTriangle() : mForcedFileTriangle;
}

const wchar_t* CGUIForm::GetDefaultKeyText() const
{
    return mForcedKeyText.empty() ? CGUIBaseObject::GetDefaultKeyText() : mForcedKeyText.c_str();
}
} // namespace qelgame
