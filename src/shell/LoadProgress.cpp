/*
 * Shows the progress of a load in steps called between its operations. Init prepares the logo
 * player, the tracker and the bar's models; each Step then takes the tracker's next percentage as
 * mTarget and runs the logos until they end, after which the bar takes over. mShown follows
 * mTarget and drives both the drawing and GetState. Finish drops the tracker and sets both values
 * to 100, so later steps keep a full bar.
 */
#include "src/shell/LoadProgress.h"

#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameEngine.h"
#include "src/shell/Logo.h"
#include "src/shell/ProgressTracker.h"

#include <algorithm>

namespace
{
// Frames of their own, logo or bar, are drawn at most this often (seconds): a present costs more
// than most load steps.
constexpr float kFrameInterval = 0.04f;
} // namespace

CLoadProgress::CLoadProgress() = default;

CLoadProgress::~CLoadProgress()
{
    Release();
    delete mTracker;
}

void CLoadProgress::SetLogo(CLogoPlayer* logo)
{
    delete mLogo;
    mLogo = logo;
}

int CLoadProgress::Init()
{
    auto* logo =
        new CLogoPlayer(mAppConfig.TimePlus, mAppConfig.TimeVisible, mAppConfig.TimeMinus, mAppConfig.Skip);
    if (!logo->Load(L"DataLoc\\Logo", mRenderSys, mInputSys))
    {
        // Without a logo player, Step goes straight to the bar.
        delete logo;
        logo = nullptr;
    }
    SetLogo(logo);

    delete mTracker;
    mTracker = new CProgressTracker();
    mTracker->Open();
    mShown = 0.0f;
    mTarget = 0.0f;
    mTimer.Zero();

    for (qelgame::CStaticObject3D* model : mModels)
        delete model;
    mModels.clear();
    mModelCount = 0;
    mFillModel = 0;

    TiXmlDocument doc(L"Data/Interface/LoadProgress.xml");
    if (!doc.LoadFile())
        return 0;
    const TiXmlElement* models = doc.FirstChildElementUpper("Models");
    // Models may be the top element of the document or a child of its root.
    if (!models)
        models = doc.RootElement() ? doc.RootElement()->FirstChildElementUpper("Models") : nullptr;
    if (!models)
        return 1;
    mModelFile = models->AttributeUtf8("QELM");
    for (const TiXmlElement* m = models->IterateChildrenElementUpper("Model", nullptr); m;
         m = models->IterateChildrenElementUpper("Model", m))
    {
        std::wstring name = m->AttributeUtf8("NameKV", m->AttributeUtf8("Name"));
        if (name.empty())
            continue;
        // The count has not grown yet, so this is the model's own index. The last marked model
        // wins; with none marked, model 0 is the fill model.
        if (m->AttributeInt("Alpha", 0) != 0)
            mFillModel = mModelCount;
        auto* model = new qelgame::CStaticObject3D(mGameCore);
        if (!model->LoadModel(mModelFile.c_str(), name.c_str(), 11, nullptr))
        {
            delete model;
            // A model that fails to load keeps its place as null, because the fill model and the
            // third and fourth models are found by position.
            model = nullptr;
        }
        mModels.push_back(model);
        ++mModelCount;
    }
    return 1;
}

