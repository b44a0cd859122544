#include "verify/ContentScanner.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "protect/QueueRecord.h"

namespace kov {
namespace {

using namespace queue_record;

constexpr std::size_t kRecordsHeld = 8192;

}  // namespace

ContentScanner::ContentScanner(bool queueLayout, CardNumberFinder::FindHandler onFind)
    : queueLayout_(queueLayout), onFind_(std::move(onFind)), finder_(onFind_) {
    if (queueLayout_) records_.reserve(kSize * kRecordsHeld);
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
    for (std::size_t start = 0; start + kSize <= records_.size(); start += kSize) {
        unsigned char* record = records_.data() + start;
        const char* bytes = reinterpret_cast<const char*>(record);
        if (!IsCardRecord(bytes)) continue;
        unsigned char* field = record + kCardField;
        const std::string_view text(reinterpret_cast<const char*>(field), kCardFieldWidth);
        const auto first = text.find_first_not_of(" \t");
        const auto digits = first == std::string_view::npos
                                ? std::string_view()
                                : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
        const bool marked = IsMarkedProtected(bytes);
        // An enciphered digit is a byte of 0xF0 and above: a field that still
        // reads as a card number is in the clear, whatever its key letter says.
        if (const auto number = marked ? RecogniseClearCardField(digits) : RecogniseCardNumber(digits)) {
            onFind_(CardFind{recordsOffset_ + start + kCardField + first, TextEncoding::Bytes, *number,
                             marked ? kClearDespiteKeyLetter : nullptr});
        } else if (!marked) {
            continue;
        }
        std::fill(field, field + kCardFieldWidth, 0);
    }
    finder_.Feed(records_.data(), records_.size());
    recordsOffset_ += records_.size();
    records_.clear();
}

}  // namespace kov
