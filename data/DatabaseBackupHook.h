#pragma once

#include <functional>

namespace karven::database_detail {

// Tests hold a backup's check of its copy here: called on the thread that checks the copy, before the check.
void setBackupCheckStart(std::function<void()> hook);

} // namespace karven::database_detail
