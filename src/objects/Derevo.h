#pragma once
// A wind-swayed tree: the scene models of a tree or bush become a hierarchy of branches that bend
// like springs under gusts of wind, a steady pull and pushes. Each branch is a mesh of the scene's
// model file turning about its own pivot in the picture plane and carrying its children with it.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"

#include <string>
#include <vector>

struct SDerevoBranch
{
    std::wstring name;
    // Radians per second; positive turns the branch towards +x.
    float velocity = 0.0f;
    qelmath::Vec3<float> restRight{1, 0, 0}, restDir{0, 0, 1};
    qelmath::Vec3<float> right{1, 0, 0}, dir{0, 0, 1};
    float koefUprugosti = 1.0f, silaUprugosti = 1.0f;
    float length = 0.01f, width = 0.01f;
    qelcore::CMesh mesh;
    // The rest offset from the pivot, its inverse, the accumulated bend and the drawing matrix.
    qelmath::Mat4<float> T = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> C0 = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> R = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> Tinv = qelmath::Mat4<float>::Identity();
    qelmath::Mat4<float> W = qelmath::Mat4<float>::Identity();
    float napravlRight = 1.0f, napravlDir = 1.0f;
    float pushForce = 0.0f, pushRemaining = 0.0f, pushLength = 0.0f;
    qelmath::Vec3<float> pushDir{0, 0, 0};
    std::vector<SDerevoBranch> children;
};

struct SDerevoKoren
{
    qelmath::Mat4<float> transform = qelmath::Mat4<float>::Identity();
    SDerevoBranch branch;
};

class CDerevo : public qelgame::CBaseGeometryObject
{
public:
    explicit CDerevo(qelgame::CGameCore* core);
    ~CDerevo() override;
    using qelgame::CBaseGeometryObject::Load;
    // Fails only without a render system or element; roots and branches that do not load are
    // logged and left out.
    int Load(TiXmlElement* element, const wchar_t* file, int flags, void* data) override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Release() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return 1.0f; }
    void UpdateTempMatrix() override;

    // Every branch's model name, root by root, parent before children.
    void GetModelNames(std::vector<std::wstring>& names) const;
    // The first branch of that exact name (depth first, root by root), or null.
    SDerevoBranch* FindBranch(const std::wstring& name);
    // The branch's drawing matrix; the identity without such a branch.
    qelmath::Mat4<float> GetBranchMatrix(const std::wstring& name);
    // A push that rises from 0 to the force over the time, then ends.
    SDerevoBranch* PushBranch(const std::wstring& name, const qelmath::Vec3<float>& direction, float force,
                              float time);

    const std::vector<SDerevoBranch*>& GetRenderList() const { return mRenderList; }
    float GetGustForce() const { return mGustForce; }
    int GetRootCount() const { return static_cast<int>(mRoots.size()); }

private:
    struct SRange
    {
        float min = 0.0f, max = 0.0f;
        int range = 0;
        float Pick() const;
    };
    static void ReadRange(const TiXmlElement* e, const char* minName, const char* maxName, SRange& out);
    bool LoadBranch(const wchar_t* file, SDerevoBranch& branch, const TiXmlElement* element,
                    const qelmath::Vec3<float>& pivot, int flags, void* data);
    void UpdateTree(float dt);
    void UpdateBranch(SDerevoBranch& b, float dt, float parentVelocity, const qelmath::Vec3<float>& wind,
                      float a);
    void UpdateMatrices();
    void UpdateBranchMatrix(SDerevoBranch& b, const qelmath::Mat4<float>& parent);
    void BuildRenderList();
    void AddToRenderList(SDerevoBranch& b);

    std::vector<SDerevoKoren> mRoots;
    std::vector<SDerevoBranch*> mRenderList;
    SRange mDTime, mTimeSila, mSila;
    float mValueReverse = 0.0f;
    qelmath::Vec3<float> mWindDir{0, 0, 0};
    float mGustForce = 0.0f, mSinceGust = 0.0f, mUntilGust = 0.0f, mGustRemaining = 0.0f, mGustLength = 0.0f;
    float mPull = 0.0f;
    qelmath::Vec3<float> mPullDir{0, 0, 0};
    float mKoefSopr = 0.0f;
};
