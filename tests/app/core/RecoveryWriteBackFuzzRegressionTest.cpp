// The kept inputs of the crash-recovery write-back's fuzz target (its seeds and findings), replayed
// through its check: it needs the application's file functions, so it runs with their tests.
#include <gtest/gtest.h>

#include "FuzzReplay.h"
#include "fuzz/checks/RecoveryWriteBackCheck.h"

namespace {

TEST(RecoveryWriteBackFuzzRegressionTest, KeptInputsPassTheirCheck) {
    const fuzzcheck::WriteBackPlaces places;
    ASSERT_FALSE(places.root.empty());
    test::ReplayFuzzInputs("recovery_write_back", [&](std::string_view bytes) {
        return fuzzcheck::CheckRecoveryWriteBack(bytes, places);
    });
}

}  // namespace
