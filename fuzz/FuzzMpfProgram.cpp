// Fuzz target of an .MPF main program with its sub-program files: merged, read as the main
// program, saved and opened again.
#include "fuzz/FuzzTarget.h"
#include "fuzz/checks/MpfProgramCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzcheck::NcSamples samples(fuzz::TestData(), fuzz::ScratchFolder());
    static const std::filesystem::path folder = fuzz::ScratchFolder() / "mpf";
    fuzz::Report(fuzzcheck::CheckMpfProgram(fuzz::AsText(data, size), samples, folder));
    return 0;
}
