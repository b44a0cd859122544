#include "util/WipeSecret.h"

namespace kov {

void WipeSecret(std::string& secret) {
    // Writes through a volatile pointer, so the compiler cannot drop them as
    // dead stores.
    volatile char* chars = secret.data();
    for (std::size_t i = 0; i < secret.size(); ++i) chars[i] = '\0';
    secret.clear();
}

}  // namespace kov
