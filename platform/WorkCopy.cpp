#include "platform/WorkCopy.h"

namespace kov {
namespace {

// The folder part of a drive path, up to its last backslash; the drive's root
// keeps its backslash (c:\).
std::string FolderOf(const std::string& filePath) {
    const auto slash = filePath.rfind('\\');
    if (slash == std::string::npos) return "";
    return filePath.substr(0, slash > 0 && filePath[slash - 1] == ':' ? slash + 1 : slash);
}

}  // namespace

WorkCopy::WorkCopy(Platform& platform, File& original, const SpaceReserve& reserve)
    : platform_(platform), original_(original), path_(PathFor(original.Path())) {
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
    file_.reset();  // closes quietly, releasing the lock so the file can go
    platform_.DeleteFile(path_);
}

std::string WorkCopy::PathFor(const std::string& filePath) {
    const auto slash = filePath.rfind('\\');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return filePath.substr(0, nameStart) + "~" + filePath.substr(nameStart);
}

void WorkCopy::RemoveLeftovers(Platform& platform, const std::string& folder, const std::string& pattern) {
    for (const FindEntry& entry : platform.Find(folder + "\\~" + pattern))
        if (!IsDotName(entry.name) && (entry.isLink || !entry.isFolder)) platform.DeleteFile(folder + "\\" + entry.name);
}

void WorkCopy::Finish() {
    writer_->Finish();
    finished_ = true;
}

IoStatus WorkCopy::ReplaceFile() {
    if (!platform_.Status(original_.Path())) return {};
    IoStatus replaced = platform_.Replace(*file_, original_);
    if (replaced.ok())
        platform_.SyncFolder(FolderOf(path_));
    else
        platform_.DeleteFile(path_);
    return replaced;
}

}  // namespace kov
