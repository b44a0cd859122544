#include "tests/support/QueueRecords.h"

namespace kovtest {

std::string Record(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    std::string record(128, '.');
    for (const auto& [offset, bytes] : fields) record.replace(offset, bytes.size(), bytes);
    return record;
}

std::string CardRecord(const std::string& card, char mark) {
    return Record({{8, "1"}, {30, "9210"}, {45, card}, {121, std::string(1, mark)}});
}

}  // namespace kovtest
