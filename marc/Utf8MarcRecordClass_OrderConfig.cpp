// Reading the order rules from the Voyager client's configuration files, and
// preparing the tables of a record's format group when it is loaded.
#include "marc/Utf8MarcRecordClass.h"
#include "platform/Paths.h"

namespace quillmark {

void Utf8MarcRecordClass::FldOrderFolder(std::string_view value) {
    if (HoldsFields() || value.empty()) return;
    const std::string folder = EnsureTrailingSeparator(value);
    if (folder == settings_->FldOrderFolder) return;
    EditSettings().FldOrderFolder = folder;
    struct ConfigFile {
        const char* format;
        const char* name;
    };
    // The other group is never read from a file.
    for (const ConfigFile& f : {ConfigFile{"B", "bibsup.cfg"}, ConfigFile{"H", "holdsup.cfg"},
                                ConfigFile{"A", "authsup.cfg"}}) {
        // Found without regard to letter case, as the files come from Windows.
        const std::string file = FindPathIgnoringCase(folder + f.name);
        ClearFldOrder(f.format);
        ReadFieldOrderSection(f.format, file);
        ClearSfdOrder(f.format);
        ReadSubfieldOrderSection(f.format, file);
    }
}

void Utf8MarcRecordClass::PrepareOrderTables(std::string_view format) { PrepareOrderTables(FormatGroupOf(format)); }

void Utf8MarcRecordClass::PrepareOrderTables(FormatGroup g) {
    // Each group keeps its own flag: a file that mixes formats has every group it
    // meets completed, not only the first one loaded.
    if (!settings_->OrderTablesChanged[GroupIndex(g)]) return;
    RecordSettings& settings = EditSettings();
    settings.OrderTablesChanged[GroupIndex(g)] = false;
    PrepareFieldOrderTable(g);
    SubfieldOrderTablesChanging();
    auto& subfieldTable = settings.SubfieldOrder[GroupIndex(g)];
    if (subfieldTable.empty()) InstallBuiltInSubfieldOrder(subfieldTable, g);
    else quillmark::CompleteSubfieldOrderRules(subfieldTable);
}

}  // namespace quillmark
