// Fuzz target of the crash-recovery log's save record: read safely, and written back the same.
#include "fuzz/FuzzTarget.h"
#include "fuzz/checks/RecoveryLogCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Report(fuzzcheck::CheckRecoveryLog(fuzz::AsText(data, size)));
    return 0;
}
