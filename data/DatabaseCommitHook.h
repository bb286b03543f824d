#pragma once

#include <functional>

namespace karven::database_detail {

// Tests hold the steps of a long commit here (Database::transaction with answer): called on the thread that runs
// each step, before the step.
void setCommitStepStart(std::function<void()> hook);

// Tests make a thread fail to start here: called where a long commit or a backup is about to start a thread of its
// own, on the thread that starts it; what it throws is thrown as a failed start would be (std::system_error).
void setThreadStart(std::function<void()> hook);
void startingThread();

} // namespace karven::database_detail
