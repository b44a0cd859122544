#pragma once

#include <cstdint>
#include <string>

namespace kov {

// A member or stream that inflates beyond any real POS file: more than 200
// times its packed size and more than 64 MiB.
bool IsLikelyBomb(std::uint64_t size, std::uint64_t packedSize);

// "likely a ZIP bomb (1024 MB from 1 MB packed)"; kind names the format.
std::string LikelyBombReason(const char* kind, std::uint64_t size, std::uint64_t packedSize);

}  // namespace kov
