#pragma once
// qelcore::CBaseMesh: what every model loaded from a container has, drawn or not: its model name,
// the stored node transform and its box in model space.

#include "engine/math/AABBox3.h"
#include "engine/math/Mat4.h"

#include <string>

namespace qelcore
{
class CBaseMesh
{
public:
    virtual ~CBaseMesh() = default;

    // The node transform stored in the model file (identity for a mesh built in code).
    const qelmath::Mat4<float>& GetTransform() const { return mTransform; }
    const std::wstring& GetNameModel() const { return mName; }
    // The file the model came from ("" for a mesh built in code).
    const std::wstring& GetFileName() const { return mFile; }
    const qelmath::AABBox3<float>& GetBox() const { return mBox; }

    void SetModelInfo(const std::wstring& file, const std::wstring& name,
                      const qelmath::Mat4<float>& transform, const qelmath::AABBox3<float>& box)
    {
        mFile = file;
        mName = name;
        mTransform = transform;
        mBox = box;
    }

protected:
    void ClearModelInfo() { SetModelInfo({}, {}, qelmath::Mat4<float>::Identity(), {}); }

    std::wstring mFile;
    std::wstring mName;
    qelmath::Mat4<float> mTransform = qelmath::Mat4<float>::Identity();
    qelmath::AABBox3<float> mBox;
};
} // namespace qelcore
