// The outside component that writes authority and bibliographic records back
// into Voyager, with exactly the calls a production run makes: connect once,
// then one replacement per record.  A result of 0 means done; any other result
// means the record was not replaced; a raised quillmark::Error whose message
// holds "Voyager is not available" means the connection to Voyager was lost;
// one numbered VoyagerCommitUnknown means it was lost while the record was
// committed, so that only reading the record back tells whether it was stored.
#pragma once

#include <cstdint>
#include <string>

namespace quillmark {

// The words of a raised error that mean the connection was lost.
inline constexpr const char* kVoyagerNotAvailable = "Voyager is not available";

class VoyagerUpdater {
public:
    virtual ~VoyagerUpdater() = default;

    // The folder of the cataloging client's settings, the cataloging signon and
    // its password; result 0 when connected.
    virtual void Connect(const std::string& settingsFolder, const std::string& signon, const std::string& password,
                         std::int32_t& result) = 0;

    // Replaces the stored record.  The date is the record's last modification as
    // the caller read it (days from 30 December 1899); the two texts are the
    // component's own messages.
    virtual void UpdateAuthorityRecord(std::int32_t recordId, const std::string& record, double dateLastModified,
                                       std::int32_t happeningLocation, std::string& text1, std::string& text2,
                                       std::int32_t& result) = 0;
    virtual void UpdateBibliographicRecord(std::int32_t recordId, const std::string& record, double dateLastModified,
                                           std::int32_t owningLibrary, std::int32_t happeningLocation, bool suppressed,
                                           std::string& text1, std::string& text2, std::int32_t& result) = 0;
};

}  // namespace quillmark
