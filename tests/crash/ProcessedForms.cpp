/*
 * Decides whether content is the finished protected form of an original by producing that form and
 * comparing the bytes. For a queue file the starting key is first read off the content; Process
 * then writes the original to the scratch drive, runs the matching processor over it and reads the
 * result back. Forms are kept by name and key index, so a name must stand for the same original
 * throughout.
 */
#include "tests/crash/ProcessedForms.h"

#include <algorithm>
#include <stdexcept>

#include "protect/DepositBatchRip.h"
#include "protect/ListFileProtection.h"
#include "protect/QueueFileProtection.h"

namespace kovtest {
namespace {

constexpr std::size_t kRecordSize = 128;
constexpr std::size_t kKeyLetter = 121;

// The rotation's index before the file: its first record stamped by the run
// names the key that followed it.
int KeyIndexBefore(const std::string& original, const std::string& content) {
    // Content may be shorter or longer than the original, so only records whole in both are
    // compared.
    const std::size_t size = std::min(original.size(), content.size());
    for (std::size_t at = 0; at + kRecordSize <= size; at += kRecordSize) {
        // A blank that became c gives index 2; a record stamped in the original already says
        // nothing about this run.
        const char mark = content[at + kKeyLetter];
        if (original[at + kKeyLetter] == ' ' && mark >= 'a' && mark <= 'e') return mark - 'a';
    }
    // Without a newly stamped record, the form for index 0 decides.
    return 0;
}

}  // namespace

bool ProcessedForms::IsProcessedForm(const std::string& name, FileKind kind, const std::string& original,
                                     const std::string& content) {
    const int keyIndex = kind == FileKind::Queue ? KeyIndexBefore(original, content) : 0;
    const std::string key = name + "\n" + std::to_string(keyIndex);
    auto form = forms_.find(key);
    if (form == forms_.end()) form = forms_.emplace(key, Process(kind, original, keyIndex)).first;
    return content == form->second;
}

std::string ProcessedForms::Process(FileKind kind, const std::string& original, int keyIndex) {
    scratch_.Write("FILE", original);
    kov::ProcessResult result;
    switch (kind) {
    case FileKind::Queue: {
        kov::KeyRotation keys;
        keys.SetKeys(scratch_.Settings().cardFieldKeys);
        keys.index = keyIndex;
        result = kov::ProtectQueueFile(scratch_.Platform(), keys, "c:\\FILE");
        break;
    }
    case FileKind::ListFile: result = kov::ProtectListFile(scratch_.Platform(), "c:\\FILE"); break;
    case FileKind::DepositBatch:
        result = kov::RipDepositBatch(scratch_.Platform(), "c:\\FILE", [](const kov::FileError& error) { throw error; });
        break;
    }
    if (!result.Done()) throw std::runtime_error("the processor failed on a copy of the original");
    return scratch_.Read("FILE");
}

}  // namespace kovtest
