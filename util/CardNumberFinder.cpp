#include "util/CardNumberFinder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace kov {
namespace {

constexpr int kShortestNumber = 13;
constexpr int kLongestNumber = 19;

bool IsDigit(unsigned unit) { return unit >= '0' && unit <= '9'; }
bool IsSeparator(unsigned unit) { return unit == ' ' || unit == '-'; }

// Whether any of the eight bytes is a digit, all at once: to the low seven
// bits of each, adding 0x50 sets the top bit from '0' (0x30) up and adding
// 0x46 from ':' (0x3A) up, with no carry into the next byte; bytes with the
// top bit already set are no digits.
bool HasDigitByte(std::uint64_t bytes) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kTop = 0x8080808080808080ULL;
    const std::uint64_t low = bytes & kLow7;
    const std::uint64_t fromZero = low + 0x5050505050505050ULL;
    const std::uint64_t fromColon = low + 0x4646464646464646ULL;
    return (fromZero & ~fromColon & ~bytes & kTop) != 0;
}

// The position of the first digit byte from i on, or size.
std::size_t NextDigit(const unsigned char* data, std::size_t i, std::size_t size) {
    for (; i + 8 <= size; i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, data + i, 8);
        if (HasDigitByte(bytes)) break;
    }
    while (i < size && !IsDigit(data[i])) ++i;
    return i;
}

struct DigitGroup {
    std::uint64_t offset = 0;
    int length = 0;  // counts on past the longest number, up to one more
    char digits[kLongestNumber] = {};
    char separatorBefore = 0;
};

// How cards print their number: groups of three to six digits.
bool IsPrintedGroup(const DigitGroup& group) { return group.length >= 3 && group.length <= 6; }

}  // namespace

// The digit runs of one stream of characters (bytes, or UTF-16 code units
// at one alignment). A sequence of printed groups is decided from its front
// once no later group can belong to a number that starts there: the longest
// number starting at the front wins, else the front group is dropped.
class CardNumberFinder::DigitRuns {
public:
    DigitRuns(TextEncoding encoding, const FindHandler& onFind) : encoding_(encoding), onFind_(onFind) {}

    void Unit(unsigned unit, std::uint64_t offset) {
        if (IsDigit(unit)) {
            if (!inGroup_) {
                current_ = DigitGroup{offset, 0, {}, pendingSeparator_};
                inGroup_ = true;
                pendingSeparator_ = 0;
            }
            if (current_.length < kLongestNumber) current_.digits[current_.length] = static_cast<char>(unit);
            if (current_.length <= kLongestNumber) ++current_.length;
            return;
        }
        if (IsSeparator(unit) && inGroup_) {
            CloseGroup();
            pendingSeparator_ = static_cast<char>(unit);
            return;
        }
        if (inGroup_) CloseGroup();
        pendingSeparator_ = 0;
        EndSequence();
    }

    // Units that are all digits, as that many calls of Unit.
    void Digits(const unsigned char* digits, std::size_t count, std::uint64_t offset) {
        if (!inGroup_) {
            current_ = DigitGroup{offset, 0, {}, pendingSeparator_};
            inGroup_ = true;
            pendingSeparator_ = 0;
        }
        const auto room = static_cast<std::size_t>(std::max(kLongestNumber - current_.length, 0));
        std::memcpy(current_.digits + current_.length, digits, std::min(count, room));
        current_.length = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(current_.length) + count,
                                                                 kLongestNumber + 1));
    }

    void End() {
        if (inGroup_) CloseGroup();
        pendingSeparator_ = 0;
        EndSequence();
    }

    bool Idle() const { return !inGroup_ && pendingSeparator_ == 0 && sequence_.empty(); }

