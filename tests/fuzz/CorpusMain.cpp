// Runs a fuzz target over saved inputs without a fuzzing engine (any compiler): every file named
// on the command line, or found below a folder named there, is fed once to LLVMFuzzerTestOneInput.
// A fault stops the process as it would under the fuzzer; no input found at all is a failure too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else if (fs::is_regular_file(p)) {
            inputs.push_back(p);
        } else {
            std::fprintf(stderr, "corpus runner: '%s' is neither a file nor a folder\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "corpus runner: expected at least one input file\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "corpus runner: %s (%zu bytes)\n", p.string().c_str(), bytes.size());
        // A copy of exactly the file's size, so reads past the end are caught by the sanitizers.
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        std::uint8_t* start = data.empty() ? nullptr : data.data();
        LLVMFuzzerTestOneInput(start, data.size());
    }
    std::printf("corpus runner: %zu inputs passed\n", inputs.size());
    return 0;
}
