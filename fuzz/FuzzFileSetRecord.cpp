// Fuzz target of the finishing of sets of files cut short: fuzzed records over a fuzzed disk in a
// scratch folder of its own, finished twice.
#include "fuzz/FuzzTarget.h"
#include "fuzz/checks/FileSetRecordCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Flushes cost milliseconds each and prove nothing here: no input crashes the system.
    platform::DiskSyncCalls& calls = platform::CurrentDiskSyncCalls();
    calls.syncFile = [](int) { return 0; };
    calls.syncFolder = [](const char*) { return 0; };
    calls.syncFileSystem = [](int) { return 0; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzcheck::fileset::SetPlaces places;
    if (places.root.empty()) std::abort();
    fuzz::Report(fuzzcheck::fileset::CheckFileSetRecord(fuzz::AsText(data, size), places));
    return 0;
}
