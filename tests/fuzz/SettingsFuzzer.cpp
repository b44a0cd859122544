// A settings file of any content: what it parses to is written back and
// read again unchanged, and a refusal is one line.
#include <cstdint>

#include "settings/Settings.h"
#include "tests/fuzz/FuzzDrive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kov::SettingsFile file = kov::SettingsFile::Parse(kovfuzz::Text(data, size));
    const std::string formatted = file.Format();
    const kov::SettingsFile again = kov::SettingsFile::Parse(formatted);
    kovfuzz::Require(again.MalformedLines().empty() && again.Repeats().empty() && again.Format() == formatted,
                     "a written settings file reads back the same");
    try {
        kov::ValidateSettings(file, "/etc/kov_pci_util/settings.ini");
    } catch (const kov::SettingsError& error) {
        kovfuzz::Require(std::string_view(error.what()).find('\n') == std::string_view::npos, "a refusal is one line");
    }
    return 0;
}
