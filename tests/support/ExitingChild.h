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

// A temporary file of `target` (a path) as a writer killed outright leaves it: made and
// locked by the writers' own rule (platform/TemporaryBeside.h) in a child that ends at once,
// so that nobody holds it any more. Answers its path.
std::string LeaveStaleTemporary(const std::string& target);

} // namespace veltrane::test
