#include "platform/WorkCopy.h"

#include <cstdint>

#include "util/StringFormat.h"

namespace kov {
namespace {

// The name a work copy takes when "~" and the file's name do not fit.
constexpr const char* kHashedPrefix = "~KOV_PCI_";
constexpr const char* kHashedSuffix = ".TMP";
constexpr std::size_t kHashDigits = 16;

// FNV-1a: stable from run to run, so the name tells nothing but is the same
// for the same file.
std::uint64_t NameHash(const std::string& name) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool IsHashedName(const std::string& name) {
    const std::string prefix = kHashedPrefix;
    const std::string suffix = kHashedSuffix;
    if (name.size() != prefix.size() + kHashDigits + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0 || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    return name.find_first_not_of("0123456789ABCDEF", prefix.size()) == prefix.size() + kHashDigits;
}

// The folder part of a drive path, up to its last backslash; the drive's root
// keeps its backslash (c:\).
std::string FolderOf(const std::string& filePath) {
    const auto slash = filePath.rfind('\\');
    if (slash == std::string::npos) return "";
    return filePath.substr(0, slash > 0 && filePath[slash - 1] == ':' ? slash + 1 : slash);
}

}  // namespace

WorkCopy::WorkCopy(Platform& platform, File& original, const SpaceReserve& reserve)
    : platform_(platform), original_(original), path_(PathFor(platform, original.Path())) {
    if (auto noRoom = NoRoomFor(platform, FolderOf(path_), original.Size(), reserve)) {
        createStatus_ = IoStatus(IoStatus::Code::NoSpace, std::move(*noRoom));
        return;
    }
    Opened created = platform.CreateWrite(path_);
    file_ = std::move(created.file);
    createStatus_ = std::move(created.status);
    if (file_) writer_ = std::make_unique<BufferedWriter>(*file_);
}

WorkCopy::~WorkCopy() {
    if (!file_ || finished_) return;
    writer_.reset();
    // By what it is, not by its name, which another user may have given to
    // another file meanwhile.
    platform_.Discard(*file_);
    file_.reset();
}

std::string WorkCopy::PathFor(Platform& platform, const std::string& filePath) {
    const auto slash = filePath.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = filePath.substr(0, nameStart);
    const std::string name = filePath.substr(nameStart);
    const std::string tilded = folder + "~" + name;
    if (platform.NameFits(tilded)) return tilded;
    return folder + kHashedPrefix + StringFormat("%016llX", static_cast<unsigned long long>(NameHash(name))) + kHashedSuffix;
}

void WorkCopy::RemoveLeftovers(Platform& platform, const std::string& folder, const std::string& pattern) {
    const auto removable = [](const FindEntry& entry) {
        return !IsDotName(entry.name) && (entry.isLink || !entry.isFolder);
    };
    for (const FindEntry& entry : platform.Find(folder + "\\~" + pattern))
        if (removable(entry)) platform.DeleteFile(folder + "\\" + entry.name);
    for (const FindEntry& entry : platform.Find(folder + "\\" + kHashedPrefix + "*" + kHashedSuffix))
        if (removable(entry) && IsHashedName(entry.name)) platform.DeleteFile(folder + "\\" + entry.name);
}

void WorkCopy::Finish() {
    writer_->Finish();
    finished_ = true;
}

IoStatus WorkCopy::ReplaceFile() {
    if (!platform_.Status(original_.Path())) return {};
    IoStatus replaced = platform_.Replace(*file_, original_);
    if (replaced.Replaced())
        platform_.SyncFolder(FolderOf(path_));
    else
        platform_.Discard(*file_);
    return replaced;
}

}  // namespace kov
