#include "conversion/apply_filter.h"
#include "conversion/conversion.h"

void RunConversion(const std::string& dirPrefix, const std::string& inputName,
                   const std::string& outputName, ConversionMode mode, ProgressSink& progress) {
    // Paths as typed: the prefix carries its own separator.
    const std::string inputPath = dirPrefix + inputName;
    const std::string outputPath = dirPrefix + outputName;

    ByteInput input(inputPath); // on failure nothing else happens
    ByteOutput output(outputPath, input.Identity());
    ApplyFilter(mode, input, output, progress); // which asks for the output's room
    // A failure anywhere above closes both files on the way out; the output keeps
    // what was written, as each block is written before the next is read.
    input.Close();
    output.Close();
}