private:
    void CloseGroup() {
        inGroup_ = false;
        const bool joins = current_.separatorBefore != 0 && !sequence_.empty() && IsPrintedGroup(current_) &&
                           IsPrintedGroup(sequence_.back()) &&
                           (separator_ == 0 || separator_ == current_.separatorBefore);
        if (joins) {
            separator_ = current_.separatorBefore;
        } else {
            EndSequence();
        }
        sequence_.push_back(current_);
        sequenceDigits_ += current_.length;
        if (!IsPrintedGroup(current_)) {
            EndSequence();
            return;
        }
        // A later group adds at least three digits: past 16, no number that
        // starts at the front can take one in.
        while (sequenceDigits_ > kLongestNumber - 3) DecideFront();
    }

    // Fewer digits than the shortest number hold no number at all.
    void EndSequence() {
        if (sequenceDigits_ < kShortestNumber) {
            sequence_.clear();
            sequenceDigits_ = 0;
        }
        while (!sequence_.empty()) DecideFront();
        separator_ = 0;
    }

    // A printed number starts with a group of four digits (4-4-4-4, 4-6-5,
    // 4-6-4, ...); other groups of digits side by side are not one.
    void DecideFront() {
        char digits[kLongestNumber];
        std::size_t length = 0;
        std::size_t taken = 0;
        std::optional<CardNumber> number;
        const bool mayStartNumber = !IsPrintedGroup(sequence_.front()) || sequence_.front().length == 4;
        for (std::size_t i = 0; mayStartNumber && i < sequence_.size() &&
                                length + static_cast<std::size_t>(sequence_[i].length) <= kLongestNumber;
             ++i) {
            std::memcpy(digits + length, sequence_[i].digits, static_cast<std::size_t>(sequence_[i].length));
            length += static_cast<std::size_t>(sequence_[i].length);
            if (auto recognised = RecogniseCardNumber(std::string_view(digits, length))) {
                number = std::move(recognised);
                taken = i + 1;
            }
        }
        if (number) onFind_(CardFind{sequence_.front().offset, encoding_, *number});
        const std::size_t dropped = number ? taken : 1;
        for (std::size_t i = 0; i < dropped; ++i) sequenceDigits_ -= sequence_[i].length;
        sequence_.erase(sequence_.begin(), sequence_.begin() + static_cast<std::ptrdiff_t>(dropped));
    }

    const TextEncoding encoding_;
    const FindHandler& onFind_;
    DigitGroup current_;
    bool inGroup_ = false;
    char pendingSeparator_ = 0;
    std::vector<DigitGroup> sequence_;
    int sequenceDigits_ = 0;
    char separator_ = 0;
};

CardNumberFinder::CardNumberFinder(FindHandler onFind)
    : onFind_(std::move(onFind)),
      bytes_(std::make_unique<DigitRuns>(TextEncoding::Bytes, onFind_)),
      utf16Even_(std::make_unique<DigitRuns>(TextEncoding::Utf16LE, onFind_)),
      utf16Odd_(std::make_unique<DigitRuns>(TextEncoding::Utf16LE, onFind_)) {}

CardNumberFinder::~CardNumberFinder() = default;

bool CardNumberFinder::AllIdle() const { return bytes_->Idle() && utf16Even_->Idle() && utf16Odd_->Idle(); }

// A stream with nothing under way has nothing to do with a unit that is no
// digit.
void CardNumberFinder::Step(unsigned char byte, std::uint64_t position) {
    if (IsDigit(byte) || !bytes_->Idle()) bytes_->Unit(byte, position);
    if (position == 0) return;
    const unsigned unit = previous_ | (static_cast<unsigned>(byte) << 8);
    DigitRuns& utf16 = position % 2 == 1 ? *utf16Even_ : *utf16Odd_;
    if (IsDigit(unit) || !utf16.Idle()) utf16.Unit(unit, position - 1);
}

void CardNumberFinder::Feed(const unsigned char* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        // With nothing under way, only a digit byte can start something; a
        // UTF-16 code unit skipped meanwhile is no digit either.
        if (AllIdle()) {
            const std::size_t from = i;
            i = NextDigit(data, i, size);
            if (i == size) break;
            if (i > from) previous_ = data[i - 1];
        }
        // A run of digit bytes makes no UTF-16 digit, nor a separator: where
        // neither UTF-16 stream has anything under way, the run goes to the
        // byte stream whole.
        if (IsDigit(data[i]) && utf16Even_->Idle() && utf16Odd_->Idle()) {
            std::size_t end = i + 1;
            while (end < size && IsDigit(data[end])) ++end;
            bytes_->Digits(data + i, end - i, position_ + i);
            previous_ = data[end - 1];
            i = end;
            continue;
        }
        Step(data[i], position_ + i);
        previous_ = data[i];
        ++i;
    }
    if (size > 0) previous_ = data[size - 1];
    position_ += size;
}

void CardNumberFinder::Finish() {
    bytes_->End();
    utf16Even_->End();
    utf16Odd_->End();
}

}  // namespace kov
