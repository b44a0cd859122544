/*
 * Serves the program's strings by id, and its release line.
 */
#include "res/Resources.h"

namespace res {

std::string LoadResourceString(int id) {
    switch (id) {
    case IDS_ABOUTBOX: return "&About KOV_PCI_UTIL...";
    default: return {};
    }
}

// The version macro must be a string literal to join the text before it.
std::string ReleaseLine() { return "KOV_PCI_UTIL release " KOV_PCI_UTIL_VERSION; }

}  // namespace res
