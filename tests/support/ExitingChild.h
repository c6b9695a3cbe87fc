// Leaving behind what a process killed outright leaves: the work runs in a forked child that
// ends at once afterwards, running no destructor and no exit handler.
#pragma once

#include <functional>
#include <string>

namespace veltrane::test {

// Runs `work` in a child process that then ends with _exit, and answers the text `work`
// returned (sent back through a pipe). Fails the calling test when the child did not end
// normally or `work` threw.
std::string RunInExitingChild(const std::function<std::string()>& work);

} // namespace veltrane::test
