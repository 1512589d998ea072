// The kept inputs of the .MPF program's fuzz target (its seeds and findings), replayed through
// its check: it needs the application's file functions, so it runs with their tests.
#include <gtest/gtest.h>

#include "FuzzReplay.h"
#include "TempDir.h"
#include "fuzz/checks/MpfProgramCheck.h"

namespace {

TEST(MpfFuzzRegressionTest, KeptInputsPassTheirCheck) {
    test::TempDir dir;
    const fuzzcheck::NcSamples samples(MORVALEN_TEST_DATA, dir.path());
    ASSERT_TRUE(samples.ok);
    test::ReplayFuzzInputs("mpf_program", [&](std::string_view bytes) {
        return fuzzcheck::CheckMpfProgram(bytes, samples, dir.path() / "mpf");
    });
}

}  // namespace
