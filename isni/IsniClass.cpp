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

// The text behind a tag that ends just before `from`, up to the next "<" (or the end).
std::string_view ValueAfter(std::string_view text, std::size_t from) {
    if (from >= text.size()) return {};
    const std::size_t lt = text.find('<', from);
    return text.substr(from, lt == std::string_view::npos ? std::string_view::npos : lt - from);
}

bool Contains(std::string_view text, std::string_view find) { return text.find(find) != std::string_view::npos; }

}  // namespace

std::size_t IsniClass::EndTagSearch::Find(std::string_view text, std::size_t cut) {
    // An occurrence found before stays the first one while the cut has not passed it.
    if (found_ != std::string_view::npos && found_ >= cut) return found_;
    const std::size_t from = std::max(cut, searchedUpTo_);
    const auto at = from < text.size() ? std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), searcher_)
                                       : text.end();
    found_ = at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
    // Without an occurrence, the last octets may still begin one that the next piece completes.
    searchedUpTo_ = found_ != std::string_view::npos ? found_ + 1
                    : text.size() >= tag_.size()   ? text.size() - (tag_.size() - 1)
                                                   : 0;
    return found_;
}

void IsniClass::EndTagSearch::Drop(std::size_t removed) {
    // A piece is read only when neither end tag lies in the text not yet cut, so
    // what was found last has been cut already.
    found_ = std::string_view::npos;
    searchedUpTo_ = searchedUpTo_ >= removed ? searchedUpTo_ - removed : 0;
}

IsniClass::IsniClass(std::size_t maximumBlockLength)
    : maximumBlockLength_(maximumBlockLength), notificationEnd_(kNotificationEnd), recordEnd_(kRecordEnd) {}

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
    ForgetText();
    overlong_ = false;
    totalBlocksExamined_ = 0;
    return true;
}

void IsniClass::ForgetText() {
    working_.clear();
    cut_ = 0;
    notificationEnd_.Reset();
    recordEnd_.Reset();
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
            ForgetText();
            CloseFile();
            return 0;
        }
        ReadPiece();
    }
}

void IsniClass::ReadPiece() {
    // The blocks cut go now, once for the whole piece read before; the one string
    // keeps its memory, so a file of millions of blocks is read without a fresh
    // piece of memory for each block.
    working_.erase(0, cut_);
    notificationEnd_.Drop(cut_);
    recordEnd_.Drop(cut_);
    cut_ = 0;
    const std::size_t held = working_.size();
    working_.resize(held + kPieceLength);
    file_.read(working_.data() + held, static_cast<std::streamsize>(kPieceLength));
    const std::size_t got = static_cast<std::size_t>(std::max<std::streamsize>(file_.gcount(), 0));
    working_.resize(held + got);
    if (got < kPieceLength) atEnd_ = true;
    if (working_.size() > maximumBlockLength_) {
        // No end tag in sight: keep only what could still begin one.
        const std::size_t keep = kNotificationEnd.size() - 1;
        working_.erase(0, working_.size() - keep);
        notificationEnd_.Reset();
        recordEnd_.Reset();
        overlong_ = true;
    }
}

IsniClass::Cut IsniClass::ExtractNextBlock() {
    const std::string_view text = working_;
    const std::size_t n = notificationEnd_.Find(text, cut_);
    const std::size_t r = recordEnd_.Find(text, cut_);
    if (n == std::string_view::npos && r == std::string_view::npos) return Cut::kNone;
    // The end tag completed first in the file wins, as when the file is read in
    // small pieces and searched after each.  (The two tags cannot overlap, so the
    // other one, when found, lies wholly behind the cut and stays valid.)
    const std::size_t endN = n == std::string_view::npos ? n : n + kNotificationEnd.size();
    const std::size_t endR = r == std::string_view::npos ? r : r + kRecordEnd.size();
    const bool notification = endN <= endR;
    const std::size_t end = notification ? endN : endR;
    std::string_view block = text.substr(cut_, end - cut_);
    cut_ = end;
    const std::size_t start = block.find(notification ? "<notification>" : "<record>");
    if (start != std::string_view::npos && start > 0) block.remove_prefix(start);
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
    isniDataBlock_.assign(block);
    return Cut::kAccepted;
}

bool IsniClass::ParseNotificationBlock(std::string_view block) {
    DoEvents();
    constexpr std::string_view kSubsource = "<subSourceIdentifier>";
    constexpr std::string_view kUnformatted = "<isniUnformatted>";
    const std::size_t s = block.find(kSubsource);
    if (s == std::string_view::npos) return false;
    const std::string_view lccn = ValueAfter(block, s + kSubsource.size());
    if (lccn.empty() || lccn.front() != 'n') return false;
    const std::size_t u = block.find(kUnformatted);
    if (u == std::string_view::npos) return false;
    isniPlain_.assign(ValueAfter(block, u + kUnformatted.size()));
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
    notifications_.push_back({std::move(status), std::string(lccn)});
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
    isniPlain_.assign(ValueAfter(statusText, p + kIsniPlain.size()));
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
    notifications_.push_back({std::move(status), std::string(ValueAfter(block, l + kLocalIdentifier.size()))});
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
