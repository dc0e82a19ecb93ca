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

// Every other method goes to the file below, unchanged; its type is the
// slot's it fills.
template <auto Method, typename Result, typename... Args>
Result toFile(sqlite3_file* f, Args... args)
{
    sqlite3_file* real = counted(f)->real();
    return (real->pMethods->*Method)(real, args...);
}

// Version 2 of the methods: no memory-mapped reads, so every page reaches
// the file through xWrite.
using Io = sqlite3_io_methods;
const Io kMethods = {2,
                     toFile<&Io::xClose>,
                     toFile<&Io::xRead>,
                     xWrite,
                     toFile<&Io::xTruncate>,
                     toFile<&Io::xSync>,
                     toFile<&Io::xFileSize>,
                     toFile<&Io::xLock>,
                     toFile<&Io::xUnlock>,
                     toFile<&Io::xCheckReservedLock>,
                     toFile<&Io::xFileControl>,
                     toFile<&Io::xSectorSize>,
                     toFile<&Io::xDeviceCharacteristics>,
                     toFile<&Io::xShmMap>,
                     toFile<&Io::xShmLock>,
                     toFile<&Io::xShmBarrier>,
                     toFile<&Io::xShmUnmap>,
                     nullptr,
                     nullptr};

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

// Every other method of the file system goes to the one below, unchanged.
template <auto Method, typename Result, typename... Args>
Result toBelow(sqlite3_vfs*, Args... args)
{
    return (below->*Method)(below, args...);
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
    counting_vfs.xDelete = toBelow<&sqlite3_vfs::xDelete>;
    counting_vfs.xAccess = toBelow<&sqlite3_vfs::xAccess>;
    counting_vfs.xFullPathname = toBelow<&sqlite3_vfs::xFullPathname>;
    counting_vfs.xDlOpen = nullptr;
    counting_vfs.xDlError = nullptr;
    counting_vfs.xDlSym = nullptr;
    counting_vfs.xDlClose = nullptr;
    counting_vfs.xRandomness = toBelow<&sqlite3_vfs::xRandomness>;
    counting_vfs.xSleep = toBelow<&sqlite3_vfs::xSleep>;
    counting_vfs.xCurrentTime = toBelow<&sqlite3_vfs::xCurrentTime>;
    counting_vfs.xGetLastError = toBelow<&sqlite3_vfs::xGetLastError>;
    counting_vfs.xCurrentTimeInt64 = toBelow<&sqlite3_vfs::xCurrentTimeInt64>;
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
