#include "util/CardNumberFinder.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace kov {
namespace {

constexpr int kShortestNumber = 12;
constexpr int kLongestNumber = 19;

bool IsDigit(unsigned unit) { return unit >= '0' && unit <= '9'; }

// The separators printed between a number's groups: a space, a dash, a
// non-breaking space (0xA0 in single-byte text and UTF-16, the second byte
// of C2 A0 in UTF-8).
constexpr unsigned kNoBreakSpace = 0xA0;
constexpr unsigned kUtf8NoBreakSpaceLead = 0xC2;
bool IsSeparator(unsigned unit) { return unit == ' ' || unit == '-' || unit == kNoBreakSpace; }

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
    unsigned separatorBefore = 0;
    bool inTable = false;

    void Append(const unsigned char* from, std::size_t count) {
        // A run already past the longest number keeps only its count.
        if (length < kLongestNumber) {
            const auto room = static_cast<std::size_t>(kLongestNumber - length);
            std::memcpy(digits + length, from, std::min(count, room));
        }
        length = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(length) + count, kLongestNumber + 1));
    }
};

// How cards print their numbers, as the lengths of the groups, in the order
// they are tried where a number may start: four groups of four that make a
// card number are that number, whatever group of three follows them.
const std::vector<std::vector<int>> kPrintedForms{
    {4, 4, 4, 4}, {4, 4, 4, 4, 3}, {4, 6, 5}, {4, 6, 4}, {4, 4, 5}, {6, 13}, {4, 12},
};
constexpr std::size_t kMostGroups = 5;
// A group's part in a table is known once this many groups follow it in the
// chain (or the chain has ended): a longer run of 4-digit groups reaches
// past it by then.
constexpr std::size_t kTableLookahead = kMostGroups;
// The most 4-digit groups a number is printed in: a longer run of them is a
// table of codes, save two cases a table could only show by chance.
constexpr std::size_t kFourDigitGroupsOfANumber = 4;

}  // namespace

// The digit runs of one stream of characters (bytes, or UTF-16 code units
// at one alignment). Groups of digits joined by single separators of one
// kind make a chain; a number is a plain run of digits or groups that match
// a printed form exactly, the chain's later groups no part of it. A run of
// more 4-digit groups than any form has is a table of codes, no number. The
// chain is decided from its front once every group a number starting there
// could take is known, so memory stays bounded however long the chain.
class CardNumberFinder::DigitRuns {
public:
    DigitRuns(TextEncoding encoding, const FindHandler& onFind) : encoding_(encoding), onFind_(onFind) {}

    void Unit(unsigned unit, std::uint64_t offset) {
        if (IsDigit(unit)) {
            const auto digit = static_cast<unsigned char>(unit);
            Digits(&digit, 1, offset);
            return;
        }
        if (inGroup_ && IsSeparator(unit)) {
            CloseGroup();
            pendingSeparator_ = unit;
            return;
        }
        if (inGroup_ && encoding_ == TextEncoding::Bytes && unit == kUtf8NoBreakSpaceLead) {
            CloseGroup();
            utf8SeparatorStarted_ = true;
            return;
        }
        if (utf8SeparatorStarted_ && unit == kNoBreakSpace) {
            utf8SeparatorStarted_ = false;
            pendingSeparator_ = kNoBreakSpace;
            return;
        }
        End();
    }

    // Units that are all digits, as that many calls of Unit.
    void Digits(const unsigned char* digits, std::size_t count, std::uint64_t offset) {
        if (utf8SeparatorStarted_) {
            utf8SeparatorStarted_ = false;
            EndChain();
        }
        if (!inGroup_) {
            current_ = DigitGroup{offset, 0, {}, pendingSeparator_, false};
            inGroup_ = true;
            pendingSeparator_ = 0;
        }
        current_.Append(digits, count);
    }

    void End() {
        if (inGroup_) CloseGroup();
        pendingSeparator_ = 0;
        utf8SeparatorStarted_ = false;
        EndChain();
    }

    bool Idle() const { return !inGroup_ && pendingSeparator_ == 0 && !utf8SeparatorStarted_ && chain_.empty(); }

private:
    void CloseGroup() {
        inGroup_ = false;
        if (current_.separatorBefore == 0) {
            EndChain();
        } else if (chainSeparator_ == 0) {
            chainSeparator_ = current_.separatorBefore;
        } else if (chainSeparator_ != current_.separatorBefore) {
            // Another separator: the group before may begin a number printed
            // with this one, whatever chain it closed.
            std::optional<DigitGroup> last = EndChain();
            if (last) {
                last->separatorBefore = 0;
                last->inTable = false;
                Add(*last);
            }
            chainSeparator_ = current_.separatorBefore;
        }
        Add(current_);
        while (chain_.size() > kTableLookahead + kMostGroups - 1) DecideFront();
    }

