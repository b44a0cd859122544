#pragma once

#include <string>

// Made-up POS data for the bench programs: every other queue record is an
// unprotected card record, and every list line a detail line with a card
// number in the masked columns.
inline std::string QueueRecord(int n) {
    std::string record(128, '0');
    if (n % 2 == 0) {
        record.replace(8, 1, "1");
        record.replace(30, 4, "9210");
        record.replace(45, 16, "4111111111111111");
        record[121] = ' ';
    }
    return record;
}

inline std::string ListLine(int n) {
    return std::to_string(100000 + n % 900000) + std::string(47, ' ') + "4111111111111111" + std::string(20, ' ') + "12.50";
}
