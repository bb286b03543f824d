#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace karven::test {

// A disk whose writes can be held, for tests of what waits on the disk: an SQLite file system over the system's own,
// SQLite's default while it lives, so that the connections opened meanwhile go through it (make it before the
// database the test opens). Once hold() is called, every write, sync and truncation of their files waits until the
// test lets it go (release()), whatever thread makes it: a step that waits on the disk is then as slow as the test
// wants, on any machine. A call that waits longer than a generous safety deadline goes on by itself, and nothing is
// held after it, so a test of a step that waits on the window's thread ends.
class HeldDisk
{
public:
    HeldDisk();
    ~HeldDisk();
    HeldDisk(const HeldDisk&) = delete;
    HeldDisk& operator=(const HeldDisk&) = delete;

    // From now on every write, sync and truncation waits.
    void hold();
    // Lets the calls waiting now go on; those to come wait again while held.
    void release();
    // Holds nothing any more, and lets every waiting call go on.
    void letGo();

    // Calls waiting now.
    int waiting() const;
    // The calls held so far; of them, those made on the thread that made this object (a test's: the window's thread)
    // and those that went on by the safety deadline.
    struct Counts
    {
        int held = 0;
        int onMakersThread = 0;
        int byDeadline = 0;
    };
    Counts counts() const;

private:
    struct File;
    static HeldDisk* s_disk;

    static sqlite3_file* systemFile(sqlite3_file* file);
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);
    static int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);
    static int truncate(sqlite3_file* file, sqlite3_int64 size);
    static int sync(sqlite3_file* file, int flags);
    // Waits while held; called before each write, sync and truncation.
    void wait();

    sqlite3_vfs* m_system = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    const std::thread::id m_maker = std::this_thread::get_id();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_round = 0; // grows with each release
    int m_waiting = 0;
    Counts m_counts;
};

} // namespace karven::test
