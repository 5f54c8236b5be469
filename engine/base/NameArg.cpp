/*
 * Logs a null name as a warning under the file and line handed in, not its own.
 */
#include "engine/base/NameArg.h"

#include "engine/base/Log.h"

namespace qelcore
{
void NameArg::LogNull(const char* file, int line, const char* function)
{
    LogMessage(ELogChannel::Main, ELogLevel::Warning, file, line,
               L"A null name was passed to an engine call in %S; it is taken as empty", function);
}
} // namespace qelcore