    void Add(const DigitGroup& group) {
        if (group.length != 4) UntableEndedRun();
        chain_.push_back(group);
        fourDigitRun_ = group.length == 4 ? fourDigitRun_ + 1 : 0;
        if (fourDigitRun_ > kFourDigitGroupsOfANumber) {
            const std::size_t marked = std::min(fourDigitRun_, chain_.size());
            for (std::size_t i = chain_.size() - marked; i < chain_.size(); ++i) chain_[i].inTable = true;
        }
    }

    // A run of 4-digit groups that has just ended is no table when it is a
    // number and its expiry date (MMYY), or two numbers side by side.
    void UntableEndedRun() {
        const auto isNumber = [&](std::size_t from) {
            char digits[16];
            for (std::size_t i = 0; i < 4; ++i) std::memcpy(digits + 4 * i, chain_[from + i].digits, 4);
            return RecogniseCardNumber(std::string_view(digits, sizeof digits)).has_value();
        };
        const std::size_t first = chain_.size() - std::min(fourDigitRun_, chain_.size());
        std::size_t numbers = 0;
        if (fourDigitRun_ == 5) {
            const char* expiry = chain_.back().digits;
            const int month = (expiry[0] - '0') * 10 + (expiry[1] - '0');
            if (month >= 1 && month <= 12 && isNumber(first)) numbers = 1;
        } else if (fourDigitRun_ == 8 && isNumber(first) && isNumber(first + 4)) {
            numbers = 2;
        }
        for (std::size_t i = first; i < first + 4 * numbers; ++i) chain_[i].inTable = false;
    }

    // Decides every group of the chain; returns the last one when no number
    // took it.
    std::optional<DigitGroup> EndChain() {
        UntableEndedRun();
        std::optional<DigitGroup> last;
        if (!chain_.empty()) last = chain_.back();
        // Fewer digits than the shortest number hold no number at all.
        int digits = 0;
        for (const DigitGroup& group : chain_) digits += group.length;
        if (digits < kShortestNumber) chain_.clear();
        while (!chain_.empty())
            if (DecideFront() && chain_.empty()) last.reset();
        chainSeparator_ = 0;
        fourDigitRun_ = 0;
        return last;
    }

    // Reports the number starting with the chain's front group, if one does,
    // and drops the groups it took, else the front group alone.
    bool DecideFront() {
        std::size_t taken = 0;
        std::optional<CardNumber> number;
        if (!chain_.front().inTable) number = NumberAtFront(taken);
        if (number) onFind_(CardFind{chain_.front().offset, encoding_, *number});
        chain_.erase(chain_.begin(), chain_.begin() + static_cast<std::ptrdiff_t>(number ? taken : 1));
        return number.has_value();
    }

    std::optional<CardNumber> NumberAtFront(std::size_t& taken) const {
        const DigitGroup& front = chain_.front();
        if (front.length >= kShortestNumber && front.length <= kLongestNumber) {
            taken = 1;
            return RecogniseCardNumber(std::string_view(front.digits, static_cast<std::size_t>(front.length)));
        }
        for (const std::vector<int>& form : kPrintedForms) {
            if (form.size() > chain_.size() || form[0] != front.length) continue;
            char digits[kLongestNumber];
            std::size_t length = 0;
            std::size_t i = 0;
            for (; i < form.size() && chain_[i].length == form[i] && !chain_[i].inTable; ++i) {
                std::memcpy(digits + length, chain_[i].digits, static_cast<std::size_t>(form[i]));
                length += static_cast<std::size_t>(form[i]);
            }
            if (i < form.size()) continue;
            if (auto number = RecogniseCardNumber(std::string_view(digits, length))) {
                taken = form.size();
                return number;
            }
        }
        return std::nullopt;
    }

    const TextEncoding encoding_;
    const FindHandler& onFind_;
    DigitGroup current_;
    bool inGroup_ = false;
    unsigned pendingSeparator_ = 0;
    bool utf8SeparatorStarted_ = false;
    std::vector<DigitGroup> chain_;  // the groups not yet decided
    unsigned chainSeparator_ = 0;
    std::size_t fourDigitRun_ = 0;  // 4-digit groups in a row at the chain's end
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
