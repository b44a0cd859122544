#include "verify/ContentScanner.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kov {
namespace {

constexpr std::size_t kRecordSize = 128;
constexpr std::size_t kRecordsHeld = 8192;
constexpr std::size_t kCardField = 45;
constexpr std::size_t kCardFieldWidth = 16;
constexpr std::size_t kKeyLetter = 121;

bool IsCardRecord(const unsigned char* record) {
    return record[8] == '1' && std::memcmp(record + 30, "9210", 4) == 0;
}

bool IsProtected(const unsigned char* record) { return record[kKeyLetter] >= 'a' && record[kKeyLetter] <= 'e'; }

}  // namespace

ContentScanner::ContentScanner(bool queueLayout, CardNumberFinder::FindHandler onFind)
    : queueLayout_(queueLayout), onFind_(std::move(onFind)), finder_(onFind_) {
    if (queueLayout_) records_.reserve(kRecordSize * kRecordsHeld);
}

void ContentScanner::Feed(const unsigned char* data, std::size_t size) {
    if (!queueLayout_) {
        finder_.Feed(data, size);
        return;
    }
    while (size > 0) {
        const std::size_t taken = std::min(size, records_.capacity() - records_.size());
        records_.insert(records_.end(), data, data + taken);
        data += taken;
        size -= taken;
        if (records_.size() == records_.capacity()) ScanRecords();
    }
}

void ContentScanner::Finish() {
    if (queueLayout_) ScanRecords();
    finder_.Finish();
}

// Judges each card field on its own and blanks it for the running search,
// which would otherwise read it together with the digits after it.
void ContentScanner::ScanRecords() {
    for (std::size_t start = 0; start + kRecordSize <= records_.size(); start += kRecordSize) {
        unsigned char* record = records_.data() + start;
        if (!IsCardRecord(record)) continue;
        unsigned char* field = record + kCardField;
        if (!IsProtected(record)) {
            const std::string_view text(reinterpret_cast<const char*>(field), kCardFieldWidth);
            const auto last = text.find_last_not_of(" \t");
            const auto number = RecogniseCardNumber(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
            if (!number) continue;
            onFind_(CardFind{recordsOffset_ + start + kCardField, TextEncoding::Bytes, *number});
        }
        std::fill(field, field + kCardFieldWidth, 0);
    }
    finder_.Feed(records_.data(), records_.size());
    recordsOffset_ += records_.size();
    records_.clear();
}

}  // namespace kov
