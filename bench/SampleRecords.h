#pragma once

#include <string>

#include "protect/QueueRecord.h"

// Made-up POS data for the bench programs: every other queue record is an
// unprotected card record, and every list line a detail line with a card
// number in the masked columns.
inline std::string QueueRecord(int n) {
    using namespace kov::queue_record;
    std::string record(kSize, '0');
    if (n % 2 == 0) {
        record[kRecordKind] = '1';
        record.replace(kCardMarker, 4, "9210");
        record.replace(kCardField, kCardFieldWidth, "4111111111111111");
        record[kKeyLetter] = ' ';
    }
    return record;
}

inline std::string ListLine(int n) {
    return std::to_string(100000 + n % 900000) + std::string(47, ' ') + "4111111111111111" + std::string(20, ' ') + "12.50";
}
