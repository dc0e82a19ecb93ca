// Another program writing an SQLite file that stops inside a write, for a
// test to kill it there with SIGKILL as a crash or a power loss would.
//
//   stoppedwriter FILE N
//
// Runs the SQL read from standard input on FILE through SQLite's own file
// layer. From a line "-- counted" on (from the start without one) it counts
// the writes into FILE and into its write-ahead log; at the Nth it says
// "stopped" on standard output before that write is made, and waits to be
// killed. It says "finished" when the SQL ends first, and "error: ..." when
// the SQL fails.
#include <sqlite3.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

sqlite3_vfs* below = nullptr;
long stopAt = 0;
long written = 0;
bool counting = false;

struct CountedFile {
    sqlite3_file base;
    const sqlite3_io_methods* methods;
    bool counted;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountedFile* counted(sqlite3_file* f)
{
    return reinterpret_cast<CountedFile*>(f);
}

int xWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    CountedFile* c = counted(f);
    if (c->counted && counting && ++written == stopAt) {
        std::fputs("stopped\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    return c->real()->pMethods->xWrite(c->real(), data, amount, offset);
}

// Every other method goes to the file below, unchanged.
int xClose(sqlite3_file* f)
{
    return counted(f)->real()->pMethods->xClose(counted(f)->real());
}
int xRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
{
    return counted(f)->real()->pMethods->xRead(counted(f)->real(), data, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return counted(f)->real()->pMethods->xTruncate(counted(f)->real(), size);
}
int xSync(sqlite3_file* f, int flags)
{
    return counted(f)->real()->pMethods->xSync(counted(f)->real(), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return counted(f)->real()->pMethods->xFileSize(counted(f)->real(), size);
}
int xLock(sqlite3_file* f, int level)
{
    return counted(f)->real()->pMethods->xLock(counted(f)->real(), level);
}
int xUnlock(sqlite3_file* f, int level)
{
    return counted(f)->real()->pMethods->xUnlock(counted(f)->real(), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return counted(f)->real()->pMethods->xCheckReservedLock(counted(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return counted(f)->real()->pMethods->xFileControl(counted(f)->real(), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return counted(f)->real()->pMethods->xSectorSize(counted(f)->real());
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return counted(f)->real()->pMethods->xDeviceCharacteristics(counted(f)->real());
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return counted(f)->real()->pMethods->xShmMap(counted(f)->real(), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return counted(f)->real()->pMethods->xShmLock(counted(f)->real(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    counted(f)->real()->pMethods->xShmBarrier(counted(f)->real());
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return counted(f)->real()->pMethods->xShmUnmap(counted(f)->real(), deleteFlag);
}

// Version 2 of the methods: no memory-mapped reads, so every page reaches
// the file through xWrite.
const sqlite3_io_methods kMethods = {2,        xClose,     xRead,       xWrite,      xTruncate,
                                     xSync,    xFileSize,  xLock,       xUnlock,     xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap, nullptr, nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    CountedFile* c = counted(f);
    std::memset(c, 0, sizeof(CountedFile));
    const int rc = below->xOpen(below, name, c->real(), flags, outFlags);
    if (c->real()->pMethods == nullptr)
        return rc;
    c->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    c->base.pMethods = &kMethods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return below->xDelete(below, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return below->xAccess(below, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return below->xFullPathname(below, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out)
{
    return below->xRandomness(below, n, out);
}
int xSleep(sqlite3_vfs*, int micro)
{
    return below->xSleep(below, micro);
}
int xCurrentTime(sqlite3_vfs*, double* out)
{
    return below->xCurrentTime(below, out);
}
int xGetLastError(sqlite3_vfs*, int n, char* out)
{
    return below->xGetLastError(below, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return below->xCurrentTimeInt64(below, out);
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: stoppedwriter FILE N < SQL\n", stderr);
        return 2;
    }
    stopAt = std::atol(argv[2]);
    below = sqlite3_vfs_find(nullptr);
    static sqlite3_vfs counting_vfs = *below;
    counting_vfs.iVersion = 2;
    counting_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + below->szOsFile;
    counting_vfs.zName = "stopped";
    counting_vfs.pNext = nullptr;
    counting_vfs.xOpen = xOpen;
    counting_vfs.xDelete = xDelete;
    counting_vfs.xAccess = xAccess;
    counting_vfs.xFullPathname = xFullPathname;
    counting_vfs.xDlOpen = nullptr;
    counting_vfs.xDlError = nullptr;
    counting_vfs.xDlSym = nullptr;
    counting_vfs.xDlClose = nullptr;
    counting_vfs.xRandomness = xRandomness;
    counting_vfs.xSleep = xSleep;
    counting_vfs.xCurrentTime = xCurrentTime;
    counting_vfs.xGetLastError = xGetLastError;
    counting_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    sqlite3_vfs_register(&counting_vfs, 1);

    const std::string script{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    const std::string mark = "-- counted\n";
    const std::size_t at = script.find(mark);
    const std::string before = at == std::string::npos ? std::string() : script.substr(0, at);
    const std::string after = at == std::string::npos ? script : script.substr(at + mark.size());

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "stopped") != SQLITE_OK) {
        std::printf("error: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    char* error = nullptr;
    if (sqlite3_exec(db, before.c_str(), nullptr, nullptr, &error) == SQLITE_OK) {
        counting = true;
        sqlite3_exec(db, after.c_str(), nullptr, nullptr, &error);
    }
    if (error) {
        std::printf("error: %s\n", error);
        return 1;
    }
    std::puts("finished");
    // Left open: a write-ahead log stays as the writer left it.
    std::fflush(stdout);
    std::_Exit(0);
}
