// The game's entry point. Until the application shell exists it only says so.
#include "engine/base/Log.h"

int main()
{
    qelcore::InitError(L"Merrow cannot start yet: the application shell is not built");
    qelcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qelcore::AddDebugError();
    return 1;
}
