// Fuzz target of the finishing of sets of files cut short: fuzzed records over a fuzzed disk in a
// scratch folder of its own, finished twice.
#include "fuzz/FuzzTarget.h"
#include "fuzz/checks/FileSetRecordCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::LeaveOutDiskFlushes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzcheck::fileset::SetPlaces places;
    if (places.root.empty()) std::abort();
    fuzz::Report(fuzzcheck::fileset::CheckFileSetRecord(fuzz::AsText(data, size), places));
    return 0;
}
