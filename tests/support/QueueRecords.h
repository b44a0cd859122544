#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

namespace kovtest {

// A 128-byte queue record of filler text with the given bytes placed at
// their offsets.
std::string Record(std::initializer_list<std::pair<std::size_t, std::string>> fields);

// A card record ('1' at byte 8, "9210" at 30) holding card at byte 45, with
// the protection mark at byte 121 (a space: not yet protected).
std::string CardRecord(const std::string& card, char mark = ' ');

// What protecting a queue file must make of it, worked out from the record
// rules independently of the processor, with the test keys taken in rotation
// across every file given to one model.
class QueueModel {
public:
    std::string Protect(const std::string& original);

    int cardRecords = 0;

private:
    int keyIndex_ = 0;
};

}  // namespace kovtest
