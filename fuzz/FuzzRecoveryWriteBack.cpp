// Fuzz target of the crash-recovery write-back: a fuzzed log's text planned back into its files
// and written, in a scratch folder of its own.
#include "fuzz/FuzzTarget.h"
#include "fuzz/checks/RecoveryWriteBackCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::LeaveOutDiskFlushes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzcheck::WriteBackPlaces places;
    if (places.root.empty()) std::abort();
    fuzz::Report(fuzzcheck::CheckRecoveryWriteBack(fuzz::AsText(data, size), places));
    return 0;
}
