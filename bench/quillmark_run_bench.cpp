// A whole conversion run of the example profile over one file of MARC records,
// headless: every bibliographic change on, before-and-after files off.  Prints
// the counts of the run; scripts/bench --run times it.
//   quillmark_run_bench FILE [--out DIR] [--profile NAME] [--config FOLDER]
// --profile picks a variant of the profile whose outputs a speed-up must leave as
// they were, so that its files can be compared before and after the change:
//   not-changed   not-changed and before-and-after files, records of every kind written
//   oclc          OCLC numbers formatted, forced 33X fields, leader/09 forced
//   secondary     secondary authority file, before archive, subfield order ignored
//   only-changes  only changed records written, engine and RDA changes off
// --config names the profile's configuration folder (order rules of the cataloguing
// client, RDA designation and abbreviation lists); without it there is none.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/run/ConversionRun.h"
#include "bench/BenchFolder.h"

namespace {

// Sets the variant NAME of the profile; false when there is none of that name.
bool ApplyVariant(const std::string& name, quillmark::ProfileRecord& p) {
    if (name.empty()) return true;
    if (name == "not-changed") {
        p.CreateRecordsNotChangedFile = true;
        p.RecordsPerBnaFile = 10;
        p.AuthOutputOnlyChanges = false;
        return true;
    }
    if (name == "oclc") {
        p.OclcNumberFormat = true;
        p.OclcZeroes = true;
        p.OclcPrefix = true;
        p.RdaForce336 = "text (txt)";
        p.RdaForce336Term = "text";
        p.RdaForce337 = "unmediated";
        p.RdaForce337Term = "unmediated";
        p.RdaForce338 = "volume";
        p.RdaForce338Term = "volume";
        p.RdaForce338Code = "nc";
        p.BibForceLeader09 = true;
        p.AuthForceLeader09 = true;
        return true;
    }
    if (name == "secondary") {
        p.AuthorityGenerateSecondaryFile = true;
        p.AuthOutputOnlyChanges2 = false;
        p.CreateBeforeArchiveFile = true;
        p.IgnoreChangeToSfdOrder = true;
        return true;
    }
    if (name == "only-changes") {
        p.BibOutputOnlyChanges = true;
        p.AuthOutputOnlyChanges = true;
        p.MakeChangesToAccessFields = false;
        p.Rda3xxFields = false;
        p.Delete245h = false;
        p.Rda245 = p.Rda255 = p.Rda260 = p.Rda300 = p.Rda5XX = p.Rda502 = p.Rda300Electronic = false;
        p.OclcNumberFormat = true;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // --profile NAME and --config FOLDER are taken out before the file and folder are read.
    std::string variant;
    std::string configuration;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            variant = argv[++i];
        else if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc)
            configuration = argv[++i];
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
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
    if (!configuration.empty()) p.FolderForConfiguration = fs::path(configuration).string() + "/";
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
    if (!ApplyVariant(variant, p)) {
        std::fprintf(stderr, "quillmark_run_bench: no profile named %s\n", variant.c_str());
        return 2;
    }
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
