/*
 * Puts an SQLite file system between SQLite and the system's default one so that writes, syncs and
 * truncations can be held back. The constructor copies the system's file system, swaps in its own
 * open, and registers the copy as the default; every other call goes straight to the system's.
 * write, truncate and sync call wait() first, which blocks under one mutex until release(),
 * letGo() or the safety deadline moves the round on. SQLite calls plain function pointers, so the
 * one live object is reached through s_disk.
 */
#include "HeldDisk.h"

#include <chrono>

namespace karven::test {

namespace {

// Far above what any held call waits in a test that lets it go: only a step that can never be let go (it waits on
// the very thread that would let it go) reaches it.
constexpr std::chrono::seconds SafetyDeadline(30);

} // namespace

// The system's file right behind ours.
struct HeldDisk::File
{
    // Comes first, so the pMethods at the start of the block SQLite hands us belongs to this
    // member.
    sqlite3_file base;
    // Points just past this struct, into the same block, where open() has the system place its own
    // file.
    sqlite3_file* system;
};

// Set by the constructor and cleared by the destructor; the captureless callbacks have no other
// way to the object, so a second HeldDisk made meanwhile would take over from the first.
HeldDisk* HeldDisk::s_disk = nullptr;

sqlite3_file* HeldDisk::systemFile(sqlite3_file* file)
{
    return reinterpret_cast<File*>(file)->system;
}

HeldDisk::HeldDisk() : m_system(sqlite3_vfs_find(nullptr))
{
    s_disk = this;
    m_vfs = *m_system;
    m_vfs.zName = "karven-held-disk";
    m_vfs.pNext = nullptr;
    // Each file SQLite allocates must hold our header followed by the system's whole file.
    m_vfs.szOsFile = int(sizeof(File)) + m_system->szOsFile;
    m_vfs.xOpen = &HeldDisk::open;
    // The system's own calls get the system's file system, whose data they may use.
    m_vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
        return s_disk->m_system->xDelete(s_disk->m_system, name, syncDir);
    };
    m_vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
        return s_disk->m_system->xAccess(s_disk->m_system, name, flags, out);
    };
    m_vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
        return s_disk->m_system->xFullPathname(s_disk->m_system, name, size, out);
    };
    m_vfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return s_disk->m_system->xDlOpen(s_disk->m_system, name); };
    m_vfs.xDlError = [](sqlite3_vfs*, int size, char* out) { s_disk->m_system->xDlError(s_disk->m_system, size, out); };
    m_vfs.xDlSym = [](sqlite3_vfs*, void* library, const char* symbol) {
        return s_disk->m_system->xDlSym(s_disk->m_system, library, symbol);
    };
    m_vfs.xDlClose = [](sqlite3_vfs*, void* library) { s_disk->m_system->xDlClose(s_disk->m_system, library); };
    m_vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) {
        return s_disk->m_system->xRandomness(s_disk->m_system, size, out);
    };
    m_vfs.xSleep = [](sqlite3_vfs*, int micro) { return s_disk->m_system->xSleep(s_disk->m_system, micro); };
    m_vfs.xCurrentTime = [](sqlite3_vfs*, double* now) {
        return s_disk->m_system->xCurrentTime(s_disk->m_system, now);
    };
    m_vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
        return s_disk->m_system->xGetLastError(s_disk->m_system, size, out);
    };
    m_vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
        return s_disk->m_system->xCurrentTimeInt64(s_disk->m_system, now);
    };
    m_vfs.xSetSystemCall = [](sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
        return s_disk->m_system->xSetSystemCall(s_disk->m_system, name, call);
    };
    m_vfs.xGetSystemCall = [](sqlite3_vfs*, const char* name) {
        return s_disk->m_system->xGetSystemCall(s_disk->m_system, name);
    };
    m_vfs.xNextSystemCall = [](sqlite3_vfs*, const char* name) {
        return s_disk->m_system->xNextSystemCall(s_disk->m_system, name);
    };

    // Version 3 lets SQLite use the shared-memory (WAL) and memory-mapped methods, which are
    // passed on below.
    m_methods.iVersion = 3;
    m_methods.xClose = [](sqlite3_file* file) {
        sqlite3_file* system = systemFile(file);
        const int result = system->pMethods->xClose(system);
        file->pMethods = nullptr;
        return result;
    };
    m_methods.xRead = [](sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        return systemFile(file)->pMethods->xRead(systemFile(file), data, amount, offset);
    };
    m_methods.xWrite = &HeldDisk::write;
    m_methods.xTruncate = &HeldDisk::truncate;
    m_methods.xSync = &HeldDisk::sync;
    m_methods.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
        return systemFile(file)->pMethods->xFileSize(systemFile(file), size);
    };
    m_methods.xLock = [](sqlite3_file* file, int lock) {
        return systemFile(file)->pMethods->xLock(systemFile(file), lock);
    };
    m_methods.xUnlock = [](sqlite3_file* file, int lock) {
        return systemFile(file)->pMethods->xUnlock(systemFile(file), lock);
    };
    m_methods.xCheckReservedLock = [](sqlite3_file* file, int* out) {
        return systemFile(file)->pMethods->xCheckReservedLock(systemFile(file), out);
    };
    m_methods.xFileControl = [](sqlite3_file* file, int op, void* argument) {
        return systemFile(file)->pMethods->xFileControl(systemFile(file), op, argument);
    };
    m_methods.xSectorSize = [](sqlite3_file* file) {
        return systemFile(file)->pMethods->xSectorSize(systemFile(file));
    };
    m_methods.xDeviceCharacteristics = [](sqlite3_file* file) {
        return systemFile(file)->pMethods->xDeviceCharacteristics(systemFile(file));
    };
    m_methods.xShmMap = [](sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        return systemFile(file)->pMethods->xShmMap(systemFile(file), page, size, extend, out);
    };
    m_methods.xShmLock = [](sqlite3_file* file, int offset, int n, int flags) {
        return systemFile(file)->pMethods->xShmLock(systemFile(file), offset, n, flags);
    };
    m_methods.xShmBarrier = [](sqlite3_file* file) { systemFile(file)->pMethods->xShmBarrier(systemFile(file)); };
    m_methods.xShmUnmap = [](sqlite3_file* file, int remove) {
        return systemFile(file)->pMethods->xShmUnmap(systemFile(file), remove);
    };
    m_methods.xFetch = [](sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        return systemFile(file)->pMethods->xFetch(systemFile(file), offset, amount, out);
    };
    m_methods.xUnfetch = [](sqlite3_file* file, sqlite3_int64 offset, void* page) {
        return systemFile(file)->pMethods->xUnfetch(systemFile(file), offset, page);
    };
    // Registered as the default, so connections opened without naming a file system use it from
    // here on.
    sqlite3_vfs_register(&m_vfs, 1);
}

