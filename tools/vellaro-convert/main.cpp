// vellaro-convert: turns picture files into IRC colour text or PNG images,
// for scripts; one file, or many into a directory.

#include <iostream>
#include <unistd.h>

#include "BatchPlan.h"
#include "ConvertError.h"
#include "ConvertOptions.h"
#include "ConvertPicture.h"
#include "OutputBatch.h"
#include "OutputFile.h"
#include "PngOutput.h"
#include "Version.h"
#include "platform/FileSizeSignal.h"

using namespace vellaro;

namespace {

// Standard error, with a progress line kept at its bottom while a batch runs
// on a terminal.
class Reporter {
public:
    // Without a terminal no progress is drawn, so a redirected log holds no erase sequences.
    explicit Reporter(bool progress) : progress_(progress && ::isatty(STDERR_FILENO)) {}
    ~Reporter() { clearProgress(); }

    void line(const std::string& text) {
        clearProgress();
        std::cerr << text << '\n';
    }
    // Leaves the line without a newline, as in "vellaro-convert: 3/10 name", so that the next
    // message or progress line can erase and replace it.
    void progress(std::size_t done, std::size_t total, const std::string& name) {
        if (!progress_)
            return;
        clearProgress();
        std::cerr << "vellaro-convert: " << done << "/" << total << " " << name << std::flush;
        shown_ = true;
    }

private:
    void clearProgress() {
        // The carriage return goes back to the first column and the escape sequence erases from
        // there to the end of the line. shown_ keeps both from being written when no progress line
        // stands.
        if (shown_)
            std::cerr << "\r\033[K" << std::flush;
        shown_ = false;
    }

    bool progress_;
    bool shown_ = false;
};

// Returns the exit status: 0 once the output is written, 1 after an error. An import summary is
// only reported and leaves the status at 0.
int convertOne(const ConvertOptions& options, Reporter& report) {
    try {
        if (const std::string summary = LoadInput(options.input, options); !summary.empty())
            report.line(ErrorLine(options.input, summary));
        // The output's name alone picks the format here. Standard output, "-", is shorter than
        // ".png" and so gets text.
        const bool png = IsPngFileName(options.output);
        const std::string bytes = EncodeOutput(options.output, png, options);
        // The text goes to standard output through that name.
        WriteOutputFile(options.output == "-" ? "/dev/stdout" : options.output, options.output,
                        bytes);
        return 0;
    } catch (const ConvertError& error) {
        report.line(error.line());
        return 1;
    }
}

// Returns 2 when the plan is refused, before the output directory is opened; 1 when the directory
// cannot be opened or any input or output failed; 0 otherwise.
int convertBatch(const ConvertOptions& options, Reporter& report) {
    const BatchPlan plan = PlanBatch(options);
    if (!plan.refusal.empty()) {
        report.line(plan.refusal);
        return 2;
    }
    bool failed = false;
    try {
        // The handler may run during a later input's add() or in finish(), since outputs are
        // synced in groups. It holds report and failed by reference, so both are declared outside
        // the batch's scope.
        OutputBatch batch(options.outputDir, [&](std::size_t, const ConvertError& error) {
            report.line(error.line());
            failed = true;
        });
        const bool png = options.format == ConvertOptions::Format::Png;
        for (std::size_t i = 0; i < options.inputs.size(); ++i) {
            const std::string& input = options.inputs[i];
            report.progress(i + 1, options.inputs.size(), input);
            // Caught inside the loop, an input that cannot be read or encoded is reported and the
            // next one still gets its turn.
            try {
                if (const std::string summary = LoadInput(input, options); !summary.empty())
                    report.line(ErrorLine(input, summary));
                batch.add(i, plan.outputs[i], EncodeOutput(plan.outputs[i], png, options));
            } catch (const ConvertError& error) {
                report.line(error.line());
                failed = true;
            }
        }
        // Outputs still waiting in a group that is not full get their names only here; failed is
        // final only after this call.
        batch.finish();
    } catch (const ConvertError& error) {
        report.line(error.line());
        return 1;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit the write fails and is reported like any other.
    IgnoreFileSizeSignal();
    const ParsedArguments parsed =
        ParseConvertArguments(std::vector<std::string>(argv + 1, argv + argc));
    // Wrong arguments go to standard error with status 2, apart from the 1 of a failed conversion;
    // help and version go to standard output with status 0.
    if (!parsed.options) {
        std::cerr << parsed.error << '\n';
        return 2;
    }
    const ConvertOptions& options = *parsed.options;
    if (options.help) {
        std::cout << ConvertUsage;
        return 0;
    }
    if (options.version) {
        std::cout << "vellaro-convert " VELLARO_VERSION "\n";
        return 0;
    }
    Reporter report(options.batch());
    return options.batch() ? convertBatch(options, report) : convertOne(options, report);
}
