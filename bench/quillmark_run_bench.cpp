// A whole conversion run of the example profile over one file of MARC records,
// headless: every bibliographic change on, before-and-after files off.  Prints
// the counts of the run; scripts/bench --run times it.
//   quillmark_run_bench FILE [--out DIR]
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/run/ConversionRun.h"
#include "bench/BenchFolder.h"

int main(int argc, char** argv) {
    quillmark::bench::BenchFolder folder;
    if (!quillmark::bench::ReadFileAndFolder(argc, argv, "quillmark_run_bench", folder)) return 2;
    namespace fs = std::filesystem;
    const std::string& file = folder.File;
    const std::string& out = folder.Out;

    quillmark::RunInputs inputs;
    quillmark::ProfileRecord& p = inputs.Profile;
    p.Name = "Example";
    p.ProfileId = "AAA0000";
    p.MarcFile = file;
    p.FolderForReports = fs::path(out).string() + "/";
    p.RecordsPerBnaFile = 0;
    // No update limit: a run that halts after the profile's default 30,000 updates
    // would time part of the file.
    p.UpdateLimit = 0;
    p.BibOutputOnlyChanges = false;
    p.AuthOutputOnlyChanges = false;
    p.MakeChangesToAccessFields = true;
    p.Rda3xxFields = true;
    p.Delete245h = true;
    p.Rda245 = p.Rda255 = p.Rda260 = p.Rda300 = p.Rda5XX = p.Rda502 = p.Rda300Electronic = true;
    p.Rda245040b = p.Rda255040b = p.Rda260040b = p.Rda300040b = p.Rda5xx040b = p.Rda502040b =
        p.Rda300Electronic040b = "";
    inputs.Source = 0;
    quillmark::ConversionRun run(inputs);
    if (!run.Perform()) return 1;
    const auto& c = run.Counters();
    std::printf("records read %lld, written %lld, in error files %lld, changed %lld\n",
                static_cast<long long>(c.RecordsRead), static_cast<long long>(c.RecordsWritten),
                static_cast<long long>(c.RecordsInErrorFiles), static_cast<long long>(c.RecordsChanged));
    if (!folder.Keep) fs::remove_all(out);
    return 0;
}
