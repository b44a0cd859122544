/*
 * Collects what the finder reports for one text, then writes each find's masked digits back over
 * the digits they stand for, starting at the find's offset.
 */
#include "util/CardNumberMask.h"

namespace kov {

std::vector<CardFind> CardNumbersIn(std::string_view text) {
    std::vector<CardFind> finds;
    CardNumberFinder finder([&](const CardFind& find) { finds.push_back(find); });
    finder.Feed(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    finder.Finish();
    return finds;
}

std::string MaskedCardNumbers(std::string_view text) {
    std::string masked(text);
    for (const CardFind& find : CardNumbersIn(text)) {
        const std::string& shown = find.number.masked;
        std::size_t digit = 0;
        for (std::size_t at = find.offset; at < masked.size() && digit < shown.size(); ++at) {
            // A dash or blank between groups uses up no character of the masked form, so the
            // digits after it stay in step.
            if (masked[at] < '0' || masked[at] > '9') continue;
            masked[at] = shown[digit++];
        }
    }
    return masked;
}

}  // namespace kov
