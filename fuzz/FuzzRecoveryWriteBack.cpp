// Fuzz target of the crash-recovery write-back: a fuzzed log's text planned back into its files
// and written, in a scratch folder of its own.
#include "fuzz/FuzzTarget.h"
#include "fuzz/checks/RecoveryWriteBackCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Flushes cost milliseconds each and prove nothing here: no input crashes the system.
    platform::DiskSyncCalls& calls = platform::CurrentDiskSyncCalls();
    calls.syncFile = [](int) { return 0; };
    calls.syncFolder = [](const char*) { return 0; };
    calls.syncFileSystem = [](int) { return 0; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzcheck::WriteBackPlaces places;
    if (places.root.empty()) std::abort();
    fuzz::Report(fuzzcheck::CheckRecoveryWriteBack(fuzz::AsText(data, size), places));
    return 0;
}
