#include "engine/base/NameArg.h"

#include "engine/base/Log.h"

namespace qelcore
{
void NameArg::LogNull(const std::source_location& where)
{
    LogMessage(ELogChannel::Main, ELogLevel::Warning, where.file_name(), static_cast<int>(where.line()),
               L"A null name was passed to an engine call in %S; it is taken as empty",
               where.function_name());
}
} // namespace qelcore
