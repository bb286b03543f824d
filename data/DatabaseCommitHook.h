#pragma once

#include <functional>

namespace karven::database_detail {

// Tests hold the steps of a long commit here (Database::transaction with answer): called on the thread that runs
// each step, before the step.
void setCommitStepStart(std::function<void()> hook);

} // namespace karven::database_detail