HeldDisk::~HeldDisk()
{
    // Lets every waiting call go on before the file system it runs through is unregistered.
    letGo();
    sqlite3_vfs_unregister(&m_vfs);
    // Registering ours as the default displaced the system's, so it is made the default again
    // here.
    sqlite3_vfs_register(m_system, 1);
    s_disk = nullptr;
}

int HeldDisk::open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* ours = reinterpret_cast<File*>(file);
    // The system's file lies right after our header, in the room that szOsFile reserved.
    ours->system = reinterpret_cast<sqlite3_file*>(ours + 1);
    const int result = s_disk->m_system->xOpen(s_disk->m_system, name, ours->system, flags, outFlags);
    const sqlite3_io_methods* system = ours->system->pMethods;
    // When the system's open left no methods, ours has none either, so SQLite does not close a
    // file that was never opened.
    file->pMethods = system ? &s_disk->m_methods : nullptr;
    // The system's files have every method ours pass on; another's would be refused.
    if (system && system->iVersion < 3) {
        system->xClose(ours->system);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return result;
}

int HeldDisk::write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    // Waiting first means the bytes reach the system only after the test lets the call go; reads
    // are never held.
    s_disk->wait();
    return systemFile(file)->pMethods->xWrite(systemFile(file), data, amount, offset);
}

int HeldDisk::truncate(sqlite3_file* file, sqlite3_int64 size)
{
    s_disk->wait();
    return systemFile(file)->pMethods->xTruncate(systemFile(file), size);
}

int HeldDisk::sync(sqlite3_file* file, int flags)
{
    s_disk->wait();
    return systemFile(file)->pMethods->xSync(systemFile(file), flags);
}

void HeldDisk::wait()
{
    std::unique_lock lock(m_mutex);
    if (!m_holding)
        return;
    ++m_counts.held;
    if (std::this_thread::get_id() == m_maker)
        ++m_counts.onMakersThread;
    ++m_waiting;
    // The call goes on once the round changes, not when holding ends, so release() frees the calls
    // waiting now while later ones still wait. For example, two writes wait at round 4; release()
    // makes it 5 and both go on; a third write sees holding still set, notes 5 and waits.
    const int round = m_round;
    // When the deadline passes with the round unchanged, this call ends the hold for everyone:
    // holding stops and the round moves on, so any other waiting call goes too and later calls
    // pass straight through.
    if (!m_changed.wait_for(lock, SafetyDeadline, [&] { return m_round != round; })) {
        ++m_counts.byDeadline;
        m_holding = false;
        ++m_round;
        m_changed.notify_all();
    }
    // Counted down only after waking, so waiting() tells a test how many calls are blocked right
    // now.
    --m_waiting;
}

void HeldDisk::hold()
{
    const std::lock_guard lock(m_mutex);
    // Only the flag changes: the round stays as it is, and calls already past wait() are not
    // affected.
    m_holding = true;
}

void HeldDisk::release()
{
    const std::lock_guard lock(m_mutex);
    // Holding stays set; moving the round wakes just the calls waiting now. With none waiting, it
    // changes nothing a later call sees.
    ++m_round;
    m_changed.notify_all();
}

void HeldDisk::letGo()
{
    const std::lock_guard lock(m_mutex);
    m_holding = false;
    ++m_round;
    m_changed.notify_all();
}

int HeldDisk::waiting() const
{
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

HeldDisk::Counts HeldDisk::counts() const
{
    const std::lock_guard lock(m_mutex);
    return m_counts;
}

} // namespace karven::test
