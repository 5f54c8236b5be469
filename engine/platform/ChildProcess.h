#pragma once
// Running helper programs (xdg-open, the desktops' setting tools) with an argument vector through
// posix_spawnp: no shell ever sees an argument. The program is looked up on PATH; its standard input
// is /dev/null.

#include <string>
#include <vector>

namespace qelcore::platform
{
// Runs argv and waits for it; answers its exit status, -1 when it could not be started or did not
// exit normally. stdoutText (optional) receives what it wrote to its standard output.
int RunAndWait(const std::vector<std::string>& argv, std::string* stdoutText = nullptr);
// Starts argv without waiting; a background thread reaps it. False when it could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);
} // namespace qelcore::platform
