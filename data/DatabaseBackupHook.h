#pragma once

#include <functional>

namespace karven::database_detail {

// Tests hold a backup's check of its copy here: called on the thread that checks the copy, before the check.
void setBackupCheckStart(std::function<void()> hook);
// Tests learn here that the check has ended: called on the backup's own thread once the copy's check has returned,
// before the progress is asked the last time (the questions while the check runs come with the clock).
void setBackupCheckEnd(std::function<void()> hook);

} // namespace karven::database_detail
