// Reading an ISNI file block by block: cutting at end tags, and picking the
// ISNI, the LCCN and the status out of notification and record blocks.
#include "isni/IsniClass.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/MessagePump.h"

namespace quillmark::isni {

namespace {

constexpr std::string_view kNotificationEnd = "</notification>";
constexpr std::string_view kRecordEnd = "</record>";
constexpr std::size_t kReadSize = 64 * 1024;

// The text behind a tag that ends just before `from`, up to the next "<" (or the end).
std::string ValueAfter(std::string_view text, std::size_t from) {
    if (from >= text.size()) return {};
    const std::size_t lt = text.find('<', from);
    return std::string(text.substr(from, lt == std::string_view::npos ? std::string_view::npos : lt - from));
}

bool Contains(std::string_view text, std::string_view find) { return text.find(find) != std::string_view::npos; }

}  // namespace

bool IsniClass::OpenIsniXmlFile(const std::string& sIsniXmlInputFileName) {
    CloseFile();
    xmlInputFileName_.clear();
    std::error_code ec;
    if (sIsniXmlInputFileName.empty() || !std::filesystem::is_regular_file(sIsniXmlInputFileName, ec)) return false;
    DoEvents();
    DoEvents();
    xmlInputFileName_ = sIsniXmlInputFileName;
    file_.open(sIsniXmlInputFileName, std::ios::binary);
    if (!file_.is_open()) return false;
    open_ = true;
    atEnd_ = false;
    // Text of a file read before on this object is not part of this one.
    working_.clear();
    searchedUpTo_ = 0;
    overlong_ = false;
    totalBlocksExamined_ = 0;
    return true;
}

void IsniClass::CloseFile() {
    if (file_.is_open()) file_.close();
    open_ = false;
}

long IsniClass::ReadNextIsniBlock() {
    isniBlockType_ = "X";
    isniPlain_.clear();
    isniDataBlock_.clear();
    notifications_.clear();
    notificationDataIndex_ = -1;
    if (!open_) return 1;
    // One buffer for the whole file: a file of millions of blocks is read without
    // a fresh piece of memory for each block.
    if (buffer_.size() != kReadSize) buffer_.assign(kReadSize, '\0');
    for (;;) {
        DoEvents();
        switch (ExtractNextBlock()) {
        case Cut::kAccepted:
            return 2;
        case Cut::kRejected:
            continue;
        case Cut::kNone:
            break;
        }
        // Every block of the text read so far has been examined, the last piece included.
        if (atEnd_) {
            working_.clear();
            searchedUpTo_ = 0;
            CloseFile();
            return 0;
        }
        file_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        const std::streamsize got = file_.gcount();
        if (got > 0) working_.append(buffer_.data(), static_cast<std::size_t>(got));
        if (got < static_cast<std::streamsize>(buffer_.size())) atEnd_ = true;
        if (working_.size() > maximumBlockLength_) {
            // No end tag in sight: keep only what could still begin one.
            const std::size_t keep = kNotificationEnd.size() - 1;
            working_.erase(0, working_.size() - keep);
            searchedUpTo_ = 0;
            overlong_ = true;
        }
    }
}

IsniClass::Cut IsniClass::ExtractNextBlock() {
    // No complete end tag lies before searchedUpTo_, so only the tail is searched.
    auto from = [&](std::string_view tag) {
        return searchedUpTo_ >= tag.size() ? searchedUpTo_ - (tag.size() - 1) : std::size_t{0};
    };
    const std::size_t n = working_.find(kNotificationEnd, from(kNotificationEnd));
    const std::size_t r = working_.find(kRecordEnd, from(kRecordEnd));
    if (n == std::string::npos && r == std::string::npos) {
        searchedUpTo_ = working_.size();
        return Cut::kNone;
    }
    // The end tag completed first in the file wins, as when the file is read in
    // small pieces and searched after each.
    const std::size_t endN = n == std::string::npos ? std::string::npos : n + kNotificationEnd.size();
    const std::size_t endR = r == std::string::npos ? std::string::npos : r + kRecordEnd.size();
    const bool notification = endN <= endR;
    const std::size_t end = notification ? endN : endR;
    std::string block = working_.substr(0, end);
    working_.erase(0, end);
    searchedUpTo_ = 0;
    const std::size_t start = block.find(notification ? "<notification>" : "<record>");
    if (start != std::string::npos && start > 0) block.erase(0, start);
    ++totalBlocksExamined_;
    if (overlong_) {
        overlong_ = false;
        return Cut::kRejected;
    }
    const bool accepted = notification ? ParseNotificationBlock(block) : ParseRecordBlock(block);
    if (!accepted) {
        isniPlain_.clear();
        return Cut::kRejected;
    }
    isniDataBlock_ = std::move(block);
    return Cut::kAccepted;
}

bool IsniClass::ParseNotificationBlock(std::string_view block) {
    DoEvents();
    constexpr std::string_view kSubsource = "<subSourceIdentifier>";
    constexpr std::string_view kUnformatted = "<isniUnformatted>";
    const std::size_t s = block.find(kSubsource);
    if (s == std::string_view::npos) return false;
    std::string lccn = ValueAfter(block, s + kSubsource.size());
    if (lccn.empty() || lccn.front() != 'n') return false;
    const std::size_t u = block.find(kUnformatted);
    if (u == std::string_view::npos) return false;
    isniPlain_ = ValueAfter(block, u + kUnformatted.size());
    const std::size_t t = block.find("<notificationType");
    if (t == std::string_view::npos) return false;
    const std::size_t e = block.find("/notificationType", t);
    if (e == std::string_view::npos) return false;
    const std::string_view type = block.substr(t, e - t);
    std::string status;
    if (Contains(type, "<match")) {
        status = "assigned";
    } else if (Contains(type, "<error")) {
        status = Contains(type, "<merge") ? "merge" : "error";
    } else {
        return false;
    }
    isniBlockType_ = "N";
    notifications_.push_back({std::move(status), std::move(lccn)});
    return true;
}

bool IsniClass::ParseRecordBlock(std::string_view block) {
    constexpr std::string_view kIsniStatus = "<isniStatus>";
    constexpr std::string_view kIsniPlain = "<isniPlain>";
    constexpr std::string_view kStatusAttribute = "<isni status=";
    constexpr std::string_view kLocalIdentifier = "<localIdentifier>";
    const std::size_t s = block.find(kIsniStatus);
    if (s == std::string_view::npos) return false;
    const std::size_t e = block.find("/isniStatus");
    // An end before the start makes no status text: the block is malformed, not the file.
    if (e == std::string_view::npos || e < s) return false;
    const std::string_view statusText = block.substr(s, e - s);
    const std::size_t p = statusText.find(kIsniPlain);
    if (p == std::string_view::npos) return false;
    isniPlain_ = ValueAfter(statusText, p + kIsniPlain.size());
    const std::size_t q = statusText.find(kStatusAttribute);
    if (q == std::string_view::npos) return false;
    const std::size_t valueStart = q + kStatusAttribute.size() + 1;  // behind the opening quotation mark
    std::string status;
    if (valueStart < statusText.size()) {
        const std::size_t quote = statusText.find('"', valueStart);
        status = std::string(statusText.substr(valueStart, quote == std::string_view::npos ? quote : quote - valueStart));
    }
    const std::size_t c = block.find("<contributor>LC");
    if (c == std::string_view::npos) return false;
    const std::size_t l = block.find(kLocalIdentifier, c);
    if (l == std::string_view::npos) return false;
    isniBlockType_ = "R";
    notifications_.push_back({std::move(status), ValueAfter(block, l + kLocalIdentifier.size())});
    return true;
}

void IsniClass::NotificationDataIndex(long vNewValue) {
    notificationDataIndex_ = (vNewValue >= 0 && vNewValue < NotificationDataCount()) ? vNewValue : -1;
}

std::string IsniClass::NotificationDataStatus() const {
    return notificationDataIndex_ < 0 ? std::string() : notifications_[static_cast<std::size_t>(notificationDataIndex_)].Status;
}

std::string IsniClass::NotificationDataLCCN() const {
    return notificationDataIndex_ < 0 ? std::string() : notifications_[static_cast<std::size_t>(notificationDataIndex_)].LCCN;
}

}  // namespace quillmark::isni