int CLoadProgress::Step(int inFrame)
{
    ShowSystemCursor(1);
    PrepareLoadingCursor();
    if (mCancelled)
        return 0;
    if (!inFrame && !PumpAllMessages())
    {
        // The window is gone: nothing can show the load any more.
        mCancelled = 1;
        return 0;
    }

    const float dt = mTimer.GetElapsedTime();
    mSinceFrame += dt;
    float e = 0.0f;
    if (IsApplicationActive())
    {
        SetupCamera();
        e = dt;
    }
    if (mTracker)
        mTarget = mTracker->NextPercent();

    if (mLogo)
    {
        // The cap keeps a long load operation from swallowing a fade: after a 2 s step the logo
        // moves on by 0.1 s. While the application is inactive, e is 0 and the fade stands still.
        if (mLogo->Tick(std::min(e, 0.1f), !inFrame))
        {
            // A gain below one percent draws nothing: with 41 shown, a target of 41.5 returns here
            // and 42 goes on.
            if (mTarget - mShown < 1.0f && mTarget > 0.0f && mShown < 100.0f)
                return 1;
            if (!inFrame && mSinceFrame < kFrameInterval)
                return 1;
            mSinceFrame = 0.0f;
            mLogo->Draw(inFrame);
            if (mTarget > 0.0f)
                mShown = mTarget;
            return 1;
        }
        SetLogo(nullptr);
    }

    if (mTarget - mShown < 1.0f && mTarget > 0.0f && mShown < 100.0f && !inFrame)
        return 1;
    if (mTarget > 0.0f)
        mShown = mTarget;
    // The first step after the logos only records where the bar starts; Draw measures its progress
    // from there.
    if (!mFirstDone)
    {
        mFirstDone = 1;
        mFirst = mShown;
        return 1;
    }
    if (mShown < 0.0f)
        return 1;
    mShown = std::min(mShown, 100.0f);
    if (!inFrame && mSinceFrame < kFrameInterval)
        return 1;
    mSinceFrame = 0.0f;
    Draw(inFrame, dt);
    return 1;
}

void CLoadProgress::Draw(int inFrame, float dt)
{
    // The fill model, a depth mask, shrinks as the load advances and uncovers what is drawn after it;
    // the third and fourth models fade with it.
    if (mFillModel < mModelCount && mModels[mFillModel])
    {
        // The part of the bar still to go: started at 20 and now at 60, it is 1 - 40/80 = 0.5. A
        // start of 99.99 or more gives 0 at once, which also avoids dividing by zero.
        float v = mFirst >= 99.99f ? 0.0f : 1.0f - (mShown - mFirst) / (100.0f - mFirst);
        v = std::clamp(v, 0.0f, 1.0f);
        mModels[mFillModel]->SetScaleX(v);
        for (std::size_t i = 2; i < 4 && i < mModels.size(); ++i)
        {
            if (mModels[i])
                mModels[i]->SetAlpha(v);
        }
    }
    SetWorldIdentity();
    UpdateCursor(dt);
    if (!mRenderSys)
        return;
    auto drawModels = [this]
    {
        SetDepthTest(1);
        for (int i = 0; i < mModelCount; ++i)
        {
            if (!mModels[i])
                continue;
            if (i == mFillModel)
                mModels[i]->RenderTruncateTexture();
            else
                mModels[i]->Render();
        }
        SetDepthTest(0);
    };
    // Inside the main loop's frame the scene is already open, so only the models are drawn,
    // without Clear, Begin or End.
    if (inFrame)
    {
        drawModels();
        return;
    }
    // When the device is not ready, this frame is dropped and the load goes on.
    if (mRenderSys->TestCooperativeLevel() < 0 || mRenderSys->Clear() < 0 || mRenderSys->Begin() < 0)
        return;
    drawModels();
    RenderOverlay(mWideBack);
    mRenderSys->End();
}

void CLoadProgress::UpdateLogo(float)
{
    if (mLogo)
        mLogo->Tick(0.0f, false);
}

int CLoadProgress::GetState() const
{
    // mFirst reaches 100 only if the bar was already full when it took over, for example when
    // Finish ran while a logo was still showing.
    if (mShown >= 100.0f && mFirst >= 100.0f)
        return 2;
    if (!mLogo || (mShown >= 100.0f && mFirstDone))
        return 1;
    return 0;
}

void CLoadProgress::Finish()
{
    if (mTracker)
        mTracker->Save();
    delete mTracker;
    mTracker = nullptr;
    mShown = 100.0f;
    mTarget = 100.0f;
}

void CLoadProgress::Release()
{
    SetLogo(nullptr);
    for (qelgame::CStaticObject3D* model : mModels)
        delete model;
    mModels.clear();
    mModelCount = 0;
}
