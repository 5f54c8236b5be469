#pragma once
// CGUIForm: a menu, window or panel read from a form file — its own placement, alpha and drawing
// mode, the default model file, hit-model file and text table of its children, and the children
// themselves by type and name. Every window of the game derives from it and reads its own extra
// elements in LoadProperty after the form's.
//
// Form file (XML, through the Xml category):
//   <Form X=.. Y=.. Z=.. ScaleX=.. ScaleZ=.. Alpha=".." Render2D="1" Visible="1"
//         FileModel="Menu.QELM" FileTriangle="Menu.QELT" KeyText="k_menu">
//     <Image ../> <Button ../> <Label ../> <EditBox ../> <CheckBox ../> <Slider ../>
//     <ListBox ../> <ProgressBar ../> <MessageBox ../> <Animation ../>
//     <PropertyViewer Name=.. X=.. Z=..> <View Child="template name"/> .. </PropertyViewer>
//     .. elements of the window's own ..
//   </Form>
// Children are kept in file order; names should be unique (a repeated name is warned about and
// GetChild answers the first). Unknown elements are left to the subclass's LoadProperty. A child
// whose model, hit model, font or text is missing is logged and stays, drawing what it can.
//
// Every child's world matrix is the form's drawing matrix, so the form's position, scale, turn and
// world matrix move its children, and its alpha multiplies theirs. Update runs the visible
// children in file order; the first child under the cursor takes the hover (one hover per frame).

#include "engine/gui/GUIBaseObject.h"

#include <memory>
#include <string>
#include <vector>

namespace qelgame
{
class CGUIForm : public CGUIBaseObject
{
public:
    CGUIForm(CGameCore* core, CGUIBaseObject* parent);
    ~CGUIForm() override;

    // Releases the old children, reads the form file, runs LoadProperty on its root element and
    // makes the children's resources resident. Negative (logged) when the file is missing or
    // malformed, its root is not a Form element, or LoadProperty fails.
    virtual int Load(const wchar_t* path, int flags, void* data);
    // The same for a scene's form: fileRender, fileTriangle and defaultTable (when not empty) are
    // the children's model file, hit-model file and text table, in place of the root's.
    virtual int Load(const wchar_t* formFile, const wchar_t* fileRender, const wchar_t* fileTriangle,
                     const wchar_t* defaultTable, int flags, void* data);
    using CGUIBaseObject::Load;
    // Reads the root's attributes and builds the known children. An override calls it first and then
    // reads its own elements of the same root (the document lives until Load returns).
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;

    // The child of exactly that name; null when none.
    CGUIBaseObject* GetChild(const wchar_t* name) const;
    // The child after prev in file order (prev null: the first); null at the end or when prev is not
    // a child.
    CGUIBaseObject* IterateChild(const CGUIBaseObject* prev) const;
    int GetChildCount() const { return static_cast<int>(mChildren.size()); }
    // Adds a child made in code (the form owns it from now on); it is drawn and updated after the
    // children of the file. Answers it.
    CGUIBaseObject* AddChild(std::unique_ptr<CGUIBaseObject> child);
    // The models the children draw, in file order; null when they draw none.
    const std::vector<std::wstring>* GetListModelName() const override;
    const wchar_t* GetFirstNameModel() const override;

    int Update(float dt, CMouseCursor* cursor) override;
    // The visible children, in file order; nothing while the form is invisible.
    int Render() override;
    // The visible children, whether the form is visible or not.
    int RenderAlways() override;
    void ClearState() override;
    // Re-lays out every child for new pixel factors. 0.
    int ReInit() override;
    void ReLoadTexts() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    // Deletes the children; the form's placement and state stay.
    virtual int Release(int flags);
    int Release() override { return Release(0); }

    const std::wstring& GetDefaultFileModel() const override;
    const std::wstring& GetDefaultFileTriangle() const override;
    const wchar_t* GetDefaultKeyText() const override;
    // The path of the last Load.
    const std::wstring& GetFormPath() const { return mPath; }

protected:
    bool TakeHover(CGUIBaseObject* child) override;

private:
    int LoadFile(const wchar_t* path, int flags, void* data);
    void BuildChildren(TiXmlElement* root, int flags, void* data);

    std::vector<std::unique_ptr<CGUIBaseObject>> mChildren;
    mutable std::vector<std::wstring> mModelNames;
    std::wstring mPath;
    std::wstring mForcedFileModel, mForcedFileTriangle, mForcedKeyText;
    bool mInUpdate = false;
    CGUIBaseObject* mHoverOwner = nullptr;
    unsigned mGeneration = 0;
    bool mUnloaded = false;
    bool mWarnedUnloaded = false;
};
} // namespace qelgame
