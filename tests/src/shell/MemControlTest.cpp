/*
 * Runs a CMemControl through load, failure, replacement and release, with objects that count how
 * many of them are alive. The control is given the addresses of the test's pointers, so it sees
 * objects swapped in later and can set the pointers to null when it frees them. The log goes to a
 * temporary folder and is read back to find the failure message.
 */
#include "src/shell/MemControl.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
class CCountedObject : public qelgame::CBaseObject
{
public:
    // The counter is held by reference and must outlive the object, since the destructor still
    // writes to it.
    CCountedObject(int result, int& alive) : CBaseObject(nullptr), mResult(result), mAlive(alive)
    {
        ++mAlive;
    }
    ~CCountedObject() override { --mAlive; }
    int Load(int flags) override
    {
        loadedWith = flags;
        return mResult;
    }
    // Stays -1 until Load is called, so a skipped object can be told from a loaded one.
    int loadedWith = -1;

private:
    int mResult;
    int& mAlive;
};
} // namespace

TEST(MemControl, OneFailingLoadStillLoadsTheOthersAndReportsFalse)
{
    merrow::test::TempDir tmp;
    const std::wstring folder = tmp.Path().wstring();
    ASSERT_GE(qelcore::InitDebugSystem(folder.c_str(), L"log.html"), 0);

    int alive = 0;
    CCountedObject* first = new CCountedObject(0, alive); // 0 is success: only negative fails
    CCountedObject* failing = new CCountedObject(E_FAIL, alive);
    // A registered pointer may be null; loading passes over it without counting it as a failure.
    CCountedObject* none = nullptr;
    CCountedObject* last = new CCountedObject(1, alive);
    {
        CMemControl control;
        control.Register(&first);
        control.Register(&failing);
        control.Register(&none);
        control.Register(&last);

        EXPECT_FALSE(control.LoadAll(3));
        EXPECT_EQ(first->loadedWith, 3);
        EXPECT_EQ(failing->loadedWith, 3);
        EXPECT_EQ(last->loadedWith, 3);
        auto log = qelcore::platform::ReadFileBytes(qelcore::LogFilePath(qelcore::ELogChannel::Main));
        ASSERT_TRUE(log);
        const std::string text(log->begin(), log->end());
        EXPECT_NE(text.find("failed texture load"), std::string::npos) << text;

        // Replacing the failing object with one that loads makes the group whole.
        delete failing;
        // No second Register is needed, because the control holds the address of this variable.
        failing = new CCountedObject(0, alive);
        EXPECT_TRUE(control.LoadAll(2));

        control.ReleaseAll();
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(first, nullptr);
        EXPECT_EQ(last, nullptr);
        EXPECT_TRUE(control.LoadAll(1)); // nothing left to load

        // Objects created again after a release belong to the list again; the destructor frees them.
        first = new CCountedObject(0, alive);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(first, nullptr);
    qelcore::ShutdownDebugSystem();
}
