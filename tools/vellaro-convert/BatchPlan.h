#pragma once

#include <string>
#include <vector>

#include "ConvertOptions.h"

namespace vellaro {

// The output file of each input of a batch: DIR/NAME.txt or DIR/NAME.png,
// NAME the input's file name without its extension ("art.ans" -> "art").
struct BatchPlan {
    std::vector<std::string> outputs; // one for each of options.inputs
    // Why the batch is refused before anything is written, as error lines;
    // empty when it may go on.
    std::string refusal;
};

// Plans the batch of options: refused when an input is "-" or has no file
// name, when two inputs would give the same output, or when an output would
// overwrite an input (the same file, by any name or link).
BatchPlan PlanBatch(const ConvertOptions& options);

} // namespace vellaro
